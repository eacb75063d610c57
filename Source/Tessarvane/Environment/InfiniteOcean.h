#pragma once
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/StaticMeshComponent.h"
#include "InfiniteOcean.generated.h"

// A flat ocean mesh that follows the player camera across the water in steps of one mesh
// cell, so its vertices always sit on the same world grid and the surface never swims.
UCLASS(Config = Engine)
class AInfiniteOcean : public AActor
{
	GENERATED_BODY()

public:
	AInfiniteOcean();

	void Tick(float DeltaSeconds) override;

	// The mesh's width in world units.
	UPROPERTY(EditAnywhere)
	double PlaneSize = 10000.0;

	// Cells along the mesh's width.
	UPROPERTY(EditAnywhere)
	double VertexCount = 100.0;

protected:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Instanced)
	UStaticMeshComponent* OceanMesh = nullptr;

	// Cached on the first tick. Reflected, so a destroyed camera manager reads as null
	// after the frame it went in and is looked up again.
	UPROPERTY()
	APlayerCameraManager* PlayerCamera = nullptr;
};
