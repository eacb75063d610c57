#pragma once
// Where a draw element goes: a local rectangle of LocalSize at the origin, and the
// transform from that local space to window pixels.
#include "Math/Vector2D.h"
#include "Rendering/SlateRenderTransform.h"

struct FPaintGeometry
{
	FSlateRenderTransform Transform;
	FVector2D LocalSize = FVector2D::ZeroVector;

	FPaintGeometry() = default;
	FPaintGeometry(const FSlateRenderTransform& InTransform, const FVector2D& InLocalSize)
		: Transform(InTransform), LocalSize(InLocalSize)
	{
	}
	const FVector2D& GetLocalSize() const { return LocalSize; }
	const FSlateRenderTransform& GetAccumulatedRenderTransform() const { return Transform; }
};
