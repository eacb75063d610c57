#pragma once
// A placeable light: an actor whose root is its light component.
#include "CoreMinimal.h"
#include "Components/LightComponent.h"
#include "GameFramework/Actor.h"
#include "Light.generated.h"

UCLASS(Abstract)
class ALight : public AActor
{
	GENERATED_BODY()

public:
	ALight();

	ULightComponent* GetLightComponent() const { return LightComponent; }

protected:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	ULightComponent* LightComponent = nullptr;
};
