#pragma once
// Scalar maths in the engine's forms. The game's arithmetic is sensitive to precision and
// to the exact comparison shapes below (NaN handling falls out of them), so every helper
// keeps its argument's type: float in, float out; double in, double out. Mixed float and
// double arguments promote to the wider type, as the engine's mixed overloads do.

#include "CoreTypes.h"
#include "Math/Rand.h"

#include <cmath>
#include <limits>
#include <type_traits>

// Constants. The plain ones are single precision (as in the engine: a double expression that
// uses PI picks up the float value of pi); the DOUBLE ones are full precision.
#define UE_PI (3.1415926535897932f)
#define UE_HALF_PI (1.57079632679f)
#define UE_TWO_PI (6.28318530717959f)
#define UE_INV_PI (0.31830988618f)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_DELTA (0.00001f)
#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_DOUBLE_HALF_PI (1.570796326794896616)
#define UE_DOUBLE_TWO_PI (6.2831853071795864769252867665590057683943388)
#define UE_DOUBLE_INV_PI (0.31830988618379067154)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define UE_DOUBLE_BIG_NUMBER (3.4e+38)

#define PI UE_PI
#define HALF_PI UE_HALF_PI
#define TWO_PI UE_TWO_PI
#define INV_PI UE_INV_PI
#define SMALL_NUMBER UE_SMALL_NUMBER
#define KINDA_SMALL_NUMBER UE_KINDA_SMALL_NUMBER
#define BIG_NUMBER UE_BIG_NUMBER
#define DOUBLE_PI UE_DOUBLE_PI
#define DOUBLE_SMALL_NUMBER UE_DOUBLE_SMALL_NUMBER
#define DOUBLE_KINDA_SMALL_NUMBER UE_DOUBLE_KINDA_SMALL_NUMBER

template <typename T> struct TVector;
template <typename T> struct TVector2;
struct FRotator;
struct FQuat;
using FVector = TVector<double>;

namespace TvMath
{
template <typename T>
inline constexpr bool IsArithmetic = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// Two arithmetic types that differ: the mixed overloads below compute in their common type.
template <typename A, typename B>
inline constexpr bool IsMixedPair = IsArithmetic<A> && IsArithmetic<B> && !std::is_same_v<A, B>;

// Arguments of a two-argument elementary function that are not both float or both double.
template <typename A, typename B>
inline constexpr bool IsMixedFloatPair =
	IsArithmetic<A> && IsArithmetic<B> && !(std::is_same_v<A, B> && std::is_floating_point_v<A>);

// Such a pair computes in float when it holds a float and otherwise only integers, else in double.
template <typename A, typename B>
using TFloatResult = std::conditional_t<(std::is_same_v<A, float> && std::is_integral_v<B>) ||
                                            (std::is_integral_v<A> && std::is_same_v<B, float>),
                                        float, double>;

// Float-to-integer conversion that gives a neutral answer where C++ would be undefined:
// NaN converts to 0 and values beyond the range saturate at its ends.
template <typename IntType, typename F>
constexpr IntType SaturatingCast(F Value)
{
	using Limits = std::numeric_limits<IntType>;
	if (Value != Value)
	{
		return 0;
	}
	// -2^(bits-1) and 2^(bits-1) are exact in both float and double.
	constexpr F Lowest = static_cast<F>(Limits::min());
	constexpr F UpperBound = -static_cast<F>(Limits::min());
	if (Value < Lowest)
	{
		return Limits::min();
	}
	if (Value >= UpperBound)
	{
		return Limits::max();
	}
	return static_cast<IntType>(Value);
}
} // namespace TvMath

struct FMath : public FPlatformMath
{
	// ---- comparisons (exact engine shapes: NaN never passes a comparison) ----

