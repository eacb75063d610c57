/*
 * Works on frames whose rows are the axes, and builds such frames from pitch, yaw and roll or from
 * two axis vectors. The constructors write the row layout that the axis getter, the vector
 * transform and the angle extraction read, so the layout must change in all of them together.
 * Extraction also uses the rotator constructor, measuring roll against a frame built without it.
 */
#include "Math/Matrix.h"

#include "Math/RotationMatrix.h"

FVector FMatrix::GetScaledAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
	case EAxis::X:
		return FVector(M[0][0], M[0][1], M[0][2]);
	case EAxis::Y:
		return FVector(M[1][0], M[1][1], M[1][2]);
	case EAxis::Z:
		return FVector(M[2][0], M[2][1], M[2][2]);
	default:
		return FVector();
	}
}

FVector FMatrix::TransformVector(const FVector& V) const
{
	// Row 3 is left out, so directions ignore the origin; TransformPosition adds it afterwards.
	return FVector(V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0], V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1],
	               V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2]);
}

FMatrix FMatrix::GetTransposed() const
{
	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Result.M[Row][Col] = M[Col][Row];
		}
	}
	return Result;
}

FRotator FMatrix::Rotator() const
{
	constexpr double RadToDeg = 180.0 / UE_DOUBLE_PI;
	const FVector XAxis = GetScaledAxis(EAxis::X);
	const FVector YAxis = GetScaledAxis(EAxis::Y);
	const FVector ZAxis = GetScaledAxis(EAxis::Z);

	// Dividing by the horizontal length inside atan2 keeps pitch within -90 to 90 and cancels a
	// positive scale on the X axis. Roll stays 0 here because the next step needs the unrolled
	// frame.
	FRotator Result(std::atan2(XAxis.Z, std::sqrt(XAxis.X * XAxis.X + XAxis.Y * XAxis.Y)) * RadToDeg,
	                std::atan2(XAxis.Y, XAxis.X) * RadToDeg, 0.0);
	// Against the unrolled Y axis, this frame's Y axis projects to cos(roll) and its Z axis to
	// sin(roll). A roll of 90 therefore gives atan2(1, 0), which is 90 degrees.
	const FVector SYAxis = FRotationMatrix(Result).GetScaledAxis(EAxis::Y);
	Result.Roll = std::atan2(ZAxis | SYAxis, YAxis | SYAxis) * RadToDeg;
	return Result;
}

bool FMatrix::operator==(const FMatrix& Other) const
{
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			if (M[Row][Col] != Other.M[Row][Col])
			{
				return false;
			}
		}
	}
	return true;
}

FRotationMatrix::FRotationMatrix(const FRotator& Rot)
{
	double SP, CP, SY, CY, SR, CR;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Rot.Pitch, 360.0)));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Rot.Yaw, 360.0)));
	FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(FMath::Fmod(Rot.Roll, 360.0)));

	M[0][0] = CP * CY;
	M[0][1] = CP * SY;
	M[0][2] = SP;
	M[0][3] = 0;

	M[1][0] = SR * SP * CY - CR * SY;
	M[1][1] = SR * SP * SY + CR * CY;
	M[1][2] = -SR * CP;
	M[1][3] = 0;

	M[2][0] = -(CR * SP * CY + SR * SY);
	M[2][1] = CY * SR - CR * SP * SY;
	M[2][2] = CR * CP;
	M[2][3] = 0;

	M[3][0] = 0;
	M[3][1] = 0;
	M[3][2] = 0;
	M[3][3] = 1;
}

FMatrix FRotationMatrix::MakeFromXZ(const FVector& XAxis, const FVector& ZAxis)
{
	const auto IsUsable = [](const FVector& V) { return !V.ContainsNaN() && V.SizeSquared() >= UE_DOUBLE_SMALL_NUMBER; };

	const FVector NewX = IsUsable(XAxis) ? XAxis.GetSafeNormal() : FVector::ForwardVector;

	// The first of the given Z, world up and world forward that is clearly not parallel to X.
	const FVector Candidates[3] = {IsUsable(ZAxis) ? ZAxis.GetSafeNormal() : FVector(), FVector::UpVector,
	                               FVector::ForwardVector};
	FVector NewY;
	for (const FVector& Norm : Candidates)
	{
		// For unit vectors this length is the sine of the angle between them, and a zero candidate
		// gives 0 and is passed over. X cannot be parallel to both world axes, so the loop ends
		// with a usable Y. With X and Z both (0, 0, 1), the third candidate gives Y = (0, -1, 0)
		// and then Z = (1, 0, 0).
		NewY = Norm ^ NewX;
		if (NewY.SizeSquared() >= UE_DOUBLE_SMALL_NUMBER)
		{
			break;
		}
	}
	NewY = NewY.GetSafeNormal();
	// X and Y are already unit length and perpendicular, so their cross product needs no
	// normalising.
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}
