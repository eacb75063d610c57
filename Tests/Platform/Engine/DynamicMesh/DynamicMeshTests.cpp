/*
 * Tests the dynamic mesh at two levels: the bare geometry container, then the object and component
 * that wrap it on an actor. The first test relies on indices being handed out from zero in order
 * of appending.
 */
#include "Components/DynamicMeshComponent.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "DynamicMesh/DynamicMeshActor.h"
#include "DynamicMesh/UDynamicMesh.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

using UE::Geometry::FDynamicMesh3;
using UE::Geometry::FIndex3i;

TEST(DynamicMesh, AppendsVerticesAndTrianglesAndRefusesBadOnes)
{
	FDynamicMesh3 Mesh;
	EXPECT_EQ(Mesh.AppendVertex(FVector3d(0, 0, 0)), 0);
	EXPECT_EQ(Mesh.AppendVertex(FVector3d(1, 0, 0)), 1);
	EXPECT_EQ(Mesh.AppendVertex(FVector3d(0, 1, 2)), 2);
	EXPECT_EQ(Mesh.AppendTriangle(0, 2, 1, 7), 0);
	EXPECT_EQ(Mesh.GetTriangle(0), FIndex3i(0, 2, 1));
	EXPECT_EQ(Mesh.GetTriangleGroup(0), 7);
	EXPECT_EQ(Mesh.GetVertex(2), FVector3d(0, 1, 2));

	// In turn: vertex 3 where only 0 to 2 exist, a negative index, and two triangles that repeat a
	// corner. The count of 1 afterwards shows that a refused triangle leaves nothing behind.
	const FIndex3i Bad[] = {{0, 1, 3}, {-1, 0, 1}, {0, 0, 1}, {2, 1, 2}};
	for (const FIndex3i& T : Bad) EXPECT_EQ(Mesh.AppendTriangle(T), FDynamicMesh3::InvalidID);
	EXPECT_EQ(Mesh.TriangleCount(), 1);

	Mesh.Clear();
	EXPECT_EQ(Mesh.VertexCount(), 0);
	EXPECT_EQ(Mesh.TriangleCount(), 0);
	// Numbering starts again at zero after Clear.
	EXPECT_EQ(Mesh.AppendVertex(FVector3d(5, 5, 5)), 0);
}

TEST(DynamicMesh, TheActorsRootComponentHoldsAMeshObjectOfItsOwn)
{
	ADynamicMeshActor* Actor = NewObject<ADynamicMeshActor>();
	UDynamicMeshComponent* Component = Actor->GetDynamicMeshComponent();
	ASSERT_NE(Component, nullptr);
	EXPECT_EQ(Actor->GetRootComponent(), Component);
	UDynamicMesh* MeshObject = Component->GetDynamicMesh();
	ASSERT_NE(MeshObject, nullptr);
	EXPECT_EQ(MeshObject->GetOuter(), Component);
	MeshObject->GetMeshRef().AppendVertex(FVector3d(1, 2, 3));
	EXPECT_EQ(Component->GetDynamicMesh()->GetMeshRef().VertexCount(), 1);
	EXPECT_EQ(MeshObject->Reset(), MeshObject);
	EXPECT_EQ(MeshObject->GetMeshRef().VertexCount(), 0);
	// A second actor starts empty, so the mesh is not shared between actors.
	EXPECT_EQ(NewObject<ADynamicMeshActor>()->GetDynamicMeshComponent()->GetDynamicMesh()->GetMeshRef().VertexCount(), 0);
}
