/*
 * Pins down how the FMath helpers behave where plain arithmetic leaves room for choice: NaN, ties,
 * inverted ranges, halves, overflow, wrap-around and the type of the result. The tests share
 * nothing but a few constants, and several walk a table of inputs with expected outputs. Most
 * comparisons are exact, so reordering a comparison inside a helper or computing in another
 * precision can fail a test even when the result looks close.
 */
#include "Math/UnrealMathUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace
{
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr float NaNf = std::numeric_limits<float>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
} // namespace

TEST(MathUtility, ClampMinMaxKeepTheEngineShapesForNaN)
{
	// A NaN fraction clamped to [0, 1] counts as 1.
	EXPECT_EQ(FMath::Clamp(NaNf, 0.0f, 1.0f), 1.0f);
	EXPECT_EQ(FMath::Clamp(NaN, 0.0, 1.0), 1.0);
	// A NaN duration raised to at least 0.0001 counts as 0.0001; the NaN must be the first argument.
	EXPECT_EQ(FMath::Max(NaN, 0.0001), 0.0001);
	// Both argument orders fit A >= B ? A : B. A comparison with NaN is false and yields the
	// second argument, whichever that is, while equal values yield the first.
	EXPECT_TRUE(std::isnan(FMath::Max(0.0001, NaN)));
	EXPECT_EQ(FMath::Min(NaN, 5.0), 5.0);
	EXPECT_TRUE(std::isnan(FMath::Min(5.0, NaN)));
	// "At most X, then at least Y" with an inverted range ends at Y; Clamp with Lo > Hi gives Lo.
	EXPECT_EQ(FMath::Max(FMath::Min(50.0, -10.0), 10.0), 10.0);
	// The lower bound is tested first: 5 is below 10, so 10 is returned before the upper bound of
	// 0 matters.
	EXPECT_EQ(FMath::Clamp(5, 10, 0), 10);
	// Ties: Max and Min return their first argument (visible with signed zeros).
	EXPECT_TRUE(std::signbit(FMath::Max(-0.0, 0.0)));
	// -0.0 == 0.0 is true, so only the sign bit tells which argument came back.
	EXPECT_TRUE(std::signbit(FMath::Min(-0.0, 0.0)));
	EXPECT_EQ(FMath::Clamp(1.0, 0.0, 1.0), 1.0);
	EXPECT_EQ(FMath::Clamp(-3, 0, 7), 0);
}

TEST(MathUtility, TemplatesKeepTheArgumentPrecision)
{
	static_assert(std::is_same_v<decltype(FMath::Clamp(0.1f, 0.f, 1.f)), float>);
	static_assert(std::is_same_v<decltype(FMath::Clamp<float>(0.1f, 0.0, 1.0)), float>);
	static_assert(std::is_same_v<decltype(FMath::Max<float>(0.1f, 2.0)), float>);
	// Without an explicit type, mixing float and double gives double; integer bounds, as in the
	// Clamp check below, leave a float as it is.
	static_assert(std::is_same_v<decltype(FMath::Max(0.1f, 0.0001)), double>);
	static_assert(std::is_same_v<decltype(FMath::Clamp(0.5f, 0, 1)), float>);
	// The type of Lerp follows the end points, not the fraction.
	static_assert(std::is_same_v<decltype(FMath::Lerp(1.0f, 2.0f, 0.5)), float>);
	static_assert(std::is_same_v<decltype(FMath::Sqrt(2.0f)), float>);
	static_assert(std::is_same_v<decltype(FMath::Sqrt(2.0)), double>);
	// std::pow would turn a float with an integer exponent into double; this one stays float.
	static_assert(std::is_same_v<decltype(FMath::Pow(2.0f, 3)), float>);
	static_assert(std::is_same_v<decltype(FMath::Pow(2.0f, 3.0)), double>);
	static_assert(std::is_same_v<decltype(FMath::Atan2(1.0f, 2.0f)), float>);
	static_assert(std::is_same_v<decltype(FMath::Fmod(1.0f, 2.0f)), float>);
	static_assert(std::is_same_v<decltype(FMath::DegreesToRadians(15.0f)), float>);
	static_assert(std::is_same_v<decltype(FMath::DegreesToRadians(15.0)), double>);
	static_assert(std::is_same_v<decltype(FMath::TruncToInt(1.5f)), int32>);
	// The width of the result follows the input: float gives int32, double gives int64.
	static_assert(std::is_same_v<decltype(FMath::TruncToInt(1.5)), int64>);
	static_assert(std::is_same_v<decltype(PI), float>);

	EXPECT_EQ(FMath::Clamp(0.1f, 0.f, 1.f), 0.1f);
	// Explicit float keeps float even when the bounds are written as doubles.
	EXPECT_EQ(FMath::Clamp<float>(0.1f, 0.0, 0.05), 0.05f);
	// The mixed form compares in double: 0.1f widened is above 0.1.
	EXPECT_EQ(FMath::Max(0.1f, 0.1), static_cast<double>(0.1f));
	// Single-precision constants widen to the float values of pi.
	EXPECT_EQ(static_cast<double>(PI), 3.1415927410125732);
	EXPECT_EQ(static_cast<double>(TWO_PI), 6.2831854820251465);
	EXPECT_EQ(FMath::Sin(1.0f), std::sin(1.0f));
}

