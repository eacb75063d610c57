#pragma once
// The program's 15-bit pseudo-random generator. The game was written against the Windows C
// runtime, whose rand() yields 0..32767 from a linear congruential generator; glibc's rand()
// has a different range and sequence. Game code that the original wrote as rand()/srand()
// calls tv_rand()/tv_srand() (or FMath::Rand()/FMath::RandInit()). One generator is shared
// by the whole program; it starts as if seeded with 1, like the C runtime's.

#include "CoreTypes.h"

#define TV_RAND_MAX 32767

// state = state * 214013 + 2531011 (mod 2^32); the result is bits 16..30 of the new state.
int32 tv_rand();
void tv_srand(uint32 Seed);

struct FPlatformMath
{
	// 0 to TV_RAND_MAX inclusive.
	static int32 Rand() { return tv_rand(); }
	static void RandInit(int32 Seed) { tv_srand(static_cast<uint32>(Seed)); }
};
