/*
 * Declares a light actor that adds only its own constructor to ALight.
 */
#pragma once
#include "CoreMinimal.h"
#include "Components/DirectionalLightComponent.h"
#include "Engine/Light.h"
#include "DirectionalLight.generated.h"

UCLASS()
class ADirectionalLight : public ALight
{
	GENERATED_BODY()

public:
	ADirectionalLight();
};
