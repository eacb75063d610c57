/*
 * Evaluates a smooth curve through a list of points and converts between three ways of naming a
 * place on it: a key (segment number plus a fraction), an arc length and a location.
 * FHermiteSpline does the mathematics in local space; Build must run first, since it fills the
 * tangents and the distance table the queries read. USplineComponent owns the points and rebuilds
 * its cached curve through Curve() when a query finds it out of date. World positions are brought
 * into local space on the way in, and results are converted on the way out.
 */
#include "Components/SplineComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

// ---- FHermiteSpline ----

namespace
{
// Five-point Gauss-Legendre quadrature on [-1, 1].
constexpr double GaussNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                  0.9061798459386640};
// Paired with GaussNodes by index. The weights add up to 2, the width of [-1, 1].
constexpr double GaussWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                                    0.2369268850561891};

// Samples per segment when looking for the nearest point, before refining.
constexpr int32 NearestSamples = 16;
} // namespace

void FHermiteSpline::Build(const TArray<FVector>& InPoints, bool bInClosedLoop)
{
	// The remembered nearest key belongs to the old shape and must not survive a rebuild.
	bHasLastNearest = false;
	Points = InPoints;
	bClosedLoop = bInClosedLoop;
	const int32 N = Points.Num();
	Tangents.Init(FVector::ZeroVector, N);
	if (N >= 2)
	{
		for (int32 Index = 0; Index < N; ++Index)
		{
			if (bClosedLoop)
			{
				// Half the span between the two neighbours, wrapping at the ends. Adding N before
				// subtracting 1 keeps the index from going negative at point 0.
				Tangents[Index] = (Points[(Index + 1) % N] - Points[(Index + N - 1) % N]) * 0.5;
			}
			else if (Index == 0)
			{
				// An open end has one neighbour, so it takes the whole difference to it. Two
				// points 100 apart get equal tangents of length 100, which makes a straight line
				// at constant speed.
				Tangents[Index] = Points[1] - Points[0];
			}
			else if (Index == N - 1)
			{
				Tangents[Index] = Points[N - 1] - Points[N - 2];
			}
			else
			{
				// With X at 0, 100 and 300 the middle tangent is (300 - 0) * 0.5 = 150.
				Tangents[Index] = (Points[Index + 1] - Points[Index - 1]) * 0.5;
			}
		}
	}

	const int32 Segments = NumSegments();
	// Entry i is the arc length from the start of the curve to the start of step i; the extra
	// entry holds the total. Without segments the table is a single 0.
	Distances.Init(0.0, Segments * StepsPerSegment + 1);
	for (int32 Segment = 0; Segment < Segments; ++Segment)
	{
		for (int32 Step = 0; Step < StepsPerSegment; ++Step)
		{
			const int32 Index = Segment * StepsPerSegment + Step;
			const double T0 = static_cast<double>(Step) / StepsPerSegment;
			const double T1 = static_cast<double>(Step + 1) / StepsPerSegment;
			Distances[Index + 1] = Distances[Index] + SegmentLength(Segment, T0, T1);
		}
	}
}

int32 FHermiteSpline::NumSegments() const
{
	const int32 N = Points.Num();
	if (N < 2)
	{
		return 0;
	}
	// A closed loop has one more segment, from the last point back to the first: four points give
	// three segments open and four closed.
	return bClosedLoop ? N : N - 1;
}

// Splits a key into a segment and a fraction in [0, 1]. Needs at least one segment, which the
// callers check first. With three segments, key 2.25 gives segment 2 and T 0.25.
void FHermiteSpline::SegmentAt(double Key, int32& OutSegment, double& OutT) const
{
	const int32 Segments = NumSegments();
	const double Clamped = FMath::IsNaN(Key) ? 0.0 : FMath::Clamp(Key, 0.0, static_cast<double>(Segments));
	OutSegment = static_cast<int32>(std::floor(Clamped));
	// The end key equals the segment count and would floor to a segment that does not exist; it
	// becomes T = 1 on the last one.
	if (OutSegment >= Segments)
	{
		OutSegment = Segments - 1;
	}
	OutT = Clamped - OutSegment;
}

