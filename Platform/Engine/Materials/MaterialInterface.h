#pragma once
// The base of materials: only its identity (a reference held by actors) matters here.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

UCLASS(Abstract)
class UMaterialInterface : public UObject
{
	GENERATED_BODY()
};
