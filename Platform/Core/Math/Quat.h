#pragma once
// Unit quaternion (X, Y, Z, W doubles) for rotations. Q1 * Q2 rotates by Q2 first, then Q1.
// The default is the identity (the engine leaves it uninitialised).

#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FQuat
{
	using FReal = double;

	double X = 0;
	double Y = 0;
	double Z = 0;
	double W = 1;

	static const FQuat Identity;

	constexpr FQuat() = default;
	constexpr FQuat(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	// Rotation by AngleRad radians about Axis (expected to be a unit vector), right-handed.
	FQuat(const FVector& Axis, double AngleRad);
	// The rotation of a rotator: roll first, then pitch, then yaw.
	explicit FQuat(const FRotator& R);

	FQuat operator*(const FQuat& Q) const;
	FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
	FVector operator*(const FVector& V) const { return RotateVector(V); }
	constexpr FQuat operator+(const FQuat& Q) const { return FQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
	constexpr FQuat operator-(const FQuat& Q) const { return FQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
	constexpr FQuat operator*(double Scale) const { return FQuat(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	// Dot product of the four components.
	constexpr double operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

	constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }
	// Components within Tolerance, of Q or of -Q (both are the same rotation).
	bool Equals(const FQuat& Q, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
	bool IsIdentity(double Tolerance = UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }
	bool ContainsNaN() const;

	constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	double Size() const { return FMath::Sqrt(SizeSquared()); }
	bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < 0.01; }
	// Scales to unit length; a quaternion whose squared length is below Tolerance becomes the
	// identity.
	void Normalize(double Tolerance = UE_SMALL_NUMBER);
	FQuat GetNormalized(double Tolerance = UE_SMALL_NUMBER) const;
	// The conjugate: the inverse of a unit quaternion.
	constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }

	FVector RotateVector(const FVector& V) const;
	FVector UnrotateVector(const FVector& V) const;

	// Pitch in [-90, 90], yaw and roll in (-180, 180]. Within about 0.08 degrees of straight up
	// or down the pitch snaps to +-90 and yaw and roll share the remaining turn: the yaw is read
	// from the quaternion as usual and the roll takes the rest, so exactly at the pole the
	// split between them follows the rounding of the components (the rotation is kept).
	FRotator Rotator() const;

	FVector GetAxisX() const { return RotateVector(FVector(1, 0, 0)); }
	FVector GetAxisY() const { return RotateVector(FVector(0, 1, 0)); }
	FVector GetAxisZ() const { return RotateVector(FVector(0, 0, 1)); }
	FVector GetForwardVector() const { return GetAxisX(); }
	FVector GetRightVector() const { return GetAxisY(); }
	FVector GetUpVector() const { return GetAxisZ(); }
	FVector Vector() const { return GetAxisX(); }

	// Spherical interpolation along the shorter arc: with d = Quat1 | Quat2, the second weight
	// is negated when d < 0 (and d with it); for d >= 0.9999 the weights are 1 - Alpha and
	// Alpha, otherwise sin((1 - Alpha) t) / sin t and sin(Alpha t) / sin t with
	// t = acos(d limited to [-1, 1]). Not normalised.
	static FQuat Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, double Alpha);
	// The same, normalised (a result too short to normalise becomes the identity).
	static FQuat Slerp(const FQuat& Quat1, const FQuat& Quat2, double Alpha)
	{
		return Slerp_NotNormalized(Quat1, Quat2, Alpha).GetNormalized();
	}
};

inline const FQuat FQuat::Identity(0, 0, 0, 1);

template <typename U>
FQuat FMath::Lerp(const FQuat& A, const FQuat& B, const U& Alpha)
{
	return FQuat::Slerp(A, B, static_cast<double>(Alpha));
}
