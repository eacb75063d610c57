#pragma once
// The shape a primitive component offers to queries: a line (no volume), a box given
// by its half extents, a sphere or a capsule (radius and half height along Z).
// The trace queries read it through UPrimitiveComponent::GetCollisionShape.
#include "CoreMinimal.h"

namespace ECollisionShape
{
enum Type
{
	Line,
	Box,
	Sphere,
	Capsule,
};
}

struct FCollisionShape
{
	ECollisionShape::Type ShapeType = ECollisionShape::Line;
	FVector HalfExtent = FVector::ZeroVector; // box
	float Radius = 0.0f;                      // sphere, capsule
	float HalfHeight = 0.0f;                  // capsule

	bool IsLine() const { return ShapeType == ECollisionShape::Line; }
	bool IsBox() const { return ShapeType == ECollisionShape::Box; }
	bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }
	bool IsCapsule() const { return ShapeType == ECollisionShape::Capsule; }
	float GetSphereRadius() const { return Radius; }
	float GetCapsuleRadius() const { return Radius; }
	float GetCapsuleHalfHeight() const { return HalfHeight; }
	FVector GetBox() const { return HalfExtent; }
	FVector GetExtent() const
	{
		switch (ShapeType)
		{
		case ECollisionShape::Box: return HalfExtent;
		case ECollisionShape::Sphere: return FVector(Radius, Radius, Radius);
		case ECollisionShape::Capsule: return FVector(Radius, Radius, HalfHeight);
		default: return FVector::ZeroVector;
		}
	}

	static FCollisionShape MakeSphere(float InRadius)
	{
		FCollisionShape S;
		S.ShapeType = ECollisionShape::Sphere;
		S.Radius = InRadius;
		return S;
	}
	static FCollisionShape MakeBox(const FVector& InHalfExtent)
	{
		FCollisionShape S;
		S.ShapeType = ECollisionShape::Box;
		S.HalfExtent = InHalfExtent;
		return S;
	}
	static FCollisionShape MakeCapsule(float InRadius, float InHalfHeight)
	{
		FCollisionShape S;
		S.ShapeType = ECollisionShape::Capsule;
		S.Radius = InRadius;
		S.HalfHeight = InHalfHeight;
		return S;
	}
};
