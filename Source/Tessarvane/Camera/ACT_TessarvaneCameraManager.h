#pragma once
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"
#include "GameFramework/Actor.h"
#include "Camera/CameraComponent.h"
#include "ACT_TessarvaneCameraManager.generated.h"

// Owns the level's cameras by tag and moves the player's view between them: at once, or
// over a time with the "LerpCamera" flying from the previous view to the new camera by
// smoothstep or along fitted cubic curves. Every frame it measures the apparent linear
// and angular velocity of the active camera.
//
// Cameras are held weakly: a camera destroyed while mapped, active or the target of a
// running switch reads as missing instead of dangling.
UCLASS(Config = Engine)
class AACT_TessarvaneCameraManager : public AActor
{
	GENERATED_BODY()

public:
	AACT_TessarvaneCameraManager();

	virtual void BeginPlay() override;
	virtual void Tick(float DeltaTime) override;

	// A unit ground direction for a 2D input, relative to the active camera.
	UFUNCTION(BlueprintCallable)
	FVector2D CorrectControlsVector(FVector2D input);

	// The active camera, falling back to the "Player" camera.
	UFUNCTION(BlueprintCallable)
	UCameraComponent* GetActiveCamera();

	UFUNCTION(BlueprintCallable)
	bool GetCamera(FString cameraTag, UCameraComponent*& outCameraComponent);

	UFUNCTION(BlueprintCallable)
	bool IsCameraReadyToSwitch();

	// Only remembers the camera; the view target is not changed.
	UFUNCTION(BlueprintCallable)
	void ManuallySetActiveCamera(UCameraComponent* newActiveCamera);

	UFUNCTION(BlueprintCallable)
	void SpawnCameraWithTag(FString newCameraTag);

	UFUNCTION(BlueprintCallable)
	void SwitchCamera(FString newCameraTag, float time, bool bDoSmoothInterpolation, FVector destinationVelocity,
	                  bool doSmoothAngularInterpolation, FVector destinationAngularVelocity);

	UFUNCTION(BlueprintCallable)
	void UpdateCamerasInScene();

	// Advances a running switch. Tick calls it every frame.
	UFUNCTION(BlueprintCallable)
	void UpdateLerpCamera(float deltaTime);

	// Read by tests and tools.
	bool IsSwitching() const { return bIsSwitching; }
	float GetSwitchElapsed() const { return SwitchElapsed; }
	float GetCameraRefreshTimer() const { return CameraRefreshTimer; }
	const TArray<FVector>& GetPositionCurveCoefficients() const { return PositionCurveCoefficients; }
	const TArray<FVector>& GetRotationCurveCoefficients() const { return RotationCurveCoefficients; }
	UCameraComponent* GetSwitchTargetCamera() const { return SwitchTargetCamera.Get(); }
	int32 GetMappedCameraCount() const { return CameraMap.Num(); }

private:
	// The camera mapped under the tag (any letter case), or null when it is not mapped or
	// has been destroyed.
	UCameraComponent* FindMappedCamera(const FString& Tag) const;
	// Player controller 0 views the camera's actor at once; skipped without a controller.
	void CutViewTo(UCameraComponent* Camera) const;

	TWeakObjectPtr<UCameraComponent> ActiveCamera;
	TWeakObjectPtr<UCameraComponent> SwitchTargetCamera;
	// Keys compare without regard to letter case.
	TMap<FString, TWeakObjectPtr<UCameraComponent>> CameraMap;
	bool bIsSwitching = false;
	float SwitchElapsed = 0.0f;
	float SwitchDuration = 0.0f;
	FVector SwitchStartLocation = FVector(0.0, 0.0, 0.0);
	FRotator SwitchStartRotation = FRotator(0.0, 0.0, 0.0);
	double SwitchStartFOV = 0.0;
	float CameraRefreshTimer = 0.0f;
	bool bSmoothPosition = false;
	bool bSmoothRotation = false;
	// p(t) = c0 + c1 t + c2 t^2 + c3 t^3, t in seconds since the switch start.
	TArray<FVector> PositionCurveCoefficients;
	// The same form; each vector is (roll, pitch, yaw) in degrees.
	TArray<FVector> RotationCurveCoefficients;

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector LastCameraLocation = FVector(0.0, 0.0, 0.0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FRotator LastCameraRotation = FRotator(0.0, 0.0, 0.0);

	// Change of location per second over the last tick.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector ApparentCameraVelocity = FVector(0.0, 0.0, 0.0);

	// (roll rate, pitch rate, yaw rate) in degrees per second over the last tick.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector ApparentCameraAngularVelocity = FVector(0.0, 0.0, 0.0);
};
