#include "../../Core/Math/MathTestHelpers.h"
#include "Components/SplineComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
FHermiteSpline Make(const TArray<FVector>& Points, bool bClosed = false)
{
	FHermiteSpline Spline;
	Spline.Build(Points, bClosed);
	return Spline;
}

TEST(HermiteSplineTest, TwoPointsAreAStraightSegmentAtConstantSpeed)
{
	const FHermiteSpline Spline = Make({FVector(0, 0, 0), FVector(300, 400, 0)});
	EXPECT_EQ(Spline.NumSegments(), 1);
	EXPECT_NEAR(Spline.GetLength(), 500.0, 1e-9);
	for (const double Key : {0.0, 0.1, 0.25, 0.5, 0.9, 1.0})
	{
		EXPECT_TRUE(VectorsNear(Spline.GetLocationAtKey(Key), FVector(300, 400, 0) * Key, 1e-9));
		EXPECT_NEAR(Spline.GetDistanceAtKey(Key), 500.0 * Key, 1e-9);
		EXPECT_NEAR(Spline.GetKeyAtDistance(500.0 * Key), Key, 1e-9);
		EXPECT_TRUE(VectorsNear(Spline.GetDerivativeAtKey(Key), FVector(300, 400, 0), 1e-9));
	}
}

TEST(HermiteSplineTest, TangentsAreCatmullRomWithOneSidedEnds)
{
	const FHermiteSpline Open = Make({FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0), FVector(0, 100, 50)});
	ASSERT_EQ(Open.GetTangents().Num(), 4);
	EXPECT_TRUE(VectorsNear(Open.GetTangents()[0], FVector(100, 0, 0), 0.0));
	EXPECT_TRUE(VectorsNear(Open.GetTangents()[1], FVector(50, 50, 0), 0.0));
	EXPECT_TRUE(VectorsNear(Open.GetTangents()[2], FVector(-50, 50, 25), 0.0));
	EXPECT_TRUE(VectorsNear(Open.GetTangents()[3], FVector(-100, 0, 50), 0.0));
	// The curve passes through its points at the whole keys.
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_TRUE(VectorsNear(Open.GetLocationAtKey(Index), Open.GetPoints()[Index], 1e-12));
		EXPECT_TRUE(VectorsNear(Open.GetDerivativeAtKey(Index), Open.GetTangents()[Index], 1e-9));
	}

	const FHermiteSpline Closed =
		Make({FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0), FVector(0, 100, 50)}, true);
	EXPECT_EQ(Closed.NumSegments(), 4);
	EXPECT_TRUE(VectorsNear(Closed.GetTangents()[0], FVector(50, -50, -25), 0.0));
	EXPECT_TRUE(VectorsNear(Closed.GetTangents()[3], FVector(-50, -50, 0), 0.0));
	EXPECT_TRUE(VectorsNear(Closed.GetLocationAtKey(4.0), FVector(0, 0, 0), 1e-12));
}

TEST(HermiteSplineTest, ArcLengthOfACurveMatchesFineSampling)
{
	const FHermiteSpline Spline =
		Make({FVector(0, 0, 0), FVector(1000, 0, 0), FVector(1000, 1000, 200), FVector(-500, 800, 0)});
	// Reference: a fine polyline over the curve.
	double Reference = 0.0;
	const int32 Samples = 200000;
	FVector Previous = Spline.GetLocationAtKey(0.0);
	for (int32 Index = 1; Index <= Samples; ++Index)
	{
		const FVector P = Spline.GetLocationAtKey(Spline.GetMaxKey() * Index / Samples);
		Reference += (P - Previous).Size();
		Previous = P;
	}
	EXPECT_NEAR(Spline.GetLength(), Reference, 1e-3);
}

TEST(HermiteSplineTest, DistanceAndKeyAreInverse)
{
	const FHermiteSpline Spline =
		Make({FVector(0, 0, 0), FVector(1000, 0, 0), FVector(1000, 1000, 200), FVector(-500, 800, 0)});
	for (double Distance = 0.0; Distance <= Spline.GetLength(); Distance += Spline.GetLength() / 37.0)
	{
		const double Key = Spline.GetKeyAtDistance(Distance);
		EXPECT_NEAR(Spline.GetDistanceAtKey(Key), Distance, 1e-6);
	}
	// Moving a small distance moves that far along the curve.
	const double Step = 1.0;
	const FVector A = Spline.GetLocationAtKey(Spline.GetKeyAtDistance(1234.0));
	const FVector B = Spline.GetLocationAtKey(Spline.GetKeyAtDistance(1234.0 + Step));
	EXPECT_NEAR((B - A).Size(), Step, 1e-4);
}

