/*
 * Checks conversions between FColor, which holds four bytes, and FLinearColor, which holds four
 * floats, along with linear colour arithmetic. Going to linear, the red, green and blue bytes are
 * decoded from sRGB through a table while alpha is only divided by 255. ToFColor goes back,
 * clamping first and applying the sRGB curve when its argument is true. Most comparisons are
 * exact, so a change of rounding or precision in either direction shows up.
 */
#include "Math/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace
{
// Made during static initialisation, before any test runs: the decoding table must already be
// usable then.
const FLinearColor GEarlyColour(FColor(128, 0, 255, 51));
} // namespace

TEST(MathColor, FColorIsStoredBlueGreenRedAlpha)
{
	// The constructor takes red first but memory holds blue first: FColor(169, 7, 228, 200) must
	// read back as the bytes 228, 7, 169, 200.
	static_assert(offsetof(FColor, B) == 0);
	static_assert(offsetof(FColor, G) == 1);
	static_assert(offsetof(FColor, R) == 2);
	static_assert(offsetof(FColor, A) == 3);
	const FColor Colour(169, 7, 228, 200);
	uint8 Bytes[4];
	std::memcpy(Bytes, &Colour, sizeof(Bytes));
	EXPECT_EQ(Bytes[0], 228);
	EXPECT_EQ(Bytes[1], 7);
	EXPECT_EQ(Bytes[2], 169);
	EXPECT_EQ(Bytes[3], 200);
	// Leaving out alpha gives an opaque colour, whereas the default constructor gives alpha 0.
	EXPECT_EQ(FColor(0, 255, 0).A, 255);
	EXPECT_EQ(FColor(), FColor(0, 0, 0, 0));
	EXPECT_NE(FColor(1, 2, 3, 4), FColor(3, 2, 1, 4));
	EXPECT_EQ(FColor::Green, FColor(0, 255, 0, 255));
}

TEST(MathColor, SRGBDecodingByTable)
{
	struct Case
	{
		uint8 Byte;
		double Linear;
	};
	// 10 is on the linear segment (10 / 255 / 12.92), 11 the first byte on the power curve.
	const Case Cases[] = {{0, 0.0},
	                      {10, 10.0 / 255.0 / 12.92},
	                      {11, std::pow((11.0 / 255.0 + 0.055) / 1.055, 2.4)},
	                      {128, 0.21586050011389926},
	                      {188, std::pow((188.0 / 255.0 + 0.055) / 1.055, 2.4)},
	                      {255, 1.0}};
	for (const Case& C : Cases)
	{
		const FLinearColor L(FColor(C.Byte, C.Byte, C.Byte, 255));
		// The expected value is worked out in double and rounded to float once, and the table
		// entry must match it exactly. The int cast makes a failure print a number, since uint8
		// would stream as a character.
		EXPECT_EQ(L.R, static_cast<float>(C.Linear)) << int(C.Byte);
		EXPECT_EQ(L.G, L.R);
		EXPECT_EQ(L.B, L.R);
	}
	// Alpha is not decoded: A / 255.
	EXPECT_EQ(FLinearColor(FColor(0, 0, 0, 51)).A, 51.0f / 255.0f);
	EXPECT_EQ(FLinearColor(FColor(0, 0, 0, 128)).A, 128.0f / 255.0f);
	EXPECT_EQ(FLinearColor::FromSRGBColor(FColor(128, 0, 255, 51)), FLinearColor(FColor(128, 0, 255, 51)));
	// A table not yet filled when this global was built would have left zeros here.
	EXPECT_NEAR(GEarlyColour.R, 0.2158605f, 1e-7f);
	EXPECT_EQ(GEarlyColour.B, 1.0f);
	// Channels decode independently.
	const FLinearColor Mixed(FColor(255, 128, 0, 0));
	EXPECT_EQ(Mixed.R, 1.0f);
	EXPECT_EQ(Mixed.G, FLinearColor(FColor(128, 128, 128)).R);
	EXPECT_EQ(Mixed.B, 0.0f);
	EXPECT_EQ(Mixed.A, 0.0f);
	// The table rises strictly.
	float Previous = -1.0f;
	// The counter is int32 because a uint8 would wrap from 255 to 0 and never end the loop.
	// Previous starts at -1 so that byte 0, which decodes to 0.0, also passes the strict test.
	for (int32 Byte = 0; Byte < 256; ++Byte)
	{
		const float Value = FLinearColor(FColor(static_cast<uint8>(Byte), 0, 0)).R;
		EXPECT_GT(Value, Previous) << Byte;
		Previous = Value;
	}
}

