/*
 * Turns a flock member's surroundings into changes of CurrentVelocity and never moves the owner.
 * Steer is the per-tick entry: it refreshes the neighbour list when its timer is due, then lets
 * FlockingState pick the rule set. Formation overwrites the velocity, while the other two states
 * add up steering terms and then clamp the speed. Calls go out through the component's own methods
 * and read its fields, so those names and the friendship are part of the contract. The steering
 * terms are added once per call and are not scaled by DeltaTime; only the wander angle and the
 * refresh timer use it.
 */
#pragma once
// The steering shared by both flocking components. Each component class supplies, as
// static members of its policy, where a member stands (OwnPosition), where a neighbour
// stands (NeighbourPosition) and whether the player is avoided; everything else is the
// same maths for both.
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Kismet/GameplayStatics.h"
#include "Math/Rand.h"

#include <cmath>

namespace FlockingRules
{
// 2 pi / 32767 and 2 / 32767, as the floats the game was tuned with.
inline constexpr float RandToRadians = 0.00019175345f;
inline constexpr float RandToUnitSpread = 0.00006103702f;
// World units per unit of steering speed per second.
inline constexpr float StepScale = 0.15f;

// Masked to 0..32767, the range both constants above divide by: 16384 * RandToRadians is about
// 3.1417, half a turn.
inline int32 Rand15() { return tv_rand() & 0x7FFF; }

// Gives a zero vector for anything shorter than 0.0001, so callers can normalise a resting
// velocity or a reached target without dividing by zero.
inline FVector Unit(const FVector& V)
{
	const double SizeSq = V.SizeSquared();
	return SizeSq < 1e-8 ? FVector::ZeroVector : V / std::sqrt(SizeSq);
}

// Distances are compared as floats.
inline float Distance(const FVector& A, const FVector& B) { return static_cast<float>((A - B).Size()); }

// Comp is the component class; it befriends TRules<Comp, Policy>.
template <class Comp, class Policy>
struct TRules
{
	using FState = decltype(Comp::FlockingState);

	// A weak pointer may give null, and a component without an owner has no place in the flock, so
	// both are passed over by each rule that averages or sums.
	static bool NeighbourCounts(const Comp* N) { return N && IsValid(N) && N->GetOwner() != nullptr; }

	static void BeginPlay(Comp& C)
	{
		// A starting velocity gives Wander and Alignment a heading to work from on the first tick.
		if (AActor* Owner = C.GetOwner()) C.CurrentVelocity = Owner->GetActorForwardVector() * 400.0;
		C.WanderAngle = static_cast<float>(Rand15()) * RandToRadians;
		C.RefreshFlockNeighbors();
	}

	static void Refresh(Comp& C)
	{
		// Emptied before the owner check, so a component without owner or world ends with no
		// neighbours instead of a stale list.
		C.FlockNeighbors.Empty();
		AActor* Owner = C.GetOwner();
		if (!Owner || !Owner->GetWorld()) return;
		TArray<AActor*> Actors;
		UGameplayStatics::GetAllActorsOfClass(Owner, AActor::StaticClass(), Actors);
		for (AActor* Actor : Actors)
		{
			// Skipping the owner keeps a member from steering by itself. Each other actor adds at
			// most one component.
			if (Actor == Owner) continue;
			if (Comp* Found = Actor->template FindComponentByClass<Comp>()) C.FlockNeighbors.Add(Found);
		}
	}

	static void SetState(Comp& C, FState NewState)
	{
		if (NewState == C.FlockingState) return;
		C.FlockingState = NewState;
		if (NewState == FState::Flocking) C.WanderAngle = static_cast<float>(Rand15()) * RandToRadians;
	}

	static TArray<Comp*> Neighbours(const Comp& C)
	{
		TArray<Comp*> Out;
		// Gone neighbours stay in as null, so the result has the same length and order as
		// FlockNeighbors.
		for (const TWeakObjectPtr<Comp>& N : C.FlockNeighbors) Out.Add(N.Get());
		return Out;
	}

