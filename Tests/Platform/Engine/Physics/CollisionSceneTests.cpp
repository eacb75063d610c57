/*
 * Checks line traces and sphere sweeps against a collision scene built from planes, spheres,
 * boxes, capsules and height fields. A typical test adds shapes to the fixture's scene, traces
 * through the Line or Sweep helper, then compares the returned hit with positions worked out by
 * hand. The helpers leave the outcome in a shared flag that the next trace overwrites, so it has
 * to be read in between. Later tests cover channels, shape ids, rejected shapes and the conversion
 * of level descriptions into shapes.
 */
#include "../../Core/Math/MathTestHelpers.h"
#include "Engine/EngineTypes.h"
#include "Engine/LevelDescription.h"
#include "Logging/LogMacros.h"
#include "Physics/CollisionScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
::testing::AssertionResult Near(const FVector& A, const FVector& B, double Tolerance = 1e-9)
{
	return VectorsNear(A, B, Tolerance);
}

// Default query of both helpers; a test passes its own only when the channel matters.
const FCollisionSceneQuery Visibility(ECC_Visibility);
// Size of each non-zero component of a unit normal tilted 45 degrees between two axes, about
// 0.7071.
const double H = std::sqrt(0.5);

class CollisionSceneTest : public ::testing::Test
{
protected:
	// The log capture is shared by the process, so TearDown must turn the echo back on for the
	// tests that follow.
	void SetUp() override { FLogCapture::Get().SetEchoToTerminal(false); }
	void TearDown() override { FLogCapture::Get().SetEchoToTerminal(true); }

	FCollisionSceneHit Line(const FVector& Start, const FVector& End, const FCollisionSceneQuery& Query = Visibility)
	{
		FCollisionSceneHit Hit;
		// Kept in the fixture because the helper returns the hit itself; tests read it straight
		// after the call.
		bHit = Scene.LineTraceSingle(Start, End, Query, Hit);
		// The returned flag and the one stored in the hit must agree, on a miss as well.
		EXPECT_EQ(bHit, Hit.bBlockingHit);
		return Hit;
	}
	FCollisionSceneHit Sweep(const FVector& Start, const FVector& End, double Radius,
	                         const FCollisionSceneQuery& Query = Visibility)
	{
		FCollisionSceneHit Hit;
		bHit = Scene.SweepSphereSingle(Start, End, Radius, Query, Hit);
		// The same agreement holds for sweeps, including those that start in an overlap.
		EXPECT_EQ(bHit, Hit.bBlockingHit);
		return Hit;
	}

	FCollisionScene Scene;
	bool bHit = false;
};

// ---- planes ----

TEST_F(CollisionSceneTest, GroundPlaneStopsATraceFromAbove)
{
	// The normal is given with length 5 on purpose: the hit below must report it with length 1.
	const int32 Id = Scene.AddShape(FCollisionSceneShape::MakePlane(FVector(0, 0, 0), FVector(0, 0, 5)));
	ASSERT_NE(Id, INDEX_NONE);
	const FCollisionSceneHit Hit = Line(FVector(10, 20, 100), FVector(10, 20, -300));
	ASSERT_TRUE(bHit);
	EXPECT_FALSE(Hit.bStartPenetrating);
	EXPECT_TRUE(Near(Hit.Location, FVector(10, 20, 0)));
	EXPECT_TRUE(Near(Hit.ImpactPoint, FVector(10, 20, 0)));
	EXPECT_TRUE(Near(Hit.Normal, FVector(0, 0, 1)));
	EXPECT_TRUE(Near(Hit.ImpactNormal, FVector(0, 0, 1)));
	// The trace is 400 long and meets the plane after 100, so Time is 100 / 400 = 0.25. Time is a
	// fraction of the trace, Distance is in world units.
	EXPECT_DOUBLE_EQ(Hit.Time, 0.25);
	EXPECT_DOUBLE_EQ(Hit.Distance, 100.0);
	EXPECT_EQ(Hit.ShapeId, Id);
	// A plane has no triangles, so there is no face to name.
	EXPECT_EQ(Hit.FaceIndex, INDEX_NONE);
	EXPECT_TRUE(Near(Hit.TraceStart, FVector(10, 20, 100)));
	EXPECT_TRUE(Near(Hit.TraceEnd, FVector(10, 20, -300)));
}

// A plane blocks only movement against its normal. Touching it at the start counts as a hit when
// the trace heads inwards.
TEST_F(CollisionSceneTest, PlanesAreOneSided)
{
	Scene.AddShape(FCollisionSceneShape::MakePlane(FVector(0, 0, 50), FVector(0, 0, 1)));
	struct FCase
	{
		FVector Start;
		FVector End;
		bool bHit;
	};
	const FCase Cases[] = {
		{FVector(0, 0, 100), FVector(0, 0, 0), true},   // from the front
		{FVector(0, 0, 0), FVector(0, 0, 100), false},  // from behind
		{FVector(0, 0, 100), FVector(0, 0, 60), false}, // ends short of it
		{FVector(0, 0, 100), FVector(500, 0, 100), false}, // parallel
		{FVector(0, 0, 50), FVector(0, 0, 0), true},    // starts on it, going in: at once
	};
	for (const FCase& Case : Cases)
	{
		const FCollisionSceneHit Hit = Line(Case.Start, Case.End);
		EXPECT_EQ(bHit, Case.bHit) << Case.Start.Z << " -> " << Case.End.Z;
		if (bHit)
		{
			EXPECT_NEAR(Hit.Location.Z, 50.0, 1e-9);
		}
	}
}

