/*
 * Works out the player's view afresh at each read, so a moved target or a newly activated camera
 * shows at once. A pinned view overrides this until it is cleared. The location, rotation and
 * field of view getters all go through GetCameraCachePOV and therefore agree on the source.
 */
#include "Camera/PlayerCameraManager.h"

#include "Camera/CameraComponent.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "UObject/GCObject.h"

APlayerCameraManager::APlayerCameraManager() = default;

void APlayerCameraManager::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	APlayerCameraManager* This = static_cast<APlayerCameraManager*>(InThis);
	// PCOwner is not a UPROPERTY, so the collector learns of the reference only here.
	Collector.AddReferencedObject(This->PCOwner, This);
	Super::AddReferencedObjects(InThis, Collector);
}

FMinimalViewInfo APlayerCameraManager::GetCameraCachePOV() const
{
	if (bPOVPinned) return PinnedPOV;
	FMinimalViewInfo POV;
	POV.FOV = DefaultFOV;
	AActor* Target = GetViewTarget();
	// Without a target the view stays at the origin, unrotated, with DefaultFOV.
	if (!Target) return POV;
	TArray<UCameraComponent*> Cameras;
	Target->GetComponents(Cameras);
	for (UCameraComponent* Camera : Cameras)
		if (Camera->IsActive())
		{
			// This overwrites the field of view, so DefaultFOV counts only when no active camera
			// is found.
			Camera->GetCameraView(0.0f, POV);
			return POV;
		}
	POV.Location = Target->GetActorLocation();
	POV.Rotation = Target->GetActorRotation();
	return POV;
}

FVector APlayerCameraManager::GetCameraLocation() const { return GetCameraCachePOV().Location; }

FRotator APlayerCameraManager::GetCameraRotation() const { return GetCameraCachePOV().Rotation; }

float APlayerCameraManager::GetFOVAngle() const { return GetCameraCachePOV().FOV; }

void APlayerCameraManager::SetCameraCachePOV(const FMinimalViewInfo& InPOV)
{
	PinnedPOV = InPOV;
	bPOVPinned = true;
}

void APlayerCameraManager::ClearCameraCachePOV() { bPOVPinned = false; }

AActor* APlayerCameraManager::GetViewTarget() const
{
	AActor* Target = ViewTarget.Get();
	if (Target) return Target;
	// Without a live view target the camera looks from the controller's pawn or the
	// controller itself.
	if (PCOwner && IsValid(PCOwner))
		return PCOwner->GetPawn() ? static_cast<AActor*>(PCOwner->GetPawn()) : static_cast<AActor*>(PCOwner);
	return nullptr;
}

void APlayerCameraManager::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
	// Null is allowed and brings back the fallback in GetViewTarget. The count rises even when the
	// same target is set again.
	ViewTarget = NewViewTarget;
	LastTransition = TransitionParams;
	++ViewTargetChangeCount;
}
