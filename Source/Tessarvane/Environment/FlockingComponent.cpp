/*
 * Gives the shared flocking rules a component whose positions are those of the actors themselves.
 * The component holds the state and the tuning values, while TRules does the steering and reads
 * positions through FFlockingOwnerPositions. Each tick steers first, then moves the owner by the
 * resulting velocity, then turns it.
 */
#include "Environment/FlockingComponent.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"

// The rules ask only once the member (and the neighbour) has an owner.
struct FFlockingOwnerPositions
{
	static constexpr bool bAvoidsPlayer = true;
	// Read live, so a neighbour that has already ticked this frame is seen at its new place.
	static FVector OwnPosition(const UFlockingComponent& C) { return C.GetOwner()->GetActorLocation(); }
	static FVector NeighbourPosition(const UFlockingComponent& N) { return N.GetOwner()->GetActorLocation(); }
};

namespace
{
using FRules = FlockingRules::TRules<UFlockingComponent, FFlockingOwnerPositions>;
}

UFlockingComponent::UFlockingComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UFlockingComponent::BeginPlay()
{
	Super::BeginPlay();
	FRules::BeginPlay(*this);
}

void UFlockingComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	FRules::Steer(*this, DeltaTime);

	AActor* Owner = GetOwner();
	if (!Owner) return;
	// A velocity of 3000 over 0.02 s is 60 units, which StepScale then multiplies.
	const FVector Step = CurrentVelocity * DeltaTime * FlockingRules::StepScale;
	// Starts from the owner's actual location, so moves made by other code are kept. There is no
	// sweep, so nothing in the way stops the step.
	Owner->SetActorLocation(Owner->GetActorLocation() + Step);
	FRules::Face(*this);
	// Debug shapes are not drawn here: there is no renderer to draw them.
}

void UFlockingComponent::SetFlockingState(EFlockingState NewState) { FRules::SetState(*this, NewState); }

EFlockingState UFlockingComponent::GetFlockingState() const { return FlockingState; }

void UFlockingComponent::SetFormationTarget(const FVector& TargetLocation) { FormationTarget = TargetLocation; }

void UFlockingComponent::SetContainmentBounds(const FBox& Bounds) { ContainmentBounds = Bounds; }

FBox UFlockingComponent::GetContainmentBounds() const { return ContainmentBounds; }

// Held weakly: this does not keep the actor alive, and a destroyed one reads as null.
void UFlockingComponent::SetPlayerToAvoid(AActor* PlayerActor) { PlayerToAvoid = PlayerActor; }

void UFlockingComponent::RefreshFlockNeighbors() { FRules::Refresh(*this); }

TArray<UFlockingComponent*> UFlockingComponent::GetFlockNeighbors() const { return FRules::Neighbours(*this); }

FVector UFlockingComponent::ComputeAlignment() const { return FRules::Alignment(*this); }

FVector UFlockingComponent::ComputeCohesion() const { return FRules::Cohesion(*this); }

FVector UFlockingComponent::ComputeSeparation() const { return FRules::Separation(*this); }

FVector UFlockingComponent::ComputeWander(float DeltaTime) { return FRules::Wander(*this, DeltaTime); }

void UFlockingComponent::ClampSpeed() { FRules::ClampSpeed(*this); }

void UFlockingComponent::UpdateFormation() { FRules::UpdateFormation(*this); }

void UFlockingComponent::UpdateContained(float DeltaTime) { FRules::UpdateContained(*this, DeltaTime); }

void UFlockingComponent::ApplyContainment() { FRules::ApplyContainment(*this); }