FVector FHermiteSpline::SegmentLocation(int32 Segment, double T) const
{
	// The modulo only matters for the closing segment of a loop, whose end is point 0.
	const int32 Next = (Segment + 1) % Points.Num();
	const double T2 = T * T;
	const double T3 = T2 * T;
	// Cubic Hermite weights. At T = 0 only H00 is 1 and at T = 1 only H01 is 1, so the curve
	// passes exactly through its points.
	const double H00 = 2.0 * T3 - 3.0 * T2 + 1.0;
	const double H10 = T3 - 2.0 * T2 + T;
	const double H01 = -2.0 * T3 + 3.0 * T2;
	const double H11 = T3 - T2;
	return Points[Segment] * H00 + Tangents[Segment] * H10 + Points[Next] * H01 + Tangents[Next] * H11;
}

// Derivative of SegmentLocation by T. Its length is the speed per unit of key, which the arc
// length integral and both Newton searches rely on, so the two formulas must change together.
FVector FHermiteSpline::SegmentDerivative(int32 Segment, double T) const
{
	const int32 Next = (Segment + 1) % Points.Num();
	const double T2 = T * T;
	const double D00 = 6.0 * T2 - 6.0 * T;
	const double D10 = 3.0 * T2 - 4.0 * T + 1.0;
	const double D01 = -6.0 * T2 + 6.0 * T;
	const double D11 = 3.0 * T2 - 2.0 * T;
	return Points[Segment] * D00 + Tangents[Segment] * D10 + Points[Next] * D01 + Tangents[Next] * D11;
}

FVector FHermiteSpline::SegmentSecondDerivative(int32 Segment, double T) const
{
	const int32 Next = (Segment + 1) % Points.Num();
	return Points[Segment] * (12.0 * T - 6.0) + Tangents[Segment] * (6.0 * T - 4.0) + Points[Next] * (6.0 - 12.0 * T) +
	       Tangents[Next] * (6.0 * T - 2.0);
}

// Integrates the speed over [T0, T1] by quadrature. It is an approximation, which is why Build
// sums many short steps instead of integrating whole segments.
double FHermiteSpline::SegmentLength(int32 Segment, double T0, double T1) const
{
	const double Mid = 0.5 * (T0 + T1);
	const double Half = 0.5 * (T1 - T0);
	double Sum = 0.0;
	for (int32 Index = 0; Index < 5; ++Index)
	{
		// Mid and Half map the nodes from [-1, 1] onto [T0, T1]; the final factor Half rescales
		// the sum. A constant speed of 100 over [0, 1] gives 100 * 2 * 0.5 = 100.
		Sum += GaussWeights[Index] * SegmentDerivative(Segment, Mid + Half * GaussNodes[Index]).Size();
	}
	return Sum * Half;
}

FVector FHermiteSpline::GetLocationAtKey(double Key) const
{
	if (Points.IsEmpty())
	{
		return FVector::ZeroVector;
	}
	// A lone point has no segment, so every key maps to it.
	if (NumSegments() == 0)
	{
		return Points[0];
	}
	int32 Segment;
	double T;
	SegmentAt(Key, Segment, T);
	return SegmentLocation(Segment, T);
}

FVector FHermiteSpline::GetDerivativeAtKey(double Key) const
{
	if (NumSegments() == 0)
	{
		return FVector::ZeroVector;
	}
	int32 Segment;
	double T;
	SegmentAt(Key, Segment, T);
	return SegmentDerivative(Segment, T);
}

// Takes the table entry at the start of the step holding the key and integrates only the rest of
// that step.
double FHermiteSpline::GetDistanceAtKey(double Key) const
{
	if (NumSegments() == 0)
	{
		return 0.0;
	}
	int32 Segment;
	double T;
	SegmentAt(Key, Segment, T);
	// T = 1 would give a step past the segment's last, hence the minimum.
	const int32 Step = FMath::Min(static_cast<int32>(std::floor(T * StepsPerSegment)), StepsPerSegment - 1);
	const double StepStart = static_cast<double>(Step) / StepsPerSegment;
	return Distances[Segment * StepsPerSegment + Step] + SegmentLength(Segment, StepStart, T);
}