// The plane satisfies z = x, so the vertical trace at x = 100 meets it at z = 100. The expected
// normal is (-1, 0, 1) scaled to length 1.
TEST_F(CollisionSceneTest, SlopedPlaneAnswersItsNormal)
{
	// A 45 degree slope through the origin, facing up and toward -X.
	Scene.AddShape(FCollisionSceneShape::MakePlane(FVector(0, 0, 0), FVector(-1, 0, 1)));
	const FCollisionSceneHit Hit = Line(FVector(100, 0, 1000), FVector(100, 0, -1000));
	ASSERT_TRUE(bHit);
	EXPECT_TRUE(Near(Hit.Location, FVector(100, 0, 100)));
	EXPECT_TRUE(Near(Hit.Normal, FVector(-H, 0, H)));
}

// ---- misses ----

TEST_F(CollisionSceneTest, NoHitLeavesAResetResult)
{
	Scene.AddShape(FCollisionSceneShape::MakeSphere(FVector(0, 0, 0), 10.0));
	FCollisionSceneHit Hit;
	// Stale values are put in first, to show that a miss overwrites them instead of leaving the
	// last hit behind.
	Hit.Time = 0.3;
	Hit.ShapeId = 5;
	Hit.Location = FVector(1, 2, 3);
	EXPECT_FALSE(Scene.LineTraceSingle(FVector(100, 100, 0), FVector(200, 100, 0), Visibility, Hit));
	EXPECT_FALSE(Hit.bBlockingHit);
	// A miss reports the full trace, Time 1, and still records the ends that were asked for.
	EXPECT_EQ(Hit.Time, 1.0);
	EXPECT_EQ(Hit.ShapeId, INDEX_NONE);
	EXPECT_EQ(Hit.Location, FVector::ZeroVector);
	EXPECT_EQ(Hit.TraceStart, FVector(100, 100, 0));
	EXPECT_EQ(Hit.TraceEnd, FVector(200, 100, 0));
}

TEST_F(CollisionSceneTest, EmptySceneAndBadTracesHitNothing)
{
	Line(FVector(0, 0, 100), FVector(0, 0, -100));
	EXPECT_FALSE(bHit);
	Scene.AddShape(FCollisionSceneShape::MakePlane(FVector(0, 0, 0), FVector(0, 0, 1)));
	// A NaN or infinite end point must give a miss. The plane is in the scene by now, so a finite
	// trace along this path would hit.
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	Line(FVector(0, 0, 100), FVector(NaN, 0, -100));
	EXPECT_FALSE(bHit);
	Line(FVector(0, 0, 100), FVector(0, 0, std::numeric_limits<double>::infinity()));
	EXPECT_FALSE(bHit);
	// No length: nothing, even touching the plane.
	Line(FVector(0, 0, 0), FVector(0, 0, 0));
	EXPECT_FALSE(bHit);
}

// ---- spheres ----

TEST_F(CollisionSceneTest, SphereShapeLineTraceAndSweep)
{
	Scene.AddShape(FCollisionSceneShape::MakeSphere(FVector(300, 0, 0), 50.0));
	FCollisionSceneHit Hit = Line(FVector(0, 0, 0), FVector(1000, 0, 0));
	ASSERT_TRUE(bHit);
	EXPECT_TRUE(Near(Hit.Location, FVector(250, 0, 0)));
	EXPECT_TRUE(Near(Hit.ImpactPoint, FVector(250, 0, 0)));
	EXPECT_TRUE(Near(Hit.Normal, FVector(-1, 0, 0)));
	// The near side of the sphere is at 300 - 50 = 250, a quarter of the 1000 travelled.
	EXPECT_DOUBLE_EQ(Hit.Time, 0.25);

	// A sweep: Location is the swept sphere's centre, ImpactPoint the touched point.
	Hit = Sweep(FVector(0, 0, 0), FVector(1000, 0, 0), 10.0);
	ASSERT_TRUE(bHit);
	// The centre stops where the two radii meet: 300 - 50 - 10 = 240.
	EXPECT_TRUE(Near(Hit.Location, FVector(240, 0, 0)));
	EXPECT_TRUE(Near(Hit.ImpactPoint, FVector(250, 0, 0)));
	EXPECT_TRUE(Near(Hit.Normal, FVector(-1, 0, 0)));
	EXPECT_DOUBLE_EQ(Hit.Distance, 240.0);
}

