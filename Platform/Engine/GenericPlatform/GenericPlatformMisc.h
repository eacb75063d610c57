#pragma once
#include "CoreMinimal.h"

struct FGenericPlatformMisc
{
	// Asks the engine to exit in the normal way: the loop ends after the current frame.
	// A forced exit is treated the same (the host still shuts down in order).
	static void RequestExit(bool bForce, const TCHAR* CallSite = nullptr);
	static void RequestExitWithStatus(bool bForce, uint8 ReturnCode, const TCHAR* CallSite = nullptr);
};
