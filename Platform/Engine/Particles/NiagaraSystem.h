#pragma once
// A particle system asset. Nothing is simulated or drawn: only its identity (loaded by
// path) matters here.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NiagaraSystem.generated.h"

UCLASS()
class UNiagaraSystem : public UObject
{
	GENERATED_BODY()

public:
	UNiagaraSystem();
};