	// A NaN argument A gives B.
	template <typename T>
	static constexpr T Max(const T A, const T B)
	{
		return (A >= B) ? A : B;
	}
	// A NaN argument A gives B.
	template <typename T>
	static constexpr T Min(const T A, const T B)
	{
		return (A <= B) ? A : B;
	}
	// A NaN X gives Hi.
	template <typename T>
	static constexpr T Clamp(const T X, const T Lo, const T Hi)
	{
		return X < Lo ? Lo : (X < Hi ? X : Hi);
	}
	// The leading int parameter keeps these out of calls that name the type explicitly
	// (FMath::Max<float>(...) must stay float).
	template <int = 0, typename A, typename B>
		requires TvMath::IsMixedPair<A, B>
	static constexpr auto Max(const A X, const B Y)
	{
		using C = std::common_type_t<A, B>;
		return Max<C>(static_cast<C>(X), static_cast<C>(Y));
	}
	template <int = 0, typename A, typename B>
		requires TvMath::IsMixedPair<A, B>
	static constexpr auto Min(const A X, const B Y)
	{
		using C = std::common_type_t<A, B>;
		return Min<C>(static_cast<C>(X), static_cast<C>(Y));
	}
	template <int = 0, typename A, typename B, typename C>
		requires(TvMath::IsArithmetic<A> && TvMath::IsArithmetic<B> && TvMath::IsArithmetic<C> &&
		         !(std::is_same_v<A, B> && std::is_same_v<B, C>))
	static constexpr auto Clamp(const A X, const B Lo, const C Hi)
	{
		using T = std::common_type_t<A, B, C>;
		return Clamp<T>(static_cast<T>(X), static_cast<T>(Lo), static_cast<T>(Hi));
	}

	template <typename T>
	static constexpr T Abs(const T A)
	{
		if constexpr (std::is_floating_point_v<T>)
		{
			return std::fabs(A);
		}
		else
		{
			return (A < static_cast<T>(0)) ? -A : A;
		}
	}
	template <typename T>
	static constexpr T Sign(const T A)
	{
		return (A > static_cast<T>(0)) ? static_cast<T>(1) : ((A < static_cast<T>(0)) ? static_cast<T>(-1) : static_cast<T>(0));
	}
	template <typename T>
	static constexpr T Square(const T A)
	{
		return A * A;
	}

	// ---- elementary functions: float stays float, double stays double, integers go to double ----

#define TV_MATH_UNARY(Name, Fn)                                                                    \
	static float Name(float V) { return std::Fn(V); }                                              \
	static double Name(double V) { return std::Fn(V); }                                            \
	template <typename T>                                                                          \
		requires std::is_integral_v<T>                                                             \
	static double Name(T V)                                                                        \
	{                                                                                              \
		return std::Fn(static_cast<double>(V));                                                    \
	}
	TV_MATH_UNARY(Sqrt, sqrt)
	TV_MATH_UNARY(Exp, exp)
	TV_MATH_UNARY(Exp2, exp2)
	TV_MATH_UNARY(Loge, log)
	TV_MATH_UNARY(Sin, sin)
	TV_MATH_UNARY(Cos, cos)
	TV_MATH_UNARY(Tan, tan)
	TV_MATH_UNARY(Asin, asin)
	TV_MATH_UNARY(Acos, acos)
	TV_MATH_UNARY(Atan, atan)
	TV_MATH_UNARY(Tanh, tanh)
#undef TV_MATH_UNARY

	static float InvSqrt(float V) { return 1.0f / std::sqrt(V); }
	static double InvSqrt(double V) { return 1.0 / std::sqrt(V); }

	// Pow(0, 0) is 1 and Pow(0, positive) is 0, as the C library defines them.
	static float Pow(float A, float B) { return std::pow(A, B); }
	static double Pow(double A, double B) { return std::pow(A, B); }
	template <int = 0, typename A, typename B>
		requires TvMath::IsMixedFloatPair<A, B>
	static auto Pow(A X, B Y)
	{
		using C = TvMath::TFloatResult<A, B>;
		return Pow(static_cast<C>(X), static_cast<C>(Y));
	}

	static float Atan2(float Y, float X) { return std::atan2(Y, X); }
	static double Atan2(double Y, double X) { return std::atan2(Y, X); }
	template <int = 0, typename A, typename B>
		requires TvMath::IsMixedFloatPair<A, B>
	static auto Atan2(A Y, B X)
	{
		using C = TvMath::TFloatResult<A, B>;
		return Atan2(static_cast<C>(Y), static_cast<C>(X));
	}

