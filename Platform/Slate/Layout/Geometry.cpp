/*
 * Builds geometries from a window's root down to nested widgets and maps points between local
 * units and window pixels. Each child multiplies the layout scale and puts its own transform in
 * front of the parent's, so the innermost applies first. Hit tests and render bounds use the
 * accumulated render transform; layout bounds use only absolute position and scale.
 */
#include "Layout/Geometry.h"

#include "Math/UnrealMathUtility.h"

FGeometry FGeometry::MakeRoot(const FVector2D& LocalSize, const FVector2D& AbsolutePosition, float Scale)
{
	FGeometry G;
	G.Size = LocalSize;
	G.Scale = Scale;
	G.AbsolutePosition = AbsolutePosition;
	G.AccumulatedRenderTransform = FSlateRenderTransform(Scale, AbsolutePosition);
	return G;
}

FGeometry FGeometry::MakeChild(const FVector2D& LocalOffset, const FVector2D& LocalSize, float ChildScale) const
{
	FGeometry G;
	G.Size = LocalSize;
	G.Scale = Scale * ChildScale;
	G.Position = LocalOffset;
	// The offset is in parent units, so ChildScale plays no part: parent position 100, scale 2 and
	// offset 10 give 120.
	G.AbsolutePosition = AbsolutePosition + LocalOffset * static_cast<double>(Scale);
	// With child scale 0.5 and offset 10 under a root at 100 with scale 2, local 4 becomes 12 in
	// the parent and 124 in the window.
	G.AccumulatedRenderTransform =
		FSlateRenderTransform(ChildScale, LocalOffset).Concatenate(AccumulatedRenderTransform);
	return G;
}

FGeometry FGeometry::MakeChild(const FVector2D& LocalOffset, const FVector2D& LocalSize,
                               const FSlateRenderTransform& ChildRenderTransform,
                               const FVector2D& RenderTransformPivot) const
{
	FGeometry G = MakeChild(LocalOffset, LocalSize);
	if (!ChildRenderTransform.IsIdentity())
	{
		// About the pivot: move the pivot to the origin, transform, move it back.
		const FVector2D Pivot = LocalSize * RenderTransformPivot;
		// A size of 100 by 40 with pivot (0.5, 0.5) rotates or scales about (50, 20), which itself
		// stays put.
		const FSlateRenderTransform AboutPivot = FSlateRenderTransform(-Pivot)
		                                             .Concatenate(ChildRenderTransform)
		                                             .Concatenate(FSlateRenderTransform(Pivot));
		G.AccumulatedRenderTransform = AboutPivot.Concatenate(G.AccumulatedRenderTransform);
	}
	return G;
}

FPaintGeometry FGeometry::ToPaintGeometry(const FVector2D& LocalOffset, const FVector2D& LocalSize) const
{
	return FPaintGeometry(FSlateRenderTransform(LocalOffset).Concatenate(AccumulatedRenderTransform), LocalSize);
}

FVector2D FGeometry::AbsoluteToLocal(const FVector2D& AbsoluteCoordinate) const
{
	return AccumulatedRenderTransform.Inverse().TransformPoint(AbsoluteCoordinate);
}

FVector2D FGeometry::LocalToAbsolute(const FVector2D& LocalCoordinate) const
{
	return AccumulatedRenderTransform.TransformPoint(LocalCoordinate);
}

bool FGeometry::IsUnderLocation(const FVector2D& AbsoluteCoordinate) const
{
	// A transform that flattens the widget has no inverse, so this test must come before
	// AbsoluteToLocal.
	if (AccumulatedRenderTransform.GetDeterminant() == 0.0) return false;
	const FVector2D L = AbsoluteToLocal(AbsoluteCoordinate);
	// A little slack so that points on an edge survive the round trip through the inverse.
	constexpr double Slack = 1e-6;
	return L.X >= -Slack && L.Y >= -Slack && L.X <= Size.X + Slack && L.Y <= Size.Y + Slack;
}

namespace
{
FSlateRect BoundsOf(const FSlateRenderTransform& T, const FVector2D& Size)
{
	const FVector2D C[4] = {T.TransformPoint(FVector2D(0, 0)), T.TransformPoint(FVector2D(Size.X, 0)),
	                        T.TransformPoint(FVector2D(0, Size.Y)), T.TransformPoint(Size)};
	// Starts from a real corner and looks at all four, since under rotation any of them can be the
	// outermost.
	double L = C[0].X, R = C[0].X, Tp = C[0].Y, B = C[0].Y;
	for (const FVector2D& P : C)
	{
		L = FMath::Min(L, P.X);
		R = FMath::Max(R, P.X);
		Tp = FMath::Min(Tp, P.Y);
		B = FMath::Max(B, P.Y);
	}
	return FSlateRect(static_cast<float>(L), static_cast<float>(Tp), static_cast<float>(R), static_cast<float>(B));
}
}

FSlateRect FGeometry::GetRenderBoundingRect() const { return BoundsOf(AccumulatedRenderTransform, Size); }

FSlateRect FGeometry::GetLayoutBoundingRect() const
{
	// Size 50 by 20 at (10, 10) with scale 2 spans (10, 10) to (110, 50).
	return FSlateRect(AbsolutePosition, AbsolutePosition + Size * static_cast<double>(Scale));
}