// Inverse of GetDistanceAtKey: the table narrows the search to one step, then an iteration solves
// for the fraction in it. Distances outside the curve are clamped to its ends.
double FHermiteSpline::GetKeyAtDistance(double Distance) const
{
	const int32 Segments = NumSegments();
	if (Segments == 0 || FMath::IsNaN(Distance))
	{
		return 0.0;
	}
	const double Length = GetLength();
	const double Target = FMath::Clamp(Distance, 0.0, Length);
	if (Target >= Length)
	{
		return static_cast<double>(Segments);
	}
	// The last step that starts at or before the distance.
	const int32 LastStep = Segments * StepsPerSegment - 1;
	const double* Begin = Distances.GetData();
	// upper_bound finds the first step starting beyond Target, so the one before it contains
	// Target. With starts 0, 10, 20 and Target 15 it finds index 2, giving step 1. Among equal
	// starts the last wins, which passes over steps of no length.
	const int32 Found = static_cast<int32>(std::upper_bound(Begin, Begin + LastStep + 1, Target) - Begin) - 1;
	const int32 Index = FMath::Clamp(Found, 0, LastStep);
	const int32 Segment = Index / StepsPerSegment;
	const double Lo0 = static_cast<double>(Index % StepsPerSegment) / StepsPerSegment;
	const double Hi0 = Lo0 + 1.0 / StepsPerSegment;
	const double Remaining = Target - Distances[Index];
	const double StepLength = Distances[Index + 1] - Distances[Index];
	if (!(StepLength > 0.0))
	{
		return Segment + Lo0; // the curve stands still here
	}

	// Newton's method on the arc length within the step, kept inside a shrinking bracket.
	double Lo = Lo0;
	double Hi = Hi0;
	// First guess as if the speed were constant within the step: 5 into a step of length 10 starts
	// halfway.
	double T = Lo0 + (Hi0 - Lo0) * (Remaining / StepLength);
	// Relative to the total length, but never tighter than 1e-10, so short curves do not chase
	// rounding noise.
	const double Tolerance = 1.e-10 * FMath::Max(1.0, Length);
	for (int32 Iteration = 0; Iteration < 30; ++Iteration)
	{
		const double Error = SegmentLength(Segment, Lo0, T) - Remaining;
		if (FMath::Abs(Error) <= Tolerance)
		{
			break;
		}
		if (Error > 0.0)
		{
			Hi = T;
		}
		else
		{
			Lo = T;
		}
		const double Speed = SegmentDerivative(Segment, T).Size();
		// The speed is the derivative of the arc length, so Error / Speed is the Newton step.
		// Where the speed is zero the bracket is halved instead.
		double Next = Speed > 0.0 ? T - Error / Speed : 0.5 * (Lo + Hi);
		// A step that leaves the bracket is replaced by its midpoint. The negated test also
		// catches NaN.
		if (!(Next > Lo && Next < Hi))
		{
			Next = 0.5 * (Lo + Hi);
		}
		T = Next;
	}
	return Segment + T;
}

// Returns a squared distance, comparable with the SizeSquared values in FindNearestKey.
double FHermiteSpline::SegmentDistanceLowerBound(int32 Segment, const FVector& Location) const
{
	// The segment lies inside the hull of its Bezier points P0, P0 + T0/3, P1 - T1/3, P1, so
	// no point of it is nearer than the box around them (widened for rounding).
	const int32 Next = (Segment + 1) % Points.Num();
	const FVector Hull[4] = {Points[Segment], Points[Segment] + Tangents[Segment] / 3.0, Points[Next] - Tangents[Next] / 3.0,
	                         Points[Next]};
	double Sum = 0.0;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		double Min = Hull[0][Axis];
		double Max = Min;
		for (const FVector& P : Hull)
		{
			Min = FMath::Min(Min, P[Axis]);
			Max = FMath::Max(Max, P[Axis]);
		}
		const double Slack = 1e-9 * (FMath::Max(FMath::Abs(Min), FMath::Abs(Max)) + FMath::Abs(Location[Axis]) + 1.0);
		// Zero when the location lies within the box's extent on this axis, so a location inside
		// the box has a bound of 0.
		const double Gap = FMath::Max(FMath::Max(Min - Slack - Location[Axis], Location[Axis] - Max - Slack), 0.0);
		Sum += Gap * Gap;
	}
	return Sum;
}

