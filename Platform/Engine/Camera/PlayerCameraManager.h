#pragma once
// The local player's camera: follows the view target. The camera's place is the view
// target's first active camera component when it has one, else the view target's own
// location and rotation; a test may pin it with SetCameraCachePOV until it clears it.
// Blends are recorded, not animated: the view target changes at once.
#include "CoreMinimal.h"
#include "Camera/CameraTypes.h"
#include "GameFramework/Actor.h"
#include "PlayerCameraManager.generated.h"

class APlayerController;

enum EViewTargetBlendFunction : int
{
	VTBlend_Linear,
	VTBlend_Cubic,
	VTBlend_EaseIn,
	VTBlend_EaseOut,
	VTBlend_EaseInOut,
	VTBlend_PreBlended,
	VTBlend_MAX,
};

struct FViewTargetTransitionParams
{
	float BlendTime = 0.0f;
	TEnumAsByte<EViewTargetBlendFunction> BlendFunction = VTBlend_Cubic;
	float BlendExp = 2.0f;
	bool bLockOutgoing = false;
};

UCLASS(NotPlaceable, Transient, Config = Engine)
class APlayerCameraManager : public AActor
{
	GENERATED_BODY()

public:
	APlayerCameraManager();

	// The controller that owns this camera. Reported by AddReferencedObjects: the
	// controller's class comes after the camera's.
	APlayerController* PCOwner = nullptr;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float DefaultFOV = 90.0f;

	FVector GetCameraLocation() const;
	FRotator GetCameraRotation() const;
	float GetFOVAngle() const;
	FMinimalViewInfo GetCameraCachePOV() const;
	// Pins the camera's place (for tests and the host) until ClearCameraCachePOV.
	void SetCameraCachePOV(const FMinimalViewInfo& InPOV);
	void ClearCameraCachePOV();

	AActor* GetViewTarget() const;
	void SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
	// The transition of the last view target change.
	const FViewTargetTransitionParams& GetLastTransitionParams() const { return LastTransition; }
	int32 GetViewTargetChangeCount() const { return ViewTargetChangeCount; }

private:
	TWeakObjectPtr<AActor> ViewTarget;
	FViewTargetTransitionParams LastTransition;
	FMinimalViewInfo PinnedPOV;
	bool bPOVPinned = false;
	int32 ViewTargetChangeCount = 0;
};
