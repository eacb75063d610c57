#pragma once
// An editable triangle mesh: vertex positions and triangles with a group number each.
// Only what is appended is held: no normals, colours or UVs. Ids are dense (0, 1, 2, ...
// in append order) because nothing is ever removed but by Clear.
#include "CoreMinimal.h"

namespace UE::Geometry
{
struct FIndex3i
{
	int32 A = 0;
	int32 B = 0;
	int32 C = 0;

	constexpr FIndex3i() = default;
	constexpr FIndex3i(int32 InA, int32 InB, int32 InC) : A(InA), B(InB), C(InC) {}
	constexpr bool operator==(const FIndex3i&) const = default;
};

class FDynamicMesh3
{
public:
	static constexpr int32 InvalidID = -1;

	void Clear();

	// The new vertex's id.
	int32 AppendVertex(const FVector3d& Position);
	// The new triangle's id, or InvalidID when a vertex id is unknown or repeated.
	int32 AppendTriangle(int32 Vertex0, int32 Vertex1, int32 Vertex2, int32 GroupID = 0);
	int32 AppendTriangle(const FIndex3i& Triangle, int32 GroupID = 0)
	{
		return AppendTriangle(Triangle.A, Triangle.B, Triangle.C, GroupID);
	}

	int32 VertexCount() const { return Vertices.Num(); }
	int32 TriangleCount() const { return Triangles.Num(); }
	bool IsVertex(int32 VertexID) const { return Vertices.IsValidIndex(VertexID); }
	bool IsTriangle(int32 TriangleID) const { return Triangles.IsValidIndex(TriangleID); }
	// Zero / (0, 0, 0) / group 0 for an unknown id.
	FVector3d GetVertex(int32 VertexID) const;
	FIndex3i GetTriangle(int32 TriangleID) const;
	int32 GetTriangleGroup(int32 TriangleID) const;

	bool HasAttributes() const { return false; }
	bool HasVertexNormals() const { return false; }
	bool HasVertexColors() const { return false; }
	bool HasVertexUVs() const { return false; }

private:
	TArray<FVector3d> Vertices;
	TArray<FIndex3i> Triangles;
	TArray<int32> TriangleGroups;
};
} // namespace UE::Geometry
