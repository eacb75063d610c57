#pragma once
// A placeable sky light: an actor whose root is its sky light component.
#include "CoreMinimal.h"
#include "Components/SkyLightComponent.h"
#include "GameFramework/Actor.h"
#include "SkyLight.generated.h"

UCLASS()
class ASkyLight : public AActor
{
	GENERATED_BODY()

public:
	ASkyLight();

	USkyLightComponent* GetLightComponent() const { return LightComponent; }

private:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	USkyLightComponent* LightComponent = nullptr;
};
