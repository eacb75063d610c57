#pragma once
// Three-component vector. FVector (= FVector3d) holds doubles, FVector3f floats; each computes
// in its own precision (a scale factor is converted to the component type first).
// Unlike the engine's, a default-constructed vector is zero rather than uninitialised.

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

#include <type_traits>

struct FRotator;
struct FQuat;

template <typename T>
struct TVector
{
	static_assert(std::is_floating_point_v<T>);
	using FReal = T;

	T X = 0;
	T Y = 0;
	T Z = 0;

	static const TVector ZeroVector;
	static const TVector OneVector;
	static const TVector UpVector;
	static const TVector DownVector;
	static const TVector ForwardVector;
	static const TVector BackwardVector;
	static const TVector RightVector;
	static const TVector LeftVector;

	constexpr TVector() = default;
	constexpr explicit TVector(T InF) : X(InF), Y(InF), Z(InF) {}
	constexpr TVector(T InX, T InY, T InZ) : X(InX), Y(InY), Z(InZ) {}
	// Between precisions only on request, as narrowing loses information.
	template <typename U>
		requires(!std::is_same_v<T, U>)
	constexpr explicit TVector(const TVector<U>& V)
		: X(static_cast<T>(V.X)), Y(static_cast<T>(V.Y)), Z(static_cast<T>(V.Z))
	{
	}

