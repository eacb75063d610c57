/*
 * Stores a rectangle by its edges as floats, so size and emptiness are derived from them on each
 * call. The edges are not reordered or checked, and a right edge left of the left one simply means
 * empty.
 */
#pragma once
// An axis-aligned rectangle in absolute (window) space: left, top, right, bottom.
#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"

struct FSlateRect
{
	// The defaults make a zero-size rectangle, which IsEmpty reports as empty.
	float Left = -1.0f;
	float Top = -1.0f;
	float Right = -1.0f;
	float Bottom = -1.0f;

	constexpr FSlateRect() = default;
	constexpr FSlateRect(float InLeft, float InTop, float InRight, float InBottom)
		: Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}
	FSlateRect(const FVector2D& TopLeft, const FVector2D& BottomRight)
		: Left(static_cast<float>(TopLeft.X)), Top(static_cast<float>(TopLeft.Y)),
		  Right(static_cast<float>(BottomRight.X)), Bottom(static_cast<float>(BottomRight.Y))
	{
	}

	FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
	FVector2D GetBottomRight() const { return FVector2D(Right, Bottom); }
	FVector2D GetSize() const { return FVector2D(Right - Left, Bottom - Top); }
	bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
	// Edges count as inside.
	bool ContainsPoint(const FVector2D& P) const { return P.X >= Left && P.X <= Right && P.Y >= Top && P.Y <= Bottom; }
	// Rectangles that don't overlap give crossed edges: 0 to 10 with 20 to 30 yields left 20 and
	// right 10. Check IsEmpty before using GetSize, which would be negative.
	FSlateRect IntersectionWith(const FSlateRect& O) const
	{
		return FSlateRect(FMath::Max(Left, O.Left), FMath::Max(Top, O.Top), FMath::Min(Right, O.Right),
		                  FMath::Min(Bottom, O.Bottom));
	}
	bool operator==(const FSlateRect& O) const
	{
		return Left == O.Left && Top == O.Top && Right == O.Right && Bottom == O.Bottom;
	}
};
