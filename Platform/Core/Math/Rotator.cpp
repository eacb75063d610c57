/*
 * Compares and wraps angles in degrees and turns them into directions, quaternions and rotated
 * vectors. All wrapping rests on ClampAxis, which NormalizeAxis extends to a signed range for the
 * tolerance tests. Quaternion and FRotationMatrix encode the same roll, pitch, yaw order and signs
 * separately, so a change to one needs the same change in the other.
 */
#include "Math/Rotator.h"

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"

FRotator::FRotator(const FQuat& Quat)
{
	*this = Quat.Rotator();
}

bool FRotator::Equals(const FRotator& R, double Tolerance) const
{
	// Wrapping comes before Abs so that 359 and -1 match: their difference of 360 becomes 0. Axes
	// are compared separately, so pitch 180 differs from yaw 180 with roll 180, although both give
	// the same orientation.
	return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
	       FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
}

bool FRotator::IsNearlyZero(double Tolerance) const
{
	return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
	       FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
}

bool FRotator::IsZero() const
{
	return ClampAxis(Pitch) == 0.0 && ClampAxis(Yaw) == 0.0 && ClampAxis(Roll) == 0.0;
}

bool FRotator::ContainsNaN() const
{
	return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll);
}

FVector FRotator::Vector() const
{
	// Whole turns are removed first so that large angles keep their precision.
	double SP, CP, SY, CY;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, 360.0)));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, 360.0)));
	return FVector(CP * CY, CP * SY, SP);
}

FQuat FRotator::Quaternion() const
{
	// Converts to radians and halves in one factor. Dropping a whole turn beforehand can negate
	// the quaternion, which leaves the rotation unchanged.
	constexpr double HalfDegToRad = UE_DOUBLE_PI / 180.0 / 2.0;
	double SP, CP, SY, CY, SR, CR;
	FMath::SinCos(&SP, &CP, FMath::Fmod(Pitch, 360.0) * HalfDegToRad);
	FMath::SinCos(&SY, &CY, FMath::Fmod(Yaw, 360.0) * HalfDegToRad);
	FMath::SinCos(&SR, &CR, FMath::Fmod(Roll, 360.0) * HalfDegToRad);
	// Yaw about +Z, times pitch about -Y, times roll about -X.
	return FQuat(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY,
	             CR * CP * CY + SR * SP * SY);
}

FVector FRotator::RotateVector(const FVector& V) const
{
	return FRotationMatrix(*this).TransformVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	// The rows are orthonormal, so the transpose is the inverse.
	return FRotationMatrix(*this).GetTransposed().TransformVector(V);
}

FRotator FRotator::GetNormalized() const
{
	return FRotator(NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll));
}

void FRotator::Normalize()
{
	*this = GetNormalized();
}

FRotator FRotator::Clamp() const
{
	return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll));
}

double FRotator::ClampAxis(double Angle)
{
	Angle = FMath::Fmod(Angle, 360.0);
	// Fmod keeps the sign of its input: -450 gives -90, which becomes 270 here.
	if (Angle < 0.0)
	{
		Angle += 360.0;
	}
	return Angle;
}

double FRotator::NormalizeAxis(double Angle)
{
	Angle = ClampAxis(Angle);
	// The strict comparison leaves 180 as it is, so -180 and 180 both come out as 180, while 270
	// becomes -90.
	if (Angle > 180.0)
	{
		Angle -= 360.0;
	}
	return Angle;
}
