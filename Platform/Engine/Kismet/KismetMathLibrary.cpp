/*
 * Converts between direction vectors and yaw/pitch angles, reads axes out of rotations, and turns
 * rotators and vectors toward a target. The functions are static and share no state, so they can
 * be called in any order. Those that do their own arithmetic test for non-finite input first; the
 * rotator helpers hand their arguments straight to the core maths types.
 */
#include "Kismet/KismetMathLibrary.h"

#include "Math/RotationMatrix.h"

#include <cmath>

void UKismetMathLibrary::GetYawPitchFromVector(FVector InVec, float& Yaw, float& Pitch)
{
	// Both outputs are written on this path too, so the caller's variables are set whatever the
	// input.
	if (InVec.ContainsNaN())
	{
		Yaw = 0.0f;
		Pitch = 0.0f;
		return;
	}
	const FRotator Rotation = InVec.GetSafeNormal(UE_DOUBLE_SMALL_NUMBER).Rotation();
	Yaw = static_cast<float>(Rotation.Yaw);
	Pitch = static_cast<float>(Rotation.Pitch);
}

FVector UKismetMathLibrary::CreateVectorFromYawPitch(float Yaw, float Pitch, float Length)
{
	if (!FMath::IsFinite(Yaw) || !FMath::IsFinite(Pitch) || !FMath::IsFinite(Length))
	{
		return FVector::ZeroVector;
	}
	float SP, CP, SY, CY;
	// For example, Yaw 90, Pitch 0 and Length 2 give CP = 1, SY = 1 and CY close to 0, so the
	// result is about (0, 2, 0).
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Pitch));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Yaw));
	return FVector(static_cast<double>(CP * CY), static_cast<double>(CP * SY), static_cast<double>(SP)) *
	       static_cast<double>(Length);
}

FRotator UKismetMathLibrary::MakeRotFromXZ(const FVector& X, const FVector& Z)
{
	return FRotationMatrix::MakeFromXZ(X, Z).Rotator();
}

FVector UKismetMathLibrary::GetForwardVector(FRotator InRot)
{
	return InRot.Vector();
}

FVector UKismetMathLibrary::GetRightVector(FRotator InRot)
{
	return FRotationMatrix(InRot).GetScaledAxis(EAxis::Y);
}

FRotator UKismetMathLibrary::RInterpTo(FRotator Current, FRotator Target, float DeltaTime, float InterpSpeed)
{
	return FMath::RInterpTo(Current, Target, DeltaTime, InterpSpeed);
}

FVector UKismetMathLibrary::Vector_SlerpVectorToDirection(FVector Vector, FVector Direction, double Alpha)
{
	if (Vector.ContainsNaN() || Direction.ContainsNaN() || !FMath::IsFinite(Alpha))
	{
		return Vector;
	}
	const double VectorSize = Vector.Size();
	const double DirectionSize = Direction.Size();
	if (VectorSize <= UE_DOUBLE_SMALL_NUMBER || DirectionSize <= UE_DOUBLE_SMALL_NUMBER)
	{
		return Vector;
	}
	const FVector From = Vector / VectorSize;
	const FVector To = Direction / DirectionSize;
	FVector Axis = From ^ To;
	const double SinAngle = Axis.Size();
	const double CosAngle = From | To;
	// With unit inputs the cross product's length is the sine and the dot product the cosine.
	// atan2 of the two stays accurate near 0 and 180 degrees, where an arccosine loses digits, and
	// needs no clamping.
	const double Angle = std::atan2(SinAngle, CosAngle);
	if (SinAngle <= 1.e-12)
	{
		if (CosAngle > 0.0)
		{
			return Vector; // already along Direction
		}
		// Opposite: any axis square to Vector will do; prefer the one nearest world up.
		Axis = FVector::UpVector - From * (FVector::UpVector | From);
		// A vertical From leaves nothing of world up: (0, 0, 1) - (0, 0, 1) * 1 is zero and could
		// not be normalised, so world forward takes its place.
		if (Axis.SizeSquared() < UE_DOUBLE_SMALL_NUMBER)
		{
			Axis = FVector::ForwardVector - From * (FVector::ForwardVector | From);
		}
		Axis = Axis.GetSafeNormal();
	}
	else
	{
		Axis /= SinAngle;
	}
	// Rodrigues' rotation by Alpha * Angle; the axis is square to Vector, so the term
	// along the axis vanishes.
	const double Turn = Alpha * Angle;
	// For example, Vector (2, 0, 0), Direction (0, 5, 0) and Alpha 0.5 give the axis (0, 0, 1) and
	// a turn of 45 degrees, so the result is about (1.414, 1.414, 0), still of length 2.
	const double S = std::sin(Turn);
	const double C = std::cos(Turn);
	return Vector * C + (Axis ^ Vector) * S + Axis * ((Axis | Vector) * (1.0 - C));
}
