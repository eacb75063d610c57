#pragma once
// An Enhanced Input mapping context asset: a named set of key mappings that the player's
// input subsystem activates. Only its identity as an asset is modelled.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "InputMappingContext.generated.h"

UCLASS(BlueprintType)
class UInputMappingContext : public UObject
{
	GENERATED_BODY()

public:
	UInputMappingContext() = default;
};
