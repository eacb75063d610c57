/*
 * Inverts, chains and measures 2D affine transforms, each result being a new value.
 */
#include "Rendering/SlateRenderTransform.h"

#include <cmath>

FSlateRenderTransform FSlateRenderTransform::Inverse() const
{
	const double Det = GetDeterminant();
	if (Det == 0.0 || !std::isfinite(Det)) return FSlateRenderTransform();
	const double I00 = M11 / Det, I01 = -M01 / Det, I10 = -M10 / Det, I11 = M00 / Det;
	// The old offset goes through the inverted matrix and is negated: scale 2 with offset 10
	// becomes scale 0.5 with offset -5.
	const FVector2D T(-(Translation.X * I00 + Translation.Y * I10), -(Translation.X * I01 + Translation.Y * I11));
	return FSlateRenderTransform(I00, I01, I10, I11, T);
}

FSlateRenderTransform FSlateRenderTransform::Concatenate(const FSlateRenderTransform& Next) const
{
	// (P * A + Ta) * B + Tb = P * (A * B) + (Ta * B + Tb)
	const double R00 = M00 * Next.M00 + M01 * Next.M10;
	const double R01 = M00 * Next.M01 + M01 * Next.M11;
	const double R10 = M10 * Next.M00 + M11 * Next.M10;
	const double R11 = M10 * Next.M01 + M11 * Next.M11;
	return FSlateRenderTransform(R00, R01, R10, R11, Next.TransformPoint(Translation));
}

FVector2D FSlateRenderTransform::GetScale2D() const
{
	// Row lengths lose the sign, so mirroring by -2 reports 2.
	return FVector2D(std::sqrt(M00 * M00 + M01 * M01), std::sqrt(M10 * M10 + M11 * M11));
}