TEST(MathColor, EncodingReturnsEveryByte)
{
	for (int32 Byte = 0; Byte < 256; ++Byte)
	{
		const uint8 B = static_cast<uint8>(Byte);
		// Green runs against the other channels, so mixed-up channels would not go unnoticed.
		// Alpha makes the trip without the curve: 51 / 255 * 255.999 is 51.2, which floors to 51.
		const FColor Original(B, static_cast<uint8>(255 - Byte), B, B);
		EXPECT_EQ(FLinearColor(Original).ToFColor(true), Original) << Byte;
	}
}

TEST(MathColor, ToFColorClampsAndQuantises)
{
	// Without encoding: floor(x * 255.999).
	EXPECT_EQ(FLinearColor(0.5f, 1.0f, 0.0f, 0.999f).ToFColor(false), FColor(127, 255, 0, 255));
	// The product is cut off, not rounded: 0.25 gives 63.99975 and becomes 63, and 0.1 gives 25.6
	// and becomes 25.
	EXPECT_EQ(FLinearColor(0.998f, 0.25f, 0.75f, 0.1f).ToFColor(false), FColor(255, 63, 191, 25));
	// Out of range clamps first; a NaN counts as 1.
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	EXPECT_EQ(FLinearColor(-1.0f, 2.0f, NaN, -0.5f).ToFColor(false), FColor(0, 255, 255, 0));
	EXPECT_EQ(FLinearColor(-1.0f, 2.0f, NaN, 3.0f).ToFColor(true), FColor(0, 255, 255, 255));
	// With encoding: linear 0.5 is sRGB 0.7354, byte 188; alpha stays linear.
	EXPECT_EQ(FLinearColor(0.5f, 0.5f, 0.5f, 0.5f).ToFColor(true), FColor(188, 188, 188, 127));
	// The linear toe: 0.001 encodes to 0.01292, byte 3.
	EXPECT_EQ(FLinearColor(0.001f, 0.0f, 1.0f, 1.0f).ToFColor(true), FColor(3, 0, 255, 255));
}

TEST(MathColor, LinearColourArithmetic)
{
	EXPECT_EQ(FLinearColor::White, FLinearColor(1, 1, 1, 1));
	EXPECT_EQ(FLinearColor::Black, FLinearColor(0, 0, 0, 1));
	EXPECT_EQ(FLinearColor::Transparent, FLinearColor(0, 0, 0, 0));
	EXPECT_EQ(FLinearColor::Yellow, FLinearColor(1, 1, 0, 1));
	EXPECT_EQ(FLinearColor(0.0f, 0.66f, 1.0f).A, 1.0f);
	EXPECT_EQ(FLinearColor(), FLinearColor(0, 0, 0, 0));
	// Alpha is blended like the other channels; it stays 1 here because both ends are opaque.
	EXPECT_EQ(FMath::Lerp(FLinearColor::Black, FLinearColor::White, 0.25f), FLinearColor(0.25f, 0.25f, 0.25f, 1.0f));
	EXPECT_EQ(FLinearColor(1, 2, 3, 4) * 0.5f, FLinearColor(0.5f, 1, 1.5f, 2));
	// Scaling includes alpha and does not clamp, so results may leave [0, 1]; GetClamped is the
	// separate step that limits them.
	EXPECT_EQ(2.0 * FLinearColor(1, 2, 3, 4), FLinearColor(2, 4, 6, 8));
	EXPECT_EQ(FLinearColor(1, 2, 3, 4) + FLinearColor(1, 1, 1, 1), FLinearColor(2, 3, 4, 5));
	EXPECT_EQ(FLinearColor(1, 2, 3, 4) - FLinearColor(1, 1, 1, 1), FLinearColor(0, 1, 2, 3));
	EXPECT_EQ(FLinearColor(-1, 0.5f, 2, 1).GetClamped(), FLinearColor(0, 0.5f, 1, 1));
	EXPECT_TRUE(FLinearColor(0.1f, 0.2f, 0.3f, 0.4f).Equals(FLinearColor(0.10001f, 0.2f, 0.3f, 0.4f)));
	// Four floats with no padding.
	static_assert(sizeof(FLinearColor) == 16);
}
