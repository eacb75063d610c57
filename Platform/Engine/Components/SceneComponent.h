#pragma once
// A component with a place in the world: a transform relative to the component it is
// attached to (or to the world when attached to nothing). The world transform is
// computed through the chain of parents whenever it is asked for, so children follow
// their parents at once.
#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "SceneComponent.generated.h"

UCLASS()
class USceneComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	USceneComponent();

	// The velocity reported for the component when no physics drives it; the owning
	// actor's GetVelocity reads its root's.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector ComponentVelocity = FVector::ZeroVector;

	// ---- Attachment -----------------------------------------------------------------
	// In a constructor: attach without moving (the relative transform stays).
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
	                       FName SocketName = NAME_None);
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
	USceneComponent* GetAttachParent() const { return AttachParent; }
	const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
	int32 GetNumChildrenComponents() const { return AttachChildren.Num(); }
	USceneComponent* GetChildComponent(int32 ChildIndex) const
	{
		return AttachChildren.IsValidIndex(ChildIndex) ? AttachChildren[ChildIndex] : nullptr;
	}
	bool IsAttachedTo(const USceneComponent* TestComp) const;

	// ---- Relative transform ---------------------------------------------------------------
	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	FTransform GetRelativeTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D); }
	void SetRelativeLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                         ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(const FRotator& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                         ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false,
	                                    FHitResult* OutSweepHitResult = nullptr,
	                                    ETeleportType Teleport = ETeleportType::None);
	void SetRelativeScale3D(const FVector& NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                          ETeleportType Teleport = ETeleportType::None);

	// ---- World transform --------------------------------------------------------------------
	FTransform GetComponentTransform() const;
	const FTransform& GetComponentToWorld() const;
	// Without a parent these are the relative values exactly as they were set.
	FVector GetComponentLocation() const { return AttachParent ? GetComponentTransform().GetLocation() : RelativeLocation; }
	FRotator GetComponentRotation() const { return AttachParent ? GetComponentTransform().Rotator() : RelativeRotation; }
	FQuat GetComponentQuat() const { return GetComponentTransform().GetRotation(); }
	FVector GetComponentScale() const { return AttachParent ? GetComponentTransform().GetScale3D() : RelativeScale3D; }
	FVector K2_GetComponentLocation() const { return GetComponentLocation(); }
	FRotator K2_GetComponentRotation() const { return GetComponentRotation(); }
	FVector K2_GetComponentScale() const { return GetComponentScale(); }
	FTransform K2_GetComponentToWorld() const { return GetComponentTransform(); }
	FVector GetForwardVector() const { return GetComponentTransform().GetUnitAxis(EAxis::X); }
	FVector GetRightVector() const { return GetComponentTransform().GetUnitAxis(EAxis::Y); }
	FVector GetUpVector() const { return GetComponentTransform().GetUnitAxis(EAxis::Z); }
	virtual FVector GetComponentVelocity() const { return ComponentVelocity; }

	void SetWorldLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                      ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(const FRotator& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                      ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                      ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false,
	                                 FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation, bool bSweep = false,
	                                 FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	// Sweeps are not modelled: the move always happens and the hit result is reset to
	// "no hit".
	void K2_SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
	                                    FHitResult& SweepHitResult, bool bTeleport);
	void K2_SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport);
	void K2_SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport);
	void SetWorldLocationAndRotationNoPhysics(const FVector& NewLocation, const FRotator& NewRotation);
	void SetWorldScale3D(const FVector& NewScale);
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                       ETeleportType Teleport = ETeleportType::None);

	// Called whenever the component's world transform may have changed (its own move or
	// a parent's).
	virtual void OnUpdateTransform(ETeleportType /*Teleport*/) {}

	void OnComponentDestroyed(bool bDestroyingHierarchy) override;

protected:
	void BeginDestroy() override;

private:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FVector RelativeLocation = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FRotator RelativeRotation = FRotator::ZeroRotator;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FVector RelativeScale3D = FVector(1.0, 1.0, 1.0);

	UPROPERTY()
	USceneComponent* AttachParent = nullptr;

	UPROPERTY()
	TArray<USceneComponent*> AttachChildren;

	FName AttachSocketName;
	mutable FTransform CachedComponentToWorld;

	// Sets the relative transform so that the world transform becomes World.
	void SetWorldTransformInternal(const FTransform& World, ETeleportType Teleport);
	void PropagateTransformUpdate(ETeleportType Teleport);
};
