#pragma once
// A placed volume of post-process settings (see Engine/Scene.h), found by tag. Its settings
// are plain data: assigning them replaces every setting at once.
#include "CoreMinimal.h"
#include "Engine/Scene.h"
#include "GameFramework/Actor.h"
#include "PostProcessVolume.generated.h"

UCLASS()
class APostProcessVolume : public AActor
{
	GENERATED_BODY()

public:
	APostProcessVolume();

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	FPostProcessSettings Settings;
};
