/*
 * Keeps components in an attachment tree and derives world transforms from it. Only relative
 * location, rotation and scale are authoritative; the world transform is worked out by going up
 * the parents, and world setters convert their input back to relative values. Each link is held
 * twice, in the child's AttachParent and the parent's AttachChildren, and both sides must change
 * together. Moves end in PropagateTransformUpdate, which tells the component and everything below
 * it. Nothing is swept: the sweep flags are ignored and a given hit result is only reset.
 */
#include "Components/SceneComponent.h"

namespace
{
bool WouldMakeCycle(const USceneComponent* Child, const USceneComponent* Parent)
{
	// The walk starts at the parent itself. If A is the parent of B, attaching A to B visits B,
	// then A, and reports a cycle. A cycle would make GetComponentTransform recurse without end.
	for (const USceneComponent* P = Parent; P; P = P->GetAttachParent())
		if (P == Child) return true;
	return false;
}
}

USceneComponent::USceneComponent() = default;

void USceneComponent::BeginDestroy()
{
	// Parents and children may go in any order during a tear-down: whichever goes first
	// unlinks the pair.
	if (AttachParent) AttachParent->AttachChildren.RemoveSingle(this);
	AttachParent = nullptr;
	// Children are only unlinked here. Their relative values are not converted, so unlike
	// OnComponentDestroyed this does not keep their place in the world.
	for (USceneComponent* Child : AttachChildren)
		if (Child) Child->AttachParent = nullptr;
	AttachChildren.Empty();
	Super::BeginDestroy();
}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	// Children stay where they are in the world.
	const TArray<USceneComponent*> Children = AttachChildren;
	// The loop runs over a copy because each detach removes the child from AttachChildren.
	for (USceneComponent* Child : Children)
		if (Child) Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	Super::OnComponentDestroyed(bDestroyingHierarchy);
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	// A null parent passes this test and simply detaches. Attaching to itself or to a descendant
	// is ignored and leaves the old link in place.
	if (InParent == this || (InParent && WouldMakeCycle(this, InParent))) return;
	if (AttachParent) AttachParent->AttachChildren.RemoveSingle(this);
	// The relative values stay as they are and now count from the new parent: (10, 0, 0) under an
	// unrotated, unscaled parent at (100, 0, 0) lies at (110, 0, 0) in the world. No transform
	// update is sent.
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	if (InParent) InParent->AttachChildren.AddUnique(this);
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules, FName SocketName)
{
	// All checks come before any change, so a false result means the old attachment and transform
	// still stand.
	if (!Parent || Parent == this || WouldMakeCycle(this, Parent) || !IsValid(Parent)) return false;
	// Both world transforms are read before relinking; afterwards this component's would already
	// go through the new parent. For example, a world location of (150, 0, 0) under a plain parent
	// at (100, 0, 0) is kept as (50, 0, 0).
	const FTransform World = GetComponentTransform();
	const FTransform ParentWorld = Parent->GetComponentTransform();
	const FTransform KeptWorld = World.GetRelativeTransform(ParentWorld);

	// Attaching again to the same parent also passes through here, so the component moves to the
	// end of the child list and is never listed twice.
	if (AttachParent) AttachParent->AttachChildren.RemoveSingle(this);
	AttachParent = Parent;
	AttachSocketName = SocketName;
	Parent->AttachChildren.AddUnique(this);

	// Location, rotation and scale each follow their own rule. A rule not named in a switch keeps
	// the stored number, which is now read relative to the new parent.
	switch (Rules.LocationRule)
	{
	case EAttachmentRule::KeepWorld: RelativeLocation = KeptWorld.GetLocation(); break;
	case EAttachmentRule::SnapToTarget: RelativeLocation = FVector::ZeroVector; break;
	default: break;
	}
	switch (Rules.RotationRule)
	{
	case EAttachmentRule::KeepWorld: RelativeRotation = KeptWorld.Rotator(); break;
	case EAttachmentRule::SnapToTarget: RelativeRotation = FRotator::ZeroRotator; break;
	default: break;
	}
	switch (Rules.ScaleRule)
	{
	case EAttachmentRule::KeepWorld: RelativeScale3D = KeptWorld.GetScale3D(); break;
	case EAttachmentRule::SnapToTarget: RelativeScale3D = FVector(1.0, 1.0, 1.0); break;
	default: break;
	}
	PropagateTransformUpdate(ETeleportType::None);
	return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& Rules)
{
	if (!AttachParent) return;
	// Read while the parent is still linked, since the world transform depends on it.
	const FTransform World = GetComponentTransform();
	AttachParent->AttachChildren.RemoveSingle(this);
	AttachParent = nullptr;
	AttachSocketName = FName();
	// A part that is not kept in the world leaves its relative value to serve as the world value:
	// a child at (10, 0, 0) under a parent at (100, 0, 0) jumps to (10, 0, 0).
	if (Rules.LocationRule == EDetachmentRule::KeepWorld) RelativeLocation = World.GetLocation();
	if (Rules.RotationRule == EDetachmentRule::KeepWorld) RelativeRotation = World.Rotator();
	if (Rules.ScaleRule == EDetachmentRule::KeepWorld) RelativeScale3D = World.GetScale3D();
	PropagateTransformUpdate(ETeleportType::None);
}

bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
	if (!TestComp) return false;
	// Starts at the parent, so a component does not count as attached to itself.
	for (const USceneComponent* P = AttachParent; P; P = P->GetAttachParent())
		if (P == TestComp) return true;
	return false;
}

// ---- Relative transform ----------------------------------------------------------------

void USceneComponent::SetRelativeLocation(const FVector& NewLocation, bool, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
	// Resetting the hit keeps the caller from reading a result left over from an earlier call.
	if (OutSweepHitResult) OutSweepHitResult->Init();
	RelativeLocation = NewLocation;
	PropagateTransformUpdate(Teleport);
}

void USceneComponent::SetRelativeRotation(const FRotator& NewRotation, bool, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
	if (OutSweepHitResult) OutSweepHitResult->Init();
	RelativeRotation = NewRotation;
	PropagateTransformUpdate(Teleport);
}

void USceneComponent::SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool,
                                                     FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (OutSweepHitResult) OutSweepHitResult->Init();
	RelativeLocation = NewLocation;
	RelativeRotation = NewRotation;
	PropagateTransformUpdate(Teleport);
}

void USceneComponent::SetRelativeScale3D(const FVector& NewScale3D)
{
	RelativeScale3D = NewScale3D;
	PropagateTransformUpdate(ETeleportType::None);
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool, FHitResult* OutSweepHitResult,
                                           ETeleportType Teleport)
{
	if (OutSweepHitResult) OutSweepHitResult->Init();
	RelativeLocation = NewTransform.GetLocation();
	// The rotation comes out of a quaternion, so its angles may differ from those first given
	// while meaning the same turn, such as a yaw of -90 for 270.
	RelativeRotation = NewTransform.Rotator();
	RelativeScale3D = NewTransform.GetScale3D();
	PropagateTransformUpdate(Teleport);
}

// ---- World transform ---------------------------------------------------------------------

FTransform USceneComponent::GetComponentTransform() const
{
	const FTransform Relative = GetRelativeTransform();
	// The order matters: the relative transform applies first, then the parent's. Under an
	// unrotated parent at (100, 0, 0) with scale 2, a relative location of (10, 0, 0) becomes 2 *
	// 10 + 100, or (120, 0, 0).
	return AttachParent ? Relative * AttachParent->GetComponentTransform() : Relative;
}

const FTransform& USceneComponent::GetComponentToWorld() const
{
	// The reference points at a member that is refreshed only by this call. A later move does not
	// show in it until the next call, which then changes what earlier holders see.
	CachedComponentToWorld = GetComponentTransform();
	return CachedComponentToWorld;
}

void USceneComponent::SetWorldTransformInternal(const FTransform& World, ETeleportType Teleport)
{
	// The inverse of GetComponentTransform: world (120, 0, 0) under an unrotated parent at (100,
	// 0, 0) with scale 2 is stored as (10, 0, 0).
	const FTransform Relative = AttachParent ? World.GetRelativeTransform(AttachParent->GetComponentTransform()) : World;
	RelativeLocation = Relative.GetLocation();
	RelativeRotation = Relative.Rotator();
	RelativeScale3D = Relative.GetScale3D();
	PropagateTransformUpdate(Teleport);
}

