/*
 * Supplies planar vector arithmetic as a header-only template, with lengths, tolerance tests and
 * normalisation built on the FMath helpers. Operators between two vectors work component by
 * component, except that | and ^ return scalars. Scalar factors are converted to the component
 * type before use, so an expression stays in the vector's own precision. Changing precision takes
 * an explicit construction.
 */
#pragma once
// Two-component vector: FVector2D holds doubles, FVector2f floats. Default-constructed zero.

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

#include <type_traits>

template <typename T>
struct TVector2
{
	static_assert(std::is_floating_point_v<T>);
	using FReal = T;

	T X = 0;
	T Y = 0;

	static const TVector2 ZeroVector;
	static const TVector2 UnitVector;

	constexpr TVector2() = default;
	constexpr explicit TVector2(T InF) : X(InF), Y(InF) {}
	constexpr TVector2(T InX, T InY) : X(InX), Y(InY) {}
	// Explicit, so a double vector never loses digits by silently becoming a float one.
	template <typename U>
		requires(!std::is_same_v<T, U>)
	constexpr explicit TVector2(const TVector2<U>& V) : X(static_cast<T>(V.X)), Y(static_cast<T>(V.Y))
	{
	}

	// There is no range check: 0 selects X and any other index, negative ones included, selects Y.
	T& operator[](int32 Index) { return Index == 0 ? X : Y; }
	T operator[](int32 Index) const { return Index == 0 ? X : Y; }

	constexpr TVector2 operator+(const TVector2& V) const { return TVector2(X + V.X, Y + V.Y); }
	constexpr TVector2 operator-(const TVector2& V) const { return TVector2(X - V.X, Y - V.Y); }
	constexpr TVector2 operator*(const TVector2& V) const { return TVector2(X * V.X, Y * V.Y); }
	constexpr TVector2 operator/(const TVector2& V) const { return TVector2(X / V.X, Y / V.Y); }
	constexpr TVector2 operator-() const { return TVector2(-X, -Y); }
	template <typename U>
		requires TvMath::IsArithmetic<U>
	constexpr TVector2 operator*(U Scale) const
	{
		const T S = static_cast<T>(Scale);
		return TVector2(X * S, Y * S);
	}
	template <typename U>
		requires TvMath::IsArithmetic<U>
	constexpr TVector2 operator/(U Scale) const
	{
		// Converting first keeps an integer divisor from mattering: (1, 2) / 2 gives (0.5, 1).
		const T S = static_cast<T>(Scale);
		return TVector2(X / S, Y / S);
	}

	TVector2& operator+=(const TVector2& V) { X += V.X; Y += V.Y; return *this; }
	TVector2& operator-=(const TVector2& V) { X -= V.X; Y -= V.Y; return *this; }
	TVector2& operator*=(const TVector2& V) { X *= V.X; Y *= V.Y; return *this; }
	TVector2& operator/=(const TVector2& V) { X /= V.X; Y /= V.Y; return *this; }
	template <typename U>
		requires TvMath::IsArithmetic<U>
	TVector2& operator*=(U Scale)
	{
		// Going through the binary operator keeps the conversion of Scale in one place.
		return *this = *this * Scale;
	}
	template <typename U>
		requires TvMath::IsArithmetic<U>
	TVector2& operator/=(U Scale)
	{
		return *this = *this / Scale;
	}

	// Exact comparison: a vector holding a NaN is unequal even to itself.
	constexpr bool operator==(const TVector2& V) const { return X == V.X && Y == V.Y; }
	constexpr bool operator!=(const TVector2& V) const { return !(*this == V); }
	// The tolerance applies to each axis separately, not to the distance: with Tolerance 1, (0, 0)
	// and (1, 1) are equal although about 1.41 apart. A NaN component makes the result false.
	bool Equals(const TVector2& V, T Tolerance = static_cast<T>(UE_KINDA_SMALL_NUMBER)) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}

	// Dot product.
	constexpr T operator|(const TVector2& V) const { return X * V.X + Y * V.Y; }
	// The Z of the three-dimensional cross product.
	constexpr T operator^(const TVector2& V) const { return X * V.Y - Y * V.X; }
	static constexpr T DotProduct(const TVector2& A, const TVector2& B) { return A | B; }
	static constexpr T CrossProduct(const TVector2& A, const TVector2& B) { return A ^ B; }

	T Size() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr T SizeSquared() const { return X * X + Y * Y; }
	T Length() const { return Size(); }
	constexpr T SquaredLength() const { return SizeSquared(); }
	static T Distance(const TVector2& A, const TVector2& B) { return (B - A).Size(); }
	static constexpr T DistSquared(const TVector2& A, const TVector2& B) { return (B - A).SizeSquared(); }

	bool IsNearlyZero(T Tolerance = static_cast<T>(UE_KINDA_SMALL_NUMBER)) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0 && Y == 0; }
	// Infinite components count as well as NaN.
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }

	// The vector itself when its squared length is exactly 1, zero when the squared length is
	// below Tolerance, otherwise the vector divided by its length.
	TVector2 GetSafeNormal(T Tolerance = static_cast<T>(UE_SMALL_NUMBER)) const
	{
		const T SquareSum = SizeSquared();
		if (SquareSum == static_cast<T>(1))
		{
			return *this;
		}
		// Tolerance is compared with the squared length, so the default of 1e-8 rejects vectors
		// shorter than about 1e-4. A NaN sum fails both tests and carries through to the result.
		if (SquareSum < Tolerance)
		{
			return TVector2();
		}
		// For (3, 4) the sum is 25 and the length 5, giving (0.6, 0.8).
		const T Len = FMath::Sqrt(SquareSum);
		return TVector2(X / Len, Y / Len);
	}
	// Returns false and leaves a too short vector as it was, where GetSafeNormal would return
	// zero. Callers that need a unit vector must check the result.
	bool Normalize(T Tolerance = static_cast<T>(UE_SMALL_NUMBER))
	{
		if (SizeSquared() < Tolerance)
		{
			return false;
		}
		*this = GetSafeNormal(Tolerance);
		return true;
	}
};

// As static members of a template, these can be defined in a header included by many sources
// without breaking the one-definition rule.
template <typename T> const TVector2<T> TVector2<T>::ZeroVector(0, 0);
template <typename T> const TVector2<T> TVector2<T>::UnitVector(1, 1);

// Allows the factor on the left, as in 2 * V, with the same conversion as V * 2.
template <typename U, typename T>
	requires TvMath::IsArithmetic<U>
constexpr TVector2<T> operator*(U Scale, const TVector2<T>& V)
{
	return V * Scale;
}

using FVector2D = TVector2<double>;
using FVector2d = TVector2<double>;
using FVector2f = TVector2<float>;
