#pragma once
// How long rendering took: running render commands and handing their work to the GPU,
// waits for the GPU included (submissions, flushes, a full queue of batches in flight).
// Time spent inside another timed span on the same thread is counted once.
#include "CoreMinimal.h"

namespace TvRender
{
struct FRenderTime
{
	// Seconds since the process started, on any thread.
	double Total = 0.0;
	// The part of Total spent on the game thread: all of it while rendering is not threaded.
	double OnGameThread = 0.0;
};

FRenderTime GetRenderTime();

// Counts the time from construction to destruction as rendering.
class FRenderTimeScope
{
public:
	FRenderTimeScope();
	~FRenderTimeScope();
	FRenderTimeScope(const FRenderTimeScope&) = delete;
	FRenderTimeScope& operator=(const FRenderTimeScope&) = delete;

private:
	int64 StartNanoseconds = -1; // -1 inside an outer scope
};
}
