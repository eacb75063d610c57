#pragma once
// A light that can take its colour from a black-body temperature.
#include "CoreMinimal.h"
#include "Components/LightComponentBase.h"
#include "LightComponent.generated.h"

UCLASS(Abstract)
class ULightComponent : public ULightComponentBase
{
	GENERATED_BODY()

public:
	ULightComponent();

	// Kelvin; used only while bUseTemperature is set.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float Temperature = 6500.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bUseTemperature = false;
};
