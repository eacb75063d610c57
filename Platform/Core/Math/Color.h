/*
 * Pairs a compact byte colour with a float colour for arithmetic. The operators of FLinearColor
 * work channel by channel without limiting, so results may leave [0, 1] until GetClamped or
 * ToFColor brings them back. Converting from FColor decodes sRGB, while on the way back the caller
 * decides through bSRGB whether to encode. The compound operators and the scalar-first product are
 * built on the binary ones, so a change there reaches them too.
 */
#pragma once
// Colours. FColor holds four bytes in the memory order B, G, R, A (the engine's; serialised
// members follow it), constructed as (R, G, B, A). FLinearColor holds four floats.
// Default-constructed colours are zero, alpha included.

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

struct FLinearColor;

struct FColor
{
	// Declaration order fixes the byte layout: FColor(1, 2, 3, 4) lies in memory as 3, 2, 1, 4.
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	// Only declared here, because FColor is incomplete inside its own body; the definitions follow
	// the struct.
	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;
	static const FColor Yellow;

	constexpr FColor() = default;
	// Alpha defaults to 255, so FColor(10, 20, 30) is opaque although FColor() has alpha 0.
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}

	constexpr bool operator==(const FColor& C) const { return B == C.B && G == C.G && R == C.R && A == C.A; }
	constexpr bool operator!=(const FColor& C) const { return !(*this == C); }
};

// Being inline, these can be defined in a header that many source files include and still be one
// object each.
inline const FColor FColor::White(255, 255, 255, 255);
inline const FColor FColor::Black(0, 0, 0, 255);
inline const FColor FColor::Transparent(0, 0, 0, 0);
inline const FColor FColor::Red(255, 0, 0, 255);
inline const FColor FColor::Green(0, 255, 0, 255);
inline const FColor FColor::Blue(0, 0, 255, 255);
inline const FColor FColor::Yellow(255, 255, 0, 255);

struct FLinearColor
{
	// Red comes first here, unlike in FColor, so code that walks the channels by position cannot
	// treat both types alike.
	float R = 0;
	float G = 0;
	float B = 0;
	float A = 0;

	static const FLinearColor White;
	static const FLinearColor Gray;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	constexpr FLinearColor() = default;
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	// Decodes an sRGB colour: R, G and B through the 256-entry sRGB-to-linear table
	// (IEC 61966-2-1), alpha as A / 255.
	explicit FLinearColor(const FColor& Color);
	// A byte of 128 becomes about 0.216 in R, G or B but about 0.502 in alpha, which is not
	// decoded.
	static FLinearColor FromSRGBColor(const FColor& Color) { return FLinearColor(Color); }

	// Each channel limited to [0, 1] (a NaN counts as 1), then R, G and B sRGB-encoded when
	// bSRGB is set (alpha never is), then quantised as floor(x * 255.999), so only an exact 1
	// reaches 255 and decoding and re-encoding returns every byte unchanged.
	FColor ToFColor(bool bSRGB) const;

	// Alpha takes part like the other channels: the sum of two opaque colours has alpha 2, and
	// their difference has alpha 0.
	constexpr FLinearColor operator+(const FLinearColor& C) const { return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A); }
	constexpr FLinearColor operator-(const FLinearColor& C) const { return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A); }
	constexpr FLinearColor operator*(const FLinearColor& C) const { return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A); }
	// A zero channel in C gives infinity, or NaN for 0 / 0, as usual for floats.
	constexpr FLinearColor operator/(const FLinearColor& C) const { return FLinearColor(R / C.R, G / C.G, B / C.B, A / C.A); }
	template <typename U>
		requires TvMath::IsArithmetic<U>
	constexpr FLinearColor operator*(U Scalar) const
	{
		// Converted once, so int and double factors also give float arithmetic. Alpha is scaled
		// too: White * 2 is (2, 2, 2, 2).
		const float S = static_cast<float>(Scalar);
		return FLinearColor(R * S, G * S, B * S, A * S);
	}
	template <typename U>
		requires TvMath::IsArithmetic<U>
	constexpr FLinearColor operator/(U Scalar) const
	{
		// Dividing each channel, rather than multiplying by 1 / S, avoids a second rounding.
		const float S = static_cast<float>(Scalar);
		return FLinearColor(R / S, G / S, B / S, A / S);
	}
	FLinearColor& operator+=(const FLinearColor& C) { return *this = *this + C; }
	FLinearColor& operator-=(const FLinearColor& C) { return *this = *this - C; }
	// The product is complete before it is assigned, so C may be this same object: X *= X squares
	// the original channels.
	FLinearColor& operator*=(const FLinearColor& C) { return *this = *this * C; }
	template <typename U>
		requires TvMath::IsArithmetic<U>
	FLinearColor& operator*=(U Scalar)
	{
		return *this = *this * Scalar;
	}
	template <typename U>
		requires TvMath::IsArithmetic<U>
	FLinearColor& operator/=(U Scalar)
	{
		return *this = *this / Scalar;
	}

	// Exact comparison, so a NaN channel makes a colour unequal even to itself; Equals suits
	// computed values better.
	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
	bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// The limit is inclusive and holds per channel, not for the total difference: with
		// tolerance 0.1, colours 0.05 apart in all four channels are equal.
		return FMath::Abs(R - C.R) <= Tolerance && FMath::Abs(G - C.G) <= Tolerance &&
		       FMath::Abs(B - C.B) <= Tolerance && FMath::Abs(A - C.A) <= Tolerance;
	}
	FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const
	{
		// Answers a new colour with alpha limited as well; by default (2, -1, 0.5, 3) becomes (1,
		// 0, 0.5, 1).
		return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax),
		                    FMath::Clamp(A, InMin, InMax));
	}
};

inline const FLinearColor FLinearColor::White(1.0f, 1.0f, 1.0f, 1.0f);
// Half in linear terms: ToFColor(true) makes each 0.5 a 188, ToFColor(false) a 127.
inline const FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f, 1.0f);
inline const FLinearColor FLinearColor::Black(0.0f, 0.0f, 0.0f, 1.0f);
inline const FLinearColor FLinearColor::Transparent(0.0f, 0.0f, 0.0f, 0.0f);
inline const FLinearColor FLinearColor::Red(1.0f, 0.0f, 0.0f, 1.0f);
inline const FLinearColor FLinearColor::Green(0.0f, 1.0f, 0.0f, 1.0f);
inline const FLinearColor FLinearColor::Blue(0.0f, 0.0f, 1.0f, 1.0f);
inline const FLinearColor FLinearColor::Yellow(1.0f, 1.0f, 0.0f, 1.0f);

template <typename U>
	requires TvMath::IsArithmetic<U>
constexpr FLinearColor operator*(U Scalar, const FLinearColor& C)
{
	// Forwards to the member operator, so both operand orders give the same result.
	return C * Scalar;
}

// These stop the build if an added member or padding changes the size that byte-wise users of the
// colours depend on.
static_assert(sizeof(FColor) == 4, "FColor is four packed bytes");
static_assert(sizeof(FLinearColor) == 16, "FLinearColor is four packed floats");
