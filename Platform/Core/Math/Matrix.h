#pragma once
// 4x4 matrix of doubles for rotation frames. Row-vector convention, as in the engine: rows 0,
// 1 and 2 are the frame's X, Y and Z axes, row 3 the origin, and a vector transforms as
// V.X * row0 + V.Y * row1 + V.Z * row2. The default is the identity.

#include "CoreTypes.h"
#include "Math/Axis.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

struct FMatrix
{
	double M[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

	static const FMatrix Identity;

	constexpr FMatrix() = default;
	// Rows X, Y, Z and origin W; the last column is (0, 0, 0, 1).
	constexpr FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
		: M{{InX.X, InX.Y, InX.Z, 0}, {InY.X, InY.Y, InY.Z, 0}, {InZ.X, InZ.Y, InZ.Z, 0}, {InW.X, InW.Y, InW.Z, 1}}
	{
	}

	// The row of an axis as it is stored (scale included). EAxis::None gives zero.
	FVector GetScaledAxis(EAxis::Type Axis) const;
	// The same, normalised.
	FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
	FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }

	FVector TransformVector(const FVector& V) const;
	FVector TransformPosition(const FVector& V) const { return TransformVector(V) + GetOrigin(); }
	FMatrix GetTransposed() const;

	// The rotator of the rotation part: pitch and yaw from the X axis, then the roll that brings
	// the Y axis of that pitch and yaw onto this Y axis.
	FRotator Rotator() const;

	bool operator==(const FMatrix& Other) const;
	bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
};

inline const FMatrix FMatrix::Identity{};
