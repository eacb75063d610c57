/*
 * Supplies the sphere shape's scaled radius and the static mesh component's mesh swap.
 * GetCollisionShape builds on GetScaledSphereRadius, which in turn builds on GetShapeScale.
 */
#include "Components/MeshComponent.h"
#include "Components/ShapeComponent.h"
#include "Components/SphereComponent.h"
#include "Components/StaticMeshComponent.h"

UShapeComponent::UShapeComponent() = default;

USphereComponent::USphereComponent() = default;

void USphereComponent::SetSphereRadius(float InSphereRadius, bool /*bUpdateOverlaps*/) { SphereRadius = InSphereRadius; }

float USphereComponent::GetShapeScale() const
{
	const FVector Scale = GetComponentScale();
	// Absolute values keep a mirrored axis from giving a negative radius: scale (2, -0.5, 3)
	// yields 0.5.
	return static_cast<float>(FMath::Min(FMath::Abs(Scale.X), FMath::Min(FMath::Abs(Scale.Y), FMath::Abs(Scale.Z))));
}

float USphereComponent::GetScaledSphereRadius() const { return SphereRadius * GetShapeScale(); }

FCollisionShape USphereComponent::GetCollisionShape(float Inflation) const
{
	// A negative Inflation can shrink the sphere to radius 0 but not below.
	return FCollisionShape::MakeSphere(FMath::Max(GetScaledSphereRadius() + Inflation, 0.0f));
}

UMeshComponent::UMeshComponent() = default;

UStaticMeshComponent::UStaticMeshComponent() = default;

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	// Setting the same mesh again leaves the render state alone.
	if (NewMesh == StaticMesh) return false;
	StaticMesh = NewMesh;
	MarkRenderStateDirty();
	return true;
}
