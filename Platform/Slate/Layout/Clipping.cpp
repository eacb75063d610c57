/*
 * Turns a local rectangle into four window-space corners and tests points against them. Both
 * constructors go through Init, which stores the corners in order round the perimeter, as the edge
 * walk in IsPointInside requires.
 */
#include "Layout/Clipping.h"

FSlateClippingZone::FSlateClippingZone(const FGeometry& Geometry)
{
	Init(Geometry.GetAccumulatedRenderTransform(), Geometry.GetLocalSize());
}

FSlateClippingZone::FSlateClippingZone(const FPaintGeometry& PaintGeometry)
{
	Init(PaintGeometry.Transform, PaintGeometry.LocalSize);
}

void FSlateClippingZone::Init(const FSlateRenderTransform& Transform, const FVector2D& LocalSize)
{
	Corners[0] = Transform.TransformPoint(FVector2D(0, 0));
	Corners[1] = Transform.TransformPoint(FVector2D(LocalSize.X, 0));
	Corners[2] = Transform.TransformPoint(LocalSize);
	Corners[3] = Transform.TransformPoint(FVector2D(0, LocalSize.Y));
	double M00, M01, M10, M11;
	Transform.GetMatrix(M00, M01, M10, M11);
	bAxisAligned = M01 == 0.0 && M10 == 0.0;
}

bool FSlateClippingZone::IsPointInside(const FVector2D& P) const
{
	// Inside a convex quad: the point is on the same side of every edge.
	constexpr double Slack = 1e-6;
	bool bPositive = false, bNegative = false;
	for (int32 i = 0; i < 4; ++i)
	{
		const FVector2D& A = Corners[i];
		const FVector2D& B = Corners[(i + 1) % 4];
		// For the edge (0,0) to (10,0), point (5,3) gives 30 and (5,-3) gives -30. A mirrored quad
		// flips the signs, so only a mix of both means outside.
		const double Cross = (B - A) ^ (P - A);
		if (Cross > Slack) bPositive = true;
		if (Cross < -Slack) bNegative = true;
	}
	return !(bPositive && bNegative);
}
