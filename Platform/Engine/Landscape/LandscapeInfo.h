#pragma once
// What the engine knows about a landscape as a whole; here only its draw scale.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "LandscapeInfo.generated.h"

UCLASS(Transient)
class ULandscapeInfo : public UObject
{
	GENERATED_BODY()

public:
	ULandscapeInfo();

	// The landscape actor's scale: X and Y are the world distances between neighbouring
	// height samples.
	UPROPERTY()
	FVector DrawScale = FVector(1.0, 1.0, 1.0);
};