// Works in three stages: bound the answer by the points, sample the segments that could beat that
// bound, then refine those still in the running. The result is remembered for an identical next
// query.
double FHermiteSpline::FindNearestKey(const FVector& Location) const
{
	const int32 Segments = NumSegments();
	if (Segments == 0)
	{
		return 0.0;
	}
	// A frame asks for the same place more than once (the camera's look-at rules).
	if (bHasLastNearest && LastNearestLocation == Location)
	{
		return LastNearestKey;
	}
	// Every segment's samples first. The nearest sample bounds the answer from above, so a
	// segment whose hull is farther than that cannot hold the nearest point and is not refined;
	// the answer is the one a refinement of every segment gives. The points alone already
	// bound it, which spares the samples of far segments.
	double PointBound = std::numeric_limits<double>::max();
	for (const FVector& Point : Points)
	{
		PointBound = FMath::Min(PointBound, (Point - Location).SizeSquared());
	}
	int32 StackSamples[8];
	TArray<int32> HeapSamples;
	// Up to eight segments need no heap allocation. HeapSamples has to stay in scope for as long
	// as BestSamples points into it.
	int32* BestSamples = StackSamples;
	if (Segments > 8)
	{
		HeapSamples.SetNum(Segments);
		BestSamples = HeapSamples.GetData();
	}
	double Bound = PointBound;
	for (int32 Segment = 0; Segment < Segments; ++Segment)
	{
		// -1 marks a segment ruled out before sampling; the second pass skips it.
		BestSamples[Segment] = -1;
		if (SegmentDistanceLowerBound(Segment, Location) > PointBound)
		{
			continue;
		}
		int32 BestSample = 0;
		double BestSampleDistance = (SegmentLocation(Segment, 0.0) - Location).SizeSquared();
		for (int32 Sample = 1; Sample <= NearestSamples; ++Sample)
		{
			const double D = (SegmentLocation(Segment, static_cast<double>(Sample) / NearestSamples) - Location).SizeSquared();
			if (D < BestSampleDistance)
			{
				BestSampleDistance = D;
				BestSample = Sample;
			}
		}
		BestSamples[Segment] = BestSample;
		Bound = FMath::Min(Bound, BestSampleDistance);
	}

	double BestKey = 0.0;
	double BestDistance = (Points[0] - Location).SizeSquared();
	for (int32 Segment = 0; Segment < Segments; ++Segment)
	{
		// Bound now includes the samples, so this test can reject segments that passed the first
		// one. The strict comparison keeps ties.
		if (BestSamples[Segment] < 0 || SegmentDistanceLowerBound(Segment, Location) > Bound)
		{
			continue;
		}
		const auto DistanceAt = [this, Segment, &Location](double T) {
			return (SegmentLocation(Segment, T) - Location).SizeSquared();
		};
		const int32 BestSample = BestSamples[Segment];
		const double BestSampleDistance = DistanceAt(static_cast<double>(BestSample) / NearestSamples);
		// Golden-section search around the best sample.
		double Lo = static_cast<double>(FMath::Max(BestSample - 1, 0)) / NearestSamples;
		// The bracket reaches one sample to each side, cut off at the segment's ends: best sample
		// 4 searches [3/16, 5/16].
		double Hi = static_cast<double>(FMath::Min(BestSample + 1, NearestSamples)) / NearestSamples;
		constexpr double InvPhi = 0.6180339887498949;
		double A = Hi - (Hi - Lo) * InvPhi;
		double B = Lo + (Hi - Lo) * InvPhi;
		double DA = DistanceAt(A);
		double DB = DistanceAt(B);
		for (int32 Iteration = 0; Iteration < 60; ++Iteration)
		{
			// The side with the larger value is dropped. The golden ratio makes one old probe land
			// where the new bracket needs it, so each round evaluates one new point. Sixty rounds
			// shrink the bracket by a factor of about 3e-13.
			if (DA <= DB)
			{
				Hi = B;
				B = A;
				DB = DA;
				A = Hi - (Hi - Lo) * InvPhi;
				DA = DistanceAt(A);
			}
			else
			{
				Lo = A;
				A = B;
				DA = DB;
				B = Lo + (Hi - Lo) * InvPhi;
				DB = DistanceAt(B);
			}
		}
		double T = 0.5 * (Lo + Hi);
		double D = DistanceAt(T);
		// The search is only as exact as the square root of the rounding; a few Newton steps
		// on the derivative of the distance finish it.
		for (int32 Iteration = 0; Iteration < 4; ++Iteration)
		{
			const FVector Offset = SegmentLocation(Segment, T) - Location;
			const FVector First = SegmentDerivative(Segment, T);
			const double Slope = Offset | First;
			// Slope and Curvature are the first and second derivatives of half the squared
			// distance; the common factor 2 cancels in the division.
			const double Curvature = (First | First) + (Offset | SegmentSecondDerivative(Segment, T));
			// Without positive curvature a Newton step could head for a maximum, so the search
			// result stands.
			if (!(Curvature > 0.0))
			{
				break;
			}
			const double Next = FMath::Clamp(T - Slope / Curvature, 0.0, 1.0);
			const double NextDistance = DistanceAt(Next);
			// Accept a step only if it is no farther away than the current one.
			if (!(NextDistance <= D))
			{
				break;
			}
			T = Next;
			D = NextDistance;
		}
		const double SampleT = static_cast<double>(BestSample) / NearestSamples;
		// The bracket may hold more than one minimum, and the search may settle in the worse; the
		// sample itself is then the better answer.
		if (BestSampleDistance < D)
		{
			T = SampleT;
			D = BestSampleDistance;
		}
		// Strictly less, so a tie keeps the earlier key. At the joint of a closed loop, a location
		// on point 0 gives key 0 and not the segment count.
		if (D < BestDistance)
		{
			BestDistance = D;
			BestKey = Segment + T;
		}
	}
	bHasLastNearest = true;
	LastNearestLocation = Location;
	LastNearestKey = BestKey;
	return BestKey;
}