	static void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}
	static void SinCos(double* ScalarSin, double* ScalarCos, double Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	// Floating-point remainder with the dividend's sign (C fmod). A divisor whose magnitude is
	// at most SMALL_NUMBER gives 0 instead of NaN.
	static float Fmod(float X, float Y) { return std::fabs(Y) <= UE_SMALL_NUMBER ? 0.0f : std::fmod(X, Y); }
	static double Fmod(double X, double Y) { return std::fabs(Y) <= UE_DOUBLE_SMALL_NUMBER ? 0.0 : std::fmod(X, Y); }
	template <int = 0, typename A, typename B>
		requires TvMath::IsMixedFloatPair<A, B>
	static auto Fmod(A X, B Y)
	{
		using C = TvMath::TFloatResult<A, B>;
		return Fmod(static_cast<C>(X), static_cast<C>(Y));
	}

	// X - floor(X): in [0, 1) for finite X, also for negative X.
	static float Frac(float X) { return X - std::floor(X); }
	static double Frac(double X) { return X - std::floor(X); }

	// ---- rounding. Conversions to integers saturate, and NaN converts to 0. ----

	static float FloorToFloat(float F) { return std::floor(F); }
	static double FloorToFloat(double F) { return std::floor(F); }
	static double FloorToDouble(double F) { return std::floor(F); }
	static float CeilToFloat(float F) { return std::ceil(F); }
	static double CeilToFloat(double F) { return std::ceil(F); }
	static double CeilToDouble(double F) { return std::ceil(F); }
	static float TruncToFloat(float F) { return std::trunc(F); }
	static double TruncToFloat(double F) { return std::trunc(F); }
	static double TruncToDouble(double F) { return std::trunc(F); }
	// Halves round upward: floor(F + 0.5), so -0.5 gives 0 and 2.5 gives 3.
	static float RoundToFloat(float F) { return std::floor(F + 0.5f); }
	static double RoundToFloat(double F) { return std::floor(F + 0.5); }
	static double RoundToDouble(double F) { return std::floor(F + 0.5); }

	static int32 TruncToInt32(float F) { return TvMath::SaturatingCast<int32>(F); }
	static int32 TruncToInt32(double F) { return TvMath::SaturatingCast<int32>(F); }
	static int64 TruncToInt64(double F) { return TvMath::SaturatingCast<int64>(F); }
	static int32 FloorToInt32(float F) { return TvMath::SaturatingCast<int32>(std::floor(F)); }
	static int32 FloorToInt32(double F) { return TvMath::SaturatingCast<int32>(std::floor(F)); }
	static int64 FloorToInt64(double F) { return TvMath::SaturatingCast<int64>(std::floor(F)); }
	static int32 CeilToInt32(float F) { return TvMath::SaturatingCast<int32>(std::ceil(F)); }
	static int32 CeilToInt32(double F) { return TvMath::SaturatingCast<int32>(std::ceil(F)); }
	static int64 CeilToInt64(double F) { return TvMath::SaturatingCast<int64>(std::ceil(F)); }
	static int32 RoundToInt32(float F) { return FloorToInt32(F + 0.5f); }
	static int32 RoundToInt32(double F) { return FloorToInt32(F + 0.5); }
	static int64 RoundToInt64(double F) { return FloorToInt64(F + 0.5); }

	// The unsized names follow the argument: float gives int32, double gives int64.
	static int32 TruncToInt(float F) { return TruncToInt32(F); }
	static int64 TruncToInt(double F) { return TruncToInt64(F); }
	static int32 FloorToInt(float F) { return FloorToInt32(F); }
	static int64 FloorToInt(double F) { return FloorToInt64(F); }
	static int32 CeilToInt(float F) { return CeilToInt32(F); }
	static int64 CeilToInt(double F) { return CeilToInt64(F); }
	static int32 RoundToInt(float F) { return RoundToInt32(F); }
	static int64 RoundToInt(double F) { return RoundToInt64(F); }

	// ---- classification and tolerance ----

	static bool IsNaN(float A) { return std::isnan(A); }
	static bool IsNaN(double A) { return std::isnan(A); }
	static bool IsFinite(float A) { return std::isfinite(A); }
	static bool IsFinite(double A) { return std::isfinite(A); }

	static bool IsNearlyEqual(float A, float B, float ErrorTolerance = UE_SMALL_NUMBER)
	{
		return Abs(A - B) <= ErrorTolerance;
	}
	static bool IsNearlyEqual(double A, double B, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return Abs(A - B) <= ErrorTolerance;
	}
	static bool IsNearlyZero(float Value, float ErrorTolerance = UE_SMALL_NUMBER)
	{
		return Abs(Value) <= ErrorTolerance;
	}
	static bool IsNearlyZero(double Value, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return Abs(Value) <= ErrorTolerance;
	}

	// ---- interpolation ----

	// A + Alpha * (B - A), computed with the operators of T and converted back to T.
	template <typename T, typename U>
	static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return static_cast<T>(A + Alpha * (B - A));
	}

	// Rotators blend along the normalised difference (each axis the short way round), and
	// quaternions by FQuat::Slerp; defined with those types.
	template <typename U>
	static FRotator Lerp(const FRotator& A, const FRotator& B, const U& Alpha);
	template <typename U>
	static FQuat Lerp(const FQuat& A, const FQuat& B, const U& Alpha);

	// 0 below A, 1 from B on, the cubic 3x^2 - 2x^3 of the fraction between.
	template <typename T>
	static constexpr T SmoothStep(T A, T B, T X)
	{
		if (X < A)
		{
			return static_cast<T>(0);
		}
		if (X >= B)
		{
			return static_cast<T>(1);
		}
		const T Fraction = (X - A) / (B - A);
		return Fraction * Fraction * (static_cast<T>(3) - static_cast<T>(2) * Fraction);
	}

	// Moves Current toward Target by the fraction DeltaTime * InterpSpeed (limited to [0, 1]) of
	// the remaining distance. A speed of 0 or less jumps to Target; so does a remaining
	// distance whose square is below SMALL_NUMBER.
	static float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed);
	static double FInterpTo(double Current, double Target, float DeltaTime, float InterpSpeed);
	// The same for vectors; a remaining squared distance below KINDA_SMALL_NUMBER jumps.
	static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
	// Rotators move along the shortest way: see the definition for the exact rules.
	static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);

	// ---- angles ----

	template <typename T>
	static constexpr auto DegreesToRadians(T const& DegVal)
	{
		if constexpr (std::is_same_v<T, float>)
		{
			return DegVal * (UE_PI / 180.f);
		}
		else
		{
			return static_cast<double>(DegVal) * (UE_DOUBLE_PI / 180.0);
		}
	}
	template <typename T>
	static constexpr auto RadiansToDegrees(T const& RadVal)
	{
		if constexpr (std::is_same_v<T, float>)
		{
			return RadVal * (180.f / UE_PI);
		}
		else
		{
			return static_cast<double>(RadVal) * (180.0 / UE_DOUBLE_PI);
		}
	}

	// Brings an angle in degrees into [-180, 180] by whole turns. Non-finite angles come back
	// unchanged (there is no turn to remove).
	template <typename T>
		requires std::is_floating_point_v<T>
	static T UnwindDegrees(T A)
	{
		if (!std::isfinite(A))
		{
			return A;
		}
		if (std::fabs(A) > static_cast<T>(720))
		{
			A = std::fmod(A, static_cast<T>(360));
		}
		while (A > static_cast<T>(180))
		{
			A -= static_cast<T>(360);
		}
		while (A < static_cast<T>(-180))
		{
			A += static_cast<T>(360);
		}
		return A;
	}
	template <typename T>
		requires std::is_floating_point_v<T>
	static T UnwindRadians(T A)
	{
		if (!std::isfinite(A))
		{
			return A;
		}
		constexpr T Pi = static_cast<T>(UE_DOUBLE_PI);
		constexpr T TwoPi = static_cast<T>(UE_DOUBLE_TWO_PI);
		if (std::fabs(A) > TwoPi * 2)
		{
			A = std::fmod(A, TwoPi);
		}
		while (A > Pi)
		{
			A -= TwoPi;
		}
		while (A < -Pi)
		{
			A += TwoPi;
		}
		return A;
	}
};
