#pragma once
// Axis-aligned box: two corners and a validity byte. A default box is zero and invalid; a box
// made from two corners is valid. The corners are taken as given (not reordered).

#include "CoreTypes.h"
#include "Math/Vector.h"

struct FBox
{
	FVector Min;
	FVector Max;
	uint8 IsValid = 0;

	constexpr FBox() = default;
	constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(1) {}

	// Compares the corners only, as the engine does; the flag is a separate member.
	constexpr bool operator==(const FBox& Other) const { return Min == Other.Min && Max == Other.Max; }
	constexpr bool operator!=(const FBox& Other) const { return !(*this == Other); }
};
