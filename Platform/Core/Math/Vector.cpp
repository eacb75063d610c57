/*
 * Turns a vector's direction into yaw and pitch, as a rotator in degrees or as a quaternion, with
 * the vector's length playing no part beyond rounding.
 */
#include "Math/Vector.h"

#include "Math/Quat.h"
#include "Math/Rotator.h"

template <typename T>
FRotator TVector<T>::Rotation() const
{
	// Computed in the vector's precision, then widened.
	const T YawDeg = FMath::RadiansToDegrees(FMath::Atan2(Y, X));
	// Pitch is measured against the horizontal length, so it stays within -90 to 90: (0, 0, 1)
	// gives yaw 0, pitch 90.
	const T PitchDeg = FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)));
	return FRotator(static_cast<double>(PitchDeg), static_cast<double>(YawDeg), 0.0);
}

template <typename T>
FRotator TVector<T>::ToOrientationRotator() const
{
	return Rotation();
}

template <typename T>
FQuat TVector<T>::ToOrientationQuat() const
{
	// The rotator formula with roll 0, straight from the half angles.
	const double YawRad = std::atan2(static_cast<double>(Y), static_cast<double>(X));
	const double PitchRad = std::atan2(static_cast<double>(Z), std::sqrt(static_cast<double>(X) * X + static_cast<double>(Y) * Y));
	double SP, CP, SY, CY;
	FMath::SinCos(&SP, &CP, PitchRad * 0.5);
	FMath::SinCos(&SY, &CY, YawRad * 0.5);
	return FQuat(SP * SY, -SP * CY, CP * SY, CP * CY);
}

// The member bodies above are visible only here, so other sources link against these two
// instantiations.
template struct TVector<double>;
template struct TVector<float>;
