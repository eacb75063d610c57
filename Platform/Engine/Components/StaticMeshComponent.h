#pragma once
// A component showing a static mesh: it holds the mesh, nothing is drawn.
#include "CoreMinimal.h"
#include "Components/MeshComponent.h"
#include "Engine/StaticMesh.h"
#include "StaticMeshComponent.generated.h"

UCLASS(EditInlineNew)
class UStaticMeshComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	UStaticMeshComponent();

	// Answers whether the mesh changed.
	virtual bool SetStaticMesh(UStaticMesh* NewMesh);
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }

private:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	UStaticMesh* StaticMesh = nullptr;
};
