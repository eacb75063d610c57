/*
 * Composes, applies, blends and converts rotations held as quaternions. The rotating and
 * converting code assumes unit length without checking it, and Normalize is the step that restores
 * it. A quaternion and its negation are the same rotation, which both the tolerance comparison and
 * the interpolation take into account. Angles become a quaternion through FRotator::Quaternion and
 * are read back here, so the sign conventions of the two must match.
 */
#include "Math/Quat.h"

FQuat::FQuat(const FVector& Axis, double AngleRad)
{
	double S, C;
	// A quaternion stores half the angle: 90 degrees about +Z gives (0, 0, 0.7071, 0.7071).
	FMath::SinCos(&S, &C, AngleRad * 0.5);
	X = Axis.X * S;
	Y = Axis.Y * S;
	Z = Axis.Z * S;
	W = C;
}

FQuat::FQuat(const FRotator& R)
{
	*this = R.Quaternion();
}

FQuat FQuat::operator*(const FQuat& Q) const
{
	// Unit inputs give a unit product apart from rounding, which is not removed here and can build
	// up over long chains.
	return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
	             W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
}

bool FQuat::Equals(const FQuat& Q, double Tolerance) const
{
	const bool bSame = FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance &&
	                   FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance;
	const bool bNegated = FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance &&
	                      FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance;
	return bSame || bNegated;
}

bool FQuat::ContainsNaN() const
{
	return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
}

void FQuat::Normalize(double Tolerance)
{
	const double SquareSum = SizeSquared();
	// A NaN sum fails this comparison too, so such a quaternion becomes the identity.
	if (SquareSum >= Tolerance)
	{
		const double Scale = FMath::InvSqrt(SquareSum);
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		W *= Scale;
	}
	else
	{
		*this = Identity;
	}
}

FQuat FQuat::GetNormalized(double Tolerance) const
{
	FQuat Result(*this);
	Result.Normalize(Tolerance);
	return Result;
}

FVector FQuat::RotateVector(const FVector& V) const
{
	// v' = v + 2w (q x v) + 2 q x (q x v), with q the vector part.
	const FVector Q(X, Y, Z);
	// For 90 degrees about +Z and V = (1, 0, 0), T is (0, 1.4142, 0); the W term adds (0, 1, 0),
	// the last cross product adds (-1, 0, 0), and the result is (0, 1, 0).
	const FVector T = (Q ^ V) * 2.0;
	return V + (T * W) + (Q ^ T);
}

FVector FQuat::UnrotateVector(const FVector& V) const
{
	// Negating the vector part gives the conjugate, which undoes RotateVector only at unit length.
	const FVector Q(-X, -Y, -Z);
	const FVector T = (Q ^ V) * 2.0;
	return V + (T * W) + (Q ^ T);
}

FRotator FQuat::Rotator() const
{
	constexpr double RadToDeg = 180.0 / UE_DOUBLE_PI;
	// Half the sine of the pitch; beyond the threshold the pitch is within about 0.08 degrees
	// of a pole and yaw and roll can no longer be told apart reliably.
	const double SingularityTest = Z * X - W * Y;
	// YawY and YawX are the Y and X components of the rotated forward axis.
	const double YawY = 2.0 * (W * Z + X * Y);
	const double YawX = 1.0 - 2.0 * (Y * Y + Z * Z);
	constexpr double SingularityThreshold = 0.4999995;

	FRotator Result;
	Result.Yaw = std::atan2(YawY, YawX) * RadToDeg;
	if (SingularityTest < -SingularityThreshold)
	{
		Result.Pitch = -90.0;
		// Straight down only yaw + roll is determined, and it equals -2 atan2(X, W).
		Result.Roll = FRotator::NormalizeAxis(-Result.Yaw - 2.0 * std::atan2(X, W) * RadToDeg);
	}
	else if (SingularityTest > SingularityThreshold)
	{
		Result.Pitch = 90.0;
		// Straight up only yaw - roll is determined, as 2 atan2(X, W): a yaw of 30 and a
		// difference of 50 give a roll of -20.
		Result.Roll = FRotator::NormalizeAxis(Result.Yaw - 2.0 * std::atan2(X, W) * RadToDeg);
	}
	else
	{
		// The branches above keep the asin argument within 0.999999 of 0, so rounding cannot push
		// it out of range.
		Result.Pitch = std::asin(2.0 * SingularityTest) * RadToDeg;
		Result.Roll = std::atan2(-2.0 * (W * X + Y * Z), 1.0 - 2.0 * (X * X + Y * Y)) * RadToDeg;
	}
	// atan2 gives -180 for a negative zero; the half-open range keeps +180 only.
	if (Result.Yaw == -180.0)
	{
		Result.Yaw = 180.0;
	}
	if (Result.Roll == -180.0)
	{
		Result.Roll = 180.0;
	}
	return Result;
}

FQuat FQuat::Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, double Alpha)
{
	const double RawCosom = Quat1 | Quat2;
	const double Cosom = RawCosom < 0.0 ? -RawCosom : RawCosom;
	double Scale0;
	double Scale1;
	// Nearly equal rotations blend linearly, since sin(Omega) would approach 0 as a divisor.
	if (Cosom >= 0.9999)
	{
		Scale0 = 1.0 - Alpha;
		Scale1 = Alpha;
	}
	else
	{
		const double Omega = std::acos(FMath::Clamp(Cosom, -1.0, 1.0));
		const double SinOmega = std::sin(Omega);
		Scale0 = std::sin((1.0 - Alpha) * Omega) / SinOmega;
		Scale1 = std::sin(Alpha * Omega) / SinOmega;
	}
	if (RawCosom < 0.0)
	{
		// Flipping one weight takes the shorter arc: a dot of -0.5 at Alpha 0.5 gives weights
		// 0.577 and -0.577.
		Scale1 = -Scale1;
	}
	return FQuat(Scale0 * Quat1.X + Scale1 * Quat2.X, Scale0 * Quat1.Y + Scale1 * Quat2.Y,
	             Scale0 * Quat1.Z + Scale1 * Quat2.Z, Scale0 * Quat1.W + Scale1 * Quat2.W);
}