	T& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
	T operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }

	constexpr TVector operator+(const TVector& V) const { return TVector(X + V.X, Y + V.Y, Z + V.Z); }
	constexpr TVector operator-(const TVector& V) const { return TVector(X - V.X, Y - V.Y, Z - V.Z); }
	constexpr TVector operator*(const TVector& V) const { return TVector(X * V.X, Y * V.Y, Z * V.Z); }
	constexpr TVector operator/(const TVector& V) const { return TVector(X / V.X, Y / V.Y, Z / V.Z); }
	constexpr TVector operator-() const { return TVector(-X, -Y, -Z); }

	template <typename U>
		requires TvMath::IsArithmetic<U>
	constexpr TVector operator*(U Scale) const
	{
		const T S = static_cast<T>(Scale);
		return TVector(X * S, Y * S, Z * S);
	}
	template <typename U>
		requires TvMath::IsArithmetic<U>
	constexpr TVector operator/(U Scale) const
	{
		const T S = static_cast<T>(Scale);
		return TVector(X / S, Y / S, Z / S);
	}
	template <typename U>
		requires TvMath::IsArithmetic<U>
	constexpr TVector operator+(U Bias) const
	{
		const T B = static_cast<T>(Bias);
		return TVector(X + B, Y + B, Z + B);
	}
	template <typename U>
		requires TvMath::IsArithmetic<U>
	constexpr TVector operator-(U Bias) const
	{
		const T B = static_cast<T>(Bias);
		return TVector(X - B, Y - B, Z - B);
	}

	TVector& operator+=(const TVector& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
	TVector& operator-=(const TVector& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
	TVector& operator*=(const TVector& V) { X *= V.X; Y *= V.Y; Z *= V.Z; return *this; }
	TVector& operator/=(const TVector& V) { X /= V.X; Y /= V.Y; Z /= V.Z; return *this; }
	template <typename U>
		requires TvMath::IsArithmetic<U>
	TVector& operator*=(U Scale)
	{
		return *this = *this * Scale;
	}
	template <typename U>
		requires TvMath::IsArithmetic<U>
	TVector& operator/=(U Scale)
	{
		return *this = *this / Scale;
	}

	// Exact comparison; Equals for a tolerance.
	constexpr bool operator==(const TVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const TVector& V) const { return !(*this == V); }
	bool Equals(const TVector& V, T Tolerance = static_cast<T>(UE_KINDA_SMALL_NUMBER)) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}

	// Dot product.
	constexpr T operator|(const TVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	// Cross product.
	constexpr TVector operator^(const TVector& V) const
	{
		return TVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
	}
	static constexpr T DotProduct(const TVector& A, const TVector& B) { return A | B; }
	static constexpr TVector CrossProduct(const TVector& A, const TVector& B) { return A ^ B; }

	T Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	constexpr T SizeSquared() const { return X * X + Y * Y + Z * Z; }
	T Length() const { return Size(); }
	constexpr T SquaredLength() const { return SizeSquared(); }
	T Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr T SizeSquared2D() const { return X * X + Y * Y; }

	static T Dist(const TVector& A, const TVector& B) { return (B - A).Size(); }
	static T Distance(const TVector& A, const TVector& B) { return Dist(A, B); }
	static constexpr T DistSquared(const TVector& A, const TVector& B) { return (B - A).SizeSquared(); }

	bool IsNearlyZero(T Tolerance = static_cast<T>(UE_KINDA_SMALL_NUMBER)) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
	// True when a component is NaN or infinite.
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }

	// The vector itself when its squared length is exactly 1, zero when the squared length is
	// below Tolerance, otherwise the vector divided by its length.
	TVector GetSafeNormal(T Tolerance = static_cast<T>(UE_SMALL_NUMBER)) const
	{
		const T SquareSum = SizeSquared();
		if (SquareSum == static_cast<T>(1))
		{
			return *this;
		}
		if (SquareSum < Tolerance)
		{
			return TVector();
		}
		const T Len = FMath::Sqrt(SquareSum);
		return TVector(X / Len, Y / Len, Z / Len);
	}
	// The same test in place; false (and no change) when the vector is too short.
	bool Normalize(T Tolerance = static_cast<T>(UE_SMALL_NUMBER))
	{
		const T SquareSum = SizeSquared();
		if (SquareSum < Tolerance)
		{
			return false;
		}
		*this = GetSafeNormal(Tolerance);
		return true;
	}
	TVector GetUnsafeNormal() const { return *this / Size(); }
	// Shortened to MaxSize when longer; a MaxSize below SMALL_NUMBER gives zero.
	TVector GetClampedToMaxSize(T MaxSize) const
	{
		if (MaxSize < static_cast<T>(UE_SMALL_NUMBER))
		{
			return TVector();
		}
		const T SquareSum = SizeSquared();
		if (SquareSum > MaxSize * MaxSize)
		{
			return *this * (MaxSize / FMath::Sqrt(SquareSum));
		}
		return *this;
	}

	// Rotation by AngleDeg degrees about Axis (Rodrigues):
	// v cos a + (Axis x v) sin a + Axis (Axis . v)(1 - cos a). The axis is used as given: a
	// non-unit axis scales the second and third terms accordingly.
	TVector RotateAngleAxis(T AngleDeg, const TVector& Axis) const
	{
		T S, C;
		FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
		const T OneMinusCos = static_cast<T>(1) - C;
		return *this * C + (Axis ^ *this) * S + Axis * ((Axis | *this) * OneMinusCos);
	}

	// Yaw and pitch (degrees) of the direction, roll 0. The zero vector gives the zero rotator.
	// Defined in Vector.cpp for both precisions.
	FRotator Rotation() const;
	FRotator ToOrientationRotator() const;
	FQuat ToOrientationQuat() const;
};

template <typename T> const TVector<T> TVector<T>::ZeroVector(0, 0, 0);
template <typename T> const TVector<T> TVector<T>::OneVector(1, 1, 1);
template <typename T> const TVector<T> TVector<T>::UpVector(0, 0, 1);
template <typename T> const TVector<T> TVector<T>::DownVector(0, 0, -1);
template <typename T> const TVector<T> TVector<T>::ForwardVector(1, 0, 0);
template <typename T> const TVector<T> TVector<T>::BackwardVector(-1, 0, 0);
template <typename T> const TVector<T> TVector<T>::RightVector(0, 1, 0);
template <typename T> const TVector<T> TVector<T>::LeftVector(0, -1, 0);

template <typename U, typename T>
	requires TvMath::IsArithmetic<U>
constexpr TVector<T> operator*(U Scale, const TVector<T>& V)
{
	return V * Scale;
}

using FVector = TVector<double>;
using FVector3d = TVector<double>;
using FVector3f = TVector<float>;