TEST(MathUtility, FmodHasTheDividendsSign)
{
	struct Case
	{
		double X, Y, Expected;
	};
	// The quotient is cut toward zero: -5.5 / 2 becomes -2, leaving -1.5. A divisor of 0 or close
	// to it gives 0, where std::fmod(7, 0) would give NaN.
	const Case Cases[] = {{5.5, 2.0, 1.5}, {-5.5, 2.0, -1.5}, {5.5, -2.0, 1.5}, {-5.5, -2.0, -1.5}, {370.0, 360.0, 10.0},
	                      {-370.0, 360.0, -10.0}, {0.25, 1.0, 0.25}, {7.0, 0.0, 0.0}, {7.0, 1e-9, 0.0}};
	for (const Case& C : Cases)
	{
		EXPECT_EQ(FMath::Fmod(C.X, C.Y), C.Expected) << C.X << " fmod " << C.Y;
		EXPECT_EQ(FMath::Fmod(static_cast<float>(C.X), static_cast<float>(C.Y)), static_cast<float>(C.Expected));
	}
	// The wrap-around fraction built from it lands in [0, 1) for negative inputs.
	EXPECT_EQ(FMath::Fmod(FMath::Fmod(-0.25, 1.0) + 1.0, 1.0), 0.75);
	// Frac subtracts the floor, -0.25 - (-1) = 0.75, so unlike a single Fmod it is not negative
	// for negative input.
	EXPECT_EQ(FMath::Frac(-0.25), 0.75);
	EXPECT_EQ(FMath::Frac(2.75f), 0.75f);
}

