/*
 * Builds the snow mesh once, at begin-play, from the attached landscape's collision height grid.
 * The grid is read first, the actor then moves to the landscape, and the actor's own dynamic mesh
 * is cleared and refilled with two triangles per grid cell. Without an attached landscape a red
 * message is printed and neither the actor nor its mesh is touched.
 */
#include "Environment/SnowLayer.h"

#include "DynamicMesh/DynamicMesh3.h"
#include "DynamicMesh/UDynamicMesh.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Landscape/Landscape.h"
#include "Landscape/LandscapeInfo.h"

ASnowLayer::ASnowLayer()
{
	PrimaryActorTick.bCanEverTick = true;
}

void ASnowLayer::BeginPlay()
{
	Super::BeginPlay();

	if (!attachedLandscapeActor)
	{
		UKismetSystemLibrary::PrintString(this, TEXT("Snow layer did not have landscape attached on BeginPlay."), true,
		                                  true, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f), 2.0f);
		return;
	}

	int32 SizeX = 0;
	int32 SizeY = 0;
	TArray<float> Heights;
	attachedLandscapeActor->GetCollisionHeightGrid(SizeX, SizeY, Heights);

	// The mesh is built in the landscape's frame.
	SetActorLocation(attachedLandscapeActor->GetActorLocation());

	UDynamicMeshComponent* MeshComponent = GetDynamicMeshComponent();
	UDynamicMesh* MeshObject = MeshComponent ? MeshComponent->GetDynamicMesh() : nullptr;
	if (!MeshObject) return;
	UE::Geometry::FDynamicMesh3& Mesh = MeshObject->GetMeshRef();
	Mesh.Clear();

	const ULandscapeInfo* Info = attachedLandscapeActor->GetLandscapeInfo();
	// The mesh is already cleared here, so a landscape without info leaves it empty.
	if (!Info) return;
	const double DX = Info->DrawScale.X;
	const double DY = Info->DrawScale.Y;
	// Heights are stored row by row along X: with SizeX 3, sample (1, 2) is element 1 + 3·2 = 7. X
	// and Y are scaled below, the height is used as read.
	const auto Height = [&Heights, SizeX](int32 X, int32 Y) { return static_cast<double>(Heights[X + SizeX * Y]); };

	// Every cell gets its own six vertices, so no vertex is shared between triangles.
	for (int32 I = 0; I + 1 < SizeX; ++I)
	{
		// Cells lie between samples, so 4 samples give 3 cells and a side of 0 or 1 gives none.
		for (int32 J = 0; J + 1 < SizeY; ++J)
		{
			const double X0 = I * DX;
			const double X1 = (I + 1) * DX;
			const double Y0 = J * DY;
			const double Y1 = (J + 1) * DY;
			const int32 V1 = Mesh.AppendVertex(FVector3d(X0, Y0, Height(I, J)));
			const int32 V2 = Mesh.AppendVertex(FVector3d(X1, Y0, Height(I + 1, J)));
			const int32 V3 = Mesh.AppendVertex(FVector3d(X0, Y1, Height(I, J + 1)));
			const int32 V4 = Mesh.AppendVertex(FVector3d(X1, Y1, Height(I + 1, J + 1)));
			const int32 V5 = Mesh.AppendVertex(Mesh.GetVertex(V2));
			const int32 V6 = Mesh.AppendVertex(Mesh.GetVertex(V3));
			// V5 and V6 repeat V2 and V3, the cell's diagonal. Both triangles wind the same way,
			// so they face the same side; swapping two corners of one would flip it.
			Mesh.AppendTriangle(V1, V3, V2, 0);
			Mesh.AppendTriangle(V5, V6, V4, 0);
		}
	}
}
