#pragma once
// A mesh component whose mesh is edited at run time. The mesh object is made with the
// component and lives as long as it does. Drawing is not modelled: edits made through
// GetDynamicMesh() are what a renderer would show, with or without NotifyMeshUpdated.
#include "CoreMinimal.h"
#include "Components/MeshComponent.h"
#include "DynamicMesh/UDynamicMesh.h"
#include "DynamicMeshComponent.generated.h"

UCLASS(EditInlineNew)
class UDynamicMeshComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	UDynamicMeshComponent();

	UDynamicMesh* GetDynamicMesh() const { return MeshObject; }

	// Counted for tests.
	void NotifyMeshUpdated() { ++MeshUpdateCount; }
	int32 GetMeshUpdateCount() const { return MeshUpdateCount; }

private:
	UPROPERTY(Instanced)
	UDynamicMesh* MeshObject = nullptr;

	int32 MeshUpdateCount = 0;
};
