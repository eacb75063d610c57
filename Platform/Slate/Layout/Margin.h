/*
 * Holds four edge distances, zero by default, with edge-by-edge arithmetic and sums per axis.
 * Nothing clamps the edges, so subtraction can leave negative ones.
 */
#pragma once
// Space around a widget inside its slot: left, top, right, bottom, in layout units.
#include "CoreTypes.h"
#include "Math/Vector2D.h"
#include "Types/SlateEnums.h"

struct FMargin
{
	float Left = 0.0f;
	float Top = 0.0f;
	float Right = 0.0f;
	float Bottom = 0.0f;

	constexpr FMargin() = default;
	// Not explicit, so a plain float converts where a margin is expected: 4.0f gives 4 on each
	// edge.
	constexpr FMargin(float Uniform) : Left(Uniform), Top(Uniform), Right(Uniform), Bottom(Uniform) {}
	// Both sides get the full value: (8, 2) adds 16 to the width and 4 to the height.
	constexpr FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
	constexpr FMargin(float InLeft, float InTop, float InRight, float InBottom)
		: Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}

	// Left + right and top + bottom.
	FVector2D GetDesiredSize() const { return FVector2D(Left + Right, Top + Bottom); }
	FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
	// The axis is fixed at compile time; an orientation other than horizontal gives the vertical
	// total.
	template <EOrientation Orientation>
	float GetTotalSpaceAlong() const
	{
		return Orientation == Orient_Horizontal ? Left + Right : Top + Bottom;
	}

	constexpr FMargin operator+(const FMargin& O) const { return FMargin(Left + O.Left, Top + O.Top, Right + O.Right, Bottom + O.Bottom); }
	constexpr FMargin operator-(const FMargin& O) const { return FMargin(Left - O.Left, Top - O.Top, Right - O.Right, Bottom - O.Bottom); }
	constexpr FMargin operator*(float Scale) const { return FMargin(Left * Scale, Top * Scale, Right * Scale, Bottom * Scale); }
	// Compares floats exactly, without tolerance.
	constexpr bool operator==(const FMargin& O) const
	{
		return Left == O.Left && Top == O.Top && Right == O.Right && Bottom == O.Bottom;
	}
	constexpr bool operator!=(const FMargin& O) const { return !(*this == O); }
};
