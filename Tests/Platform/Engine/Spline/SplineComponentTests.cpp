/*
 * Drives the spline component of a spawned actor and compares its points, directions, distances
 * and lengths with values worked out by hand, or with bounds where the curve bends. The fixture
 * builds a new world and actor for each test, so edits in one test do not reach the next. While
 * the actor stays as placed, a local point (x, y, z) lies at world (1000 - y, x, z), and the
 * expected values in both spaces follow from that. Tests that replace points, move or scale the
 * actor, or write properties by name then check that later queries use the new state.
 */
#include "../../Core/Math/MathTestHelpers.h"
#include "Components/SplineComponent.h"
#include "Engine/LevelDescription.h"
#include "Engine/World.h"
#include "TraceTestTypes.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
::testing::AssertionResult Near(const FVector& A, const FVector& B, double Tolerance = 1e-4)
{
	// Returning the AssertionResult instead of a bool lets EXPECT_TRUE print the helper's own
	// message on failure.
	return VectorsNear(A, B, Tolerance);
}

class SplineComponentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The world comes first because TearDown uses it without a null check, and TearDown runs
		// even when an assertion below stops SetUp.
		World = NewObject<UWorld>(GetTransientPackage());
		// Placed at (1000, 0, 0), turned 90 degrees: local +X is world +Y.
		Actor = World->SpawnActor<ASplineTestActor>(FVector(1000, 0, 0), FRotator(0, 90, 0));
		ASSERT_NE(Actor, nullptr);
		Spline = Actor->Spline;
		ASSERT_NE(Spline, nullptr);
	}
	void TearDown() override
	{
		// Play is ended while the world still exists; only then is the world object itself
		// destroyed.
		World->TearDown(EEndPlayReason::Quit);
		World->ConditionalBeginDestroy();
	}

	UWorld* World = nullptr;
	// Actor and Spline are plain pointers into the world's content, so they must not be used after
	// TearDown.
	ASplineTestActor* Actor = nullptr;
	USplineComponent* Spline = nullptr;
};

TEST_F(SplineComponentTest, DefaultIsTheStraightTwoPointSpline)
{
	EXPECT_EQ(Spline->GetNumberOfSplinePoints(), 2);
	EXPECT_FALSE(Spline->IsClosedLoop());
	EXPECT_EQ(Spline->GetLocationAtSplinePoint(0, ESplineCoordinateSpace::Local), FVector(0, 0, 0));
	EXPECT_EQ(Spline->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::Local), FVector(100, 0, 0));
	EXPECT_FLOAT_EQ(Spline->GetSplineLength(), 100.0f);
	// Local (100, 0, 0) turned by 90 degrees is (0, 100, 0), and adding the actor's position gives
	// (1000, 100, 0).
	EXPECT_TRUE(Near(Spline->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::World), FVector(1000, 100, 0)));
}

