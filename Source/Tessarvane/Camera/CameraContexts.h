#pragma once
#include "CoreMinimal.h"

struct FST_CameraMovementState;
class AACT_TessarvaneCameraManager;

// A rule of a camera context. Rules take no arguments: they read the live camera state, the game
// world and the player, so plain function pointers are enough.
using FCameraScalarRule = double (*)();
using FCameraVectorRule = FVector (*)();

// One camera context: how strongly it applies, and for each of the eight camera values where the
// value goes and how fast.
struct CameraContext
{
	FCameraScalarRule YawStiffness = nullptr;
	FCameraScalarRule YawTarget = nullptr;
	FCameraScalarRule PitchStiffness = nullptr;
	FCameraScalarRule PitchTarget = nullptr;
	FCameraScalarRule RollStiffness = nullptr;
	FCameraScalarRule RollTarget = nullptr;
	FCameraScalarRule DistanceStiffness = nullptr;
	FCameraScalarRule DistanceTarget = nullptr;
	FCameraScalarRule PivotStiffness = nullptr;
	FCameraVectorRule PivotTarget = nullptr;
	FCameraScalarRule HorizontalOffsetStiffness = nullptr;
	FCameraScalarRule HorizontalOffsetTarget = nullptr;
	FCameraScalarRule VerticalOffsetStiffness = nullptr;
	FCameraScalarRule VerticalOffsetTarget = nullptr;
	FCameraScalarRule FOVStiffness = nullptr;
	FCameraScalarRule FOVTarget = nullptr;

	// 1 smooths the pivot in world axes; anything else smooths it in the camera's frame and scales
	// the stiffness of the sideways axis by this value.
	FCameraScalarRule PivotFrameFactor = nullptr;
	FCameraScalarRule WeightFunction = nullptr;

	// Weight of the last evaluation (never written for record 0, which is the starting best).
	double LastWeight = 0.0;
	FString ContextName;
	bool bAllowLookInput = false;

	float TPC_SpeedX = 12.0f;
	float TPC_SpeedY = 12.0f;
	float TPC_MaxX = 1000000.0f;
	float TPC_MaxY = 1000000.0f;
	float TPC_UntouchedDecaySpeed = 2.0f;
	float TPC_UntouchedTimeAngleMultiplier = 4.0f;
	float TPC_UntouchedBaseTimeBeforeDecay = 1.0f;
	float TPC_UntouchedCameraCatchupSpeed = 1.0f;
};

// The program-wide table of camera contexts: empty until the first camera frame of the run, then
// the 33 contexts in their fixed order (indices are what the debug override uses).
extern TArray<CameraContext> CameraContextTable;

// Rebuilds the table with fresh records (every LastWeight back to 0).
void ReloadCameraContexts();

// The 33 contexts in table order; ReloadCameraContexts appends these.
TArray<CameraContext> MakeCameraContexts();

// Weighs every context, lets the heaviest (the first of equal weights) drive the camera, applies the
// debug override to the targets, and eases each camera value of State toward its target.
void EvaluateCameraContexts(AACT_TessarvaneCameraManager* cameraManager, float deltaTime, FST_CameraMovementState& state);

// The scalar smoothing step: Target + (1 - Stiffness)^deltaTime * (Current - Target), in double.
double CameraSmoothValue(double Current, double Target, double Stiffness, float deltaTime);

// Of Old - 360, Old and Old + 360, the one nearest Target (unshifted first on a tie, then Old - 360).
double CameraUnwrapYaw(double Old, double Target);
