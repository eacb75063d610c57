#include "Math/Rand.h"

#include <atomic>

namespace
{
// Atomic so that a stray call from another thread is not a data race; the sequence itself is
// only meaningful to a single caller (the game thread).
std::atomic<uint32> GRandState{1u};
} // namespace

int32 tv_rand()
{
	uint32 Old = GRandState.load(std::memory_order_relaxed);
	uint32 New;
	do
	{
		New = Old * 214013u + 2531011u;
	} while (!GRandState.compare_exchange_weak(Old, New, std::memory_order_relaxed));
	return static_cast<int32>((New >> 16) & 0x7FFFu);
}

void tv_srand(uint32 Seed)
{
	GRandState.store(Seed, std::memory_order_relaxed);
}
