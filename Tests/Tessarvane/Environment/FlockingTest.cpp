/*
 * Places flocking members in a small running level, ticks it, and compares velocity, position and
 * rotation with values worked out by hand. The motion tests spawn a bird actor with a member
 * attached, set a state and the steering inputs, tick, then read the result. A member begins play
 * while it is being spawned, so its starting velocity, wander angle and first neighbour search
 * come before anything a test sets. The random generator is shared, so a test that predicts a draw
 * reseeds it just before the call that draws. The last test reads reflection data instead of
 * motion.
 */
#include "Environment/FlockingComponent.h"
#include "Environment/FlockingComponentHighSpeed.h"
#include "Math/Rand.h"
#include "Testing/EngineTestKit.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float Dt = 1.0f / 60.0f;

FLevelDescription FlockLevel() { return FLevelDescription("FlockMap"); }

AActor* SpawnRootedActor(FEngineTestKit& Kit, const FVector& Where, const FRotator& Facing = FRotator::ZeroRotator)
{
	AActor* Actor = Kit.Spawn<AActor>();
	// An actor's location and rotation are those of its root component, so the root has to be in
	// place before the two setters below can have an effect.
	USceneComponent* Root = NewObject<USceneComponent>(Actor, FName("Root"));
	Actor->SetRootComponent(Root);
	Root->RegisterComponent();
	Actor->SetActorLocation(Where);
	Actor->SetActorRotation(Facing);
	return Actor;
}

// A flock member that begins play as it is added.
template <class C>
C* SpawnMember(FEngineTestKit& Kit, const FVector& Where, const FRotator& Facing = FRotator::ZeroRotator)
{
	// The owner is placed and turned before the member exists, because registering the member
	// begins play, and that takes the starting velocity from the owner's facing and, in the
	// high-speed class, the simulated position from its location.
	AActor* Bird = SpawnRootedActor(Kit, Where, Facing);
	C* Member = NewObject<C>(Bird, FName("Flock"));
	Member->RegisterComponent();
	return Member;
}

// The next value the shared 15-bit generator gives after seeding, without using it up.
int32 PeekRandAfterSeed(uint32 Seed)
{
	// Seeding a second time after the draw puts the generator back at its start, so the code under
	// test draws this same R next.
	tv_srand(Seed);
	const int32 R = tv_rand();
	tv_srand(Seed);
	return R;
}

FVector UnitOf(const FVector& V)
{
	// The cut is on the squared length: 1e-8 means vectors shorter than 0.0001 give zero, which
	// also keeps a zero vector from being divided by zero.
	const double S = V.SizeSquared();
	return S < 1e-8 ? FVector::ZeroVector : V / std::sqrt(S);
}

void ExpectVectorNear(const FVector& Expected, const FVector& Actual, double Tolerance)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance) << Actual << " vs " << Expected;
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance) << Actual << " vs " << Expected;
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance) << Actual << " vs " << Expected;
}
} // namespace

TEST(Flocking, BeginPlayStartsAlongTheOwnersForwardAndDrawsAWanderAngle)
{
	FEngineTestKit Kit(FlockLevel());
	ASSERT_TRUE(Kit.IsRunning()) << Kit.GetStartError();
	// The seed has to be set right before the spawn, since begin play makes the draw. Any other
	// draw in between would shift the sequence and R would no longer match.
	const int32 R = PeekRandAfterSeed(77);
	UFlockingComponent* Member = SpawnMember<UFlockingComponent>(Kit, FVector(10, 20, 30), FRotator(0, 90, 0));
	// Yaw 90 turns forward from +X to +Y, so the starting speed of 400 lies wholly on Y.
	ExpectVectorNear(FVector(0, 400, 0), Member->GetCurrentVelocity(), 1e-9);
	// The largest 15-bit value, 32767, times this factor is about 6.28319, so the draw covers one
	// full turn in radians.
	EXPECT_EQ(Member->GetWanderAngle(), static_cast<float>(R) * 0.00019175345f);
	EXPECT_EQ(Member->GetFlockingState(), EFlockingState::Formation);

	UFlockingComponentHighSpeed* Fast =
		SpawnMember<UFlockingComponentHighSpeed>(Kit, FVector(-5, 6, 7), FRotator(0, 0, 0));
	EXPECT_EQ(Fast->GetFlockingState(), EFlockingStateHighSpeed::Contained);
	EXPECT_EQ(Fast->GetSimulatedPosition(), FVector(-5, 6, 7));
}

