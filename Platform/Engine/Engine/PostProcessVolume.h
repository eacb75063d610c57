#pragma once
// A placed volume of post-process settings. Its settings arrive with the rendering
// layer; for now it is an actor that levels can place and tag.
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "PostProcessVolume.generated.h"

UCLASS()
class APostProcessVolume : public AActor
{
	GENERATED_BODY()

public:
	APostProcessVolume();
};
