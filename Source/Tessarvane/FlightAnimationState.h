/*
 * Plain timing and angle values with usable defaults and a field-by-field comparison; nothing here
 * advances the flap.
 */
#pragma once
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "FlightAnimationState.generated.h"

// Timings and angles of one wing flap, read by the animation Blueprint.
USTRUCT(BlueprintType)
struct FFlightAnimationState
{
	GENERATED_BODY()

public:
	// Seconds.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double OpenWingSeconds = 0.1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double RaiseWingsTime = 0.6;

	// Degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double RaiseWingsEndAngle = 40.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double LowerWingsTime = 0.3;

	// Degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double LowerWingsEndAngle = -75.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double RaiseWings2Time = 0.4;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double FlapAgainTValue = 0.0;

	// Doubles are compared exactly, so a difference from rounding alone makes two states unequal.
	// A field added to the struct joins the comparison by itself.
	bool operator==(const FFlightAnimationState&) const = default;
};