TEST(Flocking, ALoneMemberChangesByTheWanderTermAndIsRaisedToMinSpeed)
{
	FEngineTestKit Kit(FlockLevel());
	UFlockingComponent* Member = SpawnMember<UFlockingComponent>(Kit, FVector(0, 0, 500));
	Member->SetFlockingState(EFlockingState::Flocking);
	// Angle and velocity are saved before the tick because the expected values below are built
	// from the state the step starts with.
	const float Angle0 = Member->GetWanderAngle();
	const FVector V0 = Member->GetCurrentVelocity();

	const int32 R = PeekRandAfterSeed(1234);
	Kit.Tick(Dt);

	// R times 0.00006103702 runs from 0 to about 2, so the bracket runs from -3 to 3. Over one
	// frame of 1/60 second the angle therefore drifts by at most about 0.05 radians either way.
	const float Angle = Angle0 + (static_cast<float>(R) * 3.0f * 0.00006103702f - 3.0f) * Dt;
	EXPECT_FLOAT_EQ(Member->GetWanderAngle(), Angle);
	// The wander target is a point 250 ahead along the velocity plus a point on a horizontal
	// circle of radius 80. Just its direction counts, as it is normalized before it is scaled to a
	// change of 0.7.
	const FVector Target = UnitOf(V0) * 250.0 + FVector(std::cos(Angle), std::sin(Angle), 0.0f) * 80.0;
	const FVector Stepped = V0 + UnitOf(Target) * 0.7;
	// The start speed of 400 changes by no more than 0.7 in the step, far below the minimum, so
	// the result keeps its direction and is stretched to 2750.
	const FVector Expected = UnitOf(Stepped) * 2750.0;
	ExpectVectorNear(Expected, Member->GetCurrentVelocity(), 1e-3);
	EXPECT_NEAR(Member->GetCurrentVelocity().Size(), 2750.0, 1e-3);

	// The owner moved by the step and turned along the velocity.
	AActor* Owner = Member->GetOwner();
	// Positions advance by velocity times frame time times 0.15, so 2750 at 1/60 second moves the
	// owner 6.875 units.
	ExpectVectorNear(FVector(0, 0, 500) + Expected * Dt * 0.15f, Owner->GetActorLocation(), 1e-3);
	EXPECT_NEAR(Owner->GetActorRotation().Yaw, std::atan2(Expected.Y, Expected.X) * 180.0 / UE_DOUBLE_PI, 1e-6);
	// The starting velocity is level and the wander circle has no Z part, so the owner must not
	// tilt.
	EXPECT_NEAR(Owner->GetActorRotation().Pitch, 0.0, 1e-9);
}