TEST_F(SplineComponentTest, LocationAndDirectionAtDistancesIncludingBeyondTheEnds)
{
	struct FCase
	{
		float Distance;
		FVector World;
		FVector Local;
	};
	// The last two cases lie outside the length of 100: -40 gives the start and 250 gives the end.
	// The direction must remain the unit vector there too, not drop to zero.
	const FCase Cases[] = {
		{0.0f, FVector(1000, 0, 0), FVector(0, 0, 0)},     {25.0f, FVector(1000, 25, 0), FVector(25, 0, 0)},
		{50.0f, FVector(1000, 50, 0), FVector(50, 0, 0)},  {100.0f, FVector(1000, 100, 0), FVector(100, 0, 0)},
		{-40.0f, FVector(1000, 0, 0), FVector(0, 0, 0)},   {250.0f, FVector(1000, 100, 0), FVector(100, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Near(Spline->GetLocationAtDistanceAlongSpline(Case.Distance, ESplineCoordinateSpace::World), Case.World));
		EXPECT_TRUE(Near(Spline->GetLocationAtDistanceAlongSpline(Case.Distance, ESplineCoordinateSpace::Local), Case.Local));
		EXPECT_TRUE(Near(Spline->GetDirectionAtDistanceAlongSpline(Case.Distance, ESplineCoordinateSpace::World), FVector(0, 1, 0), 1e-9));
		EXPECT_TRUE(Near(Spline->GetDirectionAtDistanceAlongSpline(Case.Distance, ESplineCoordinateSpace::Local), FVector(1, 0, 0), 1e-9));
	}
}

TEST_F(SplineComponentTest, DistanceOfTheNearestPoint)
{
	struct FCase
	{
		FVector Location;
		float Distance;
	};
	// The spline runs along world Y from 0 to 100 at X = 1000, so only the Y of a location decides
	// the answer. X and Z offsets are perpendicular to it, and Y is clamped: -300 gives 0 and 900
	// gives 100.
	const FCase Cases[] = {
		{FVector(1030, 40, 500), 40.0f},  // beside and above
		{FVector(970, 75, 0), 75.0f},     // the other side
		{FVector(1000, -300, 0), 0.0f},   // before the start
		{FVector(1000, 900, 0), 100.0f},  // past the end
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_NEAR(Spline->GetDistanceAlongSplineAtLocation(Case.Location, ESplineCoordinateSpace::World), Case.Distance, 1e-3);
	}
	// The same point in local space.
	EXPECT_NEAR(Spline->GetDistanceAlongSplineAtLocation(FVector(40, -30, 500), ESplineCoordinateSpace::Local), 40.0f, 1e-3);
	// Keys count segments, not units: the single segment spans keys 0 to 1, so 40 of 100 units is
	// key 0.4.
	EXPECT_NEAR(Spline->FindInputKeyClosestToWorldLocation(FVector(1030, 40, 0)), 0.4f, 1e-6);
}

TEST_F(SplineComponentTest, PointsMoveWithTheComponent)
{
	// Only the location changes and the turn of 90 degrees stays, so distance 60 is still measured
	// along world +Y.
	Actor->SetActorLocation(FVector(0, 0, 500));
	EXPECT_TRUE(Near(Spline->GetLocationAtDistanceAlongSpline(60.0f, ESplineCoordinateSpace::World), FVector(0, 60, 500)));
	EXPECT_NEAR(Spline->GetDistanceAlongSplineAtLocation(FVector(0, 30, 0), ESplineCoordinateSpace::World), 30.0f, 1e-3);
}

TEST_F(SplineComponentTest, EditingThePoints)
{
	// World points are stored relative to the component.
	Spline->ClearSplinePoints();
	EXPECT_EQ(Spline->GetNumberOfSplinePoints(), 0);
	Spline->AddSplinePoint(FVector(1000, 0, 0), ESplineCoordinateSpace::World);
	Spline->AddSplinePoint(FVector(1000, 300, 0), ESplineCoordinateSpace::World);
	Spline->AddSplinePoint(FVector(600, 300, 0), ESplineCoordinateSpace::World);
	// World (1000, 300, 0) is (0, 300, 0) from the actor, and undoing the turn gives local (300,
	// 0, 0). For the next point the offset (-400, 300, 0) becomes (300, 400, 0), because local +Y
	// points along world -X.
	EXPECT_TRUE(Near(Spline->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::Local), FVector(300, 0, 0)));
	EXPECT_TRUE(Near(Spline->GetLocationAtSplinePoint(2, ESplineCoordinateSpace::Local), FVector(300, 400, 0)));
	// The straight legs measure 300 and 400. The curve bends between the same points, so it must
	// be longer than their sum.
	EXPECT_GT(Spline->GetSplineLength(), 700.0f);
	EXPECT_NEAR(Spline->GetDistanceAlongSplineAtSplinePoint(0), 0.0f, 1e-6);
	EXPECT_NEAR(Spline->GetDistanceAlongSplineAtSplinePoint(2), Spline->GetSplineLength(), 1e-3);
	// With three points the valid indices are 0 to 2. An index outside them gives exactly 0, which
	// a caller cannot tell from the distance of the first point.
	EXPECT_EQ(Spline->GetDistanceAlongSplineAtSplinePoint(3), 0.0f);
	EXPECT_EQ(Spline->GetDistanceAlongSplineAtSplinePoint(-1), 0.0f);
	// The curve passes through each point.
	const float AtPoint1 = Spline->GetDistanceAlongSplineAtSplinePoint(1);
	EXPECT_TRUE(Near(Spline->GetLocationAtDistanceAlongSpline(AtPoint1, ESplineCoordinateSpace::World), FVector(1000, 300, 0), 1e-2));

	// Setting replaces the whole list, so the count drops from 3 to 2. The new line runs along Z,
	// which a turn about Z leaves alone, so its world direction is also (0, 0, 1).
	Spline->SetSplinePoints({FVector(0, 0, 0), FVector(0, 0, 200)}, ESplineCoordinateSpace::Local);
	EXPECT_EQ(Spline->GetNumberOfSplinePoints(), 2);
	EXPECT_FLOAT_EQ(Spline->GetSplineLength(), 200.0f);
	EXPECT_TRUE(Near(Spline->GetDirectionAtDistanceAlongSpline(10.0f, ESplineCoordinateSpace::World), FVector(0, 0, 1), 1e-9));
}