TEST_F(CollisionSceneTest, SweepGrazesWhatALineMisses)
{
	// The path along y = 0 passes 55 from the centre: outside the radius of 50, but within the 50
	// + 10 = 60 at which a swept sphere touches.
	const FVector Centre(300, 55, 0);
	Scene.AddShape(FCollisionSceneShape::MakeSphere(Centre, 50.0));
	Line(FVector(0, 0, 0), FVector(1000, 0, 0));
	EXPECT_FALSE(bHit);

	const FCollisionSceneHit Hit = Sweep(FVector(0, 0, 0), FVector(1000, 0, 0), 10.0);
	ASSERT_TRUE(bHit);
	// At contact the centres are 60 apart with 55 of that along Y, which leaves sqrt(3600 - 3025),
	// about 23.98, along X. The swept centre therefore stops near x = 276.02.
	const double X = 300.0 - std::sqrt(60.0 * 60.0 - 55.0 * 55.0);
	EXPECT_TRUE(Near(Hit.Location, FVector(X, 0, 0)));
	const FVector Normal = (Hit.Location - Centre) / 60.0;
	EXPECT_TRUE(Near(Hit.Normal, Normal));
	EXPECT_TRUE(Near(Hit.ImpactPoint, Centre + Normal * 50.0));
	// Ties the three results together: the swept centre lies one radius from the touched point,
	// along the normal.
	EXPECT_TRUE(Near(Hit.Location, Hit.ImpactPoint + Hit.Normal * 10.0));
}

// Lines and sweeps differ here: a line ignores the solid it starts in, while a sweep reports the
// overlap as a hit.
TEST_F(CollisionSceneTest, StartingInsideASolid)
{
	Scene.AddShape(FCollisionSceneShape::MakeSphere(FVector(0, 0, 0), 50.0));
	Scene.AddShape(FCollisionSceneShape::MakeBox(FVector(10, 100, 100), FTransform(FVector(200, 0, 0))));

	// A line trace leaves the sphere without a hit and stops at the box behind it.
	FCollisionSceneHit Hit = Line(FVector(0, 0, 0), FVector(500, 0, 0));
	ASSERT_TRUE(bHit);
	EXPECT_FALSE(Hit.bStartPenetrating);
	// The box is centred at x = 200 with half size 10, so its near face is at 190.
	EXPECT_TRUE(Near(Hit.Location, FVector(190, 0, 0)));

	// A sweep that starts overlapping stops at once.
	Hit = Sweep(FVector(55, 0, 0), FVector(500, 0, 0), 10.0);
	ASSERT_TRUE(bHit);
	EXPECT_TRUE(Hit.bStartPenetrating);
	EXPECT_EQ(Hit.Time, 0.0);
	EXPECT_EQ(Hit.Distance, 0.0);
	EXPECT_EQ(Hit.Location, FVector(55, 0, 0));
	// For a starting overlap the normal points back along the sweep, here -X, although the way out
	// of the sphere would be +X.
	EXPECT_TRUE(Near(Hit.Normal, FVector(-1, 0, 0)));

	// A sweep of no length reports only an overlap.
	Hit = Sweep(FVector(55, 0, 0), FVector(55, 0, 0), 10.0);
	EXPECT_TRUE(bHit);
	EXPECT_TRUE(Hit.bStartPenetrating);
	// At x = 100 the swept sphere spans 90 to 110, clear of the sphere ending at 50 and the box
	// starting at 190.
	Sweep(FVector(100, 0, 0), FVector(100, 0, 0), 10.0);
	EXPECT_FALSE(bHit);
}

// ---- boxes ----

TEST_F(CollisionSceneTest, OrientedBoxFace)
{
	// A cube turned 45 degrees about Z: its corner points at the origin.
	Scene.AddShape(FCollisionSceneShape::MakeBox(FVector(50, 50, 50), FTransform(FRotator(0, 45, 0), FVector(200, 0, 0))));
	// Half the diagonal of the 100 wide square is about 70.71, so the corner nearest the origin is
	// at x = 129.29.
	const double Corner = 200.0 - 50.0 * std::sqrt(2.0);
	const FCollisionSceneHit Hit = Line(FVector(0, 10, 0), FVector(400, 10, 0));
	ASSERT_TRUE(bHit);
	// The face runs back from the corner at 45 degrees, so 10 along Y also means 10 further along
	// X.
	EXPECT_TRUE(Near(Hit.Location, FVector(Corner + 10.0, 10, 0)));
	EXPECT_TRUE(Near(Hit.Normal, FVector(-H, H, 0)));
	EXPECT_TRUE(Near(Hit.ImpactNormal, FVector(-H, H, 0)));
}