TEST(HermiteSplineTest, DistancesOutsideTheSplineAreClamped)
{
	const FHermiteSpline Spline = Make({FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0)});
	EXPECT_EQ(Spline.GetKeyAtDistance(-50.0), 0.0);
	EXPECT_EQ(Spline.GetKeyAtDistance(Spline.GetLength() + 50.0), 2.0);
	EXPECT_EQ(Spline.GetKeyAtDistance(std::numeric_limits<double>::infinity()), 2.0);
	EXPECT_EQ(Spline.GetKeyAtDistance(std::numeric_limits<double>::quiet_NaN()), 0.0);
	EXPECT_TRUE(VectorsNear(Spline.GetLocationAtKey(-3.0), FVector(0, 0, 0), 0.0));
	EXPECT_TRUE(VectorsNear(Spline.GetLocationAtKey(7.0), FVector(100, 100, 0), 1e-12));
}

TEST(HermiteSplineTest, NearestKeyOfPointsBesideTheCurve)
{
	const FHermiteSpline Line = Make({FVector(0, 0, 0), FVector(1000, 0, 0)});
	struct FCase
	{
		FVector Location;
		double Key;
	};
	const FCase Cases[] = {
		{FVector(250, 300, 0), 0.25},   // beside
		{FVector(700, -50, 80), 0.7},   // beside, off the plane too
		{FVector(-400, 10, 0), 0.0},    // before the start
		{FVector(1500, 0, 0), 1.0},     // past the end
		{FVector(1000, 0, 0), 1.0},     // at the end
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_NEAR(Line.FindNearestKey(Case.Location), Case.Key, 1e-9);
	}
}

TEST(HermiteSplineTest, NearestPointOnACurveIsALocalMinimumOfDistance)
{
	const FHermiteSpline Spline =
		Make({FVector(0, 0, 0), FVector(1000, 0, 0), FVector(1000, 1000, 200), FVector(-500, 800, 0)});
	const FVector Probes[] = {FVector(500, 200, 0), FVector(1200, 500, 100), FVector(0, 900, -30), FVector(900, 90, 0)};
	for (const FVector& Probe : Probes)
	{
		const double Key = Spline.FindNearestKey(Probe);
		const double Best = (Spline.GetLocationAtKey(Key) - Probe).Size();
		// No sample of the whole curve is nearer.
		for (int32 Index = 0; Index <= 3000; ++Index)
		{
			const double Other = (Spline.GetLocationAtKey(Spline.GetMaxKey() * Index / 3000.0) - Probe).Size();
			ASSERT_GE(Other, Best - 1e-6) << Probe.X << ", " << Probe.Y;
		}
	}
}

// Segments far from the query are not refined; the answer must still be the nearest point of
// the whole curve, on a winding spline whose segments come close to each other, for queries
// at junctions, between segments and far away, and again for a repeated query.
TEST(HermiteSplineTest, NearestKeyMatchesADenseSearchOfEverySegment)
{
	for (const bool bClosed : {false, true})
	{
		const FHermiteSpline Spline = Make({FVector(0, 0, 0), FVector(400, 300, 50), FVector(0, 600, 0),
		                                     FVector(420, 900, -40), FVector(10, 1200, 0), FVector(-500, 600, 30)},
		                                    bClosed);
		const FVector Queries[] = {FVector(400, 300, 50),  FVector(200, 300, 0),   FVector(210, 760, 10),
		                           FVector(-5000, 20, 0),  FVector(90, 1190, 500), FVector(-260, 600, 15),
		                           FVector(0, 0, 0),       FVector(5000, 5000, 5000)};
		for (const FVector& Q : Queries)
		{
			double Best = std::numeric_limits<double>::max();
			const int32 Steps = 20000 * Spline.NumSegments();
			for (int32 I = 0; I <= Steps; ++I)
			{
				const double Key = Spline.GetMaxKey() * I / Steps;
				const double D = (Spline.GetLocationAtKey(Key) - Q).SizeSquared();
				Best = std::min(Best, D);
			}
			const double Found = Spline.FindNearestKey(Q);
			EXPECT_LE((Spline.GetLocationAtKey(Found) - Q).Size(), std::sqrt(Best) + 1e-6)
				<< Q.X << ", " << Q.Y << ", " << Q.Z << (bClosed ? " closed" : " open");
			EXPECT_EQ(Spline.FindNearestKey(Q), Found);
		}
	}
}

