#pragma once
#include "CoreMinimal.h"

struct FST_CameraMovementState;
class AACT_TessarvaneCameraManager;
class UCameraComponent;
class UObject;

// Look offsets of the orbit placement, one set for the whole run (level changes keep them). The
// chase placement leaves them alone.
extern double OrbitYawOffset;
extern double OrbitPitchOffset;
extern double OrbitSmoothedYaw;
extern double OrbitSmoothedPitch;

// Where a placement puts the camera.
struct FCameraPlacementView
{
	FVector Location = FVector(0.0, 0.0, 0.0);
	FRotator Rotation = FRotator(0.0, 0.0, 0.0);
	float FieldOfView = 0.0f;
};

// Places the "Player" camera (and "PlayerComponent" when mapped) on an orbit around the pivot that
// the player's look input turns when the winning context and the look-around setting allow it.
void UpdateOrbitCamera(AACT_TessarvaneCameraManager* cameraManager, float deltaTime, FST_CameraMovementState& state);

// Places the cameras behind the flying pawn along its velocity, looking 15 degrees above it.
void UpdateChaseCamera(AACT_TessarvaneCameraManager* cameraManager, float deltaTime, FST_CameraMovementState& state);

// The orbit step once the camera is known to exist: moves the orbit offsets (applying the stored look
// input only when bApplyLookInput) and answers the view.
FCameraPlacementView ComputeOrbitView(float deltaTime, const FST_CameraMovementState& state, bool bApplyLookInput);

// The chase view for a pawn velocity.
FCameraPlacementView ComputeChaseView(const FVector& PawnVelocity, const FST_CameraMovementState& state);

// Whether the menu setting "Look Around Camera" is on; false without the UI subsystem.
bool IsLookAroundCameraEnabled(const UObject* WorldContextObject);
