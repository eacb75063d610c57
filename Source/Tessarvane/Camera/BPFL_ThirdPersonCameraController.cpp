#include "Camera/BPFL_ThirdPersonCameraController.h"
#include "Camera/CameraContexts.h"
#include "Camera/CameraFollowSpline.h"
#include "Camera/CameraPlacement.h"
#include "Camera/CameraRuleSupport.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"

namespace
{
// The world of the game's viewport, the same one the camera rules look things up in.
UWorld* GetCameraGameWorld()
{
	return CameraRuleSupport::GetRuleWorld();
}

const TCHAR* const OcclusionAllowedTag = TEXT("CameraOcclusionAllowed");

// Refreshes the ignore list once the timer has run past 10 seconds (exactly 10 does not).
void RefreshOcclusionAllowedActors(UWorld* World, float DeltaTime, float& Timer, TArray<AActor*>& Actors)
{
	Timer += DeltaTime;
	if (Timer > 10.0f)
	{
		Actors.Empty();
		if (World)
		{
			UGameplayStatics::GetAllActorsWithTag(World, FName(OcclusionAllowedTag), Actors);
		}
		Timer = 0.0f;
	}
}
} // namespace

void UBPFL_ThirdPersonCameraController::TickCamera(float deltaTime, FST_CameraMovementState& cameraState,
												   AACT_TessarvaneCameraManager* cameraManager)
{
	UWorld* World = GetCameraGameWorld();
	RegisterLiveCameraState(cameraState, World);

	// Built once per run; afterwards only the debug panel rebuilds the table.
	static bool bContextsBuilt = false;
	if (!bContextsBuilt)
	{
		bContextsBuilt = true;
		ReloadCameraContexts();
	}

	RefreshOcclusionAllowedActors(World, deltaTime, cameraState.CameraUpdateOcclusionAllowedActorsTimer,
								  cameraState.CameraOcclusionAllowedActors);

	if (cameraState.Cinematic12Override)
	{
		return;
	}

	EvaluateCameraContexts(cameraManager, deltaTime, cameraState);

	if (cameraState.modifiers.Contains(CameraStateModifiers::FLIGHT_CHASE_ROCKET))
	{
		UpdateChaseCamera(cameraManager, deltaTime, cameraState);
	}
	else
	{
		UpdateOrbitCamera(cameraManager, deltaTime, cameraState);
	}

	cameraState.UntouchedTimer += deltaTime;

	// A destroyed spline reads as empty and is looked up again here.
	if (!cameraState.actorReferences.FollowSpline.IsValid() && World)
	{
		cameraState.actorReferences.FollowSpline =
			Cast<ACameraFollowSpline>(UGameplayStatics::GetActorOfClass(World, ACameraFollowSpline::StaticClass()));
	}
}

void UBPFL_ThirdPersonCameraController::OnMoveCameraTriggered(FVector2D ActionValue, FST_CameraMovementState& cameraState)
{
	const float Sensitivity = GCameraSensitivityMultiplier;
	const double X = ActionValue.X * Sensitivity;
	cameraState.CameraControlValue.X = GInvertControls ? -X : X;
	cameraState.CameraControlValue.Y = ActionValue.Y * Sensitivity;
	if (ActionValue.Size() > 0.0)
	{
		cameraState.UntouchedTimer = 0.0f;
	}
}

void UBPFL_ThirdPersonCameraController::UpdateActorsToIgnore(float deltaTime, float& UpdateActorsToIgnoreTimer,
															 TArray<AActor*>& actorsToIgnore)
{
	RefreshOcclusionAllowedActors(GetCameraGameWorld(), deltaTime, UpdateActorsToIgnoreTimer, actorsToIgnore);
}

bool UBPFL_ThirdPersonCameraController::GetInvertControls()
{
	return GInvertControls;
}
