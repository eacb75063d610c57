/*
 * Checks the camera rule functions, which take no state argument and instead read and write the
 * state behind GLiveCameraState. A test registers a state through FStateOnly or a
 * FCameraRulesWorld, fills in the state, the pawn or the answers of CameraRulesScript(), and then
 * calls the rules. W.Frame sets the time step they use. Several rules advance timers or amounts in
 * the state as they are called, so the number and order of calls are part of the expected results.
 * Scenarios without a pawn, rail, function or state check what a rule falls back to.
 */
#include "Camera/CameraContextRules.h"
#include "Camera/CameraFollowSpline.h"
#include "Camera/CameraMovementState.h"
#include "Camera/LookAtTargeting.h"
#include "CameraRulesTestWorld.h"
#include "Components/SphereComponent.h"
#include "Components/SplineComponent.h"
#include "GameFramework/Pawn.h"
#include "PC_PenguinPlayerControllerParentClass.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CameraContextRules;

namespace
{
// Double precision matters here: the physics angle test narrows a value derived from it to float
// and compares it exactly.
constexpr double Pi = 3.14159265358979323846;

// Stays in double, so a caller can tell a single-precision angle from the exact one.
double Deg(double Radians)
{
	return Radians * 180.0 / Pi;
}

// A state registered without a world, for the rules that read only the state.
struct FStateOnly
{
	FST_CameraMovementState State;
	// With a null second argument, a rule that looks for a controller or a pawn finds none and has
	// to fall back.
	FStateOnly() { RegisterLiveCameraState(State, nullptr); }
	// Clears the pointer before State goes away, so that it cannot dangle. The test without a
	// registered state also asserts that it is null at its start.
	~FStateOnly() { GLiveCameraState = nullptr; }
};

// Changes just the controller class. The other setup fields keep their defaults, so such a world
// still gets a pawn.
FCameraRulesWorldSetup WithController(const FString& Controller)
{
	FCameraRulesWorldSetup Setup;
	Setup.ControllerClass = Controller;
	return Setup;
}

} // namespace

// ---- Script queries -------------------------------------------------------------------------------------

