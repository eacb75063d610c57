#pragma once
// An animation asset made of animation segments laid one after another. Only its identity
// as an asset is modelled.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AnimComposite.generated.h"

UCLASS(BlueprintType)
class UAnimComposite : public UObject
{
	GENERATED_BODY()

public:
	UAnimComposite() = default;
};
