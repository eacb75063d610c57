#pragma once
// A static mesh asset: only its identity (loaded by path) matters here.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "StaticMesh.generated.h"

UCLASS()
class UStaticMesh : public UObject
{
	GENERATED_BODY()
};