// Without a parent the relative values are the world values; they are stored as given so
// that a rotation reads back exactly as it was set.
void USceneComponent::SetWorldLocation(const FVector& NewLocation, bool, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
	if (OutSweepHitResult) OutSweepHitResult->Init();
	if (!AttachParent)
	{
		RelativeLocation = NewLocation;
		PropagateTransformUpdate(Teleport);
		return;
	}
	// Starting from the current world transform keeps the world rotation and scale while the
	// location changes.
	FTransform World = GetComponentTransform();
	World.SetLocation(NewLocation);
	SetWorldTransformInternal(World, Teleport);
}

void USceneComponent::SetWorldRotation(const FRotator& NewRotation, bool, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
	if (OutSweepHitResult) OutSweepHitResult->Init();
	if (!AttachParent)
	{
		RelativeRotation = NewRotation;
		PropagateTransformUpdate(Teleport);
		return;
	}
	// The hit result has already been reset, so null is passed on.
	SetWorldRotation(NewRotation.Quaternion(), false, nullptr, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
	if (OutSweepHitResult) OutSweepHitResult->Init();
	// This overload has no shortcut for a component without a parent: the stored rotator is
	// derived from the quaternion.
	FTransform World = GetComponentTransform();
	World.SetRotation(NewRotation);
	SetWorldTransformInternal(World, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool,
                                                  FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (OutSweepHitResult) OutSweepHitResult->Init();
	if (!AttachParent)
	{
		RelativeLocation = NewLocation;
		RelativeRotation = NewRotation;
		PropagateTransformUpdate(Teleport);
		return;
	}
	SetWorldLocationAndRotation(NewLocation, NewRotation.Quaternion(), false, nullptr, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation, bool,
                                                  FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (OutSweepHitResult) OutSweepHitResult->Init();
	FTransform World = GetComponentTransform();
	World.SetLocation(NewLocation);
	World.SetRotation(NewRotation);
	SetWorldTransformInternal(World, Teleport);
}

void USceneComponent::K2_SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
                                                     FHitResult& SweepHitResult, bool bTeleport)
{
	// The hit result is a reference here, so it is reset on each call. The teleport flag only
	// selects the value handed to OnUpdateTransform.
	SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, &SweepHitResult,
	                            bTeleport ? ETeleportType::TeleportPhysics : ETeleportType::None);
}

void USceneComponent::K2_SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport)
{
	SetWorldLocation(NewLocation, bSweep, &SweepHitResult, bTeleport ? ETeleportType::TeleportPhysics : ETeleportType::None);
}

void USceneComponent::K2_SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport)
{
	SetWorldRotation(NewRotation, bSweep, &SweepHitResult, bTeleport ? ETeleportType::TeleportPhysics : ETeleportType::None);
}

void USceneComponent::SetWorldLocationAndRotationNoPhysics(const FVector& NewLocation, const FRotator& NewRotation)
{
	SetWorldLocationAndRotation(NewLocation, NewRotation, false, nullptr, ETeleportType::TeleportPhysics);
}

void USceneComponent::SetWorldScale3D(const FVector& NewScale)
{
	if (!AttachParent)
	{
		RelativeScale3D = NewScale;
		PropagateTransformUpdate(ETeleportType::None);
		return;
	}
	const FVector ParentScale = AttachParent->GetComponentScale();
	// Scale is divided axis by axis, without regard to the parent's rotation. For a wanted (4, 4,
	// 4) under a parent scale of (2, 2, 1) the stored scale is (2, 2, 4). The safe reciprocal of a
	// zero axis is zero, so that axis ends up as zero instead of infinite.
	RelativeScale3D = NewScale * FTransform::GetSafeScaleReciprocal(ParentScale);
	PropagateTransformUpdate(ETeleportType::None);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool, FHitResult* OutSweepHitResult,
                                        ETeleportType Teleport)
{
	if (OutSweepHitResult) OutSweepHitResult->Init();
	SetWorldTransformInternal(NewTransform, Teleport);
}

void USceneComponent::PropagateTransformUpdate(ETeleportType Teleport)
{
	// The new relative values are already stored, so OnUpdateTransform can read the final world
	// transform. The component is told before its children, and AttachChildren is walked in place,
	// so an override must not attach or detach components in a list being walked.
	OnUpdateTransform(Teleport);
	for (USceneComponent* Child : AttachChildren)
		if (Child) Child->PropagateTransformUpdate(Teleport);
}
