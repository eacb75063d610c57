#pragma once
// Rotation matrices: of a rotator, or built from two axes.

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

struct FRotationMatrix : public FMatrix
{
	// Rows: X = (cp cy, cp sy, sp), Y = (sr sp cy - cr sy, sr sp sy + cr cy, -sr cp),
	// Z = -(cr sp cy + sr sy), cy sr - cr sp sy, cr cp), origin zero.
	explicit FRotationMatrix(const FRotator& Rot);

	// The frame whose X axis is XAxis normalised, Y the normalised ZAxis x X and Z = X x Y, so
	// Z is the part of ZAxis square to X. Degenerate input still gives an orthonormal frame:
	// an XAxis that is not finite or too short to normalise (squared length below 1e-8) counts
	// as (1, 0, 0); when ZAxis x X is shorter than 1e-4 for the normalised axes (ZAxis zero,
	// not finite, or within about 0.006 degrees of parallel to X), world up (0, 0, 1) takes
	// ZAxis's place, and (1, 0, 0) when X is that close to vertical.
	static FMatrix MakeFromXZ(const FVector& XAxis, const FVector& ZAxis);
};
