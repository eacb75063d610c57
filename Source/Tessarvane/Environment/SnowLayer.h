#pragma once
#include "CoreMinimal.h"
#include "DynamicMesh/DynamicMeshActor.h"
#include "Landscape/Landscape.h"
#include "SnowLayer.generated.h"

// A mesh laid over the attached landscape's height grid, cell by cell, built once at
// begin-play; its material draws the snow.
UCLASS(Config = Engine)
class ASnowLayer : public ADynamicMeshActor
{
	GENERATED_BODY()

public:
	ASnowLayer();

	void BeginPlay() override;

	UPROPERTY(EditInstanceOnly, BlueprintReadWrite)
	ALandscape* attachedLandscapeActor = nullptr;
};
