#pragma once
#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Math/Box.h"
#include "UObject/WeakObjectPtr.h"
#include "Environment/FlockingRules.h"

#include "FlockingComponentHighSpeed.generated.h"

class AActor;
struct FFlockingSimulatedPositions;

UENUM(BlueprintType)
enum class EFlockingStateHighSpeed : uint8
{
	Formation = 0,
	Flocking = 1,
	Contained = 2,
};

// The flock member for fast flight: it steers like UFlockingComponent but integrates
// its own position (SimulatedPosition) and places its owner at that position in the
// frame of OffsetActor, so a flock can travel with a moving actor. It never avoids the
// player.
UCLASS(Config = Engine)
class UFlockingComponentHighSpeed : public UActorComponent
{
	GENERATED_BODY()

public:
	UFlockingComponentHighSpeed();

	void BeginPlay() override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	// Entering Flocking draws a new wander angle; the current state changes nothing.
	UFUNCTION(BlueprintCallable)
	void SetFlockingState(EFlockingStateHighSpeed NewState);

	UFUNCTION(BlueprintCallable, BlueprintPure)
	EFlockingStateHighSpeed GetFlockingState() const;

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
	TArray<UFlockingComponentHighSpeed*> GetFlockNeighbors() const;

	// Read by tests and the host.
	FVector GetCurrentVelocity() const { return CurrentVelocity; }
	void SetCurrentVelocity(const FVector& Velocity) { CurrentVelocity = Velocity; }
	float GetWanderAngle() const { return WanderAngle; }
	FVector GetFormationTarget() const { return FormationTarget; }
	AActor* GetPlayerToAvoid() const { return PlayerToAvoid.Get(); }
	FVector GetSimulatedPosition() const { return SimulatedPosition; }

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

	// Null: the flock's positions are world positions.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	AActor* OffsetActor = nullptr;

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
	friend struct FlockingRules::TRules<UFlockingComponentHighSpeed, FFlockingSimulatedPositions>;
	friend struct FFlockingSimulatedPositions;

	EFlockingStateHighSpeed FlockingState = EFlockingStateHighSpeed::Contained;
	FVector CurrentVelocity = FVector::ZeroVector;
	FVector SimulatedPosition = FVector::ZeroVector;
	FVector FormationTarget = FVector::ZeroVector;
	// Radians.
	float WanderAngle = 0.0f;
	FBox ContainmentBounds = FBox(FVector(-5000.0, -5000.0, 0.0), FVector(5000.0, 5000.0, 2000.0));
	TWeakObjectPtr<AActor> PlayerToAvoid;
	// Held weakly: a neighbour destroyed between refreshes reads as gone.
	TArray<TWeakObjectPtr<UFlockingComponentHighSpeed>> FlockNeighbors;
	float NeighborRefreshTimer = 0.0f;
};