	static FVector Alignment(const Comp& C)
	{
		if (!C.GetOwner()) return FVector::ZeroVector;
		const FVector Own = Unit(C.CurrentVelocity);
		const FVector Here = Policy::OwnPosition(C);
		FVector Sum = FVector::ZeroVector;
		int32 Count = 0;
		for (const TWeakObjectPtr<Comp>& Weak : C.FlockNeighbors)
		{
			const Comp* N = Weak.Get();
			if (!NeighbourCounts(N)) continue;
			const float D = Distance(Here, Policy::NeighbourPosition(*N));
			// A neighbour at exactly the same position is left out, here and in Cohesion.
			if (D > 0.0f && D < C.AlignmentRange)
			{
				Sum += Unit(N->CurrentVelocity);
				++Count;
			}
		}
		if (Count == 0) return FVector::ZeroVector;
		// The average heading minus the own one, so a member already aligned gets nothing. Heading
		// (1,0,0) among neighbours averaging (0,1,0) at intensity 0.15 gives (-0.15, 0.15, 0).
		return (Sum * (1.0f / static_cast<float>(Count)) - Own) * C.AlignmentIntensity;
	}

	static FVector Cohesion(const Comp& C)
	{
		if (!C.GetOwner()) return FVector::ZeroVector;
		const FVector Here = Policy::OwnPosition(C);
		FVector Sum = FVector::ZeroVector;
		int32 Count = 0;
		for (const TWeakObjectPtr<Comp>& Weak : C.FlockNeighbors)
		{
			const Comp* N = Weak.Get();
			if (!NeighbourCounts(N)) continue;
			const FVector There = Policy::NeighbourPosition(*N);
			const float D = Distance(Here, There);
			if (D > 0.0f && D < C.CohesionRange)
			{
				Sum += There;
				++Count;
			}
		}
		if (Count == 0) return FVector::ZeroVector;
		// The pull grows with the distance to the neighbours' centre: 500 units away at intensity
		// 0.01 adds 5.
		return (Sum * (1.0f / static_cast<float>(Count)) - Here) * C.CohesionIntensity;
	}

	static FVector Separation(const Comp& C)
	{
		if (!C.GetOwner()) return FVector::ZeroVector;
		const FVector Here = Policy::OwnPosition(C);
		FVector Sum = FVector::ZeroVector;
		for (const TWeakObjectPtr<Comp>& Weak : C.FlockNeighbors)
		{
			const Comp* N = Weak.Get();
			if (!NeighbourCounts(N)) continue;
			const FVector There = Policy::NeighbourPosition(*N);
			const float D = Distance(Here, There);
			// The weight is 1 at the radius and rises as the gap closes: radius 60 at distance 20
			// gives 3. The 0.1 floor bounds the division. The sum is not averaged, so a crowd
			// pushes harder than one neighbour.
			if (D > 0.1f && D < C.SeparationRadius) Sum += Unit(Here - There) * (C.SeparationRadius / D);
		}
		return Sum * C.SeparationIntensity;
	}

	static FVector Wander(Comp& C, float DeltaTime)
	{
		// Maps the draw to -WanderAngleVariation..+WanderAngleVariation: with 3.0, a draw of 0
		// gives -3 and 32767 gives about +3 radians per second.
		const float Spread = static_cast<float>(Rand15()) * C.WanderAngleVariation * RandToUnitSpread - C.WanderAngleVariation;
		C.WanderAngle += Spread * DeltaTime;
		if (!C.GetOwner()) return FVector::ZeroVector;
		const FVector Forward = Unit(C.CurrentVelocity);
		const FVector Circle(std::cos(C.WanderAngle), std::sin(C.WanderAngle), 0.0f);
		// The circle lies flat in XY ahead of the member, so its edge bends the heading only so
		// far: radius 80 at distance 250 allows about 19 degrees.
		const FVector Target = Forward * C.WanderProjectionDistance + Circle * C.WanderRadius;
		return Unit(Target) * C.WanderIntensity;
	}

	static void ClampSpeed(Comp& C)
	{
		const float Speed = static_cast<float>(C.CurrentVelocity.Size());
		// A speed of 0.1 or less is left alone, so a resting member is not thrown up to MinSpeed.
		if (Speed > C.MaxSpeed) C.CurrentVelocity = Unit(C.CurrentVelocity) * C.MaxSpeed;
		else if (Speed > 0.1f && Speed < C.MinSpeed) C.CurrentVelocity = Unit(C.CurrentVelocity) * C.MinSpeed;
	}

