/*
 * Provides component-wise arithmetic and comparison on four values held in X, Y, Z, W order. W is
 * treated exactly like the other three: it is scaled, added and compared with them, and nothing
 * here divides by it. Scalars are converted to the component type first, and the size checks at
 * the end pin the memory layout.
 */
#pragma once
// Four-component vector: FVector4 holds doubles, FVector4f floats (16 bytes, the texel type of
// the read-back arrays). Default-constructed zero, W included.

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

#include <type_traits>

template <typename T>
struct TVector4
{
	static_assert(std::is_floating_point_v<T>);
	using FReal = T;

	T X = 0;
	T Y = 0;
	T Z = 0;
	T W = 0;

	constexpr TVector4() = default;
	constexpr TVector4(T InX, T InY, T InZ, T InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	// W has no default here, so extending a three-component vector always states it, and V must
	// have the same precision.
	constexpr TVector4(const TVector<T>& V, T InW) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}
	template <typename U>
		requires(!std::is_same_v<T, U>)
	constexpr explicit TVector4(const TVector4<U>& V)
		: X(static_cast<T>(V.X)), Y(static_cast<T>(V.Y)), Z(static_cast<T>(V.Z)), W(static_cast<T>(V.W))
	{
	}

	// Unchecked: any index other than 0, 1 or 2 selects W.
	T& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W)); }
	T operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W)); }

	constexpr TVector4 operator+(const TVector4& V) const { return TVector4(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
	constexpr TVector4 operator-(const TVector4& V) const { return TVector4(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
	constexpr TVector4 operator*(const TVector4& V) const { return TVector4(X * V.X, Y * V.Y, Z * V.Z, W * V.W); }
	constexpr TVector4 operator/(const TVector4& V) const { return TVector4(X / V.X, Y / V.Y, Z / V.Z, W / V.W); }
	constexpr TVector4 operator-() const { return TVector4(-X, -Y, -Z, -W); }
	template <typename U>
		requires TvMath::IsArithmetic<U>
	constexpr TVector4 operator*(U Scale) const
	{
		// W is scaled too: (1, 2, 3, 1) * 2 gives (2, 4, 6, 2).
		const T S = static_cast<T>(Scale);
		return TVector4(X * S, Y * S, Z * S, W * S);
	}
	template <typename U>
		requires TvMath::IsArithmetic<U>
	constexpr TVector4 operator/(U Scale) const
	{
		const T S = static_cast<T>(Scale);
		return TVector4(X / S, Y / S, Z / S, W / S);
	}
	// The whole sum is built before the assignment, so adding a vector to itself is fine.
	TVector4& operator+=(const TVector4& V) { return *this = *this + V; }
	TVector4& operator-=(const TVector4& V) { return *this = *this - V; }

	constexpr bool operator==(const TVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
	constexpr bool operator!=(const TVector4& V) const { return !(*this == V); }
	// Each component, W included, must be within Tolerance on its own; a NaN in either vector
	// gives false.
	bool Equals(const TVector4& V, T Tolerance = static_cast<T>(UE_KINDA_SMALL_NUMBER)) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance &&
		       FMath::Abs(Z - V.Z) <= Tolerance && FMath::Abs(W - V.W) <= Tolerance;
	}
	// True for infinite components as well as NaN.
	bool ContainsNaN() const
	{
		return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
	}
};

template <typename U, typename T>
	requires TvMath::IsArithmetic<U>
constexpr TVector4<T> operator*(U Scale, const TVector4<T>& V)
{
	return V * Scale;
}

using FVector4 = TVector4<double>;
using FVector4d = TVector4<double>;
using FVector4f = TVector4<float>;

// An added field or virtual method would change these sizes and stop the build here, before code
// relying on tightly packed elements could misread an array.
static_assert(sizeof(FVector4f) == 16, "FVector4f is four packed floats");
static_assert(sizeof(FVector4) == 32, "FVector4 is four packed doubles");
