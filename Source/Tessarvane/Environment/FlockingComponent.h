#pragma once
#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Math/Box.h"
#include "UObject/WeakObjectPtr.h"
#include "Environment/FlockingRules.h"

#include "FlockingComponent.generated.h"

class AActor;
struct FFlockingOwnerPositions;

UENUM(BlueprintType)
enum class EFlockingState : uint8
{
	Formation = 0,
	Flocking = 1,
	Contained = 2,
};

// Moves its owner as one member of a flock: seeking a formation target, flocking with
// alignment, cohesion, separation and wander, or flocking inside a box while keeping
// away from an actor. The neighbours are the flocking components of the world's other
// actors, collected at begin-play and every NeighborRefreshInterval seconds.
UCLASS(Config = Engine)
class UFlockingComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UFlockingComponent();

	void BeginPlay() override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	// Entering Flocking draws a new wander angle; the current state changes nothing.
	UFUNCTION(BlueprintCallable)
	void SetFlockingState(EFlockingState NewState);

	UFUNCTION(BlueprintCallable, BlueprintPure)
	EFlockingState GetFlockingState() const;

	UFUNCTION(BlueprintCallable)
	void SetFormationTarget(const FVector& TargetLocation);

	UFUNCTION(BlueprintCallable)
	void SetContainmentBounds(const FBox& Bounds);

	UFUNCTION(BlueprintCallable, BlueprintPure)
	FBox GetContainmentBounds() const;

	// Null stops the avoidance.
	UFUNCTION(BlueprintCallable)
	void SetPlayerToAvoid(AActor* PlayerActor);

	// The same component class on every other actor of the owner's world.
	UFUNCTION(BlueprintCallable)
	void RefreshFlockNeighbors();

	// Entries whose component has gone since the last refresh read as null.
	UFUNCTION(BlueprintCallable, BlueprintPure)
	TArray<UFlockingComponent*> GetFlockNeighbors() const;

	// Read by tests and the host.
	FVector GetCurrentVelocity() const { return CurrentVelocity; }
	void SetCurrentVelocity(const FVector& Velocity) { CurrentVelocity = Velocity; }
	float GetWanderAngle() const { return WanderAngle; }
	FVector GetFormationTarget() const { return FormationTarget; }
	AActor* GetPlayerToAvoid() const { return PlayerToAvoid.Get(); }

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float FormationSeekSpeed = 800.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float FormationArrivalRadius = 50.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AlignmentRange = 600.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AlignmentIntensity = 0.15f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float CohesionRange = 1000.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float CohesionIntensity = 0.01f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float SeparationRadius = 60.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float SeparationIntensity = 0.1f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float WanderProjectionDistance = 250.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float WanderRadius = 80.0f;

	// Radians per second of spread.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float WanderAngleVariation = 3.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float WanderIntensity = 0.7f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxSpeed = 4500.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MinSpeed = 2750.0f;

	// Kept for the content that sets it; no rule reads it.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float PanicSpeedMultiplier = 1.3f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BoundaryMargin = 200.0f;

	// Added to the velocity per tick, not per second.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BoundaryTurnForce = 0.3f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float PlayerAvoidanceRadius = 300.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float PlayerAvoidanceIntensity = 2.0f;

	// Seconds.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float NeighborRefreshInterval = 0.5f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bShowDebugVisualization = false;

protected:
	FVector ComputeAlignment() const;
	FVector ComputeCohesion() const;
	FVector ComputeSeparation() const;
	// Advances the wander angle on every call.
	FVector ComputeWander(float DeltaTime);
	void ClampSpeed();
	void UpdateFormation();
	void UpdateContained(float DeltaTime);
	void ApplyContainment();

private:
	friend struct FlockingRules::TRules<UFlockingComponent, FFlockingOwnerPositions>;
	friend struct FFlockingOwnerPositions;

	EFlockingState FlockingState = EFlockingState::Formation;
	FVector CurrentVelocity = FVector::ZeroVector;
	FVector FormationTarget = FVector::ZeroVector;
	// Radians.
	float WanderAngle = 0.0f;
	FBox ContainmentBounds = FBox(FVector(-5000.0, -5000.0, 0.0), FVector(5000.0, 5000.0, 2000.0));
	TWeakObjectPtr<AActor> PlayerToAvoid;
	// Held weakly: a neighbour destroyed between refreshes reads as gone.
	TArray<TWeakObjectPtr<UFlockingComponent>> FlockNeighbors;
	float NeighborRefreshTimer = 0.0f;
};