TEST(CameraRulesQueries, PrimaryMappingContextIsAskedByNameOfTheController)
{
	FCameraRulesWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	// The script answers yes for this one context, so the query below for the other name has to
	// come back as 0.0.
	CameraRulesScript().PrimaryContexts = {TEXT("IMC_SlidingMovementContext")};

	EXPECT_EQ(QueryPrimaryMappingContext(TEXT("IMC_SlidingMovementContext")), 1.0);
	EXPECT_EQ(QueryPrimaryMappingContext(TEXT("IMC_FallContext")), 0.0);
	ASSERT_EQ(CameraRulesScript().AskedContexts.Num(), 2);
	// FString's == ignores case, so the explicit comparison pins the exact spelling that reaches
	// the script.
	EXPECT_TRUE(CameraRulesScript().AskedContexts[0].Equals(TEXT("IMC_SlidingMovementContext"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(CameraRulesScript().AskedContexts[1].Equals(TEXT("IMC_FallContext"), ESearchCase::CaseSensitive));
}

TEST(CameraRulesQueries, ScriptAnswersDriveWaddleRollAndThePreCutsceneQuery)
{
	FCameraRulesWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	// Of the states tried, 1 rolls by -2 and 2 by +2. The values 0, 3 and -1 give no roll, so an
	// unexpected number from the script leaves the camera level.
	const struct
	{
		int32 WaddleState;
		double Roll;
	} Cases[] = {{0, 0.0}, {1, -2.0}, {2, 2.0}, {3, 0.0}, {-1, 0.0}};
	for (const auto& Case : Cases)
	{
		CameraRulesScript().WaddleState = Case.WaddleState;
		EXPECT_EQ(QueryWaddleState(), Case.WaddleState);
		EXPECT_EQ(WaddleRoll(), Case.Roll) << "waddle state " << Case.WaddleState;
	}
	for (const bool bAnswer : {true, false})
	{
		CameraRulesScript().bPreCutscene4 = bAnswer;
		// Starts as the opposite of the expected answer, so a query that returns true without
		// writing the result fails here.
		bool bIsPreCutscene4 = !bAnswer;
		EXPECT_TRUE(QueryIsPreCutscene4(bIsPreCutscene4));
		EXPECT_EQ(bIsPreCutscene4, bAnswer);
	}
}

TEST(CameraRulesQueries, MissingControllerOrFunctionsGiveTheNeutralAnswers)
{
	// The native controller base has none of the functions; the odd controller has an
	// "IsPrimaryMappingContext" of another shape and a "GetWaddleState" that writes nothing.
	for (const FString& Controller : {FString(), CameraRulesClasses::OddController()})
	{
		FCameraRulesWorld W(WithController(Controller));
		ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
		// The script is given answers that would show up as 1.0, 2 and a roll of 2. The zeros
		// expected below thus prove that nothing came through from it.
		CameraRulesScript().PrimaryContexts = {TEXT("IMC_FallContext")};
		CameraRulesScript().WaddleState = 2;
		EXPECT_EQ(QueryPrimaryMappingContext(TEXT("IMC_FallContext")), 0.0) << *Controller;
		EXPECT_EQ(QueryWaddleState(), 0) << *Controller;
		EXPECT_EQ(WaddleRoll(), 0.0) << *Controller;
		// Starts as true because a failed query must still write false, not leave the caller's
		// value alone.
		bool bIsPreCutscene4 = true;
		EXPECT_FALSE(QueryIsPreCutscene4(bIsPreCutscene4)) << *Controller;
		EXPECT_FALSE(bIsPreCutscene4);
	}
	// No game at all: no world, no controller.
	ASSERT_EQ(GEngine, nullptr);
	// The worlds of the loop ended with their iterations, as the check of GEngine confirms, so the
	// rules now have a state and nothing else.
	FStateOnly S;
	EXPECT_EQ(QueryPrimaryMappingContext(TEXT("IMC_FallContext")), 0.0);
	EXPECT_EQ(QueryWaddleState(), 0);
	bool bIsPreCutscene4 = true;
	EXPECT_FALSE(QueryIsPreCutscene4(bIsPreCutscene4));
}

// ---- Input and distance rules -----------------------------------------------------------------------------

TEST(CameraRulesInput, InputAnglesAddTheLookInputAndClampThePitch)
{
	FStateOnly S;
	S.State.CameraYaw = 10.0;
	S.State.CameraPitch = 10.0;
	// The rows fit 100 degrees of yaw and 3000 of pitch per unit of input: 10 + 0.5 x 100 = 60 and
	// 10 + 0.01 x 3000 = 40. The yaw is not wrapped, so an input of -2 gives -190, while the pitch
	// stops at 85 and -85.
	const struct
	{
		FVector2D Input;
		double Yaw;
		double Pitch;
	} Cases[] = {
		{FVector2D(0.0, 0.0), 10.0, 10.0},
		{FVector2D(0.5, 0.01), 60.0, 40.0},
		{FVector2D(-2.0, 1.0), -190.0, 85.0},
		{FVector2D(0.0, -1.0), 10.0, -85.0},
	};
	for (const auto& Case : Cases)
	{
		S.State.CameraControlValue = Case.Input;
		EXPECT_DOUBLE_EQ(InputYaw(), Case.Yaw);
		EXPECT_DOUBLE_EQ(InputPitch(), Case.Pitch);
	}
}

// The rule adds Factor times the distance by which the camera is inside Range to Offset. At
// distance 100 with range 300 that is 200 x 0.1 + 40 = 60; at or beyond the range the first part
// is 0 and does not turn negative.
TEST(CameraRulesInput, CloseRangeGrowsOnlyInsideItsRange)
{
	FStateOnly S;
	const double OneSeventh = 0.14285714285714285;
	const struct
	{
		double Distance, Range, Factor, Offset, Want;
	} Cases[] = {
		{500.0, 300.0, 0.1, 0.0, 0.0},   // outside the range: only the offset
		{500.0, 300.0, 0.1, 40.0, 40.0},
		{300.0, 300.0, 0.1, 40.0, 40.0}, // at the edge
		{100.0, 300.0, 0.1, 40.0, 60.0},
		{0.0, 300.0, OneSeventh, 100.0, 300.0 * OneSeventh + 100.0},
		{800.0, 1500.0, OneSeventh, 250.0, 700.0 * OneSeventh + 250.0},
	};
	for (const auto& Case : Cases)
	{
		S.State.CameraDistance = Case.Distance;
		EXPECT_DOUBLE_EQ(CloseRange(Case.Range, Case.Factor, Case.Offset), Case.Want) << Case.Distance;
	}
}

// ---- Pawn rules ---------------------------------------------------------------------------------------

TEST(CameraRulesPawn, PawnRulesReadThePawnAndHoldWithoutOne)
{
	{
		// The enclosing braces end this world before the one without a pawn starts, so the two
		// never compete for the registered state.
		FCameraRulesWorld W;
		ASSERT_NE(W.Pawn, nullptr);
		W.PlacePawn(FVector(100.0, 200.0, 300.0));
		W.Pawn->SetActorRotation(FRotator(0.0, 30.0, 0.0));
		EXPECT_EQ(PawnLocation(), FVector(100.0, 200.0, 300.0));
		EXPECT_NEAR(PawnFacingYaw(), 30.0, 1e-4);
		// For this pawn the pivot keeps Y, has X at 0 and lies 3000 higher: (100, 200, 300)
		// becomes (0, 200, 3300).
		EXPECT_EQ(PetrelSequencePivot(), FVector(0.0, 200.0, 3300.0));
	}
	FCameraRulesWorld W(WithoutPawn());
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	// Distinct values show which fallback is used: both location rules must return this held
	// pivot, while the facing yaw comes from the look input, 40 + 0.1 x 100 = 50.
	W.State.PivotLocation = FVector(1.0, 2.0, 3.0);
	W.State.CameraYaw = 40.0;
	W.State.CameraControlValue = FVector2D(0.1, 0.0);
	EXPECT_EQ(PawnLocation(), FVector(1.0, 2.0, 3.0));
	EXPECT_EQ(PetrelSequencePivot(), FVector(1.0, 2.0, 3.0));
	EXPECT_DOUBLE_EQ(PawnFacingYaw(), 50.0); // InputYaw
}

// ---- Ground-angle distances ---------------------------------------------------------------------------

TEST(CameraRulesGround, FlatGroundGivesTheWorkedDistances)
{
	FCameraRulesWorldSetup Setup;
	Setup.AddToLevel = [](FLevelDescription& Level) { Level.Geometry.Add(FlatGround(0.0)); };
	FCameraRulesWorld W(Setup);
	ASSERT_NE(W.Pawn, nullptr);
	W.State.CameraYaw = 123.0; // the yaw does not matter on flat ground
	// A is 90 minus the pitch on flat ground. The ground column fits m = 10 x (A - 60) and 2 x m -
	// 75, held between 75 and 1000: A = 90 gives 600 - 75 = 525, while A = 115 would give 1025 and
	// stops at 1000. The slide column does not keep rising with A: it is 75 at 90 and 80 at 95,
	// but 50 at 115.
	const struct
	{
		double Pitch;
		double Ground;
		double Slide;
	} Cases[] = {
		{0.0, 525.0, 75.0},    // A = 90: m = 300
		{-25.0, 1000.0, 50.0}, // looking down, A = 115
		{25.0, 75.0, 50.0},    // A = 65: m = 50, limited to 75 (ground) or 50 (slide)
		{-5.0, 625.0, 80.0},   // A = 95: m = 350
	};
	for (const auto& Case : Cases)
	{
		W.State.CameraPitch = Case.Pitch;
		EXPECT_NEAR(GroundAngleDistance(), Case.Ground, 1e-3) << Case.Pitch;
		EXPECT_NEAR(SlideGroundAngleDistance(), Case.Slide, 1e-3) << Case.Pitch;
	}
}

TEST(CameraRulesGround, TheHitNormalCountsAndOcclusionActorsAreSeenThrough)
{
	// A ledge tilted by 10 degrees between the pawn and the flat ground, owned by an actor that the
	// ignore list may hold.
	FCameraRulesWorldSetup Setup;
	// The level has to be described completely before the world starts, so the ledge and its owner
	// are added in this callback.
	Setup.AddToLevel = [](FLevelDescription& Level) {
		Level.AddActor(TEXT("Actor"), TEXT("Ledge")).WithTag(TEXT("CameraOcclusionAllowed"));
		Level.Geometry.Add(FlatGround(0.0));
		FLevelGeometryDescription Ledge;
		Ledge.Kind = TEXT("Box");
		Ledge.Name = TEXT("LedgeBox");
		// Centred at a height of 50 and 5 thick each way, the box lies above the ground at 0, so a
		// trace down from the pawn meets it first.
		Ledge.Transform = FTransform(FRotator(10.0, 0.0, 0.0), FVector(0.0, 0.0, 50.0));
		Ledge.Parameters.Add(TEXT("ExtentX"), 200.0);
		Ledge.Parameters.Add(TEXT("ExtentY"), 200.0);
		Ledge.Parameters.Add(TEXT("ExtentZ"), 5.0);
		// Ties the box to the actor, so that ignoring the actor makes the trace pass through its
		// geometry.
		Ledge.OwnerActor = TEXT("Ledge");
		Level.Geometry.Add(Ledge);
	};
	FCameraRulesWorld W(Setup);
	ASSERT_NE(W.Pawn, nullptr);
	W.State.CameraYaw = 0.0;
	W.State.CameraPitch = 0.0;
	// Confirms the sign convention the numbers rest on: a positive pitch tips the up axis toward
	// -X, against a view along +X. Were it to tip the other way, A would be 80 instead of 100.
	ASSERT_LT(FTransform(FRotator(10.0, 0.0, 0.0), FVector::ZeroVector).GetUnitAxis(EAxis::Z).X, 0.0);
	// The ledge's normal leans 10 degrees away from the view: A = 100, m = 400.
	EXPECT_NEAR(GroundAngleDistance(), 725.0, 1e-3);
	EXPECT_NEAR(SlideGroundAngleDistance(), 85.0, 1e-3);

	AActor* Ledge = W.Kit.FindActor(TEXT("Ledge"));
	ASSERT_NE(Ledge, nullptr);
	// The ledge stays in the level; listing its owner is enough to bring back the flat-ground
	// result of 525.
	W.State.CameraOcclusionAllowedActors.Add(Ledge);
	EXPECT_NEAR(GroundAngleDistance(), 525.0, 1e-3);
}

TEST(CameraRulesGround, NoGroundCountsAsUpAndNoPawnHoldsTheDistance)
{
	{
		FCameraRulesWorld W; // no geometry: the trace misses and the normal is (0, 0, 1)
		ASSERT_NE(W.Pawn, nullptr);
		W.State.CameraPitch = -5.0;
		EXPECT_NEAR(GroundAngleDistance(), 625.0, 1e-3);
	}
	FCameraRulesWorld W(WithoutPawn());
	// An arbitrary distance that the ground formulas would not give at pitch 0, so returning it
	// shows that the current distance is held.
	W.State.CameraDistance = 432.0;
	EXPECT_EQ(GroundAngleDistance(), 432.0);
	EXPECT_EQ(SlideGroundAngleDistance(), 432.0);
}

// ---- Rail rules ---------------------------------------------------------------------------------------

namespace
{
// A world with one straight rail. The base is constructed first, so the world exists by the time
// AddRail is called.
struct FRailWorld : FCameraRulesWorld
{
	// The tests assert that this is not null before they use it, so a rail that could not be added
	// fails there.
	ACameraFollowSpline* Rail = nullptr;
	FRailWorld()
	{
		// The rail starts at the origin and runs along X, so a distance along it equals an X
		// coordinate and pivots can be checked directly.
		Rail = AddRail({FVector(0.0, 0.0, 0.0), FVector(5000.0, 0.0, 0.0)});
	}
};
} // namespace

TEST(CameraRulesRail, SplinePositionJumpsToTheKeyOnlyOnFramesWithTime)
{
	FRailWorld W;
	ASSERT_NE(W.Rail, nullptr);
	W.PlacePawn(FVector(2000.0, 0.0, 0.0));
	W.Frame(1.0f / 60.0f);
	W.State.SplinePosition = 123.0;
	// Written after Frame, which sets this field from the pawn's place on the rail, here 2000. The
	// different value of 2500 shows that RailPivot reads the field.
	W.Rail->PlayerSplineDistance = 2500.0f;
	RailPivot();
	EXPECT_EQ(W.State.SplinePosition, 2500.0);

	// With a time step of 0 the new key of 3000 must be ignored and the earlier 2500 kept.
	W.Frame(0.0f);
	W.Rail->PlayerSplineDistance = 3000.0f;
	RailPivot();
	EXPECT_EQ(W.State.SplinePosition, 2500.0);
}

TEST(CameraRulesRail, RailPivotBacksUpWhenThePawnLeavesTheViewAngle)
{
	FRailWorld W;
	ASSERT_NE(W.Rail, nullptr);
	// Tangent of the 30 degree view angle. A pawn 600 to the side is in view from 600 / 0.577 =
	// 1039.2 behind. The rule adds 0.3 of the missing 539.2, about 161.8, to the normal 500,
	// unless MaxBackupDistance is smaller.
	const double U = std::tan(30.0 * Pi / 180.0);
	const struct
	{
		double Sideways;
		double MaxBackup;
		double Behind;
	} Cases[] = {
		{600.0, 700.0, 500.0 + (600.0 / U - 500.0) * 0.3}, // 661.8 behind
		{100.0, 700.0, 500.0},                              // inside u * m = 288.7: no backup
		{600.0, 50.0, 550.0},                               // the backup is capped
	};
	for (const auto& Case : Cases)
	{
		W.PlacePawn(FVector(2000.0, Case.Sideways, 0.0));
		W.Frame(1.0f / 60.0f);
		ASSERT_NEAR(W.Rail->PlayerSplineDistance, 2000.0, 0.5);
		// The projection onto the spline may be off by up to 0.5, as asserted above, but the pivot
		// is checked to 0.05, so the exact distance is put in.
		W.Rail->PlayerSplineDistance = 2000.0f;
		W.Rail->CurrentNodeData.MaxBackupDistance.data = Case.MaxBackup; // 500, 30 degrees: the defaults
		const FVector Pivot = RailPivot();
		EXPECT_NEAR(Pivot.X, 2000.0 - Case.Behind, 0.05) << Case.Sideways;
		EXPECT_NEAR(Pivot.Y, 0.0, 1e-3);
	}
	// Ties the rounded figure noted beside the first row to the formula.
	EXPECT_NEAR(500.0 + (600.0 / U - 500.0) * 0.3, 661.8, 0.05);
}

TEST(CameraRulesRail, RailRulesHoldWithoutPawnOrValidSpline)
{
	{
		FRailWorld W;
		ASSERT_NE(W.Rail, nullptr);
		W.Frame(1.0f / 60.0f);
		W.Rail->CurrentNodeData.FOV.data = 82.0;
		// Differs from the rail's 82, so the result tells whether the field of view came from the
		// rail or was held from the state.
		W.State.CameraFOV = 66.0;
		W.State.PivotLocation = FVector(7.0, 8.0, 9.0);
		EXPECT_EQ(RailFOV(), 82.0);

		W.Rail->Destroy();
		EXPECT_EQ(RailFOV(), 66.0);
		EXPECT_EQ(RailPivot(), FVector(7.0, 8.0, 9.0));
	}

	FCameraRulesWorld NoPawn(WithoutPawn());
	ACameraFollowSpline* Rail = NoPawn.AddRail({FVector(0.0, 0.0, 0.0), FVector(1000.0, 0.0, 0.0)});
	ASSERT_NE(Rail, nullptr);
	NoPawn.State.CameraFOV = 66.0;
	// A marker: without a pawn RailPivot must leave the spline position alone as well as return
	// the held pivot.
	NoPawn.State.SplinePosition = 5.0;
	EXPECT_EQ(RailFOV(), 66.0);
	EXPECT_EQ(RailPivot(), NoPawn.State.PivotLocation);
	EXPECT_EQ(NoPawn.State.SplinePosition, 5.0);
}

// ---- Physics rules ------------------------------------------------------------------------------------

TEST(CameraRulesPhysics, AnglesOfThePhysicsVelocity)
{
	FCameraRulesWorld W;
	ASSERT_NE(W.Pawn, nullptr);
	// Makes the script hand out the body, whose velocity the angle rules then read.
	CameraRulesScript().PhysicsRoot = W.Body;
	// Yaw is the heading of the velocity and Pitch its slope. The pitch rule takes 10 degrees off,
	// and the capped one also stops at -10: a climb of 45 gives 35 and -10, a dive of -45 gives
	// -55 from both.
	const struct
	{
		FVector Velocity;
		double Yaw;
		double Pitch;
	} Cases[] = {
		{FVector(0.0, 100.0, 100.0), 90.0, 45.0},
		{FVector(100.0, 0.0, -100.0), 0.0, -45.0},
		{FVector(-50.0, 0.0, 0.0), 180.0, 0.0},
	};
	for (const auto& Case : Cases)
	{
		W.Body->SetPhysicsLinearVelocity(Case.Velocity);
		EXPECT_NEAR(PhysicsYaw(), Case.Yaw, 1e-4);
		EXPECT_NEAR(PhysicsPitch(), Case.Pitch - 10.0, 1e-4);
		EXPECT_NEAR(PhysicsPitchCapped(), FMath::Min(Case.Pitch - 10.0, -10.0), 1e-4);
	}
	// The angles are single precision, widened.
	W.Body->SetPhysicsLinearVelocity(FVector(1.0, 3.0, 0.0));
	// The angle of about 71.57 degrees has no exact float form, which lets the two comparisons
	// below tell single from double precision.
	const double Exact = Deg(std::atan2(3.0, 1.0));
	EXPECT_EQ(PhysicsYaw(), static_cast<double>(static_cast<float>(Exact)));
	EXPECT_NE(PhysicsYaw(), Exact);
}

TEST(CameraRulesPhysics, WithoutAPhysicsRootTheLookInputDecides)
{
	// Shared by the two setups that have a pawn but no physics root. The yaw becomes 20 + 0.1 x
	// 100 = 30 and the pitch -5 + 0.001 x 3000 = -2. Neither the 10 degree reduction nor the cap
	// at -10 applies on this path.
	const auto Check = [](FCameraRulesWorld& W, const char* What) {
		W.State.CameraYaw = 20.0;
		W.State.CameraPitch = -5.0;
		W.State.CameraControlValue = FVector2D(0.1, 0.001);
		EXPECT_DOUBLE_EQ(PhysicsYaw(), 30.0) << What;
		EXPECT_DOUBLE_EQ(PhysicsPitch(), -2.0) << What;
		EXPECT_DOUBLE_EQ(PhysicsPitchCapped(), -2.0) << What;
	};
	{
		FCameraRulesWorld W; // the script answers no component
		ASSERT_NE(W.Pawn, nullptr);
		Check(W, "no component");
		// One call for each of the three rules: the missing component is asked for again every
		// time and not remembered.
		EXPECT_EQ(CameraRulesScript().PhysicsRootCalls, 3);
	}
	{
		FCameraRulesWorldSetup Setup;
		Setup.PawnClass = TEXT("Pawn"); // no "GetPhysicsRoot" at all
		FCameraRulesWorld W(Setup);
		ASSERT_NE(W.Pawn, nullptr);
		Check(W, "no function");
	}
	// Without a pawn the look input is ignored too, and the rules return the yaw and pitch already
	// in the state.
	FCameraRulesWorld W(WithoutPawn());
	W.State.CameraYaw = 20.0;
	W.State.CameraPitch = -5.0;
	W.State.CameraControlValue = FVector2D(0.1, 0.001);
	EXPECT_EQ(PhysicsYaw(), 20.0);
	EXPECT_EQ(PhysicsPitch(), -5.0);
	EXPECT_EQ(PhysicsPitchCapped(), -5.0);
}

// ---- Flight rules -------------------------------------------------------------------------------------

TEST(CameraRulesFlight, FlightFieldOfViewWidensInADive)
{
	{
	FCameraRulesWorld W;
	ASSERT_NE(W.Pawn, nullptr);
	// The view widens from 90 by 20 times the downward part of the flight direction. Diving at 45
	// degrees gives 90 + 20 x 0.707, about 104.1; climbing adds nothing. In the last row the
	// velocity itself serves as the direction: 20 x 0.00001 = 0.0002.
	const struct
	{
		FVector Velocity;
		double Fov;
	} Cases[] = {
		{FVector(0.0, 0.0, 0.0), 90.0},
		{FVector(100.0, 0.0, 50.0), 90.0},
		{FVector(0.0, 0.0, -50.0), 110.0},
		{FVector(100.0, 0.0, -100.0), 90.0 + 20.0 * std::sqrt(0.5)},
		{FVector(0.0, 0.0, -0.00001), 90.0 + 0.0002}, // too short to normalise: used as it is
	};
	for (const auto& Case : Cases)
	{
		W.PlacePawn(FVector(0.0, 0.0, 100.0), Case.Velocity);
		EXPECT_NEAR(FlightFOV(), Case.Fov, 1e-9) << Case.Velocity.Z;
	}
	}
	FCameraRulesWorld NoPawn(WithoutPawn());
	NoPawn.State.CameraFOV = 70.0;
	EXPECT_EQ(FlightFOV(), 70.0);
}

TEST(CameraRulesFlight, SpeedBoostRunsDownAndTheCameraTrailsBehind)
{
	// With this step the float and double products with 800 differ slightly, which the precision
	// check below needs.
	const float Dtw = 0.05f;
	{
	FCameraRulesWorld W;
	ASSERT_NE(W.Pawn, nullptr);
	W.PlacePawn(FVector(1000.0, 0.0, 0.0), FVector(0.0, 300.0, 0.0));
	W.Frame(Dtw);
	W.State.SpeedBoostDistance = 100.0;
	W.State.SpeedBoostActual = 0.0;
	const FVector Pivot = SpeedBoostPivot();

	// The run-down is a single-precision product.
	const double Distance = 100.0 - static_cast<double>(Dtw * 800.0f);
	// Guards the test itself: if both products were equal, the exact comparison after it would say
	// nothing about precision.
	ASSERT_NE(Distance, 100.0 - static_cast<double>(Dtw) * 800.0);
	EXPECT_EQ(W.State.SpeedBoostDistance, Distance);
	// The actual distance closes in on the run-down target so that about a tenth of the gap is
	// left after a second. Here 0.1 to the power 0.05 is about 0.891, so from 0 toward 60 it
	// reaches about 6.5.
	const double Actual = Distance + std::pow(0.09999999999999998, static_cast<double>(Dtw)) * (0.0 - Distance);
	EXPECT_DOUBLE_EQ(W.State.SpeedBoostActual, Actual);
	EXPECT_NEAR(Pivot.X, 1000.0, 1e-9);
	// The pawn flies along +Y, so trailing behind it means a negative Y.
	EXPECT_NEAR(Pivot.Y, -Actual, 1e-9);

	// One step takes off about 40, more than the 10 left, so the distance must stop at 0 and not
	// go negative.
	W.State.SpeedBoostDistance = 10.0;
	SpeedBoostPivot();
	EXPECT_EQ(W.State.SpeedBoostDistance, 0.0);
	}

	FCameraRulesWorld NoPawn(WithoutPawn());
	NoPawn.Frame(Dtw);
	// Without a pawn the run-down and the follow-up must both stand still, not just the returned
	// pivot.
	NoPawn.State.SpeedBoostDistance = 100.0;
	NoPawn.State.SpeedBoostActual = 5.0;
	NoPawn.State.PivotLocation = FVector(1.0, 1.0, 1.0);
	EXPECT_EQ(SpeedBoostPivot(), FVector(1.0, 1.0, 1.0));
	EXPECT_EQ(NoPawn.State.SpeedBoostDistance, 100.0);
	EXPECT_EQ(NoPawn.State.SpeedBoostActual, 5.0);
}

TEST(CameraRulesFlight, PreCutsceneRunPivotRunsTheControllerClock)
{
	{
	FCameraRulesWorld W;
	ASSERT_NE(W.Pawn, nullptr);
	auto* Controller = Cast<APC_PenguinPlayerControllerParentClass>(W.Kit.PlayerController());
	ASSERT_NE(Controller, nullptr);
	W.PlacePawn(FVector(0.0, 0.0, 100.0), FVector(0.0, 0.0, 20.0));
	W.Frame(0.25f);
	// A negative clock counts as 0 before the step is added, so it reads 0.25 and not -4.75. The
	// pivot is 250 above the pawn's height of 100 after one step and 500 above it after two.
	Controller->PreCutsceneTimer = -5.0f;
	EXPECT_EQ(PreCutsceneRunPivot(), FVector(0.0, 0.0, 350.0));
	EXPECT_EQ(Controller->PreCutsceneTimer, 0.25f);
	EXPECT_EQ(PreCutsceneRunPivot(), FVector(0.0, 0.0, 600.0));
	}

	// A controller that is not the penguin controller has no clock.
	FCameraRulesWorld Plain(WithController(TEXT("PlayerController")));
	ASSERT_NE(Plain.Pawn, nullptr);
	// The pawn is elsewhere, so this value coming back shows that the pivot is held when the
	// controller has no clock.
	Plain.State.PivotLocation = FVector(4.0, 5.0, 6.0);
	EXPECT_EQ(PreCutsceneRunPivot(), FVector(4.0, 5.0, 6.0));
}

// ---- Lag rules ----------------------------------------------------------------------------------------

TEST(CameraRulesLag, HorizontalLagPushesWhileTheTurnIsHeldThenDrifts)
{
	FCameraRulesWorld W;
	W.Frame(0.125f);
	W.State.CameraDistance = 250.0; // CloseRange(300, 0.1, 0) = 5
	W.State.HorizontalLagTurnValue = 1;
	// Pushing at 500 per second until the held time passes 0.7 s (on the sixth step, which still pushes).
	for (int32 Step = 1; Step <= 6; ++Step)
	{
		EXPECT_DOUBLE_EQ(HorizontalLag(), 5.0 + 62.5 * Step) << Step;
		EXPECT_DOUBLE_EQ(W.State.HorizontalLagTimer, 0.125 * Step);
		// The turn counts as used up once the timer is beyond 0.7: it is 0.625 after the fifth
		// step and 0.75 after the sixth. From then on, holding the same turn no longer pushes.
		EXPECT_EQ(W.State.PreviousHorizontalLagTurnValue, Step == 6 ? 1 : 0);
	}
	// Still held: drifting back at the same rate.
	EXPECT_DOUBLE_EQ(HorizontalLag(), 5.0 + 312.5);
	EXPECT_EQ(W.State.LastTickHorizontalLagTurnValue, 1);

	// Released: the drift continues and clears the timer where it crosses 0.
	W.State.HorizontalLagTurnValue = 0;
	// A doubled step moves the lag by 125 a call: 312.5, 187.5, 62.5, and then past 0, where it is
	// set to exactly 0.
	W.Frame(0.25f);
	EXPECT_DOUBLE_EQ(HorizontalLag(), 5.0 + 187.5);
	EXPECT_DOUBLE_EQ(HorizontalLag(), 5.0 + 62.5);
	// The timer keeps its value during the drift and is cleared together with the amount on the
	// call that crosses 0.
	EXPECT_DOUBLE_EQ(W.State.HorizontalLagTimer, 0.75);
	EXPECT_DOUBLE_EQ(HorizontalLag(), 5.0);
	EXPECT_EQ(W.State.HorizontalLagAmount, 0.0);
	EXPECT_EQ(W.State.HorizontalLagTimer, 0.0);
	EXPECT_EQ(W.State.LastTickHorizontalLagTurnValue, 0);
}

TEST(CameraRulesLag, ReversingTheTurnMirrorsTheTimer)
{
	FCameraRulesWorld W;
	W.Frame(0.125f);
	W.State.HorizontalLagTurnValue = 1;
	// Six steps bring the timer to 0.75, past the limit, so the first turn is used up before it is
	// reversed.
	for (int32 Step = 0; Step < 6; ++Step)
	{
		HorizontalLag();
	}
	ASSERT_EQ(W.State.PreviousHorizontalLagTurnValue, 1);
	ASSERT_DOUBLE_EQ(W.State.HorizontalLagAmount, 375.0);
	W.State.HorizontalLagTurnValue = -1;
	HorizontalLag();
	// The old 0.75 less one step of 0.125 is 0.625, and it now carries the sign of the new turn.
	// That size is under 0.7 and the used-up marker is cleared, so the new direction pushes at
	// once: 375 - 62.5 = 312.5.
	EXPECT_DOUBLE_EQ(W.State.HorizontalLagTimer, -0.625);
	EXPECT_DOUBLE_EQ(W.State.HorizontalLagAmount, 312.5);
	EXPECT_EQ(W.State.PreviousHorizontalLagTurnValue, 0);
	EXPECT_EQ(W.State.LastTickHorizontalLagTurnValue, -1);
}

TEST(CameraRulesLag, TheTurnStepIsASinglePrecisionProduct)
{
	FCameraRulesWorld W;
	const float Dtw = 1.0f / 60.0f;
	W.Frame(Dtw);
	// A factor of 1 would make the product exact in both precisions, so a value of 3 is needed to
	// expose the rounding.
	W.State.HorizontalLagTurnValue = 3;
	HorizontalLag();
	const double Want = static_cast<double>(3.0f * Dtw) * 500.0;
	// Without a difference between the two products the next comparison could not prove which one
	// is used.
	ASSERT_NE(Want, 3.0 * static_cast<double>(Dtw) * 500.0);
	EXPECT_EQ(W.State.HorizontalLagAmount, Want);
}

TEST(CameraRulesLag, PowerFlightLagIsFasterAndLimited)
{
	FCameraRulesWorld W;
	W.Frame(0.25f);
	// Markers that the normal lag would overwrite. The power-flight rule must leave both alone, as
	// checked at the end.
	W.State.PreviousHorizontalLagTurnValue = 7;
	W.State.LastTickHorizontalLagTurnValue = 8;
	W.State.HorizontalLagTurnValue = 1;
	// The rate is 6000 per second times the turn value: 1500 for a quarter second, held within
	// 3000 either way. The turn of -2 below moves 3000 a call, from 3000 to 0 and on to -3000.
	EXPECT_DOUBLE_EQ(PowerFlightHorizontalLag(), 1500.0);
	EXPECT_DOUBLE_EQ(PowerFlightHorizontalLag(), 3000.0);
	EXPECT_DOUBLE_EQ(PowerFlightHorizontalLag(), 3000.0);
	EXPECT_DOUBLE_EQ(W.State.HorizontalLagTimer, 0.75);
	W.State.HorizontalLagTurnValue = -2;
	EXPECT_DOUBLE_EQ(PowerFlightHorizontalLag(), 0.0);
	EXPECT_DOUBLE_EQ(PowerFlightHorizontalLag(), -3000.0);
	W.State.HorizontalLagTurnValue = 0;
	// The drift of 1500 in one step is larger than this 1000, so it would pass 0.
	W.State.HorizontalLagAmount = 1000.0;
	EXPECT_DOUBLE_EQ(PowerFlightHorizontalLag(), 0.0); // overshoot past 0 clears amount and timer
	EXPECT_EQ(W.State.HorizontalLagTimer, 0.0);
	EXPECT_EQ(W.State.PreviousHorizontalLagTurnValue, 7);
	EXPECT_EQ(W.State.LastTickHorizontalLagTurnValue, 8);
}

TEST(CameraRulesLag, CreditsTransitionSlidesInAndKeepsTheLagBookkeeping)
{
	FCameraRulesWorld W;
	W.Frame(0.5f);
	W.State.HorizontalLagTurnValue = 1;
	// The slide runs at 7500 per second and stops at 6000, so the second call does not reach 7500.
	// The lag still advances by 500 x 0.5 = 250 in the state, but the returned value does not
	// include it.
	EXPECT_DOUBLE_EQ(CreditsHorizontalTransition(), 3750.0);
	EXPECT_EQ(W.State.LastTickHorizontalLagTurnValue, 1);
	EXPECT_DOUBLE_EQ(W.State.HorizontalLagAmount, 250.0);
	EXPECT_DOUBLE_EQ(CreditsHorizontalTransition(), 6000.0);
	EXPECT_DOUBLE_EQ(W.State.HorizontalTransitionAmount, 6000.0);
}

// ---- Timed sequences ----------------------------------------------------------------------------------

TEST(CameraRulesSequences, TimeWorldIntroClosesInOverSevenSeconds)
{
	FCameraRulesWorld W;
	W.Frame(3.5f);
	// The timer moves before it is read, so the first call is already half way: 2000000 - 0.5 x
	// 1998000 = 1001000. The timer keeps running after 7 seconds while the distance stays at 2000.
	EXPECT_DOUBLE_EQ(TimeWorldIntroDistance(), 1001000.0);
	EXPECT_DOUBLE_EQ(TimeWorldIntroDistance(), 2000.0);
	EXPECT_DOUBLE_EQ(TimeWorldIntroDistance(), 2000.0);
	EXPECT_DOUBLE_EQ(W.State.TimeWorldIntroTimer, 10.5);
	// Still negative after the step, at -6.5; progress is held at 0, so the distance does not
	// exceed its starting value.
	W.State.TimeWorldIntroTimer = -10.0;
	EXPECT_DOUBLE_EQ(TimeWorldIntroDistance(), 2000000.0);
}

TEST(CameraRulesSequences, PowerSequenceDistanceAtItsBreakpoints)
{
	FCameraRulesWorld W;
	W.Frame(0.125f);
	// The rows follow pieces in the time t: 1000 up to 1, then falling by 80 per second, 584 from
	// 6.2, then 10000 + 100 x t from 10.2 and 3000 + 100 x t from 11.2. At 3.5 that is 1000 - 80 x
	// 2.5 = 800. The jumps at 10.2 and 11.2 are expected.
	const struct
	{
		double Time;
		double Distance;
	} Cases[] = {
		{0.0, 1000.0},  {0.99, 1000.0},  {1.0, 1000.0},   {3.5, 800.0},    {6.19, 1000.0 - 80.0 * 5.19},
		{6.2, 584.0},   {10.19, 584.0},  {10.2, 11020.0}, {11.19, 11119.0}, {11.2, 4120.0},
		{20.0, 5000.0},
	};
	for (const auto& Case : Cases)
	{
		// Set for every row because a call advances it. This rule reads the time before adding the
		// step: at 1.0 it still answers 1000, where stepping first would give 990.
		W.State.EndingSequencePowerTime = Case.Time;
		EXPECT_NEAR(PowerSequenceDistance(), Case.Distance, 1e-9) << Case.Time;
		EXPECT_DOUBLE_EQ(W.State.EndingSequencePowerTime, Case.Time + 0.125);
	}
}

TEST(CameraRulesSequences, PowerFlightVerticalOffsetSwingsAfterElevenSeconds)
{
	FCameraRulesWorld W;
	W.Frame(0.25f);
	// The timer is advanced first, so this call sees 10.75 and still returns the fixed offset. The
	// next one sees exactly 11.0, which already belongs to the swing: the offset jumps from 200 to
	// about 651.
	W.State.PowerFlightTimer = 10.5;
	EXPECT_EQ(PowerFlightVerticalOffset(), 200.0);
	W.State.PowerFlightTimer = 10.75;
	EXPECT_DOUBLE_EQ(PowerFlightVerticalOffset(), std::sin(1.2 * 11.0) * 1100.0);
	EXPECT_DOUBLE_EQ(W.State.PowerFlightTimer, 11.0);
}

TEST(CameraRulesSequences, TimeWalrusPivotTakesTheFirstAndDropsAStaleEntry)
{
	FCameraRulesWorldSetup Setup;
	Setup.AddToLevel = [](FLevelDescription& Level) {
		// Two actors share the tag, so the test can tell which one is taken and whether the second
		// is found once the first is gone.
		Level.AddActor(TEXT("CameraActor"), TEXT("WalrusA")).WithTag(TEXT("TimeWalrus")).At(FVector(10.0, 0.0, 0.0));
		Level.AddActor(TEXT("CameraActor"), TEXT("WalrusB")).WithTag(TEXT("TimeWalrus")).At(FVector(20.0, 0.0, 0.0));
	};
	FCameraRulesWorld W(Setup);
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	W.State.PivotLocation = FVector(-1.0, -1.0, -1.0);
	EXPECT_EQ(TimeWalrusPivot(), FVector(10.0, 0.0, 0.0));
	// The cache holds weak pointers under the tag, so an entry can outlive its actor and then
	// yields nothing.
	const TWeakObjectPtr<AActor>* Entry = W.State.actorReferences.ActorsByTag.Find(TEXT("TimeWalrus"));
	ASSERT_NE(Entry, nullptr);
	EXPECT_EQ(Entry->Get(), W.Kit.FindActor(TEXT("WalrusA")));
	EXPECT_TRUE(W.Kit.OnScreenMessages().IsEmpty());

	W.Kit.FindActor(TEXT("WalrusA"))->Destroy();
	// Three calls, three outcomes: the one that meets the stale entry removes it and returns the
	// held pivot, and the following one searches again and finds the second actor.
	EXPECT_EQ(TimeWalrusPivot(), FVector(-1.0, -1.0, -1.0));
	EXPECT_FALSE(W.State.actorReferences.ActorsByTag.Contains(TEXT("TimeWalrus")));
	EXPECT_EQ(TimeWalrusPivot(), FVector(20.0, 0.0, 0.0));

	W.Kit.FindActor(TEXT("WalrusB"))->Destroy();
	TimeWalrusPivot(); // drops the entry
	// This call really searches and finds no actor with the tag. The held pivot comes back and
	// nothing is shown on screen.
	EXPECT_EQ(TimeWalrusPivot(), FVector(-1.0, -1.0, -1.0));
	EXPECT_TRUE(W.Kit.OnScreenMessages().IsEmpty());
}

// ---- Rocket shot --------------------------------------------------------------------------------------

TEST(CameraRulesRocket, StiffnessRisesHoldsAndFalls)
{
	FStateOnly S;
	// The rise from 0.3 to 0.95 spread over 3 seconds, 0.65 / 3. It is used upward from 6 to 9 and
	// downward from 11 to 14, so 7.5 gives 0.3 + 0.325 = 0.625.
	const double Slope = 0.21666666666666662;
	const struct
	{
		double R, Stiffness;
	} Cases[] = {{0.0, 0.3},   {5.99, 0.3},  {6.0, 0.3},  {7.5, 0.3 + 1.5 * Slope}, {9.0, 0.95},
	             {10.99, 0.95}, {11.0, 0.95}, {12.5, 0.95 - 1.5 * Slope}, {14.0, 0.3}, {30.0, 0.3}};
	for (const auto& Case : Cases)
	{
		S.State.RocketShotTimer = Case.R;
		EXPECT_DOUBLE_EQ(RocketStiffness(), Case.Stiffness) << Case.R;
	}
}

TEST(CameraRulesRocket, FieldOfViewAndDollyFrameTheRocket)
{
	FCameraRulesWorld W;
	ASSERT_NE(W.Pawn, nullptr);
	W.PlacePawn(FVector(0.0, 0.0, 100.0), FVector(100.0, 0.0, 0.0)); // level flight: FlightFOV 90
	// The view narrows by 20 degrees per second from 90 at 2 to 10 at 6, and widens again from 12
	// to 16. The times 4 and 14 are the half-way points, hence 50.
	const struct
	{
		double R, Fov;
	} FovCases[] = {{1.0, 90.0}, {4.0, 50.0}, {6.0, 10.0}, {11.9, 10.0}, {14.0, 50.0}, {16.0, 90.0}};
	for (const auto& Case : FovCases)
	{
		W.State.RocketShotTimer = Case.R;
		EXPECT_NEAR(RocketFOV(), Case.Fov, 1e-9) << Case.R;
	}

	W.Frame(0.25f);
	const struct
	{
		// The timer value before the call. The rule adds the step of 0.25 first, so 9.75 is
		// evaluated at 10.
		double Before, Distance;
	} DollyCases[] = {
		{9.75, 300.0 / (2.0 * std::tan(5.0 * Pi / 180.0))}, // R = 10, field of view 10: about 1714.5
		{1.75, 0.5 / std::tan(45.0 * Pi / 180.0) * 3239.55038109},
		{7.25, 0.5 / std::tan(5.0 * Pi / 180.0) * 900.0},
		{15.75, 0.5 / std::tan(45.0 * Pi / 180.0) * 3239.55038109},
	};
	for (const auto& Case : DollyCases)
	{
		// A width w fills a field of view f from w / (2 x tan(f / 2)). The framed width is about
		// 3239.55 at the wide ends, 900 at 7.5 and 300 at 10, where f is 10.
		W.State.RocketShotTimer = Case.Before;
		EXPECT_NEAR(RocketDollyDistance(), Case.Distance, 1e-6) << Case.Before;
		EXPECT_DOUBLE_EQ(W.State.RocketShotTimer, Case.Before + 0.25);
	}
	// The timer has to be set again because the last row moved it to 16.
	W.State.RocketShotTimer = 9.75;
	EXPECT_NEAR(RocketDollyDistance(), 1714.5, 0.05);
}

TEST(CameraRulesRocket, PitchAndPivotFollowTheTaggedRocket)
{
	FCameraRulesWorldSetup Setup;
	// Puts the pawn at the origin, so the rocket at (100, 0, 100) is seen 45 degrees up.
	Setup.PawnLocation = FVector(0.0, 0.0, 0.0);
	Setup.AddToLevel = [](FLevelDescription& Level) {
		Level.AddActor(TEXT("CameraActor"), TEXT("Rocket")).WithTag(TEXT("EndingFlightRocketTarget")).At(FVector(100.0, 0.0, 100.0));
	};
	FCameraRulesWorld W(Setup);
	ASSERT_NE(W.Pawn, nullptr);
	AActor* Rocket = W.Kit.FindActor(TEXT("Rocket"));
	ASSERT_NE(Rocket, nullptr);

	// The pitch looks from the pivot at the rocket (45 degrees up) plus the shot's offset.
	const struct
	{
		// The offset added to the 45 degrees is -20 at the start and at 13, -10 at 7.5 and 11.5,
		// and 0 at 10, when the camera aims straight at the rocket.
		double R, Pitch;
	} PitchCases[] = {{0.0, 25.0}, {7.5, 35.0}, {10.0, 45.0}, {11.5, 35.0}, {13.0, 25.0}};
	for (const auto& Case : PitchCases)
	{
		W.State.RocketShotTimer = Case.R;
		EXPECT_NEAR(RocketPitch(), Case.Pitch, 1e-4) << Case.R;
	}

	// The pivot needs the rocket in the cache (the look-at above put it there) and a component tagged
	// "BananaCamPivot"; until the rocket has one, the speed-boost pivot (here the pawn) stays.
	ASSERT_TRUE(W.State.actorReferences.ActorsByTag.Contains(TEXT("EndingFlightRocketTarget")));
	// At this time the tagged component would count fully, so getting the pawn's position shows
	// that the fallback is at work.
	W.State.RocketShotTimer = 10.0;
	EXPECT_EQ(RocketPivot(), FVector(0.0, 0.0, 0.0));

	USceneComponent* Banana = NewObject<USceneComponent>(Rocket, USceneComponent::StaticClass(), TEXT("Banana"));
	Banana->ComponentTags.Add(TEXT("BananaCamPivot"));
	Banana->RegisterComponent();
	Banana->AttachToComponent(Rocket->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	// Relative to the rocket at (100, 0, 100), this puts the component at the world position P
	// below.
	Banana->SetRelativeLocation(FVector(0.0, 400.0, 0.0));
	const FVector P(100.0, 400.0, 100.0);
	const FVector B(0.0, 0.0, 0.0);
	// The pivot blends from B to P and back. At 7.5 it is half way, (50, 200, 50); at 11.25 a
	// quarter of the way back, (75, 300, 75); at 12 it is at B again.
	const struct
	{
		double R;
		FVector Pivot;
	} PivotCases[] = {{3.0, B}, {7.5, B + (P - B) * 0.5}, {10.0, P}, {11.25, P + (B - P) * 0.25}, {12.0, B}};
	for (const auto& Case : PivotCases)
	{
		W.State.RocketShotTimer = Case.R;
		const FVector Pivot = RocketPivot();
		EXPECT_NEAR(Pivot.X, Case.Pivot.X, 1e-9) << Case.R;
		EXPECT_NEAR(Pivot.Y, Case.Pivot.Y, 1e-9) << Case.R;
		EXPECT_NEAR(Pivot.Z, Case.Pivot.Z, 1e-9) << Case.R;
	}

	// Without the cache entry the rule does not search for the rocket.
	W.State.actorReferences.ActorsByTag.Remove(TEXT("EndingFlightRocketTarget"));
	W.State.RocketShotTimer = 10.0;
	EXPECT_EQ(RocketPivot(), B);
}

// ---- Ballet rules -------------------------------------------------------------------------------------

TEST(CameraRulesBallet, BalletRulesScaleWithSpeed)
{
	{
	FCameraRulesWorld W;
	ASSERT_NE(W.Pawn, nullptr);
	// Widened from float, because the results are compared exactly and 0.01 as a double would give
	// a slightly different pitch.
	const double OneHundredth = static_cast<double>(0.01f);
	// The pitch is -10 - 0.01 x speed squared, held between -30 and -20: 30 would give -19, 40
	// gives about -26 and 50 would give -35. The distance is 0.8 x speed + 200 but at least 600,
	// and the vertical offset 0.4 x speed but at least 200.
	const struct
	{
		double Speed, Pitch, Distance, Vertical;
	} Cases[] = {
		{0.0, -20.0, 600.0, 200.0},
		{30.0, -20.0, 600.0, 200.0},
		{40.0, -10.0 - OneHundredth * 40.0 * 40.0, 600.0, 200.0},
		{50.0, -30.0, 600.0, 200.0},
		{1000.0, -30.0, static_cast<double>(0.8f) * 1000.0 + 200.0, static_cast<double>(0.4f) * 1000.0},
	};
	for (const auto& Case : Cases)
	{
		W.PlacePawn(FVector(0.0, 0.0, 100.0), FVector(0.0, Case.Speed, 0.0));
		EXPECT_EQ(BalletPitch(), Case.Pitch) << Case.Speed;
		EXPECT_EQ(BalletDistance(), Case.Distance) << Case.Speed;
		EXPECT_EQ(BalletVerticalOffset(), Case.Vertical) << Case.Speed;
	}
	// The factors are single precision.
	W.PlacePawn(FVector(0.0, 0.0, 100.0), FVector(0.0, 40.0, 0.0));
	// These two comparisons fail if the factors are changed to doubles, which would give the round
	// values.
	EXPECT_NE(BalletPitch(), -26.0);
	W.PlacePawn(FVector(0.0, 0.0, 100.0), FVector(0.0, 1000.0, 0.0));
	EXPECT_NE(BalletDistance(), 1000.0);
	}

	FCameraRulesWorld NoPawn(WithoutPawn());
	EXPECT_EQ(BalletPitch(), -20.0);
	EXPECT_EQ(BalletDistance(), 600.0);
	// Without a pawn the vertical offset is 600, not the 200 of a pawn at rest; pitch and distance
	// do match the resting values.
	EXPECT_EQ(BalletVerticalOffset(), 600.0);
}

TEST(CameraRulesBallet, BalletYawTurnsTowardTheTravelDirection)
{
	FCameraRulesWorld W;
	ASSERT_NE(W.Pawn, nullptr);
	CameraRulesScript().PhysicsRoot = W.Body;
	W.Body->SetPhysicsLinearVelocity(FVector(0.0, 100.0, 0.0)); // PhysicsYaw 90
	W.State.CameraYaw = 0.0;
	// The share of the turn is the speed times the step times a factor of 1, 100 x 0.005 = 0.5, so
	// the yaw goes half way from 0 to 90.
	W.Frame(0.005f); // speed 100: half of the way this frame
	EXPECT_NEAR(BalletYaw(), 45.0, 1e-3);
	W.Frame(0.0f);
	// No time, no turn. The result of 0 also shows that the first call returned its 45 without
	// storing it in CameraYaw.
	EXPECT_NEAR(BalletYaw(), 0.0, 1e-9);
}

// ---- No registered state ----------------------------------------------------------------------------------

TEST(CameraRulesNoState, RulesAnswerAsForAFreshStateAndKeepNothing)
{
	ASSERT_EQ(GLiveCameraState, nullptr);
	FCameraRulesWorld W;
	ASSERT_NE(W.Pawn, nullptr);
	// The world registered its own state when it was built, so the pointer is cleared by hand. The
	// pawn and the time step remain available.
	GLiveCameraState = nullptr;
	W.Frame(0.5f);
	// Running the checks twice shows that timers and amounts are not carried over: a kept intro
	// timer would make the second distance smaller.
	for (int32 Call = 0; Call < 2; ++Call)
	{
		EXPECT_EQ(PowerSequenceDistance(), 1000.0);
		EXPECT_DOUBLE_EQ(TimeWorldIntroDistance(), 2000000.0 - (0.5 / 7.0) * 1998000.0);
		EXPECT_DOUBLE_EQ(CreditsHorizontalTransition(), 3750.0);
		EXPECT_EQ(InputYaw(), 0.0);
		// Holds because a fresh state's camera distance is at least 300; otherwise the rule would
		// add something for being inside the range.
		EXPECT_EQ(CloseRange(300.0, 0.1, 0.0), 0.0);
		EXPECT_EQ(RocketStiffness(), 0.3);
		EXPECT_EQ(RailFOV(), 75.0);
		EXPECT_EQ(RailPivot(), FVector(0.0, 0.0, 0.0));
	}
	// The world's state still exists but is no longer registered, so the calls above must not have
	// advanced its timer.
	EXPECT_EQ(W.State.EndingSequencePowerTime, 0.0);
}
