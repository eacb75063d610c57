/*
 * Derives the landscape actor from ALandscapeProxy, adding nothing but a constructor.
 */
#pragma once
// The placeable landscape actor.
#include "CoreMinimal.h"
#include "Landscape/LandscapeProxy.h"
#include "Landscape.generated.h"

UCLASS()
class ALandscape : public ALandscapeProxy
{
	GENERATED_BODY()

public:
	ALandscape();
};