// The last answer is kept for the same question, and forgotten when the curve is rebuilt.
TEST(HermiteSplineTest, ARebuiltCurveAnswersTheSameQuestionAnew)
{
	FHermiteSpline Spline = Make({FVector(0, 0, 0), FVector(100, 0, 0)});
	const FVector Q(30, 50, 0);
	EXPECT_NEAR(Spline.FindNearestKey(Q), 0.3, 1e-9);
	Spline.Build({FVector(0, 0, 0), FVector(300, 0, 0)}, false);
	EXPECT_NEAR(Spline.FindNearestKey(Q), 0.1, 1e-9);
}

TEST(HermiteSplineTest, ClosedLoopOfASquare)
{
	const FHermiteSpline Loop =
		Make({FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0), FVector(0, 100, 0)}, true);
	EXPECT_EQ(Loop.NumSegments(), 4);
	// Symmetric: every side is as long as the others.
	const double Quarter = Loop.GetLength() / 4.0;
	for (int32 Index = 0; Index <= 4; ++Index)
	{
		EXPECT_NEAR(Loop.GetDistanceAtKey(Index), Quarter * Index, 1e-9);
	}
	// Through the corners, bulging outward less than the circle through them does.
	EXPECT_GT(Loop.GetLength(), 400.0);
	EXPECT_LT(Loop.GetLength(), 2.0 * UE_DOUBLE_PI * 50.0 * std::sqrt(2.0));
	EXPECT_NEAR(Loop.GetLocationAtKey(0.5).Y, -12.5, 1e-9);
	// The end meets the start, with the same tangent.
	EXPECT_TRUE(VectorsNear(Loop.GetLocationAtKey(4.0), Loop.GetLocationAtKey(0.0), 1e-12));
	EXPECT_TRUE(VectorsNear(Loop.GetDerivativeAtKey(4.0), Loop.GetDerivativeAtKey(0.0), 1e-9));
	// Near the start from outside the last side: the nearest point is on the closing side.
	EXPECT_GT(Loop.FindNearestKey(FVector(-20, 30, 0)), 3.0);
}

TEST(HermiteSplineTest, DegenerateSplines)
{
	const FHermiteSpline Empty = Make({});
	EXPECT_EQ(Empty.GetLength(), 0.0);
	EXPECT_EQ(Empty.GetLocationAtKey(0.5), FVector::ZeroVector);
	EXPECT_EQ(Empty.GetDerivativeAtKey(0.5), FVector::ZeroVector);
	EXPECT_EQ(Empty.FindNearestKey(FVector(1, 2, 3)), 0.0);
	EXPECT_EQ(Empty.GetKeyAtDistance(10.0), 0.0);

	const FHermiteSpline Single = Make({FVector(5, 6, 7)}, true);
	EXPECT_EQ(Single.NumSegments(), 0);
	EXPECT_EQ(Single.GetLength(), 0.0);
	EXPECT_EQ(Single.GetLocationAtKey(3.0), FVector(5, 6, 7));
	EXPECT_EQ(Single.GetDerivativeAtKey(0.0), FVector::ZeroVector);

	// Coinciding points: no length and no direction, but no NaN either.
	const FHermiteSpline Still = Make({FVector(1, 1, 1), FVector(1, 1, 1)});
	EXPECT_EQ(Still.GetLength(), 0.0);
	EXPECT_EQ(Still.GetKeyAtDistance(5.0), 1.0);
	EXPECT_FALSE(Still.GetLocationAtKey(Still.GetKeyAtDistance(0.0)).ContainsNaN());
	EXPECT_FALSE(Still.GetDerivativeAtKey(0.5).ContainsNaN());
}
} // namespace
