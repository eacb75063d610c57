#pragma once
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"
#include "GameFramework/Actor.h"
#include "CameraMovementState.generated.h"

class ACameraFollowSpline;

// Story and situation switches the player's scripts put into the camera state.
UENUM(BlueprintType)
enum class CameraStateModifiers : uint8
{
	DEFAULT,
	I1_IN_NEST,
	I1_PETREL_LOOK1,
	I1_PETREL_LOOK2,
	PETREL_SEQUENCE_ANGLE,
	LOOK_AT_PAPA,
	LOOK_AT_MAMA,
	PAPA_FIRST_SLIDE,
	LOOK_AT_PARENTS_SLIDE_FIRST,
	WADDLE_WITHOUT_RAIL_CAM,
	I3_SLIDING_WIDE_SHOT,
	I3_POST_WIDE_SHOT_RETURN,
	FLIGHT_FREE_ROAM,
	FLIGHT_CHASE_ROCKET,
	FLIGHT_SPACE,
	TIME_WORLD_INTRO,
	SLOW_RETURN_TO_WADDLE,
	ENDING_FLIGHT_LOOK_AT_BIRDS,
	ENDING_FLIGHT_LOOK_AT_ROCKET,
	ENDING_FLIGHT_POWER,
	ENDING_FLIGHT_CREDITS,
	HEAVY_SLIDE_1,
	HEAVY_SLIDE_2
};

// Actors the camera rules found once and keep reaching. Weak: a destroyed actor reads as missing
// and is searched for again. Scripts can hold and copy the record but not look inside it.
USTRUCT(BlueprintType)
struct FST_ActorReferences
{
	GENERATED_BODY()

	TWeakObjectPtr<ACameraFollowSpline> FollowSpline;

	// FString keys compare without regard to case.
	TMap<FString, TWeakObjectPtr<AActor>> ActorsByTag;
};

// Whisker hits the player's scripts record; the camera code itself never reads them.
USTRUCT(BlueprintType)
struct FST_CameraWhiskerRegions
{
	GENERATED_BODY()

	bool bFrontLeft = false;
	bool bFront = false;
	bool bFrontRight = false;
	bool bLeft = false;
	bool bRight = false;
	bool bBackLeft = false;
	bool bBack = false;
	bool bBackRight = false;
	bool bAbove = false;
	bool bBelow = false;
};

// Everything the third-person camera remembers from frame to frame. Owned by the player's pawn
// script and passed by reference to the camera functions.
USTRUCT(BlueprintType)
struct FST_CameraMovementState
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double PreviousDistanceFromRequested = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float UntouchedTimer = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CameraDistance = 500.0;

	// Not wrapped: the evaluation picks the nearest turn, so the yaw may run past +-180.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CameraYaw = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CameraPitch = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CameraRoll = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CameraFOV = 75.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector PivotLocation = FVector(0.0, 0.0, 0.0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double HorizontalPivotOffset = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double VerticalPivotOffset = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double SplineDistanceModifier = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double SplinePosition = 0.0;

	// Look input of the last frame, sensitivity applied, X negated when the controls are inverted.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector2D CameraControlValue = FVector2D(0.0, 0.0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<AActor*> CameraOcclusionAllowedActors;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float CameraUpdateOcclusionAllowedActorsTimer = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FST_CameraWhiskerRegions CameraWhiskerRegionHits;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector InclineNormal = FVector(0.0, 0.0, 1.0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString CurrentContextName;

	// Debug override: while set, the context at contextOverrideIndex supplies the targets.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool overrideContextTarget = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 contextOverrideIndex = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double SpeedBoostDistance = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double SpeedBoostActual = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 HorizontalLagTurnValue = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 PreviousHorizontalLagTurnValue = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 LastTickHorizontalLagTurnValue = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double HorizontalLagAmount = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double HorizontalLagTimer = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TSet<CameraStateModifiers> modifiers;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FST_ActorReferences actorReferences;

	// Evaluations that still snap every value onto its target; counts down to 0.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 bDoTeleportCameraToDestinationThisTick = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double HorizontalTransitionAmount = 0.0;

	// Look tuning of the winning context; every evaluation overwrites these eight.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float TPC_SpeedX = 12.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float TPC_SpeedY = 12.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float TPC_MaxX = 1000000.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float TPC_MaxY = 1000000.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double EndingSequencePowerTime = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CreditsOffset = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CreditsTime = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float TPC_UntouchedDecaySpeed = 2.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float TPC_UntouchedTimeAngleMultiplier = 4.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float TPC_UntouchedBaseTimeBeforeDecay = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float TPC_UntouchedCameraCatchupSpeed = 1.0f;

	// Native only: the context chosen by weight (the debug override does not change it).
	int32 WinningContextIndex = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double RocketShotTimer = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double TimeWorldIntroTimer = 0.0;

	// While set the camera functions stop after the occlusion refresh.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool Cinematic12Override = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double PowerFlightTimer = 0.0;
};

// Program-wide camera values; they live for the whole run and level changes keep them.

// Look sensitivity written by the Controls page (slider value times 0.02).
extern float GCameraSensitivityMultiplier;

// Invert-look flag written by the Controls page.
extern bool GInvertControls;

// The state TickCamera last worked on, or null before the first call. It is cleared when the world
// that call ran in is cleaned up, so no reader reaches a state whose owner has gone with its level.
// Readers test it first and answer their defaults while it is null.
extern FST_CameraMovementState* GLiveCameraState;

// Registers State as the live camera state for World: GLiveCameraState points at it until the next
// registration or until World is cleaned up. A null World registers the state without a teardown
// watch.
void RegisterLiveCameraState(FST_CameraMovementState& State, class UWorld* World);
