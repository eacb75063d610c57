#pragma once
// The place a widget was given: its local size and two transforms from its local space to
// window pixels. The layout transform (absolute position and scale) is what arrangement
// produced; the render transform adds every render transform of the widget and its
// ancestors, and is what painting and hit testing use.
#include "CoreTypes.h"
#include "Layout/SlateRect.h"
#include "Math/Vector2D.h"
#include "Rendering/PaintGeometry.h"
#include "Rendering/SlateRenderTransform.h"

class FGeometry
{
public:
	FGeometry() = default;

	// A window's root: LocalSize in layout units at Scale pixels per unit, placed at
	// AbsolutePosition (pixels).
	static FGeometry MakeRoot(const FVector2D& LocalSize, const FVector2D& AbsolutePosition, float Scale);

	// A child at LocalOffset of LocalSize (parent units), optionally scaled.
	FGeometry MakeChild(const FVector2D& LocalOffset, const FVector2D& LocalSize, float ChildScale = 1.0f) const;
	// The same with the child's own render transform applied about its pivot (0..1 of
	// its size): it changes what is drawn and hit, not the layout.
	FGeometry MakeChild(const FVector2D& LocalOffset, const FVector2D& LocalSize,
	                    const FSlateRenderTransform& ChildRenderTransform, const FVector2D& RenderTransformPivot) const;

	FPaintGeometry ToPaintGeometry() const { return FPaintGeometry(AccumulatedRenderTransform, Size); }
	// A rectangle inside this geometry (local units).
	FPaintGeometry ToPaintGeometry(const FVector2D& LocalOffset, const FVector2D& LocalSize) const;
	FPaintGeometry ToOffsetPaintGeometry(const FVector2D& LocalOffset) const { return ToPaintGeometry(LocalOffset, Size); }

	const FVector2D& GetLocalSize() const { return Size; }
	// Layout-space size and position in pixels (without render transforms).
	FVector2D GetAbsoluteSize() const { return Size * Scale; }
	const FVector2D& GetAbsolutePosition() const { return AbsolutePosition; }
	float GetAccumulatedLayoutScale() const { return Scale; }
	const FSlateRenderTransform& GetAccumulatedRenderTransform() const { return AccumulatedRenderTransform; }

	// Window pixels to local units and back, through the render transform.
	FVector2D AbsoluteToLocal(const FVector2D& AbsoluteCoordinate) const;
	FVector2D LocalToAbsolute(const FVector2D& LocalCoordinate) const;
	// True when the point (window pixels) lies on the widget as drawn; edges count.
	bool IsUnderLocation(const FVector2D& AbsoluteCoordinate) const;

	// The axis-aligned bounds of the drawn widget, and of its layout rectangle.
	FSlateRect GetRenderBoundingRect() const;
	FSlateRect GetLayoutBoundingRect() const;

	bool operator==(const FGeometry& O) const
	{
		return Size == O.Size && Scale == O.Scale && AbsolutePosition == O.AbsolutePosition && Position == O.Position &&
		       AccumulatedRenderTransform == O.AccumulatedRenderTransform;
	}
	bool operator!=(const FGeometry& O) const { return !(*this == O); }

	// Public as in the engine; prefer the getters.
	FVector2D Size = FVector2D::ZeroVector;
	float Scale = 1.0f;
	FVector2D AbsolutePosition = FVector2D::ZeroVector;
	// Offset within the parent (parent units).
	FVector2D Position = FVector2D::ZeroVector;

private:
	FSlateRenderTransform AccumulatedRenderTransform;
};