TEST(Flocking, SlowVelocitiesAreNotRaisedAndKeepTheOwnersRotation)
{
	struct FCase
	{
		FVector Velocity;
		bool bRaised;
	};
	// The cut between slow and raised lies between lengths 0.1 and 0.2. The third row is about
	// 0.07 long, which shows that the whole length matters and not one axis.
	const FCase Cases[] = {
		{FVector(0, 0, 0), false},
		{FVector(0.1, 0, 0), false},
		{FVector(0.05, 0.05, 0), false},
		{FVector(0, 0.2, 0), true},
	};
	for (const FCase& Case : Cases)
	{
		FEngineTestKit Kit(FlockLevel());
		UFlockingComponent* Member = SpawnMember<UFlockingComponent>(Kit, FVector(0, 0, 0), FRotator(0, 45, 0));
		// With no wander and no neighbours nothing steers the member, so any change in velocity
		// must come from the minimum speed rule.
		Member->WanderIntensity = 0.0f;
		Member->SetFlockingState(EFlockingState::Flocking);
		Member->SetCurrentVelocity(Case.Velocity);
		Kit.Tick(Dt);
		const FVector V = Member->GetCurrentVelocity();
		if (Case.bRaised)
		{
			EXPECT_NEAR(V.Size(), 2750.0, 1e-6) << Case.Velocity;
			// The raised velocity points along +Y, so the owner turns from its starting yaw of 45
			// to 90.
			EXPECT_NEAR(Member->GetOwner()->GetActorRotation().Yaw, 90.0, 1e-9);
		}
		else
		{
			// Exact equality is meant here: a slow velocity must come through the tick untouched,
			// not merely close.
			EXPECT_EQ(V, Case.Velocity);
			EXPECT_NEAR(Member->GetOwner()->GetActorRotation().Yaw, 45.0, 1e-9) << Case.Velocity;
		}
	}
}

TEST(Flocking, MembersAtTheSamePositionIgnoreEachOther)
{
	// The other member waits at its formation target, so it stays where it is with no
	// velocity; alignment toward it would pull the velocity off its course.
	struct FCase
	{
		double Apart;
		bool bInfluenced;
	};
	for (const FCase Case : {FCase{0.0, false}, FCase{30.0, true}})
	{
		FEngineTestKit Kit(FlockLevel());
		UFlockingComponent* Mover = SpawnMember<UFlockingComponent>(Kit, FVector(100, 100, 100));
		UFlockingComponent* Still = SpawnMember<UFlockingComponent>(Kit, FVector(100 + Case.Apart, 100, 100));
		Still->SetFormationTarget(FVector(100 + Case.Apart, 100, 100));
		// Mover began play before Still existed, so its first search could not find it. The
		// refresh by hand adds it without waiting for the interval.
		Mover->RefreshFlockNeighbors();
		ASSERT_EQ(Mover->GetFlockNeighbors().Num(), 1);
		Mover->WanderIntensity = 0.0f;
		Mover->SetFlockingState(EFlockingState::Flocking);
		// 3000 is above the minimum of 2750, so the speed rule leaves it alone and any difference
		// after the tick comes from the neighbour.
		Mover->SetCurrentVelocity(FVector(0, 3000, 0));
		Kit.Tick(Dt);
		EXPECT_EQ(Still->GetCurrentVelocity(), FVector::ZeroVector);
		if (Case.bInfluenced) EXPECT_NE(Mover->GetCurrentVelocity(), FVector(0, 3000, 0));
		else EXPECT_EQ(Mover->GetCurrentVelocity(), FVector(0, 3000, 0));
	}
}