	static void UpdateFormation(Comp& C)
	{
		if (!C.GetOwner()) return;
		const FVector ToTarget = C.FormationTarget - Policy::OwnPosition(C);
		const float Dist = static_cast<float>(ToTarget.Size());
		if (Dist > C.FormationArrivalRadius)
		{
			// Replaces the velocity outright, and Steer does not clamp afterwards, so
			// FormationSeekSpeed may lie below MinSpeed.
			C.CurrentVelocity = Unit(ToTarget) * C.FormationSeekSpeed;
			return;
		}
		// Inside the radius the speed falls linearly to nothing at the target; a radius of
		// zero leaves only the target itself, where there is nothing to seek.
		const float Arrival = C.FormationArrivalRadius > 0.0f ? Dist / C.FormationArrivalRadius : 0.0f;
		// With radius 50 and seek speed 800, a distance of 25 gives 400. At the radius itself the
		// factor is 1, so the speed does not jump there.
		C.CurrentVelocity = Unit(ToTarget) * C.FormationSeekSpeed * Arrival;
	}

	static FVector PlayerAvoidance(const Comp& C)
	{
		const AActor* Player = C.PlayerToAvoid.Get();
		if (!C.GetOwner() || !Player) return FVector::ZeroVector;
		const FVector Away = Policy::OwnPosition(C) - Player->GetActorLocation();
		const float Dist = static_cast<float>(Away.Size());
		// Inverse square falloff: radius 300 and intensity 2 give 2 at the edge and 8 at distance
		// 150.
		if (Dist > 0.1f && Dist < C.PlayerAvoidanceRadius)
			return Unit(Away) * C.PlayerAvoidanceIntensity * (C.PlayerAvoidanceRadius * C.PlayerAvoidanceRadius / (Dist * Dist));
		return FVector::ZeroVector;
	}

	static void ApplyContainment(Comp& C)
	{
		if (!C.GetOwner()) return;
		const FVector P = Policy::OwnPosition(C);
		const FVector& Lo = C.ContainmentBounds.Min;
		const FVector& Hi = C.ContainmentBounds.Max;
		const double M = C.BoundaryMargin;
		const double K = C.BoundaryTurnForce;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			// A soft push, not a wall: the position is never corrected. The negated test also
			// counts a NaN coordinate as too low. In a box narrower than two margins both pushes
			// can apply and cancel out.
			if (!(P[Axis] >= Lo[Axis] + M)) C.CurrentVelocity[Axis] += K;
			if (P[Axis] > Hi[Axis] - M) C.CurrentVelocity[Axis] -= K;
		}
	}

	static void UpdateContained(Comp& C, float DeltaTime)
	{
		const FVector A = C.ComputeAlignment();
		const FVector Co = C.ComputeCohesion();
		const FVector S = C.ComputeSeparation();
		const FVector W = C.ComputeWander(DeltaTime);
		const FVector Avoid = Policy::bAvoidsPlayer ? PlayerAvoidance(C) : FVector::ZeroVector;
		// All terms were worked out from the same old velocity before any is added. Containment
		// follows, and the clamp comes last so that the boundary push also stays within the speed
		// limits.
		C.CurrentVelocity += A + Co + S + W + Avoid;
		C.ApplyContainment();
		C.ClampSpeed();
	}

	static void Steer(Comp& C, float DeltaTime)
	{
		C.NeighborRefreshTimer += DeltaTime;
		// The timer restarts from zero, so a long frame causes one refresh, not several. An
		// interval of zero refreshes on every tick.
		if (C.NeighborRefreshInterval <= C.NeighborRefreshTimer)
		{
			C.RefreshFlockNeighbors();
			C.NeighborRefreshTimer = 0.0f;
		}
		switch (C.FlockingState)
		{
		case FState::Formation: C.UpdateFormation(); break;
		case FState::Flocking:
			C.CurrentVelocity += C.ComputeAlignment() + C.ComputeCohesion() + C.ComputeSeparation() + C.ComputeWander(DeltaTime);
			C.ClampSpeed();
			break;
		case FState::Contained: C.UpdateContained(DeltaTime); break;
		default: break;
		}
	}

	static void Face(Comp& C)
	{
		// Below a speed of about 0.32 the old rotation is kept, as a near-zero velocity has no
		// useful direction. The component must have an owner here.
		if (C.CurrentVelocity.SizeSquared() > 0.1) C.GetOwner()->SetActorRotation(C.CurrentVelocity.Rotation());
	}
};
} // namespace FlockingRules