// The extents of 10 become 20, 30 and 40. The scale of -4 counts by its size and must not turn the
// normal inwards.
TEST_F(CollisionSceneTest, BoxScaleMultipliesTheExtent)
{
	Scene.AddShape(FCollisionSceneShape::MakeBox(FVector(10, 10, 10), FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(2, 3, -4))));
	const struct
	{
		FVector Start;
		FVector Expected;
		FVector Normal;
	} Cases[] = {
		{FVector(-100, 0, 0), FVector(-20, 0, 0), FVector(-1, 0, 0)},
		{FVector(0, 100, 0), FVector(0, 30, 0), FVector(0, 1, 0)},
		{FVector(0, 0, -100), FVector(0, 0, -40), FVector(0, 0, -1)},
	};
	for (const auto& Case : Cases)
	{
		// The trace ends at the box's centre, so it enters through the face on the side it starts
		// from.
		const FCollisionSceneHit Hit = Line(Case.Start, FVector(0, 0, 0));
		ASSERT_TRUE(bHit);
		EXPECT_TRUE(Near(Hit.Location, Case.Expected));
		EXPECT_TRUE(Near(Hit.Normal, Case.Normal));
	}
}

// Offsets beyond a face change which feature is touched. The contact rounds edges and corners by
// the sweep radius, rather than treating the box as a larger box with sharp corners.
TEST_F(CollisionSceneTest, SphereSweepAgainstBoxFaceEdgeAndCorner)
{
	Scene.AddShape(FCollisionSceneShape::MakeBox(FVector(50, 50, 50), FTransform::Identity));
	struct FCase
	{
		FVector Start;
		FVector Location;
		FVector ImpactPoint;
	};
	// At y = 55 the centre is 5 past the edge, leaving sqrt(100 - 25), about 8.66, along X. At the
	// corner it is 5 past in both Y and Z, leaving sqrt(100 - 50), about 7.07.
	const FCase Cases[] = {
		// Face.
		{FVector(-200, 20, 0), FVector(-60, 20, 0), FVector(-50, 20, 0)},
		// Past the face, within the radius of the edge at x = -50, y = 50.
		{FVector(-200, 55, 0), FVector(-50 - std::sqrt(75.0), 55, 0), FVector(-50, 50, 0)},
		// Past two faces: the corner.
		{FVector(-200, 55, 55), FVector(-50 - std::sqrt(50.0), 55, 55), FVector(-50, 50, 50)},
	};
	for (const FCase& Case : Cases)
	{
		const FCollisionSceneHit Hit = Sweep(Case.Start, Case.Start + FVector(400, 0, 0), 10.0);
		ASSERT_TRUE(bHit);
		EXPECT_FALSE(Hit.bStartPenetrating);
		EXPECT_TRUE(Near(Hit.Location, Case.Location));
		EXPECT_TRUE(Near(Hit.ImpactPoint, Case.ImpactPoint));
		// The normal runs from the touched point to the swept centre, so at an edge or corner it
		// is not a face normal.
		EXPECT_TRUE(Near(Hit.Normal, (Case.Location - Case.ImpactPoint) / 10.0));
	}
	// Beyond the radius of the edge: no contact.
	Sweep(FVector(-200, 61, 0), FVector(200, 61, 0), 10.0);
	EXPECT_FALSE(bHit);
}

// ---- capsules ----

TEST_F(CollisionSceneTest, CapsuleSidesAndCaps)
{
	// Upright, half height 100 with radius 30: the cylinder runs from z = -70 to 70.
	Scene.AddShape(FCollisionSceneShape::MakeCapsule(FTransform(FVector(0, 0, 0)), 100.0, 30.0));
	// This trace meets the cylinder, so it stops one radius from the axis.
	FCollisionSceneHit Hit = Line(FVector(-200, 0, 0), FVector(200, 0, 0));
	ASSERT_TRUE(bHit);
	EXPECT_TRUE(Near(Hit.Location, FVector(-30, 0, 0)));
	// At z = 90 the trace is 20 above the centre of the upper cap at z = 70, where the cap's half
	// width is sqrt(900 - 400), about 22.36.
	Hit = Line(FVector(-200, 0, 90), FVector(200, 0, 90));
	ASSERT_TRUE(bHit);
	EXPECT_TRUE(Near(Hit.Location, FVector(-std::sqrt(900.0 - 400.0), 0, 90)));
	Hit = Line(FVector(0, 0, 500), FVector(0, 0, -500));
	ASSERT_TRUE(bHit);
	// The half height includes the cap: 70 + 30 = 100.
	EXPECT_TRUE(Near(Hit.Location, FVector(0, 0, 100)));
	EXPECT_TRUE(Near(Hit.Normal, FVector(0, 0, 1)));
	// Lying along X.
	Scene.Clear();
	// A pitch of 90 degrees turns the capsule's long axis from Z to X, so its end is met at x =
	// -100, not at the radius of 30.
	Scene.AddShape(FCollisionSceneShape::MakeCapsule(FTransform(FRotator(90, 0, 0), FVector(0, 0, 0)), 100.0, 30.0));
	Hit = Line(FVector(-500, 0, 0), FVector(500, 0, 0));
	ASSERT_TRUE(bHit);
	EXPECT_TRUE(Near(Hit.Location, FVector(-100, 0, 0)));
}

