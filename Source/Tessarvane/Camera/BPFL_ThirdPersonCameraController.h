#pragma once
#include "CoreMinimal.h"
#include "Camera/CameraMovementState.h"
#include "Camera/ACT_TessarvaneCameraManager.h"
#include "GameFramework/Actor.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "BPFL_ThirdPersonCameraController.generated.h"

// The player's scripts drive the third-person camera through these four functions: once a frame
// TickCamera with their own camera state, and OnMoveCameraTriggered from the look input action.
UCLASS()
class UBPFL_ThirdPersonCameraController : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// One camera frame: registers the state, weighs the camera contexts, eases the camera values
	// toward the winner and places the "Player" camera.
	UFUNCTION(BlueprintCallable)
	static void TickCamera(float deltaTime, UPARAM(ref) FST_CameraMovementState& cameraState,
						   AACT_TessarvaneCameraManager* cameraManager);

	// Stores one frame of look input, scaled by the sensitivity (horizontal axis inverted on request).
	UFUNCTION(BlueprintCallable)
	static void OnMoveCameraTriggered(FVector2D ActionValue, UPARAM(ref) FST_CameraMovementState& cameraState);

	// Refreshes a caller-owned list of the actors tagged "CameraOcclusionAllowed" every 10 seconds.
	UFUNCTION(BlueprintCallable)
	static void UpdateActorsToIgnore(float deltaTime, UPARAM(ref) float& UpdateActorsToIgnoreTimer,
									 UPARAM(ref) TArray<AActor*>& actorsToIgnore);

	UFUNCTION(BlueprintCallable)
	static bool GetInvertControls();
};
