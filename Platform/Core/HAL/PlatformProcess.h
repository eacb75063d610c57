#pragma once
#include "CoreTypes.h"

struct FPlatformProcess
{
	// Sleeps at least Seconds. Zero, negative or NaN only yields the rest of the time slice.
	static void Sleep(float Seconds);
	// Yields the rest of the time slice.
	static void YieldThread();
};
