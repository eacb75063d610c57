/*
 * Implements the mesh container, the object wrapping it and the component and actor that carry it.
 * Ids are array indices, so the lookups are bounds checks followed by a read. The actor's
 * constructor creates the component, whose own constructor creates the mesh object.
 */
#include "Components/DynamicMeshComponent.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "DynamicMesh/DynamicMeshActor.h"
#include "DynamicMesh/UDynamicMesh.h"
#include "UObject/UObjectGlobals.h"

namespace UE::Geometry
{
void FDynamicMesh3::Clear()
{
	Vertices.Empty();
	Triangles.Empty();
	TriangleGroups.Empty();
}

int32 FDynamicMesh3::AppendVertex(const FVector3d& Position)
{
	return Vertices.Add(Position);
}

int32 FDynamicMesh3::AppendTriangle(int32 Vertex0, int32 Vertex1, int32 Vertex2, int32 GroupID)
{
	// Both checks come before any write, so a refused triangle leaves the two arrays equally long.
	// With three vertices, (0, 1, 3) and (0, 1, 1) are both refused.
	if (!IsVertex(Vertex0) || !IsVertex(Vertex1) || !IsVertex(Vertex2)) return InvalidID;
	if (Vertex0 == Vertex1 || Vertex1 == Vertex2 || Vertex0 == Vertex2) return InvalidID;
	TriangleGroups.Add(GroupID);
	return Triangles.Add(FIndex3i(Vertex0, Vertex1, Vertex2));
}

FVector3d FDynamicMesh3::GetVertex(int32 VertexID) const
{
	return IsVertex(VertexID) ? Vertices[VertexID] : FVector3d::ZeroVector;
}

FIndex3i FDynamicMesh3::GetTriangle(int32 TriangleID) const
{
	return IsTriangle(TriangleID) ? Triangles[TriangleID] : FIndex3i();
}

int32 FDynamicMesh3::GetTriangleGroup(int32 TriangleID) const
{
	return IsTriangle(TriangleID) ? TriangleGroups[TriangleID] : 0;
}
} // namespace UE::Geometry

UDynamicMesh::UDynamicMesh() = default;

UDynamicMesh* UDynamicMesh::Reset()
{
	Mesh.Clear();
	return this;
}

UDynamicMeshComponent::UDynamicMeshComponent()
{
	MeshObject = NewObject<UDynamicMesh>(this, FName("DynamicMesh"));
}

ADynamicMeshActor::ADynamicMeshActor()
{
	DynamicMeshComponent = CreateDefaultSubobject<UDynamicMeshComponent>(TEXT("DynamicMeshComponent"));
	SetRootComponent(DynamicMeshComponent);
}