// ---- height fields ----

// 3 x 3 samples, 100 apart, flat at 0 but for a peak of 100 in the middle.
FCollisionSceneShape Peak(const FVector& Origin = FVector::ZeroVector)
{
	// Samples run along X first, then Y, so the middle one is index 1 + 3 * 1 = 4.
	return FCollisionSceneShape::MakeHeightField(FTransform(Origin), 3, 3, {0, 0, 0, 0, 100, 0, 0, 0, 0}, 100.0, 100.0);
}

// Each cell is split along the diagonal from its low corner to its high one. The face index is 2 *
// (cell X + (NumX - 1) * cell Y), plus 1 for the second triangle; cell (1, 1) here gives 2 * (1 +
// 2) = 6.
TEST_F(CollisionSceneTest, HeightFieldTrianglesFollowTheSamples)
{
	Scene.AddShape(Peak());
	struct FCase
	{
		double X;
		double Y;
		double Z;
		FVector Normal;
		int32 Face;
	};
	// In cell (1, 0) the second triangle rises with Y and falls with X: at (110, 90) the height is
	// 90 - 10 = 80. On a shared diagonal the first triangle is the one reported, hence face 0 at
	// (50, 50) and face 6 at (200, 200).
	const FCase Cases[] = {
		// Cell (0, 0): its first triangle holds x >= y, its second x <= y.
		{60, 40, 40, FVector(0, -H, H), 0},
		{40, 60, 40, FVector(-H, 0, H), 1},
		// On the diagonal, halfway between the corner at 0 and the peak at 100.
		{50, 50, 50, FVector(0, -H, H), 0},
		// Cell (1, 1) slopes down from the peak.
		{160, 140, 40, FVector(H, 0, H), 6},
		{140, 160, 40, FVector(0, H, H), 7},
		// Cell (1, 0): its first triangle is flat, its second rises to the peak.
		{190, 10, 0, FVector(0, 0, 1), 2},
		{110, 90, 80, FVector(1, -1, 1) / std::sqrt(3.0), 3},
		// The far edge of the grid still belongs to it.
		{200, 200, 0, FVector(H, 0, H), 6},
	};
	for (const FCase& Case : Cases)
	{
		// A vertical trace keeps X and Y fixed, so the hit's Z is the interpolated height at that
		// point.
		const FCollisionSceneHit Hit = Line(FVector(Case.X, Case.Y, 1000), FVector(Case.X, Case.Y, -1000));
		ASSERT_TRUE(bHit) << Case.X << ", " << Case.Y;
		EXPECT_TRUE(Near(Hit.Location, FVector(Case.X, Case.Y, Case.Z)));
		EXPECT_TRUE(Near(Hit.ImpactNormal, Case.Normal));
		EXPECT_EQ(Hit.FaceIndex, Case.Face) << Case.X << ", " << Case.Y;
	}
}

TEST_F(CollisionSceneTest, HeightFieldIsHitFromAboveOnlyAndWithinItsGrid)
{
	// Moving the origin shifts the grid to -100..100 in X and Y and raises its samples by 20.
	Scene.AddShape(Peak(FVector(-100, -100, 20)));
	// Sample (1, 1) is at the world origin: the peak stands at z = 120.
	FCollisionSceneHit Hit = Line(FVector(0, 0, 1000), FVector(0, 0, -1000));
	ASSERT_TRUE(bHit);
	EXPECT_TRUE(Near(Hit.Location, FVector(0, 0, 120)));
	// From below: through.
	Line(FVector(0, 0, -1000), FVector(0, 0, 1000));
	EXPECT_FALSE(bHit);
	// Outside the grid.
	Line(FVector(150, 0, 1000), FVector(150, 0, -1000));
	EXPECT_FALSE(bHit);
	// Just 1 unit beyond the edge at y = -100 is already outside.
	Line(FVector(0, -101, 1000), FVector(0, -101, -1000));
	EXPECT_FALSE(bHit);
}

// The grid has 100 x 100 cells and spans 1000 each way, so the slanted trace crosses many cells
// before it lands.
TEST_F(CollisionSceneTest, LongSlantedTraceAcrossALargeHeightField)
{
	const int32 N = 101;
	TArray<float> Heights;
	Heights.Init(0.0f, N * N);
	// Column 70, row 40, which is (700, 400) in the world at a spacing of 10.
	Heights[70 + N * 40] = 500.0f; // a spike the trace passes over
	Scene.AddShape(FCollisionSceneShape::MakeHeightField(FTransform::Identity, N, N, Heights, 10.0, 10.0));
	const FCollisionSceneHit Hit = Line(FVector(0, 0, 100), FVector(1000, 600, -100));
	ASSERT_TRUE(bHit);
	// The trace falls from 100 to -100, so it reaches the ground at z = 0 halfway along, at (500,
	// 300).
	EXPECT_TRUE(Near(Hit.Location, FVector(500, 300, 0), 1e-6));
	EXPECT_TRUE(Near(Hit.Normal, FVector(0, 0, 1)));
	// Level through the spike's cell, low enough to meet its slope.
	const FCollisionSceneHit SpikeHit = Line(FVector(600, 402, 50), FVector(800, 402, 50));
	ASSERT_TRUE(bHit);
	// In the cell starting at (690, 400) the first triangle has height 50 * dx - 50 * dy. With dy
	// = 2, a height of 50 needs dx = 3, so the hit is at x = 693.
	EXPECT_TRUE(Near(SpikeHit.Location, FVector(693, 402, 50), 1e-9));
	// Cell (69, 40) in rows of N - 1 = 100 cells gives face 2 * 4069 = 8138, its first triangle.
	EXPECT_EQ(SpikeHit.FaceIndex, 2 * (69 + (N - 1) * 40));
}

