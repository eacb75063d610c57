#pragma once
// Euler rotation in degrees, doubles: Pitch about the right axis (nose up is positive), Yaw
// about the up axis (turning right, from +X toward +Y, is positive), Roll about the forward
// axis. Arithmetic is per component and never wraps angles; GetNormalized does that on request.

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FQuat;

struct FRotator
{
	using FReal = double;

	double Pitch = 0;
	double Yaw = 0;
	double Roll = 0;

	static const FRotator ZeroRotator;

	constexpr FRotator() = default;
	constexpr explicit FRotator(double InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
	constexpr FRotator(double InPitch, double InYaw, double InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	// The angles of a quaternion (see FQuat::Rotator).
	explicit FRotator(const FQuat& Quat);

	constexpr FRotator operator+(const FRotator& R) const { return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll); }
	constexpr FRotator operator-(const FRotator& R) const { return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll); }
	template <typename U>
		requires TvMath::IsArithmetic<U>
	constexpr FRotator operator*(U Scale) const
	{
		const double S = static_cast<double>(Scale);
		return FRotator(Pitch * S, Yaw * S, Roll * S);
	}
	FRotator& operator+=(const FRotator& R) { return *this = *this + R; }
	FRotator& operator-=(const FRotator& R) { return *this = *this - R; }
	template <typename U>
		requires TvMath::IsArithmetic<U>
	FRotator& operator*=(U Scale)
	{
		return *this = *this * Scale;
	}

	// Exact comparison of the stored angles (360 and 0 differ); Equals compares directions.
	constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }
	// Each axis of the difference, normalised, within Tolerance degrees.
	bool Equals(const FRotator& R, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
	// Each normalised axis within Tolerance degrees of 0.
	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const;
	// Each axis a whole number of turns.
	bool IsZero() const;
	bool ContainsNaN() const;

	// The unit forward direction (cos p cos y, cos p sin y, sin p); roll does not matter.
	FVector Vector() const;
	FQuat Quaternion() const;
	// The frame's axes applied to V (local to world), and the inverse (world to local).
	FVector RotateVector(const FVector& V) const;
	FVector UnrotateVector(const FVector& V) const;

	// Each axis in (-180, 180].
	FRotator GetNormalized() const;
	void Normalize();
	// Each axis in [0, 360).
	FRotator Clamp() const;

	// Fmod by 360, then into [0, 360) (a tiny negative angle can round up to exactly 360).
	static double ClampAxis(double Angle);
	// ClampAxis, then into (-180, 180].
	static double NormalizeAxis(double Angle);
};

inline const FRotator FRotator::ZeroRotator(0, 0, 0);

template <typename U>
	requires TvMath::IsArithmetic<U>
constexpr FRotator operator*(U Scale, const FRotator& R)
{
	return R * Scale;
}

template <typename U>
FRotator FMath::Lerp(const FRotator& A, const FRotator& B, const U& Alpha)
{
	return A + (B - A).GetNormalized() * Alpha;
}
