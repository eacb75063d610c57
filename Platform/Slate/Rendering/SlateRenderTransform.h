#pragma once
// A 2D affine transform: a 2x2 matrix followed by a translation. Widgets use it as their
// render transform (it moves and scales what is drawn and hit-tested, never the layout),
// and geometry keeps the accumulated one from a widget's local space to window space.
//
//   FSlateRenderTransform(Scale, Translation)   scale first, then translate
//   Concatenate(A, B)                           A first, then B
#include "CoreTypes.h"
#include "Math/Vector2D.h"

class FSlateRenderTransform
{
public:
	constexpr FSlateRenderTransform() = default;
	explicit FSlateRenderTransform(float UniformScale, const FVector2D& InTranslation = FVector2D::ZeroVector)
		: M00(UniformScale), M11(UniformScale), Translation(InTranslation)
	{
	}
	FSlateRenderTransform(float UniformScale, const FVector2f& InTranslation)
		: FSlateRenderTransform(UniformScale, FVector2D(InTranslation))
	{
	}
	explicit FSlateRenderTransform(const FVector2D& InTranslation) : Translation(InTranslation) {}
	explicit FSlateRenderTransform(const FVector2f& InTranslation) : Translation(FVector2D(InTranslation)) {}
	// Row-vector convention: P' = (P.X * M00 + P.Y * M10, P.X * M01 + P.Y * M11) + T.
	FSlateRenderTransform(double InM00, double InM01, double InM10, double InM11, const FVector2D& InTranslation)
		: M00(InM00), M01(InM01), M10(InM10), M11(InM11), Translation(InTranslation)
	{
	}
	static FSlateRenderTransform MakeScale(const FVector2D& Scale)
	{
		return FSlateRenderTransform(Scale.X, 0.0, 0.0, Scale.Y, FVector2D::ZeroVector);
	}

	FVector2D TransformPoint(const FVector2D& P) const { return TransformVector(P) + Translation; }
	FVector2D TransformVector(const FVector2D& V) const
	{
		return FVector2D(V.X * M00 + V.Y * M10, V.X * M01 + V.Y * M11);
	}
	// The transform that undoes this one; a singular matrix gives the identity.
	FSlateRenderTransform Inverse() const;
	// This transform followed by Next.
	FSlateRenderTransform Concatenate(const FSlateRenderTransform& Next) const;

	const FVector2D& GetTranslation() const { return Translation; }
	void SetTranslation(const FVector2D& InTranslation) { Translation = InTranslation; }
	double GetDeterminant() const { return M00 * M11 - M01 * M10; }
	// The scale along each axis (lengths of the transformed unit vectors).
	FVector2D GetScale2D() const;
	bool IsIdentity() const
	{
		return M00 == 1.0 && M01 == 0.0 && M10 == 0.0 && M11 == 1.0 && Translation.X == 0.0 && Translation.Y == 0.0;
	}
	void GetMatrix(double& Out00, double& Out01, double& Out10, double& Out11) const
	{
		Out00 = M00;
		Out01 = M01;
		Out10 = M10;
		Out11 = M11;
	}
	bool operator==(const FSlateRenderTransform& O) const
	{
		return M00 == O.M00 && M01 == O.M01 && M10 == O.M10 && M11 == O.M11 && Translation == O.Translation;
	}
	bool operator!=(const FSlateRenderTransform& O) const { return !(*this == O); }

private:
	double M00 = 1.0, M01 = 0.0, M10 = 0.0, M11 = 1.0;
	FVector2D Translation = FVector2D::ZeroVector;
};

// A first, then B.
inline FSlateRenderTransform Concatenate(const FSlateRenderTransform& A, const FSlateRenderTransform& B)
{
	return A.Concatenate(B);
}