TEST_F(CollisionSceneTest, SphereSweepOntoAHeightField)
{
	Scene.AddShape(Peak());
	// Onto a flat triangle: the centre stops a radius above the ground.
	FCollisionSceneHit Hit = Sweep(FVector(190, 10, 300), FVector(190, 10, -300), 20.0);
	ASSERT_TRUE(bHit);
	EXPECT_TRUE(Near(Hit.Location, FVector(190, 10, 20)));
	EXPECT_TRUE(Near(Hit.ImpactPoint, FVector(190, 10, 0)));
	EXPECT_TRUE(Near(Hit.Normal, FVector(0, 0, 1)));

	// Onto the slope z = 200 - x: a radius from the plane, touching it off the vertical.
	Hit = Sweep(FVector(180, 120, 300), FVector(180, 120, -300), 20.0);
	ASSERT_TRUE(bHit);
	// Below the centre the slope is at z = 200 - 180 = 20. A radius of 20 measured square to a 45
	// degree slope is 20 * sqrt(2), about 28.28, measured vertically, so the centre stops near z =
	// 48.28.
	EXPECT_TRUE(Near(Hit.Location, FVector(180, 120, 20.0 + 20.0 * std::sqrt(2.0))));
	EXPECT_TRUE(Near(Hit.Normal, FVector(H, 0, H)));
	EXPECT_TRUE(Near(Hit.ImpactPoint, Hit.Location - Hit.Normal * 20.0));
	EXPECT_EQ(Hit.FaceIndex, 6);

	// Straight down onto the peak: the sphere rests on the vertex.
	Hit = Sweep(FVector(100, 100, 300), FVector(100, 100, -300), 10.0);
	ASSERT_TRUE(bHit);
	EXPECT_TRUE(Near(Hit.Location, FVector(100, 100, 110)));
	EXPECT_TRUE(Near(Hit.ImpactPoint, FVector(100, 100, 100)));
	EXPECT_TRUE(Near(Hit.Normal, FVector(0, 0, 1)));
	// The impact normal is that of a triangle at the vertex, not the sweep's.
	EXPECT_NEAR(Hit.ImpactNormal.Z, H, 1e-9);
}

// ---- several shapes, channels, editing ----

TEST_F(CollisionSceneTest, NearestShapeWinsAndTiesGoToTheFirstAdded)
{
	// The farthest box is added first, so the order of adding cannot explain the result. The front
	// faces are at 490 for this one, 190 for the next box and 200 for the sphere.
	const int32 Far = Scene.AddShape(FCollisionSceneShape::MakeBox(FVector(10, 100, 100), FTransform(FVector(500, 0, 0))));
	const int32 Near1 = Scene.AddShape(FCollisionSceneShape::MakeBox(FVector(10, 100, 100), FTransform(FVector(200, 0, 0))));
	Scene.AddShape(FCollisionSceneShape::MakeSphere(FVector(260, 0, 0), 60.0));
	EXPECT_NE(Far, Near1);
	FCollisionSceneHit Hit = Line(FVector(0, 0, 0), FVector(1000, 0, 0));
	EXPECT_EQ(Hit.ShapeId, Near1);
	EXPECT_TRUE(Near(Hit.Location, FVector(190, 0, 0)));

	Scene.Clear();
	// The sphere and the box both start at 100 - 10 = 90 on the trace, an exact tie.
	const int32 First = Scene.AddShape(FCollisionSceneShape::MakeSphere(FVector(100, 0, 0), 10.0));
	Scene.AddShape(FCollisionSceneShape::MakeBox(FVector(10, 10, 10), FTransform(FVector(100, 0, 0))));
	Hit = Line(FVector(0, 0, 0), FVector(1000, 0, 0));
	EXPECT_EQ(Hit.ShapeId, First);
}

