#pragma once
// The Blueprint maths library: the vector and rotator helpers the game calls. Angles are
// in degrees. Parameter and result precision follow the engine's declarations (float
// where it takes floats), since callers rely on the rounding.
//
// Degenerate input gets a neutral answer rather than NaN: see each function.

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetMathLibrary.generated.h"

UCLASS()
class UKismetMathLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// Yaw and pitch of the direction of InVec: n = InVec when its squared length is
	// exactly 1, (0, 0, 0) when it is below 1e-8, else InVec / |InVec|; yaw =
	// atan2(n.Y, n.X), pitch = atan2(n.Z, sqrt(n.X^2 + n.Y^2)), computed in double and
	// rounded to float. The zero vector, and a vector that is not finite, give (0, 0).
	// Straight up is pitch 90 with yaw 0.
	UFUNCTION(BlueprintPure, Category = "Math|Vector")
	static void GetYawPitchFromVector(FVector InVec, float& Yaw, float& Pitch);

	// (cos p cos y, cos p sin y, sin p) * Length. The sines and cosines are taken and
	// multiplied in single precision (the angles are floats), then widened and scaled by
	// Length. Angles or a length that are not finite give the zero vector.
	UFUNCTION(BlueprintPure, Category = "Math|Vector")
	static FVector CreateVectorFromYawPitch(float Yaw, float Pitch, float Length = 1.0f);

	// The rotation whose X axis is X and whose Z axis is as close to Z as a frame with
	// that X allows (FRotationMatrix::MakeFromXZ). Degenerate axes give a stable frame: an
	// X that is zero or not finite counts as (1, 0, 0); a Z that is zero, not finite or
	// parallel to X is replaced by world up, or by world forward when X is vertical. So
	// MakeRotFromXZ(0, 0) is the zero rotator.
	UFUNCTION(BlueprintPure, Category = "Math|Rotator")
	static FRotator MakeRotFromXZ(const FVector& X, const FVector& Z);

	// The unit forward (X) axis of the rotation; roll does not matter.
	UFUNCTION(BlueprintPure, Category = "Math|Vector")
	static FVector GetForwardVector(FRotator InRot);

	// The unit right (Y) axis of the rotation, roll included.
	UFUNCTION(BlueprintPure, Category = "Math|Vector")
	static FVector GetRightVector(FRotator InRot);

	// Moves Current toward Target along the shortest way (FMath::RInterpTo): no time or
	// nothing to do keeps Current; a speed of 0 or less gives Target; otherwise the
	// normalised difference times DeltaTime * InterpSpeed limited to [0, 1] is added and
	// the result normalised, snapping to Target when the difference is within 1e-4
	// degrees on every axis.
	UFUNCTION(BlueprintPure, Category = "Math|Rotator")
	static FRotator RInterpTo(FRotator Current, FRotator Target, float DeltaTime, float InterpSpeed);

	// Vector turned toward Direction by the fraction Alpha of the angle between them,
	// about the axis square to both; its length is kept. Alpha outside [0, 1] turns short
	// of or past Direction. Degenerate cases: a zero or non-finite Vector or Direction, or
	// a Direction along Vector, give Vector unchanged; for opposite directions the turn is
	// about the axis square to Vector that lies closest to world up (world forward when
	// Vector is vertical), so a level vector turns level.
	UFUNCTION(BlueprintPure, Category = "Math|Vector")
	static FVector Vector_SlerpVectorToDirection(FVector Vector, FVector Direction, double Alpha);
};
