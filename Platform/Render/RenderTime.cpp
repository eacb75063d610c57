/*
 * Adds up time spent in render scopes, for the process and for the game thread. The per-thread
 * depth lets only the outermost scope read the clock and add its span: a 5 ms scope around a 2 ms
 * one adds 5.
 */
#include "RenderTime.h"

#include "RenderingThread.h"

#include <atomic>
#include <chrono>

namespace
{
std::atomic<int64> GTotalNanoseconds{0};
std::atomic<int64> GGameThreadNanoseconds{0};
thread_local int32 GScopeDepth = 0;

int64 NowNanoseconds()
{
	return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
	    .count();
}
}

namespace TvRender
{
FRenderTime GetRenderTime()
{
	FRenderTime Time;
	Time.Total = static_cast<double>(GTotalNanoseconds.load(std::memory_order_relaxed)) * 1e-9;
	Time.OnGameThread = static_cast<double>(GGameThreadNanoseconds.load(std::memory_order_relaxed)) * 1e-9;
	return Time;
}

FRenderTimeScope::FRenderTimeScope()
{
	if (GScopeDepth++ == 0) StartNanoseconds = NowNanoseconds();
}

FRenderTimeScope::~FRenderTimeScope()
{
	--GScopeDepth;
	// Nested scope: the outer one already covers this time.
	if (StartNanoseconds < 0) return;
	const int64 Spent = NowNanoseconds() - StartNanoseconds;
	GTotalNanoseconds.fetch_add(Spent, std::memory_order_relaxed);
	if (IsInGameThread()) GGameThreadNanoseconds.fetch_add(Spent, std::memory_order_relaxed);
}
}