TEST_F(CollisionSceneTest, ChannelsThatAShapeIgnores)
{
	FCollisionSceneShape Wall = FCollisionSceneShape::MakeBox(FVector(10, 100, 100), FTransform(FVector(100, 0, 0)));
	// Only this channel is switched off; the camera trace below must still be stopped by the wall.
	Wall.SetResponseToChannel(ECC_Visibility, false);
	Scene.AddShape(Wall);
	Line(FVector(0, 0, 0), FVector(500, 0, 0), FCollisionSceneQuery(ECC_Visibility));
	EXPECT_FALSE(bHit);
	Line(FVector(0, 0, 0), FVector(500, 0, 0), FCollisionSceneQuery(ECC_Camera));
	EXPECT_TRUE(bHit);
	// A channel beyond the 32 is blocked by nothing.
	Line(FVector(0, 0, 0), FVector(500, 0, 0), FCollisionSceneQuery(ECC_MAX));
	EXPECT_FALSE(bHit);

	FCollisionChannelResponses Responses;
	Responses.SetAll(false);
	Responses.SetResponse(ECC_Pawn, true);
	EXPECT_TRUE(Responses.Blocks(ECC_Pawn));
	EXPECT_FALSE(Responses.Blocks(ECC_WorldStatic));
	// An index below the range is answered with false, like one above it.
	EXPECT_FALSE(Responses.Blocks(-1));
}

TEST_F(CollisionSceneTest, RemoveAndReplaceShapes)
{
	const int32 A = Scene.AddShape(FCollisionSceneShape::MakeSphere(FVector(100, 0, 0), 10.0));
	const int32 B = Scene.AddShape(FCollisionSceneShape::MakeSphere(FVector(300, 0, 0), 10.0));
	EXPECT_EQ(Scene.Num(), 2);
	EXPECT_TRUE(Scene.RemoveShape(A));
	// Removing the same id twice is harmless, but the second call reports that nothing was
	// removed.
	EXPECT_FALSE(Scene.RemoveShape(A));
	EXPECT_EQ(Line(FVector(0, 0, 0), FVector(1000, 0, 0)).ShapeId, B);
	// Replacing keeps the id and changes the geometry: the near side moves to 50 - 10 = 40.
	EXPECT_TRUE(Scene.ReplaceShape(B, FCollisionSceneShape::MakeSphere(FVector(50, 0, 0), 10.0)));
	EXPECT_TRUE(Near(Line(FVector(0, 0, 0), FVector(1000, 0, 0)).Location, FVector(40, 0, 0)));
	// A removed id cannot be brought back by replacing it.
	EXPECT_FALSE(Scene.ReplaceShape(A, FCollisionSceneShape::MakeSphere(FVector(50, 0, 0), 10.0)));
	// Ids are not reused.
	EXPECT_GT(Scene.AddShape(FCollisionSceneShape::MakeSphere(FVector(50, 0, 0), 1.0)), B);
	ASSERT_NE(Scene.FindShape(B), nullptr);
	EXPECT_EQ(Scene.FindShape(B)->Type, ECollisionSceneShapeType::Sphere);
	EXPECT_EQ(Scene.FindShape(A), nullptr);
}

TEST_F(CollisionSceneTest, InvalidShapesAreRejectedWithAReason)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	// In order: a normal without direction, a NaN centre, a negative radius, a negative extent,
	// three heights for four samples, a single column that forms no cell, zero spacing and an
	// infinite height.
	const FCollisionSceneShape Bad[] = {
		FCollisionSceneShape::MakePlane(FVector(0, 0, 0), FVector(0, 0, 0)),
		FCollisionSceneShape::MakeSphere(FVector(NaN, 0, 0), 10.0),
		FCollisionSceneShape::MakeSphere(FVector(0, 0, 0), -1.0),
		FCollisionSceneShape::MakeBox(FVector(-1, 1, 1), FTransform::Identity),
		FCollisionSceneShape::MakeHeightField(FTransform::Identity, 2, 2, {0, 0, 0}, 100, 100),
		FCollisionSceneShape::MakeHeightField(FTransform::Identity, 1, 4, {0, 0, 0, 0}, 100, 100),
		FCollisionSceneShape::MakeHeightField(FTransform::Identity, 2, 2, {0, 0, 0, 0}, 0, 100),
		FCollisionSceneShape::MakeHeightField(FTransform::Identity, 2, 2, {0, 0, std::numeric_limits<float>::infinity(), 0}, 100, 100),
	};
	// Emptied first so that the count at the end covers only these shapes.
	FLogCapture::Get().Clear();
	for (const FCollisionSceneShape& Shape : Bad)
	{
		FString Problem;
		EXPECT_FALSE(Shape.IsValid(&Problem));
		EXPECT_FALSE(Problem.IsEmpty());
		EXPECT_EQ(Scene.AddShape(Shape), INDEX_NONE);
	}
	EXPECT_EQ(Scene.Num(), 0);
	// One message per rejected AddShape. IsValid ran on each shape too, so it must report through
	// its argument without logging.
	EXPECT_EQ(FLogCapture::Get().Num(), static_cast<int32>(UE_ARRAY_COUNT(Bad)));
}

// ---- level geometry ----