// ---- USplineComponent ----

USplineComponent::USplineComponent()
{
	// A straight default of length 100. AddSplinePoint appends after these two, so clear the
	// points first to start afresh.
	SplinePoints = {FVector(0, 0, 0), FVector(100, 0, 0)};
}

// Compares the cached curve with the current points and loop flag, and rebuilds on a difference.
// That is why the setters can ignore bUpdateSpline. The reference is to the cache itself, so a
// later rebuild changes what it shows.
const FHermiteSpline& USplineComponent::Curve() const
{
	bool bStale = !bCurveBuilt || CachedCurve.IsClosedLoop() != bClosedLoop ||
	              CachedCurve.GetPoints().Num() != SplinePoints.Num();
	// Stopping once stale also keeps the index valid, as differing counts have already set the
	// flag.
	for (int32 Index = 0; !bStale && Index < SplinePoints.Num(); ++Index)
	{
		bStale = CachedCurve.GetPoints()[Index] != SplinePoints[Index];
	}
	if (bStale)
	{
		CachedCurve.Build(SplinePoints, bClosedLoop);
		bCurveBuilt = true;
	}
	return CachedCurve;
}

FVector USplineComponent::ToSpace(const FVector& LocalPosition, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().TransformPosition(LocalPosition)
	                                                        : LocalPosition;
}

FVector USplineComponent::DirectionToSpace(const FVector& LocalTangent,
                                           ESplineCoordinateSpace::Type CoordinateSpace) const
{
	// TransformVector applies rotation and scale but no translation. Scale alters the length, so
	// normalising comes last; a zero tangent stays zero.
	const FVector Tangent = CoordinateSpace == ESplineCoordinateSpace::World
	                            ? GetComponentTransform().TransformVector(LocalTangent)
	                            : LocalTangent;
	return Tangent.GetSafeNormal();
}

