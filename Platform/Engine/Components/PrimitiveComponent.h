#pragma once
// A scene component that can collide and be simulated. Physics is not simulated here:
// the linear velocity is a value that is set and read back, and IsSimulatingPhysics
// only records the flag. Collision settings are recorded for the trace queries, which
// read each primitive's shape through GetCollisionShape (a line, i.e. nothing, unless a
// shape component says otherwise).
#include "CoreMinimal.h"
#include "CollisionShape.h"
#include "Components/SceneComponent.h"
#include "PrimitiveComponent.generated.h"

UCLASS(Abstract)
class UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPrimitiveComponent();

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool CastShadow = true;

	// ---- Physics --------------------------------------------------------------------------
	void SetSimulatePhysics(bool bSimulate) { bSimulatePhysics = bSimulate; }
	bool IsSimulatingPhysics(FName BoneName = NAME_None) const;
	// The value last set, whether or not the component simulates.
	FVector GetPhysicsLinearVelocity(FName BoneName = NAME_None) const;
	void SetPhysicsLinearVelocity(FVector NewVel, bool bAddToCurrent = false, FName BoneName = NAME_None);
	// Simulating: the physics linear velocity; otherwise the component velocity.
	FVector GetComponentVelocity() const override;

	// ---- Collision (recorded) ------------------------------------------------------------
	void SetCollisionEnabled(ECollisionEnabled::Type NewType) { CollisionEnabled = NewType; }
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	bool IsQueryCollisionEnabled() const;
	void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
	FName GetCollisionProfileName() const { return CollisionProfileName; }
	void SetCollisionObjectType(ECollisionChannel Channel) { ObjectType = Channel; }
	ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
	void SetCastShadow(bool bNewCastShadow);
	// The shape the trace queries test against, in the component's world frame.
	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const;

private:
	FVector PhysicsLinearVelocity = FVector::ZeroVector;
	FName CollisionProfileName;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	bool bSimulatePhysics = false;
};
