#pragma once
// Light from the distant surroundings, with a separate colour for the lower half.
#include "CoreMinimal.h"
#include "Components/LightComponentBase.h"
#include "SkyLightComponent.generated.h"

UCLASS(EditInlineNew)
class USkyLightComponent : public ULightComponentBase
{
	GENERATED_BODY()

public:
	USkyLightComponent();

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FLinearColor LowerHemisphereColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
};