TEST(MathUtility, RoundingToIntegers)
{
	struct Case
	{
		double X;
		int64 Round, Floor, Ceil, Trunc;
	};
	// Halves round upward, as floor(x + 0.5) does: 2.5 becomes 3 but -2.5 becomes -2, where
	// std::round would give -3. Floor and Trunc differ only below zero, as with -1.7, which gives
	// -2 and -1.
	const Case Cases[] = {
		{-0.5, 0, -1, 0, 0},  {0.5, 1, 0, 1, 0},   {2.5, 3, 2, 3, 2},       {-2.5, -2, -3, -2, -2},
		{1.49, 1, 1, 2, 1},   {-1.7, -2, -2, -1, -1}, {483.2, 483, 483, 484, 483}, {791.5, 792, 791, 792, 791},
	};
	for (const Case& C : Cases)
	{
		EXPECT_EQ(FMath::RoundToInt(C.X), C.Round) << C.X;
		EXPECT_EQ(FMath::FloorToInt(C.X), C.Floor) << C.X;
		EXPECT_EQ(FMath::CeilToInt(C.X), C.Ceil) << C.X;
		EXPECT_EQ(FMath::TruncToInt(C.X), C.Trunc) << C.X;
		const float F = static_cast<float>(C.X);
		EXPECT_EQ(FMath::RoundToInt(F), C.Round) << F;
		EXPECT_EQ(FMath::FloorToInt(F), C.Floor) << F;
		EXPECT_EQ(FMath::CeilToInt(F), C.Ceil) << F;
		EXPECT_EQ(FMath::TruncToInt(F), C.Trunc) << F;
	}
	EXPECT_EQ(FMath::RoundToFloat(-0.5f), 0.0f);
	EXPECT_EQ(FMath::RoundToDouble(2.5), 3.0);
}

TEST(MathUtility, IntegerConversionsSaturateAndMapNaNToZero)
{
	// Casting NaN or an out-of-range value to an integer is undefined in C++, so the helpers must
	// settle these cases before the cast.
	EXPECT_EQ(FMath::TruncToInt(NaNf), 0);
	EXPECT_EQ(FMath::TruncToInt(NaN), 0);
	EXPECT_EQ(FMath::FloorToInt32(Inf), std::numeric_limits<int32>::max());
	EXPECT_EQ(FMath::FloorToInt32(-Inf), std::numeric_limits<int32>::min());
	EXPECT_EQ(FMath::TruncToInt(3e9f), std::numeric_limits<int32>::max());
	EXPECT_EQ(FMath::TruncToInt(-3e9f), std::numeric_limits<int32>::min());
	EXPECT_EQ(FMath::TruncToInt(1e30), std::numeric_limits<int64>::max());
	// Just under the limit nothing saturates: adding 0.5 gives 2147483646.9, which floors to
	// 2147483646.
	EXPECT_EQ(FMath::RoundToInt32(2147483646.4), 2147483646);
	EXPECT_EQ(FMath::TruncToInt32(-2147483648.0), std::numeric_limits<int32>::min());
}

TEST(MathUtility, PowExpAndTheirEdges)
{
	EXPECT_EQ(FMath::Pow(0.0, 0.0), 1.0);
	EXPECT_EQ(FMath::Pow(0.0, 0.016), 0.0);
	EXPECT_EQ(FMath::Pow(0.0f, 0.0f), 1.0f);
	// 0.1 has no exact binary form, so this check allows a few units in the last place.
	EXPECT_DOUBLE_EQ(FMath::Pow(0.1, 2.0), 0.01);
	EXPECT_DOUBLE_EQ(FMath::Loge(FMath::Exp(2.0)), 2.0);
	EXPECT_DOUBLE_EQ(FMath::InvSqrt(4.0), 0.5);
	double S = 0, C = 0;
	// The sine is written through the first pointer and the cosine through the second.
	FMath::SinCos(&S, &C, FMath::DegreesToRadians(15.0));
	EXPECT_EQ(C, 0.9659258262890683);
	EXPECT_EQ(S, 0.25881904510252074);
	EXPECT_EQ(FMath::RadiansToDegrees(UE_DOUBLE_PI), 180.0);
}

