#pragma once
// A sphere collision shape. Its radius in the world is SphereRadius times the smallest
// absolute axis of the component's world scale.
#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "SphereComponent.generated.h"

UCLASS(EditInlineNew)
class USphereComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	USphereComponent();

	void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true);
	float GetUnscaledSphereRadius() const { return SphereRadius; }
	float GetScaledSphereRadius() const;
	float GetShapeScale() const;
	FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

protected:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float SphereRadius = 32.0f;
};
