#pragma once
// Clipping of what a widget's children draw and where they can be hit.
#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Layout/Geometry.h"
#include "Math/Vector2D.h"

enum class EWidgetClipping : uint8
{
	// The parent's clipping applies; the widget adds none.
	Inherit,
	// The widget's drawn bounds clip everything it and its children draw and hit.
	ClipToBounds,
	ClipToBoundsWithoutIntersecting,
	ClipToBoundsAlways,
	OnDemand,
};

// One clipping quad in window pixels (a transformed rectangle).
class FSlateClippingZone
{
public:
	FSlateClippingZone() = default;
	explicit FSlateClippingZone(const FGeometry& Geometry);
	explicit FSlateClippingZone(const FPaintGeometry& PaintGeometry);

	// Inside or on the edge.
	bool IsPointInside(const FVector2D& Point) const;
	bool IsAxisAligned() const { return bAxisAligned; }

	// Corners in order: top left, top right, bottom right, bottom left.
	FVector2D Corners[4];

private:
	void Init(const FSlateRenderTransform& Transform, const FVector2D& LocalSize);
	bool bAxisAligned = true;
};

// The zones in force at one point of painting; a point must lie in all of them.
struct FSlateClippingState
{
	TArray<FSlateClippingZone> Zones;
	bool IsPointInside(const FVector2D& Point) const
	{
		for (const FSlateClippingZone& Z : Zones)
			if (!Z.IsPointInside(Point)) return false;
		return true;
	}
};
