#pragma once
// Rotation, translation and per-axis scale. A point transforms as Rotation(Scale3D * P) +
// Translation. Composition and inversion are exact for uniform scale (a rotated non-uniform
// scale is not representable, as in the engine).

#include "CoreTypes.h"
#include "Math/Axis.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

struct FTransform
{
	FQuat Rotation = FQuat::Identity;
	FVector Translation = FVector(0, 0, 0);
	FVector Scale3D = FVector(1, 1, 1);

	static const FTransform Identity;

	FTransform() = default;
	explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
	explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
	explicit FTransform(const FRotator& InRotation) : Rotation(InRotation) {}
	FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1, 1, 1))
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1, 1, 1))
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}

	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
	// The inverses. An axis whose scale is within SMALL_NUMBER of 0 maps to 0 rather than
	// dividing by zero.
	FVector InverseTransformPosition(const FVector& V) const
	{
		return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
	}
	FVector InverseTransformVector(const FVector& V) const
	{
		return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D);
	}
	FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }

	// A * B applies A first, then B: a component's world transform is its relative transform
	// times its parent's world transform.
	FTransform operator*(const FTransform& Other) const
	{
		FTransform Result;
		Result.Rotation = Other.Rotation * Rotation;
		Result.Scale3D = Scale3D * Other.Scale3D;
		Result.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
		return Result;
	}
	FTransform Inverse() const
	{
		const FQuat InvRotation = Rotation.Inverse();
		const FVector InvScale = GetSafeScaleReciprocal(Scale3D);
		return FTransform(InvRotation, InvRotation.RotateVector(InvScale * -Translation), InvScale);
	}
	// This transform relative to Other: Result * Other equals this.
	FTransform GetRelativeTransform(const FTransform& Other) const { return *this * Other.Inverse(); }

	FVector GetLocation() const { return Translation; }
	FVector GetTranslation() const { return Translation; }
	FQuat GetRotation() const { return Rotation; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	FVector GetScale3D() const { return Scale3D; }
	void SetLocation(const FVector& V) { Translation = V; }
	void SetTranslation(const FVector& V) { Translation = V; }
	void SetRotation(const FQuat& Q) { Rotation = Q; }
	void SetScale3D(const FVector& S) { Scale3D = S; }
	FVector GetUnitAxis(EAxis::Type Axis) const
	{
		return Axis == EAxis::X ? Rotation.GetAxisX() : (Axis == EAxis::Y ? Rotation.GetAxisY() : (Axis == EAxis::Z ? Rotation.GetAxisZ() : FVector()));
	}

	bool Equals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
		       Scale3D.Equals(Other.Scale3D, Tolerance);
	}

	static FVector GetSafeScaleReciprocal(const FVector& S, double Tolerance = UE_SMALL_NUMBER)
	{
		return FVector(FMath::Abs(S.X) <= Tolerance ? 0.0 : 1.0 / S.X, FMath::Abs(S.Y) <= Tolerance ? 0.0 : 1.0 / S.Y,
		               FMath::Abs(S.Z) <= Tolerance ? 0.0 : 1.0 / S.Z);
	}
};

inline const FTransform FTransform::Identity{};
