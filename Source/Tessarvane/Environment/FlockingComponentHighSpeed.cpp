/*
 * Runs the shared flocking rules on a position the component keeps for itself, apart from where
 * its actor stands. Steering and neighbour distances use SimulatedPosition; the location of
 * OffsetActor is added only when the owner is placed. The whole flock can thus ride along with a
 * moving actor without that motion entering the steering.
 */
#include "Environment/FlockingComponentHighSpeed.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"

struct FFlockingSimulatedPositions
{
	static constexpr bool bAvoidsPlayer = false;
	static FVector OwnPosition(const UFlockingComponentHighSpeed& C) { return C.SimulatedPosition; }
	// Both positions must come from the simulation: mixing one with an actor's location would add
	// the offset to the distance.
	static FVector NeighbourPosition(const UFlockingComponentHighSpeed& N) { return N.SimulatedPosition; }
};

namespace
{
using FRules = FlockingRules::TRules<UFlockingComponentHighSpeed, FFlockingSimulatedPositions>;
}

UFlockingComponentHighSpeed::UFlockingComponentHighSpeed()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UFlockingComponentHighSpeed::BeginPlay()
{
	Super::BeginPlay();
	FRules::BeginPlay(*this);
	// The simulation starts where the actor stands; the tick below does not read the owner's
	// location back.
	if (AActor* Owner = GetOwner()) SimulatedPosition = Owner->GetActorLocation();
}

void UFlockingComponentHighSpeed::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	FRules::Steer(*this, DeltaTime);

	AActor* Owner = GetOwner();
	// Without an owner the simulated position stays where it is.
	if (!Owner) return;
	const FVector Step = CurrentVelocity * DeltaTime * FlockingRules::StepScale;
	SimulatedPosition += Step;
	// A destroyed offset actor is not followed (the reference clears at the end of its frame).
	const AActor* Frame = IsValid(OffsetActor) ? OffsetActor : nullptr;
	// With a simulated position of (100, 0, 0) and the offset actor at (1000, 0, 0), the owner
	// goes to (1100, 0, 0) while the simulation stays at 100, so the offset never adds up over
	// ticks. Moves made to the owner by other code are overwritten here.
	Owner->SetActorLocation(SimulatedPosition + (Frame ? Frame->GetActorLocation() : FVector::ZeroVector));
	FRules::Face(*this);
	// Debug shapes are not drawn here: there is no renderer to draw them.
}

void UFlockingComponentHighSpeed::SetFlockingState(EFlockingStateHighSpeed NewState) { FRules::SetState(*this, NewState); }

EFlockingStateHighSpeed UFlockingComponentHighSpeed::GetFlockingState() const { return FlockingState; }

void UFlockingComponentHighSpeed::SetFormationTarget(const FVector& TargetLocation) { FormationTarget = TargetLocation; }

void UFlockingComponentHighSpeed::SetContainmentBounds(const FBox& Bounds) { ContainmentBounds = Bounds; }

FBox UFlockingComponentHighSpeed::GetContainmentBounds() const { return ContainmentBounds; }

void UFlockingComponentHighSpeed::SetPlayerToAvoid(AActor* PlayerActor) { PlayerToAvoid = PlayerActor; }

void UFlockingComponentHighSpeed::RefreshFlockNeighbors() { FRules::Refresh(*this); }

// Entries are of this class, so NeighbourPosition can read a simulated position from each live
// one.
TArray<UFlockingComponentHighSpeed*> UFlockingComponentHighSpeed::GetFlockNeighbors() const { return FRules::Neighbours(*this); }

FVector UFlockingComponentHighSpeed::ComputeAlignment() const { return FRules::Alignment(*this); }

FVector UFlockingComponentHighSpeed::ComputeCohesion() const { return FRules::Cohesion(*this); }

FVector UFlockingComponentHighSpeed::ComputeSeparation() const { return FRules::Separation(*this); }

FVector UFlockingComponentHighSpeed::ComputeWander(float DeltaTime) { return FRules::Wander(*this, DeltaTime); }

void UFlockingComponentHighSpeed::ClampSpeed() { FRules::ClampSpeed(*this); }

void UFlockingComponentHighSpeed::UpdateFormation() { FRules::UpdateFormation(*this); }

void UFlockingComponentHighSpeed::UpdateContained(float DeltaTime) { FRules::UpdateContained(*this, DeltaTime); }

void UFlockingComponentHighSpeed::ApplyContainment() { FRules::ApplyContainment(*this); }
