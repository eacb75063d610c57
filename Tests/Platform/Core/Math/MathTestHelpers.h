/*
 * Supplies gtest predicates that compare vectors and rotations within a tolerance and print both
 * operands on failure, for use inside EXPECT_TRUE.
 */
#pragma once
#include "Math/UnrealMath.h"

#include <gtest/gtest.h>

// Component-wise closeness with the failing components named in the message.
inline ::testing::AssertionResult VectorsNear(const FVector& A, const FVector& B, double Tolerance)
{
	// The tolerance applies to each axis separately, not to the distance, and 0 demands equality.
	// A NaN difference makes its comparison false, so it counts as a failure.
	if (FMath::Abs(A.X - B.X) <= Tolerance && FMath::Abs(A.Y - B.Y) <= Tolerance && FMath::Abs(A.Z - B.Z) <= Tolerance)
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "(" << A.X << ", " << A.Y << ", " << A.Z << ") vs (" << B.X << ", " << B.Y
	                                     << ", " << B.Z << ")";
}

// Same rotation: q and -q are equal.
inline ::testing::AssertionResult SameRotation(const FQuat& A, const FQuat& B, double Tolerance)
{
	if (A.Equals(B, Tolerance))
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "(" << A.X << ", " << A.Y << ", " << A.Z << ", " << A.W << ") vs (" << B.X
	                                     << ", " << B.Y << ", " << B.Z << ", " << B.W << ")";
}