TEST(MathUtility, UnwindDegreesIntoHalfTurns)
{
	struct Case
	{
		double In, Out;
	};
	// Exactly 180 and -180 are both left alone, unlike FRotator::NormalizeAxis, which turns -180
	// into 180. Large inputs drop whole turns at once: 1000000 - 2778 * 360 = -80.
	const Case Cases[] = {{190.0, -170.0}, {-190.0, 170.0}, {180.0, 180.0},   {-180.0, -180.0},
	                      {540.0, 180.0},  {-725.0, -5.0},  {1000000.0, -80.0}, {12.5, 12.5}};
	for (const Case& C : Cases)
	{
		EXPECT_EQ(FMath::UnwindDegrees(C.In), C.Out) << C.In;
	}
	// Infinity has no nearest turn and comes back unchanged.
	EXPECT_EQ(FMath::UnwindDegrees(Inf), Inf);
	EXPECT_TRUE(std::isnan(FMath::UnwindDegrees(NaN)));
	EXPECT_EQ(FMath::UnwindDegrees(190.0f), -170.0f);
	// Two whole turns come off: 3 pi + 0.5 - 4 pi = -pi + 0.5. The tolerance absorbs the rounding
	// of pi.
	EXPECT_NEAR(FMath::UnwindRadians(3.0 * UE_DOUBLE_PI + 0.5), -UE_DOUBLE_PI + 0.5, 1e-12);
}

TEST(MathUtility, InterpolationHelpers)
{
	EXPECT_EQ(FMath::Lerp(10.0, 20.0, 0.25), 12.5);
	// The fraction is not clamped: 1.5 runs past the end, 10 + 1.5 * 10 = 25.
	EXPECT_EQ(FMath::Lerp(10.0f, 20.0f, 1.5f), 25.0f);
	EXPECT_EQ(FMath::SmoothStep(0.0, 1.0, 0.5), 0.5);
	EXPECT_EQ(FMath::SmoothStep(0.0, 1.0, -1.0), 0.0);
	EXPECT_EQ(FMath::SmoothStep(0.0, 1.0, 1.0), 1.0);
	// The position is first scaled to t = (2.5 - 2) / 2 = 0.25, then t * t * (3 - 2t) = 0.0625 *
	// 2.5 = 0.15625.
	EXPECT_DOUBLE_EQ(FMath::SmoothStep(2.0, 4.0, 2.5), 0.15625);

	// Fraction dt * speed of the way, limited to the whole way; speed 0 or less jumps.
	EXPECT_EQ(FMath::FInterpTo(0.0f, 10.0f, 0.1f, 5.0f), 5.0f);
	EXPECT_EQ(FMath::FInterpTo(0.0f, 10.0f, 1.0f, 5.0f), 10.0f);
	EXPECT_EQ(FMath::FInterpTo(0.0f, 10.0f, 0.1f, 0.0f), 10.0f);
	// A tenth of the way would be 1e-6, but a gap this small is closed in one step.
	EXPECT_EQ(FMath::FInterpTo(0.0, 1e-5, 0.1f, 1.0f), 1e-5);
	EXPECT_EQ(FMath::FInterpTo(1.0, 3.0, 0.25f, 1.0f), 1.5);
	EXPECT_EQ(FMath::FInterpTo(4.0f, 4.0f, 0.0f, 1.0f), 4.0f);
}

TEST(MathUtility, ToleranceChecks)
{
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0, 1.0 + 1e-9));
	// Together with the line above, this places the default tolerance between 1e-9 and 1e-7.
	EXPECT_FALSE(FMath::IsNearlyEqual(1.0, 1.0 + 1e-7));
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0f, 1.05f, 0.1f));
	EXPECT_TRUE(FMath::IsNearlyZero(-1e-9));
	// Comparisons with NaN are false, so NaN is not near zero.
	EXPECT_FALSE(FMath::IsNearlyZero(NaN));
	EXPECT_TRUE(FMath::IsNaN(NaNf));
	EXPECT_FALSE(FMath::IsFinite(Inf));
	// 1e300 fits in a double but would become infinite as a float, so the check must not narrow
	// its argument.
	EXPECT_TRUE(FMath::IsFinite(1e300));
	EXPECT_EQ(FMath::Sign(-3.5), -1.0);
	EXPECT_EQ(FMath::Sign(0), 0);
	EXPECT_EQ(FMath::Abs(-7), 7);
	EXPECT_EQ(FMath::Square(-1.5f), 2.25f);
}
