#pragma once
// A spline through points, as a component placed in the world.
//
// The curve (FHermiteSpline): a cubic Hermite segment between each pair of neighbouring
// points, with automatic tangents in the Catmull-Rom way - each inner point's tangent is
// half the difference of its neighbours, (P[i+1] - P[i-1]) / 2 - and clamped ends on an
// open spline: the first and last tangents are the one-sided differences P[1] - P[0]
// and P[n-1] - P[n-2]. So a two-point spline is the straight segment, run at constant
// speed. A closed loop adds the segment from the last point back to the first, and every
// tangent uses its neighbours around the loop.
//
// Parametrisation: the input key runs from 0 at the first point to 1 at the second and
// so on (the number of segments at the end). Distances along the spline are arc lengths,
// looked up through a reparameterisation table (16 steps a segment, each measured by
// Gauss-Legendre quadrature) and refined on the curve itself, so distance and location
// agree to a small fraction of a unit.
//
// The component keeps its points in its own (local) space, so they move with it; the
// world-space variants go through the component's world transform. Its default points
// are (0, 0, 0) and (100, 0, 0), as the engine's. Distances outside [0, length] are
// clamped to the ends, on closed loops too. A spline without points answers the
// component's origin, with one point that point; both have length 0 and answer a zero
// direction, as does any place where the curve stands still.
//
// The points may also be set through the reflection (SplinePoints, bClosedLoop, e.g. by
// level content): the curve is rebuilt whenever it is used after they changed, so the
// bUpdateSpline arguments of the editing functions make no difference.

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "SplineComponent.generated.h"

UENUM(BlueprintType)
namespace ESplineCoordinateSpace
{
enum Type
{
	Local,
	World
};
}

// The curve maths, in the points' own space.
class FHermiteSpline
{
public:
	static constexpr int32 StepsPerSegment = 16;

	void Build(const TArray<FVector>& InPoints, bool bInClosedLoop);

	int32 NumPoints() const { return Points.Num(); }
	int32 NumSegments() const;
	bool IsClosedLoop() const { return bClosedLoop; }
	// Largest input key (the number of segments; 0 without segments).
	double GetMaxKey() const { return static_cast<double>(NumSegments()); }
	double GetLength() const { return Distances.IsEmpty() ? 0.0 : Distances.Last(); }
	const TArray<FVector>& GetPoints() const { return Points; }
	const TArray<FVector>& GetTangents() const { return Tangents; }

	// At an input key, clamped to [0, GetMaxKey()].
	FVector GetLocationAtKey(double Key) const;
	FVector GetDerivativeAtKey(double Key) const;
	double GetDistanceAtKey(double Key) const;
	// The input key at a distance, clamped to [0, GetLength()].
	double GetKeyAtDistance(double Distance) const;
	// The input key of the point of the curve nearest Location (the first of equally near
	// ones). Not for concurrent use: it keeps its last answer.
	double FindNearestKey(const FVector& Location) const;

private:
	void SegmentAt(double Key, int32& OutSegment, double& OutT) const;
	FVector SegmentLocation(int32 Segment, double T) const;
	FVector SegmentDerivative(int32 Segment, double T) const;
	FVector SegmentSecondDerivative(int32 Segment, double T) const;
	// Arc length of a segment between two parameters.
	double SegmentLength(int32 Segment, double T0, double T1) const;
	// No point of the segment is nearer to Location than the square root of this.
	double SegmentDistanceLowerBound(int32 Segment, const FVector& Location) const;

	TArray<FVector> Points;
	TArray<FVector> Tangents;
	bool bClosedLoop = false;
	// Distance at each step: index Segment * StepsPerSegment + Step, one more at the end.
	TArray<double> Distances;
	// The last nearest-point question and its answer, until the curve is built again.
	mutable bool bHasLastNearest = false;
	mutable FVector LastNearestLocation;
	mutable double LastNearestKey = 0.0;
};

UCLASS()
class USplineComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	USplineComponent();

	// ---- Points -----------------------------------------------------------------------
	void ClearSplinePoints(bool bUpdateSpline = true);
	void AddSplinePoint(const FVector& Position, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);
	void SetSplinePoints(const TArray<FVector>& Points, ESplineCoordinateSpace::Type CoordinateSpace,
	                     bool bUpdateSpline = true);
	void SetClosedLoop(bool bInClosedLoop, bool bUpdateSpline = true);
	bool IsClosedLoop() const { return bClosedLoop; }
	// Nothing to do: the curve follows its points by itself (see the top of the file).
	void UpdateSpline() { Curve(); }
	int32 GetNumberOfSplinePoints() const { return SplinePoints.Num(); }
	// Index outside the points: the zero vector (local) or the component's origin (world).
	FVector GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;

	// ---- Queries by distance ------------------------------------------------------------------
	float GetSplineLength() const;
	FVector GetLocationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
	// The unit tangent.
	FVector GetDirectionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
	// The distance of a point: 0 for the first; on a closed loop the number of points
	// also answers (the full length). Another index answers 0.
	float GetDistanceAlongSplineAtSplinePoint(int32 PointIndex) const;
	// The distance along the spline of the point of the spline nearest InLocation.
	float GetDistanceAlongSplineAtLocation(const FVector& InLocation, ESplineCoordinateSpace::Type CoordinateSpace) const;

	// ---- Queries by input key ---------------------------------------------------------------
	float FindInputKeyClosestToWorldLocation(const FVector& WorldLocation) const;
	FVector GetLocationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetDirectionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	float GetInputKeyAtDistanceAlongSpline(float Distance) const;

private:
	// The points, in the component's local space.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<FVector> SplinePoints;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bClosedLoop = false;

	// The curve of the current points, rebuilt when they have changed.
	const FHermiteSpline& Curve() const;
	FVector ToSpace(const FVector& LocalPosition, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector DirectionToSpace(const FVector& LocalTangent, ESplineCoordinateSpace::Type CoordinateSpace) const;

	mutable FHermiteSpline CachedCurve;
	mutable bool bCurveBuilt = false;
};