// The points form a square, so each side of the closed loop takes a quarter of its length. The
// closing side therefore starts at three quarters, the threshold used in the last check.
TEST_F(SplineComponentTest, ClosedLoop)
{
	Spline->SetSplinePoints({FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0), FVector(0, 100, 0)},
	                        ESplineCoordinateSpace::Local);
	const float Open = Spline->GetSplineLength();
	Spline->SetClosedLoop(true);
	EXPECT_TRUE(Spline->IsClosedLoop());
	const float Closed = Spline->GetSplineLength();
	// The closing side spans 100 units, but closing also changes the tangents at the first and
	// last points and so the length of their other segments. The margin of 90 leaves room for
	// that.
	EXPECT_GT(Closed, Open + 90.0f);
	// Index 4 is one past the last point. On a closed loop it is accepted and means the end of the
	// closing side, not an index out of range.
	EXPECT_NEAR(Spline->GetDistanceAlongSplineAtSplinePoint(4), Closed, 1e-3);
	// The loop ends where it began; distances beyond it are clamped there.
	EXPECT_TRUE(Near(Spline->GetLocationAtDistanceAlongSpline(Closed, ESplineCoordinateSpace::Local), FVector(0, 0, 0)));
	EXPECT_TRUE(Near(Spline->GetLocationAtDistanceAlongSpline(Closed + 50.0f, ESplineCoordinateSpace::Local), FVector(0, 0, 0)));
	// A point beside the closing side is nearest to it.
	EXPECT_GT(Spline->GetDistanceAlongSplineAtLocation(FVector(-10, 50, 0), ESplineCoordinateSpace::Local), Closed * 0.75f);
}

TEST_F(SplineComponentTest, PointsSetThroughTheReflectionAreUsed)
{
	// Asking for the length first means that a curve built from the default points would show up
	// as a stale 100 below. The import writes the property by name, without a call to
	// SetSplinePoints.
	EXPECT_FLOAT_EQ(Spline->GetSplineLength(), 100.0f);
	FString Error;
	ASSERT_TRUE(TvEngine::ImportPropertyText(Spline, TEXT("SplinePoints"), TEXT("((X=0,Y=0,Z=0),(X=0,Y=300,Z=0))"), Error))
		<< *Error;
	EXPECT_FLOAT_EQ(Spline->GetSplineLength(), 300.0f);
	EXPECT_TRUE(Near(Spline->GetLocationAtDistanceAlongSpline(100.0f, ESplineCoordinateSpace::Local), FVector(0, 100, 0)));
	ASSERT_TRUE(TvEngine::ImportPropertyText(Spline, TEXT("bClosedLoop"), TEXT("true"), Error)) << *Error;
	EXPECT_TRUE(Spline->IsClosedLoop());
	// Closing two points adds a way back of another 300. Both neighbours of each point are the
	// same point, so the centred tangents are zero and both segments stay straight.
	EXPECT_FLOAT_EQ(Spline->GetSplineLength(), 600.0f);
}

TEST_F(SplineComponentTest, EmptyAndSinglePointSplines)
{
	// Without points, locations fall back to the component's own origin, here world (1000, 0, 0),
	// while lengths and distances are 0 and the direction is the zero vector.
	Spline->ClearSplinePoints();
	EXPECT_EQ(Spline->GetSplineLength(), 0.0f);
	EXPECT_TRUE(Near(Spline->GetLocationAtDistanceAlongSpline(10.0f, ESplineCoordinateSpace::World), FVector(1000, 0, 0)));
	EXPECT_EQ(Spline->GetDirectionAtDistanceAlongSpline(10.0f, ESplineCoordinateSpace::World), FVector::ZeroVector);
	EXPECT_EQ(Spline->GetDistanceAlongSplineAtLocation(FVector(5, 5, 5), ESplineCoordinateSpace::World), 0.0f);
	EXPECT_TRUE(Near(Spline->GetLocationAtSplinePoint(0, ESplineCoordinateSpace::World), FVector(1000, 0, 0)));
	Spline->AddSplinePoint(FVector(10, 20, 30), ESplineCoordinateSpace::Local);
	// One point has no segment, so the length stays 0 and every distance leads to that point.
	// Callers must still expect a zero direction.
	EXPECT_EQ(Spline->GetSplineLength(), 0.0f);
	EXPECT_TRUE(Near(Spline->GetLocationAtDistanceAlongSpline(10.0f, ESplineCoordinateSpace::Local), FVector(10, 20, 30)));
	EXPECT_EQ(Spline->GetDirectionAtDistanceAlongSpline(10.0f, ESplineCoordinateSpace::Local), FVector::ZeroVector);
}

TEST_F(SplineComponentTest, DistancesAreMeasuredInTheComponentsSpace)
{
	// Scale changes world positions but not spline distances: distance 50 is local (50, 0, 0),
	// which doubles to 100 units along world Y. The reverse query turns those 100 world units back
	// into 50.
	Actor->SetActorScale3D(FVector(2, 2, 2));
	EXPECT_FLOAT_EQ(Spline->GetSplineLength(), 100.0f);
	EXPECT_TRUE(Near(Spline->GetLocationAtDistanceAlongSpline(50.0f, ESplineCoordinateSpace::World), FVector(1000, 100, 0)));
	EXPECT_NEAR(Spline->GetDistanceAlongSplineAtLocation(FVector(1000, 100, 0), ESplineCoordinateSpace::World), 50.0f, 1e-3);
}
} // namespace
