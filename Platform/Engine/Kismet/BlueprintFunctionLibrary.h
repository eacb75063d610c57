#pragma once
// The base of function libraries: classes of static (and CDO-called) functions that
// Blueprints call. It adds nothing; its class default object has no world.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "BlueprintFunctionLibrary.generated.h"

UCLASS()
class UBlueprintFunctionLibrary : public UObject
{
	GENERATED_BODY()
};
