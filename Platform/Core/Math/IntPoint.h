/*
 * Plain int32 value types that compare exactly, component by component, and do no range checks. A
 * rectangle holds just its two corners and recomputes its extents from them on each call, so
 * moving a corner needs no other update.
 */
#pragma once
// Integer points, vectors and rectangles (resolutions, dispatch sizes, viewport rectangles).

#include "CoreTypes.h"

struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	static const FIntPoint ZeroValue;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}

	constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	constexpr bool operator!=(const FIntPoint& Other) const { return !(*this == Other); }
	constexpr FIntPoint operator+(const FIntPoint& Other) const { return FIntPoint(X + Other.X, Y + Other.Y); }
	constexpr FIntPoint operator-(const FIntPoint& Other) const { return FIntPoint(X - Other.X, Y - Other.Y); }
};

// Defined outside the struct because FIntPoint must be complete before a constant of its own type
// can be built.
inline const FIntPoint FIntPoint::ZeroValue(0, 0);

struct FIntVector
{
	int32 X = 0;
	int32 Y = 0;
	int32 Z = 0;

	constexpr FIntVector() = default;
	constexpr FIntVector(int32 InX, int32 InY, int32 InZ) : X(InX), Y(InY), Z(InZ) {}

	constexpr bool operator==(const FIntVector& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z; }
	constexpr bool operator!=(const FIntVector& Other) const { return !(*this == Other); }
};

// Min inclusive, Max exclusive, as the engine's viewport rectangles are.
struct FIntRect
{
	FIntPoint Min;
	FIntPoint Max;

	constexpr FIntRect() = default;
	constexpr FIntRect(int32 X0, int32 Y0, int32 X1, int32 Y1) : Min(X0, Y0), Max(X1, Y1) {}
	constexpr FIntRect(FIntPoint InMin, FIntPoint InMax) : Min(InMin), Max(InMax) {}

	// With Max exclusive no +1 is needed: Min.X 10 and Max.X 20 cover columns 10 to 19, a width of
	// 10. Swapped corners give a negative value, not 0.
	constexpr int32 Width() const { return Max.X - Min.X; }
	constexpr int32 Height() const { return Max.Y - Min.Y; }
	constexpr FIntPoint Size() const { return FIntPoint(Width(), Height()); }
	// The product must fit in int32. Two negative extents give a positive area, so its sign does
	// not show that the corners are in order.
	constexpr int32 Area() const { return Width() * Height(); }

	constexpr bool operator==(const FIntRect& Other) const { return Min == Other.Min && Max == Other.Max; }
	constexpr bool operator!=(const FIntRect& Other) const { return !(*this == Other); }
};
