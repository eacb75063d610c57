/*
 * Stores physics and collision settings and reads them back. Bone names are ignored, so one
 * velocity stands for the whole component. The simulation flag decides only which velocity
 * GetComponentVelocity reports: the stored one, or that of the scene component.
 */
#include "Components/PrimitiveComponent.h"

UPrimitiveComponent::UPrimitiveComponent() = default;

bool UPrimitiveComponent::IsSimulatingPhysics(FName /*BoneName*/) const { return bSimulatePhysics; }

FVector UPrimitiveComponent::GetPhysicsLinearVelocity(FName /*BoneName*/) const { return PhysicsLinearVelocity; }

void UPrimitiveComponent::SetPhysicsLinearVelocity(FVector NewVel, bool bAddToCurrent, FName /*BoneName*/)
{
	// With (100, 0, 0) stored, adding (0, 0, 50) gives (100, 0, 50); without bAddToCurrent the
	// result is (0, 0, 50).
	PhysicsLinearVelocity = bAddToCurrent ? PhysicsLinearVelocity + NewVel : NewVel;
}

FVector UPrimitiveComponent::GetComponentVelocity() const
{
	return bSimulatePhysics ? PhysicsLinearVelocity : Super::GetComponentVelocity();
}

bool UPrimitiveComponent::IsQueryCollisionEnabled() const
{
	return CollisionEnabled == ECollisionEnabled::QueryOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics ||
	       CollisionEnabled == ECollisionEnabled::QueryAndProbe;
}

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool /*bUpdateOverlaps*/)
{
	CollisionProfileName = InCollisionProfileName;
}

void UPrimitiveComponent::SetCastShadow(bool bNewCastShadow)
{
	// Setting the same value again requests no render update.
	if (CastShadow == bNewCastShadow) return;
	CastShadow = bNewCastShadow;
	MarkRenderStateDirty();
}

FCollisionShape UPrimitiveComponent::GetCollisionShape(float /*Inflation*/) const { return FCollisionShape(); }
