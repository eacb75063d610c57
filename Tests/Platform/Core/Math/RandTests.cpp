#include "Math/UnrealMath.h"

#include <gtest/gtest.h>

TEST(MathRand, MatchesTheWindowsRuntimeSequence)
{
	tv_srand(1);
	const int32 Expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
	for (int32 Value : Expected)
	{
		EXPECT_EQ(tv_rand(), Value);
	}
	// Reseeding restarts the sequence; FMath draws from the same generator.
	FMath::RandInit(1);
	EXPECT_EQ(FMath::Rand(), 41);
	EXPECT_EQ(tv_rand(), 18467);
	tv_srand(0);
	EXPECT_EQ(tv_rand(), 38);
}

TEST(MathRand, StaysWithinFifteenBits)
{
	tv_srand(12345);
	int32 Lowest = TV_RAND_MAX;
	int32 Highest = 0;
	for (int32 Index = 0; Index < 200000; ++Index)
	{
		const int32 R = tv_rand();
		ASSERT_GE(R, 0);
		ASSERT_LE(R, TV_RAND_MAX);
		Lowest = FMath::Min(Lowest, R);
		Highest = FMath::Max(Highest, R);
	}
	// The whole range is reached, so r / 32767 spans [0, 1].
	EXPECT_LE(Lowest, 2);
	EXPECT_GE(Highest, TV_RAND_MAX - 2);
	EXPECT_EQ(TV_RAND_MAX, 32767);
}
