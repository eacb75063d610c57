#pragma once
// A light from infinitely far away: only its rotation matters.
#include "CoreMinimal.h"
#include "Components/LightComponent.h"
#include "DirectionalLightComponent.generated.h"

UCLASS(EditInlineNew)
class UDirectionalLightComponent : public ULightComponent
{
	GENERATED_BODY()

public:
	UDirectionalLightComponent();
};
