/*
 * A plain record of inputs, timers, switches and curve coefficients that carries the flight from
 * one step to the next. It has no logic beyond comparison: whoever holds it must advance the
 * timers and keep related fields in agreement. It nests the wing-flap timings by value, so copying
 * the flight state copies those too.
 */
#pragma once
#include "CoreMinimal.h"
#include "FlightAnimationState.h"
#include "FlightMovementVersion.h"
#include "GameFramework/Actor.h"
#include "Math/Vector2D.h"
#include "UObject/Class.h"
#include "FlightMovementState.generated.h"

// The penguin's flight, owned and stepped by the player Blueprint. Field names are the
// content's and stay as they are, misspellings included.
USTRUCT(BlueprintType)
struct FFlightMovementState
{
	GENERATED_BODY()

public:
	// The default is not the enum's zero value: zero-filled memory would select V1_OCTOBER_14, a
	// default-constructed state selects V2_OCTOBER_20.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	EFlightMovementVersion Version = EFlightMovementVersion::V2_OCTOBER_20;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bDoInitFlyingContext = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double LeftWingControlVal = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double RightWingControlVal = 0.0;

	// The six game values start at 1, while the two control values above start at 0, so resetting
	// all wing fields to one number does not restore the defaults.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double LeftWingGameVal = 1.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double LeftWingGameVal2 = 1.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double LeftWingGameVal3 = 1.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double RightWingGameVal = 1.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double RightWingGameVal2 = 1.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double RightWingGameVal3 = 1.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool FlyingContextIsFlapping = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double FlapTimer = 0.0;

	// A bare number with no enum behind it, so the meaning of each value rests with the code that
	// steps the state.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 FlapState = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double FlapLeftWingGameValStart = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double FlapRightWingGameValStart = 0.0;

	// Coefficients of the flap-again curve.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double FlapAgainEqA = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double FlapAgainEqB = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double FlapAgainEqC = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double FlapAgainEqD = 0.0;

	// Starts at 0, so it must be set before anything divides by it.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double FlapAgainDuration = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double FlapAgainInitialTime = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector2D TiltControlValue = FVector2D(0.0, 0.0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double TiltStrength = 1.0;

	// A whole number among doubles: a fractional speed stored here loses its fraction, 2.7
	// becoming 2.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 speed = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool doStalling = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FFlightAnimationState AnimationState;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool doAmbientSpeed = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double PersistentForce = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double PersistentForceTimer = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double NoInputTimer = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 EndingSequenceState = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool ForceFlyUp = false;

	// Null until assigned, like RocketActor, so check both before use. As reflected properties
	// they are visible to the garbage collector when the state itself is held in one.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	AActor* BoidsActor = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	AActor* RocketActor = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double EndingSequenceTimer = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool AllowTurningHorizontalModifer = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool AllowStaticBoostingOffset = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double FlappingPitchStrengthTimer = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool AllowFlapping = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool IsBigFlapFlapping = false;

	// Coefficients of the curves that bring the penguin to the rocket and away from it.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<double> RocketArriveEquation;

	// Empty by default, like RocketArriveEquation, so check the length before indexing a
	// coefficient.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<double> RocketLeaveEquation;

	// Covers every field: doubles exactly, arrays by length and then element by element, actors by
	// address, and AnimationState through its own comparison. A running timer alone therefore
	// makes two states differ.
	bool operator==(const FFlightMovementState&) const = default;
};