TEST(CollisionSceneLevelGeometryTest, KindsAndParametersBecomeShapes)
{
	FCollisionScene Scene;
	FLevelGeometryDescription Ground;
	// The kinds and parameter names mix upper and lower case on purpose, since FName comparison
	// ignores case.
	Ground.Kind = FName(TEXT("plane"));
	Ground.Transform = FTransform(FRotator(0, 0, 0), FVector(0, 0, -10));
	FLevelGeometryDescription Box;
	Box.Kind = FName(TEXT("Box"));
	Box.Transform = FTransform(FVector(300, 0, 0));
	Box.Parameters.Add(FName(TEXT("ExtentX")), 20.0);
	Box.Parameters.Add(FName(TEXT("extenty")), 100.0);
	Box.Parameters.Add(FName(TEXT("ExtentZ")), 100.0);
	FLevelGeometryDescription Ball;
	Ball.Kind = FName(TEXT("Sphere"));
	Ball.Transform = FTransform(FQuat::Identity, FVector(0, 500, 0), FVector(2, 3, 4));
	Ball.Parameters.Add(FName(TEXT("Radius")), 25.0);
	FLevelGeometryDescription Land;
	Land.Kind = FName(TEXT("HeightField"));
	Land.Transform = FTransform(FVector(1000, 1000, 0));
	Land.Columns = 2;
	Land.Rows = 2;
	Land.Heights = {50, 50, 50, 50};

	// The return value is the number of shapes added.
	EXPECT_EQ(Scene.AddLevelGeometry({Ground, Box, Ball, Land}), 4);
	FCollisionSceneHit Hit;
	ASSERT_TRUE(Scene.LineTraceSingle(FVector(0, 0, 100), FVector(0, 0, -100), Visibility, Hit));
	EXPECT_TRUE(Near(Hit.Location, FVector(0, 0, -10)));
	ASSERT_TRUE(Scene.LineTraceSingle(FVector(0, 0, 0), FVector(1000, 0, 0), Visibility, Hit));
	// The box's near face is at 300 - 20 = 280. The trace runs level at z = 0, 10 above the ground
	// plane, so the plane does not interfere.
	EXPECT_TRUE(Near(Hit.Location, FVector(280, 0, 0)));
	// The sphere's radius is scaled by the smallest scale: 50.
	ASSERT_TRUE(Scene.LineTraceSingle(FVector(0, 0, 0), FVector(0, 1000, 0), Visibility, Hit));
	// The smallest scale is 2, so the radius is 25 * 2 = 50 and the near side is at 500 - 50 =
	// 450.
	EXPECT_TRUE(Near(Hit.Location, FVector(0, 450, 0)));
	// Spacing defaults to 100.
	ASSERT_TRUE(Scene.LineTraceSingle(FVector(1090, 1090, 100), FVector(1090, 1090, -100), Visibility, Hit));
	EXPECT_TRUE(Near(Hit.Location, FVector(1090, 1090, 50)));
	// Beside it, the ground plane.
	ASSERT_TRUE(Scene.LineTraceSingle(FVector(1110, 1090, 100), FVector(1110, 1090, -100), Visibility, Hit));
	EXPECT_TRUE(Near(Hit.Location, FVector(1110, 1090, -10)));
}

TEST(CollisionSceneLevelGeometryTest, BadDescriptionsNameTheProblem)
{
	FLevelGeometryDescription Unknown;
	Unknown.Kind = FName(TEXT("Torus"));
	FLevelGeometryDescription Incomplete;
	Incomplete.Kind = FName(TEXT("Box"));
	Incomplete.Parameters.Add(FName(TEXT("ExtentX")), 1.0);
	FLevelGeometryDescription Short;
	Short.Kind = FName(TEXT("HeightField"));
	Short.Columns = 3;
	Short.Rows = 3;
	Short.Heights = {1, 2, 3};

	FCollisionSceneShape Shape;
	FString Error;
	EXPECT_FALSE(FCollisionSceneShape::FromLevelGeometry(Unknown, Shape, Error));
	EXPECT_TRUE(Error.Contains(TEXT("Torus")));
	// Only ExtentX was given, and a single error has to name both missing extents.
	EXPECT_FALSE(FCollisionSceneShape::FromLevelGeometry(Incomplete, Shape, Error));
	EXPECT_TRUE(Error.Contains(TEXT("ExtentY")));
	EXPECT_TRUE(Error.Contains(TEXT("ExtentZ")));
	// Three columns by three rows need nine heights, but only three are given.
	EXPECT_FALSE(FCollisionSceneShape::FromLevelGeometry(Short, Shape, Error));
	EXPECT_TRUE(Error.Contains(TEXT("NumX * NumY")));

	// No fixture here, so the echo is switched off by hand and must be restored at the end.
	FLogCapture::Get().SetEchoToTerminal(false);
	FCollisionScene Scene;
	// Bad entries are skipped and leave no partial shape in the scene.
	EXPECT_EQ(Scene.AddLevelGeometry({Unknown, Incomplete, Short}), 0);
	EXPECT_EQ(Scene.Num(), 0);
	FLogCapture::Get().SetEchoToTerminal(true);
}
} // namespace