TEST(Flocking, FormationSeeksAtFullSpeedAndSlowsInsideTheArrivalRadius)
{
	struct FCase
	{
		FVector Target;
		FVector Velocity;
	};
	// Speed is 800 from a distance of 50 outwards and falls in proportion inside it: at 25 it is
	// 800 x 25 / 50 = 400, and at the target it is zero. The rows at 50.5 and 50 sit on either
	// side of and on that edge.
	const FCase Cases[] = {
		{FVector(1000, 0, 0), FVector(800, 0, 0)},
		{FVector(0, -50.5, 0), FVector(0, -800, 0)},
		{FVector(0, 0, 50), FVector(0, 0, 800)},
		{FVector(25, 0, 0), FVector(400, 0, 0)},
		{FVector(0, 0, 0), FVector(0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		FEngineTestKit Kit(FlockLevel());
		UFlockingComponent* Member = SpawnMember<UFlockingComponent>(Kit, FVector(0, 0, 0));
		Member->SetFormationTarget(Case.Target);
		Kit.Tick(Dt);
		// Formation replaces the velocity rather than adding to it: nothing of the starting 400
		// along +X is left in the rows that seek along Y or Z.
		ExpectVectorNear(Case.Velocity, Member->GetCurrentVelocity(), 1e-3);
		ExpectVectorNear(Case.Velocity * Dt * 0.15f, Member->GetOwner()->GetActorLocation(), 1e-6);
	}
}

TEST(Flocking, ContainmentPushesInsideTheMarginAndCancelsInANarrowBox)
{
	struct FCase
	{
		FBox Box;
		FVector Where;
		FVector Push;
	};
	const FBox Wide(FVector(-5000, -5000, 0), FVector(5000, 5000, 2000));
	// In the pushed rows the member is 100 from one face, inside the margin of 200, and gains 0.3
	// on that axis, directed inwards. The last row is more than 200 from every face and gains
	// nothing.
	const FCase Cases[] = {
		// 300 wide against a 200 margin: both pushes on X, none left.
		{FBox(FVector(0, -5000, 0), FVector(300, 5000, 2000)), FVector(150, 0, 1000), FVector(0, 0, 0)},
		{Wide, FVector(-4900, 0, 1000), FVector(0.3, 0, 0)},
		{Wide, FVector(0, 4900, 1000), FVector(0, -0.3, 0)},
		{Wide, FVector(0, 0, 100), FVector(0, 0, 0.3)},
		{Wide, FVector(0, 0, 1000), FVector(0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		FEngineTestKit Kit(FlockLevel());
		UFlockingComponent* Member = SpawnMember<UFlockingComponent>(Kit, Case.Where);
		Member->WanderIntensity = 0.0f;
		Member->SetContainmentBounds(Case.Box);
		EXPECT_EQ(Member->GetContainmentBounds(), Case.Box);
		Member->SetFlockingState(EFlockingState::Contained);
		// A speed of 3000 keeps the minimum speed rule out of play, since rescaling the velocity
		// would hide a change as small as 0.3.
		Member->SetCurrentVelocity(FVector(3000, 0, 0));
		Kit.Tick(Dt);
		ExpectVectorNear(FVector(3000, 0, 0) + Case.Push, Member->GetCurrentVelocity(), 1e-6);
	}
}

TEST(Flocking, ContainedMembersSteerAwayFromThePlayerOnlyInTheFirstClass)
{
	FEngineTestKit Kit(FlockLevel());
	AActor* Player = SpawnRootedActor(Kit, FVector(0, 100, 1000));
	UFlockingComponent* Member = SpawnMember<UFlockingComponent>(Kit, FVector(0, 0, 1000));
	// Both members share one spot, so the player is equally far from each and the different
	// results come from the classes. They are not neighbours, because a search finds members of
	// its own class.
	UFlockingComponentHighSpeed* Fast = SpawnMember<UFlockingComponentHighSpeed>(Kit, FVector(0, 0, 1000));
	for (UFlockingComponent* M : {Member})
	{
		M->WanderIntensity = 0.0f;
		M->SetFlockingState(EFlockingState::Contained);
		M->SetPlayerToAvoid(Player);
		M->SetCurrentVelocity(FVector(3000, 0, 0));
	}
	// No state is set here because the high-speed class begins play in Contained.
	Fast->WanderIntensity = 0.0f;
	Fast->SetPlayerToAvoid(Player);
	Fast->SetCurrentVelocity(FVector(3000, 0, 0));
	EXPECT_EQ(Member->GetPlayerToAvoid(), Player);
	Kit.Tick(Dt);
	// 100 away inside a radius of 300: 2 x 300^2 / 100^2 = 18, away from the player.
	ExpectVectorNear(FVector(3000, -18, 0), Member->GetCurrentVelocity(), 1e-6);
	ExpectVectorNear(FVector(3000, 0, 0), Fast->GetCurrentVelocity(), 1e-6);

	Member->SetPlayerToAvoid(nullptr);
	// The velocity is put back first, so the -18 gained on Y in the earlier tick does not carry
	// over into this comparison.
	Member->SetCurrentVelocity(FVector(3000, 0, 0));
	Kit.Tick(Dt);
	ExpectVectorNear(FVector(3000, 0, 0), Member->GetCurrentVelocity(), 1e-6);
}

TEST(Flocking, EnteringFlockingDrawsANewWanderAngleAndTheSameStateChangesNothing)
{
	FEngineTestKit Kit(FlockLevel());
	UFlockingComponentHighSpeed* Member = SpawnMember<UFlockingComponentHighSpeed>(Kit, FVector(0, 0, 0));
	const float Before = Member->GetWanderAngle();
	tv_srand(99);
	Member->SetFlockingState(EFlockingStateHighSpeed::Contained);
	EXPECT_EQ(Member->GetWanderAngle(), Before);
	EXPECT_EQ(tv_rand(), PeekRandAfterSeed(99)); // nothing was drawn

	// The reseed comes before the state change because entering Flocking makes the draw, and R
	// must be the value it receives.
	const int32 R = PeekRandAfterSeed(5);
	Member->SetFlockingState(EFlockingStateHighSpeed::Flocking);
	EXPECT_EQ(Member->GetFlockingState(), EFlockingStateHighSpeed::Flocking);
	EXPECT_EQ(Member->GetWanderAngle(), static_cast<float>(R) * 0.00019175345f);

	// Leaving Flocking for another state keeps the angle, so a new one is drawn on entry and not
	// on every change.
	const float InFlocking = Member->GetWanderAngle();
	Member->SetFlockingState(EFlockingStateHighSpeed::Formation);
	EXPECT_EQ(Member->GetWanderAngle(), InFlocking);
}

TEST(Flocking, AHighSpeedMemberIsCarriedByItsOffsetActor)
{
	FEngineTestKit Kit(FlockLevel());
	AActor* Ship = SpawnRootedActor(Kit, FVector(1000, 0, 0));
	UFlockingComponentHighSpeed* Member = SpawnMember<UFlockingComponentHighSpeed>(Kit, FVector(0, 0, 0));
	Member->OffsetActor = Ship;
	// The high-speed class starts in Contained, so Formation has to be chosen for the target to be
	// sought.
	Member->SetFlockingState(EFlockingStateHighSpeed::Formation);
	// The target is far away so that the arrival slowdown plays no part and each tick moves the
	// same distance.
	Member->SetFormationTarget(FVector(100000, 0, 0));

	Kit.Tick(Dt);
	// 800 x 1/60 x 0.15 is 2 units per tick. The owner is then placed at the simulated position
	// plus the ship's location, here X = 1002.
	const FVector Step = FVector(800, 0, 0) * Dt * 0.15f;
	ExpectVectorNear(Step, Member->GetSimulatedPosition(), 1e-9);
	ExpectVectorNear(Step + FVector(1000, 0, 0), Member->GetOwner()->GetActorLocation(), 1e-9);

	// The member's own position stays in the offset actor's frame while the actor moves.
	Ship->SetActorLocation(FVector(1000, 500, -20));
	Kit.Tick(Dt);
	ExpectVectorNear(Step * 2.0, Member->GetSimulatedPosition(), 1e-9);
	// After two ticks the simulated X is 4, and the owner stands at (1004, 500, -20): the ship's
	// move shows in the owner but not in the member's own position.
	ExpectVectorNear(Step * 2.0 + FVector(1000, 500, -20), Member->GetOwner()->GetActorLocation(), 1e-9);

	// Without the offset actor the member stands at its own position.
	Ship->Destroy();
	Kit.Tick(Dt);
	ExpectVectorNear(Step * 3.0, Member->GetOwner()->GetActorLocation(), 1e-9);
}

TEST(Flocking, HighSpeedNeighboursAreSeenAtTheirSimulatedPositions)
{
	FEngineTestKit Kit(FlockLevel());
	AActor* Ship = SpawnRootedActor(Kit, FVector(0, 0, 0));
	UFlockingComponentHighSpeed* A = SpawnMember<UFlockingComponentHighSpeed>(Kit, FVector(0, 0, 0));
	UFlockingComponentHighSpeed* B = SpawnMember<UFlockingComponentHighSpeed>(Kit, FVector(0, 0, 0));
	// A began play before B was spawned, so its list has to be refreshed to contain B.
	A->RefreshFlockNeighbors();
	// B's owner is far away but its simulated position matches A's: they ignore each other.
	B->OffsetActor = Ship;
	Ship->SetActorLocation(FVector(0, 0, 0));
	B->GetOwner()->SetActorLocation(FVector(5000, 0, 0));
	B->SetFlockingState(EFlockingStateHighSpeed::Formation);
	// A target at B's own simulated position gives it zero velocity, which holds B at the origin
	// during the tick.
	B->SetFormationTarget(FVector(0, 0, 0));
	A->WanderIntensity = 0.0f;
	A->SetFlockingState(EFlockingStateHighSpeed::Flocking);
	A->SetCurrentVelocity(FVector(0, 3000, 0));
	Kit.Tick(Dt);
	EXPECT_EQ(A->GetCurrentVelocity(), FVector(0, 3000, 0));
}

TEST(Flocking, NeighboursAreRefreshedAfterTheInterval)
{
	FEngineTestKit Kit(FlockLevel());
	UFlockingComponent* First = SpawnMember<UFlockingComponent>(Kit, FVector(0, 0, 0));
	First->SetFormationTarget(FVector(0, 0, 0));
	EXPECT_TRUE(First->GetFlockNeighbors().IsEmpty());

	UFlockingComponent* Late = SpawnMember<UFlockingComponent>(Kit, FVector(500, 0, 0));
	// Spawned last, yet it finds nobody, although two members of the other class are already
	// playing.
	UFlockingComponentHighSpeed* Other = SpawnMember<UFlockingComponentHighSpeed>(Kit, FVector(900, 0, 0));
	// The newcomer finds the first member at once, never the other class.
	ASSERT_EQ(Late->GetFlockNeighbors().Num(), 1);
	EXPECT_EQ(Late->GetFlockNeighbors()[0], First);
	EXPECT_TRUE(Other->GetFlockNeighbors().IsEmpty());

	// 0.125 is exact in binary, so the steps add up without rounding: three make 0.375, which is
	// too early for a refresh, and the fourth reaches 0.5, where First finds Late.
	const float Step = 0.125f;
	Kit.TickFrames(3, Step);
	EXPECT_TRUE(First->GetFlockNeighbors().IsEmpty());
	Kit.Tick(Step);
	ASSERT_EQ(First->GetFlockNeighbors().Num(), 1);
	EXPECT_EQ(First->GetFlockNeighbors()[0], Late);

	// A neighbour that goes is skipped, then dropped at the next refresh.
	Late->GetOwner()->Destroy();
	// This is the first step after a refresh, so the list keeps its length and the entry of the
	// destroyed member reads as null. Code that walks the list has to expect null entries.
	Kit.Tick(Step);
	ASSERT_EQ(First->GetFlockNeighbors().Num(), 1);
	EXPECT_EQ(First->GetFlockNeighbors()[0], nullptr);
	// Three more steps make 0.5 since the last refresh, so the list is rebuilt without the dead
	// entry.
	Kit.TickFrames(3, Step);
	EXPECT_TRUE(First->GetFlockNeighbors().IsEmpty());
}

TEST(Flocking, ComponentsAreRegisteredWithTheirPropertiesFunctionsAndStates)
{
	struct FCase
	{
		UClass* Class;
		UEnum* State;
		const char* Name;
		int32 Properties;
	};
	// The high-speed class has one property more than the other. Both classes are separate
	// children of UActorComponent, so the shared settings are counted in each of them.
	const FCase Cases[] = {
		{UFlockingComponent::StaticClass(), StaticEnum<EFlockingState>(), "FlockingComponent", 21},
		{UFlockingComponentHighSpeed::StaticClass(), StaticEnum<EFlockingStateHighSpeed>(), "FlockingComponentHighSpeed",
		 22},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Class->GetPathName(), FString("/Script/Tessarvane.") + Case.Name);
		EXPECT_EQ(Case.Class->GetSuperClass(), UActorComponent::StaticClass());
		EXPECT_TRUE(Case.Class->HasAllClassFlags(CLASS_Config | CLASS_DefaultToInstanced | CLASS_HasInstancedReference));
		EXPECT_EQ(Case.Class->GetConfigFileName(), "Engine");
		// A wrong count ends the test here, before the fixed indexes below could read past the end
		// of the list.
		ASSERT_EQ(Case.Class->GetOwnProperties().Num(), Case.Properties) << Case.Name;
		for (const FProperty* P : Case.Class->GetOwnProperties())
		{
			EXPECT_TRUE(P->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << P->GetName();
			EXPECT_FALSE(P->HasAnyPropertyFlags(CPF_BlueprintReadOnly | CPF_EditConst)) << P->GetName();
		}
		// Checking the names at both ends, 0 and 20, also pins the order of declaration.
		EXPECT_EQ(Case.Class->GetOwnProperties()[0]->GetName(), "FormationSeekSpeed");
		EXPECT_EQ(Case.Class->GetOwnProperties()[20]->GetName(), "bShowDebugVisualization");
		EXPECT_EQ(Case.Class->GetOwnFunctions().Num(), 8);
		// These three getters and the five functions below make up the eight counted above. The
		// getters must be pure and const, the others neither.
		for (const char* Name : {"GetContainmentBounds", "GetFlockingState", "GetFlockNeighbors"})
		{
			UFunction* F = Case.Class->FindFunctionByName(Name);
			ASSERT_NE(F, nullptr) << Name;
			EXPECT_TRUE(F->HasAllFunctionFlags(FUNC_Native | FUNC_Final | FUNC_BlueprintCallable | FUNC_BlueprintPure |
			                                   FUNC_Const))
				<< Name;
		}
		for (const char* Name : {"RefreshFlockNeighbors", "SetContainmentBounds", "SetFlockingState", "SetFormationTarget",
		                         "SetPlayerToAvoid"})
		{
			UFunction* F = Case.Class->FindFunctionByName(Name);
			ASSERT_NE(F, nullptr) << Name;
			EXPECT_TRUE(F->HasAllFunctionFlags(FUNC_Native | FUNC_Final | FUNC_BlueprintCallable)) << Name;
			EXPECT_FALSE(F->HasAnyFunctionFlags(FUNC_BlueprintPure | FUNC_Const | FUNC_Static)) << Name;
		}
		UFunction* Bounds = Case.Class->FindFunctionByName("SetContainmentBounds");
		EXPECT_EQ(UFunction::GetPassing(Bounds->GetParameters()[0]), EParamPassing::ConstReference);
		UFunction* Target = Case.Class->FindFunctionByName("SetFormationTarget");
		EXPECT_EQ(Target->GetParameters()[0]->GetName(), "TargetLocation");
		EXPECT_EQ(UFunction::GetPassing(Target->GetParameters()[0]), EParamPassing::ConstReference);

		ASSERT_NE(Case.State, nullptr);
		EXPECT_EQ(Case.State->NumEnums(), 3);
		// Values are looked up by their qualified name, such as EFlockingState::Contained.
		EXPECT_EQ(Case.State->GetValueByName(FName(FString(Case.State->GetName()) + "::Contained")), 2);
	}
	// Index 21 is the one extra property, placed after the 21 that both classes have.
	const FProperty* Offset = UFlockingComponentHighSpeed::StaticClass()->GetOwnProperties()[21];
	EXPECT_EQ(Offset->GetName(), "OffsetActor");
}
