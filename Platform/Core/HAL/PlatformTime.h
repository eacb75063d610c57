#pragma once
#include "CoreTypes.h"

struct FPlatformTime
{
	// Seconds on a monotonic clock with an arbitrary origin; only differences mean anything.
	static double Seconds();
};
