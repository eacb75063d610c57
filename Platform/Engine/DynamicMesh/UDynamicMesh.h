#pragma once
// The object that holds a dynamic-mesh component's mesh.
#include "CoreMinimal.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "UObject/Object.h"
#include "UDynamicMesh.generated.h"

UCLASS()
class UDynamicMesh : public UObject
{
	GENERATED_BODY()

public:
	UDynamicMesh();

	// Empties the mesh.
	UDynamicMesh* Reset();

	UE::Geometry::FDynamicMesh3& GetMeshRef() { return Mesh; }
	const UE::Geometry::FDynamicMesh3& GetMeshRef() const { return Mesh; }

private:
	UE::Geometry::FDynamicMesh3 Mesh;
};
