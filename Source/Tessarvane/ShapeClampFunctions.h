#pragma once
#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Components/SphereComponent.h"
#include "ShapeClampFunctions.generated.h"

UCLASS()
class UShapeClampFunctions : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

private:
	// Sweeps the sphere 100 units down (drawn for debugging) and answers 0: the clamp was
	// never finished. Callable from Blueprints derived from the library only.
	UFUNCTION(BlueprintCallable)
	float SphereClamp(USphereComponent* sphere);
};
