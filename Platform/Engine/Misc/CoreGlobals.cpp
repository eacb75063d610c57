/*
 * Holds the frame counter and the process-wide exit request with its status. Both platform exit
 * calls end in RequestEngineExit, which raises the flag.
 */
#include "Misc/CoreGlobals.h"

#include "Engine/EngineLogs.h"
#include "GenericPlatform/GenericPlatformMisc.h"

#include <atomic>

uint64 GFrameCounter = 0;

namespace
{
std::atomic<bool> GExitRequested{false};
std::atomic<int> GExitStatus{0};
}

bool IsEngineExitRequested() { return GExitRequested.load(std::memory_order_acquire); }

void RequestEngineExit(const TCHAR* ReasonString)
{
	// exchange returns the previous value, so only the first request is logged.
	if (!GExitRequested.exchange(true, std::memory_order_acq_rel))
		UE_LOG(LogEngine, Log, "Exit requested: %s", ReasonString ? ReasonString : "");
}

void ResetEngineExitRequest()
{
	GExitRequested.store(false, std::memory_order_release);
	GExitStatus.store(0);
}

void FGenericPlatformMisc::RequestExit(bool bForce, const TCHAR* CallSite)
{
	RequestEngineExit(CallSite ? CallSite : (bForce ? "RequestExit(forced)" : "RequestExit"));
}

void FGenericPlatformMisc::RequestExitWithStatus(bool bForce, uint8 ReturnCode, const TCHAR* CallSite)
{
	// Stored before the flag is raised, so a thread that sees this request also sees its status.
	GExitStatus.store(ReturnCode);
	RequestExit(bForce, CallSite);
}