void USplineComponent::ClearSplinePoints(bool /*bUpdateSpline*/)
{
	SplinePoints.Empty();
}

void USplineComponent::AddSplinePoint(const FVector& Position, ESplineCoordinateSpace::Type CoordinateSpace,
                                      bool /*bUpdateSpline*/)
{
	// Points are stored in local space, converted with the transform at the time of the call, so
	// the curve then moves with the component.
	SplinePoints.Add(CoordinateSpace == ESplineCoordinateSpace::World
	                     ? GetComponentTransform().InverseTransformPosition(Position)
	                     : Position);
}

void USplineComponent::SetSplinePoints(const TArray<FVector>& Points, ESplineCoordinateSpace::Type CoordinateSpace,
                                       bool /*bUpdateSpline*/)
{
	SplinePoints.Empty();
	for (const FVector& Point : Points)
	{
		AddSplinePoint(Point, CoordinateSpace);
	}
}

void USplineComponent::SetClosedLoop(bool bInClosedLoop, bool /*bUpdateSpline*/)
{
	bClosedLoop = bInClosedLoop;
}

FVector USplineComponent::GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	// An invalid index gives the local origin, which in world space is the component's own
	// location.
	return ToSpace(SplinePoints.IsValidIndex(PointIndex) ? SplinePoints[PointIndex] : FVector::ZeroVector,
	               CoordinateSpace);
}

// Measured in local space, without the component's scale: the default spline reports 100 even at
// scale 2.
float USplineComponent::GetSplineLength() const
{
	return static_cast<float>(Curve().GetLength());
}

FVector USplineComponent::GetLocationAtDistanceAlongSpline(float Distance,
                                                           ESplineCoordinateSpace::Type CoordinateSpace) const
{
	const FHermiteSpline& Spline = Curve();
	return ToSpace(Spline.GetLocationAtKey(Spline.GetKeyAtDistance(Distance)), CoordinateSpace);
}

FVector USplineComponent::GetDirectionAtDistanceAlongSpline(float Distance,
                                                            ESplineCoordinateSpace::Type CoordinateSpace) const
{
	const FHermiteSpline& Spline = Curve();
	return DirectionToSpace(Spline.GetDerivativeAtKey(Spline.GetKeyAtDistance(Distance)), CoordinateSpace);
}

float USplineComponent::GetDistanceAlongSplineAtSplinePoint(int32 PointIndex) const
{
	const FHermiteSpline& Spline = Curve();
	// The segment count itself is allowed: it is the last point of an open spline, and on a closed
	// loop the return to point 0, giving the full length.
	if (PointIndex < 0 || PointIndex > Spline.NumSegments())
	{
		return 0.0f;
	}
	return static_cast<float>(Spline.GetDistanceAtKey(PointIndex));
}

// Goes from location to local space, to the nearest key, to the distance at that key; the distance
// is in local units.
float USplineComponent::GetDistanceAlongSplineAtLocation(const FVector& InLocation,
                                                         ESplineCoordinateSpace::Type CoordinateSpace) const
{
	const FVector Local = CoordinateSpace == ESplineCoordinateSpace::World
	                          ? GetComponentTransform().InverseTransformPosition(InLocation)
	                          : InLocation;
	const FHermiteSpline& Spline = Curve();
	return static_cast<float>(Spline.GetDistanceAtKey(Spline.FindNearestKey(Local)));
}

float USplineComponent::FindInputKeyClosestToWorldLocation(const FVector& WorldLocation) const
{
	return static_cast<float>(Curve().FindNearestKey(GetComponentTransform().InverseTransformPosition(WorldLocation)));
}

FVector USplineComponent::GetLocationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return ToSpace(Curve().GetLocationAtKey(InKey), CoordinateSpace);
}

FVector USplineComponent::GetDirectionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return DirectionToSpace(Curve().GetDerivativeAtKey(InKey), CoordinateSpace);
}

float USplineComponent::GetInputKeyAtDistanceAlongSpline(float Distance) const
{
	return static_cast<float>(Curve().GetKeyAtDistance(Distance));
}
