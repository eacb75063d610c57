/*
 * Declares the shared variables through which the animation Blueprint keeps its pose: walking,
 * wings, head, tipping over, standing up and cinematics. There is no native update, so a value
 * stays at its default until a Blueprint or an animation track writes it. The class is transient,
 * so its instances are not saved to disk.
 */
#pragma once
#include "Animation/AnimComposite.h"
#include "Animation/AnimInstance.h"
#include "CoreMinimal.h"
#include "FlightMovementState.h"
#include "GameFramework/Actor.h"
#include "InputMappingContext.h"
#include "Math/Rotator.h"
#include "WaddlingState.h"
#include "PenguinAnimInstance.generated.h"

// The pose variables of the penguin's animation Blueprint, which does all of the updating;
// the native class only declares them with their starting values. Names are the content's.
UCLASS(Transient)
class UPenguinAnimInstance : public UAnimInstance
{
	GENERATED_BODY()

public:
	UPenguinAnimInstance();

	// The leading :: is needed because the member has the same name as its type and hides it
	// inside the class.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	::WaddlingState WaddlingState = ::WaddlingState::IDLE;

	// Held by value, so this is a separate copy: a change to another flight state shows up here
	// only once it is copied over.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FFlightMovementState FlightMovementState;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	AActor* PP = nullptr;

	// Interp lets an animation track drive the value over time; the properties without it can
	// still be set from Blueprints.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float testVar = 0.0f;

	// Null until assigned, so check it before use.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	UInputMappingContext* MovementContext = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	bool leftFeetMoved = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	bool rightFeetMoved = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	bool PenguinWalking = false;

	// No range is declared for this or the other weights, so the code that writes them has to keep
	// them within the range the blend expects.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float BlendWeights0 = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float LookUp = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	bool MovingArm = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	bool PenguinYelling = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float LookSideWays = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	bool OverrideWingsForFakeFlights = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float FakeFlightLeft = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float FakeFlightRight = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	bool IsDepressed = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float LeftWingLowered = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float LeftWingClosed = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float RightWingClosed = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float RightWingLowered = 0.0f;

	// The wing and head weights start at 0 and need a write before a blend that scales by them has
	// an effect.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float LeftWingBlendWeight = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float RightWingBlendWeight = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float HeadRotationBlendWeight = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float Waddle_FromIdle = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float SlideLeftFlipper = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float SlideRightFlipper = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float TipOverPercentage = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	bool testrotation = false;

	// A bool holds just two directions, and its default false already names one of them; there is
	// no value for not turning.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	bool TurnDirection = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float TotalTippingTime = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float StepPlayRate = 0.0f;

	// Despite its name this is a composite animation asset, not a number of seconds; a length has
	// to be asked of the asset, once it is set.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	UAnimComposite* TippingAnimationDuration = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool StandUpBool = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float RotateCapsuleTimer = 0.0f;

	// The zero rotator is also a valid rotation, so it cannot tell whether a rotation has been
	// stored yet.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FRotator RotationBeforeStandUp = FRotator(0.0, 0.0, 0.0);

	// Null until assigned, and typed as a plain actor, so anything more specific needs a cast.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	AActor* StandUpper = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float DistanceOfPenguinFromGround = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	bool IsChirping = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	bool InCinematic = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	bool ActiveCinematic17Pose = false;
};
