/*
 * Starts a small level with a landscape and a snow layer and checks the mesh that the layer builds
 * from the landscape's collision heights. An FSnowLevel holds the inputs; FSnowWorld describes the
 * level from them, starts it and finds the layer, after which a test reads the mesh and the
 * layer's location. The tests fix the order of cells, vertices and triangles, the inputs that give
 * an empty mesh, and what happens when no landscape is attached. The last one checks a line trace
 * against the landscape and how the layer class is registered.
 */
#include "DynamicMesh/DynamicMesh3.h"
#include "DynamicMesh/UDynamicMesh.h"
#include "Environment/SnowLayer.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Landscape/Landscape.h"
#include "Testing/EngineTestKit.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
using UE::Geometry::FDynamicMesh3;
using UE::Geometry::FIndex3i;

// A mesh is built only when both sizes are at least 2 and Heights, a list in parentheses, has
// SizeX * SizeY numbers. The defaults give 3 x 2 samples, so 2 x 1 cells.
struct FSnowLevel
{
	int32 SizeX = 3;
	int32 SizeY = 2;
	FString Heights = "(1,2,3,4,5,6)";
	FVector Scale = FVector(100, 50, 1);
	// Differs from the layer's own place of (-1, -2, -3), so a layer that moved to the landscape
	// can be told from one that stayed.
	FVector Where = FVector(500, -300, 20);
	bool bAttach = true;
};

struct FSnowWorld
{
	explicit FSnowWorld(const FSnowLevel& Options = FSnowLevel())
	{
		FLevelDescription Level("SnowMap");
		Level.AddActor("Landscape", "Land")
			.At(Options.Where)
			.WithScale(Options.Scale)
			.WithProperty("CollisionSizeX", FString::Printf("%d", Options.SizeX))
			.WithProperty("CollisionSizeY", FString::Printf("%d", Options.SizeY))
			.WithProperty("CollisionHeights", Options.Heights);
		FPlacedActorDescription& Snow = Level.AddActor("SnowLayer", "Snow").At(FVector(-1, -2, -3));
		// The landscape is referred to by its actor name, so this text has to match the name it
		// was added under.
		if (Options.bAttach) Snow.WithProperty("attachedLandscapeActor", "Land");
		Kit.Start(Level);
		Layer = Kit.FindActor<ASnowLayer>("Snow");
	}

	const FDynamicMesh3& Mesh() const { return Layer->GetDynamicMeshComponent()->GetDynamicMesh()->GetMeshRef(); }

	FEngineTestKit Kit;
	// A raw pointer found through Kit, to be used only while this object lives.
	ASnowLayer* Layer = nullptr;
};
} // namespace

TEST(Snow, AThreeByTwoGridGivesTwoCellsOfSixVerticesAndTwoTriangles)
{
	FSnowWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	const FDynamicMesh3& Mesh = W.Mesh();
	// Cells share no vertices: two cells of 6 make 12, although the grid has just 6 samples.
	ASSERT_EQ(Mesh.VertexCount(), 12);
	ASSERT_EQ(Mesh.TriangleCount(), 4);
	EXPECT_FALSE(Mesh.HasAttributes());

	// Heights h[x + 3 y]: row y = 0 is 1, 2, 3; row y = 1 is 4, 5, 6. Cell (1, 0) spans x
	// 100..200 and y 0..50.
	const FVector Expected[] = {
		{0, 0, 1},   {100, 0, 2}, {0, 50, 4},   {100, 50, 5}, {100, 0, 2}, {0, 50, 4},
		{100, 0, 2}, {200, 0, 3}, {100, 50, 5}, {200, 50, 6}, {200, 0, 3}, {100, 50, 5},
	};
	// Positions include the scale but not the landscape's place: sample (1, 0) is at x = 100, not
	// 600.
	for (int32 V = 0; V < 12; ++V) EXPECT_EQ(Mesh.GetVertex(V), Expected[V]) << "vertex " << V;
	for (int32 Cell = 0; Cell < 2; ++Cell)
	{
		const int32 B = Cell * 6;
		// Both triangles must turn the same way, or one face would point to the other side. Here
		// each has a signed area of -2500 in x and y, half of a 100 x 50 cell.
		EXPECT_EQ(Mesh.GetTriangle(Cell * 2), FIndex3i(B + 0, B + 2, B + 1)) << "cell " << Cell;
		EXPECT_EQ(Mesh.GetTriangle(Cell * 2 + 1), FIndex3i(B + 4, B + 5, B + 3)) << "cell " << Cell;
	}
	for (int32 T = 0; T < 4; ++T) EXPECT_EQ(Mesh.GetTriangleGroup(T), 0);
	// The mesh is in the landscape's frame.
	EXPECT_EQ(W.Layer->GetActorLocation(), FVector(500, -300, 20));
}

TEST(Snow, CellsRunAlongYInsideXAndCountsFollowTheGrid)
{
	struct FCase
	{
		int32 SizeX;
		int32 SizeY;
	};
	for (const FCase Case : {FCase{2, 4}, FCase{4, 3}, FCase{5, 5}})
	{
		FSnowLevel Options;
		Options.SizeX = Case.SizeX;
		Options.SizeY = Case.SizeY;
		Options.Scale = FVector(10, 20, 1);
		FString Heights = "(";
		// Each number but the first gets a comma in front; 2 x 4 samples give
		// (0,10,20,30,40,50,60,70).
		for (int32 i = 0; i < Case.SizeX * Case.SizeY; ++i) Heights += FString::Printf(i ? ",%d" : "%d", i * 10);
		Options.Heights = Heights + ")";
		FSnowWorld W(Options);
		const FDynamicMesh3& Mesh = W.Mesh();
		const int32 Cells = (Case.SizeX - 1) * (Case.SizeY - 1);
		ASSERT_EQ(Mesh.VertexCount(), 6 * Cells);
		ASSERT_EQ(Mesh.TriangleCount(), 2 * Cells);
		int32 Cell = 0;
		// Cells run with y fastest while heights are stored with x fastest. With 4 x 3 samples,
		// cell 2 is I = 1, J = 0, and its first corner has height 10.
		for (int32 I = 0; I < Case.SizeX - 1; ++I)
			for (int32 J = 0; J < Case.SizeY - 1; ++J, ++Cell)
			{
				// First corner of the cell, with its height h[i + sx j] (10 per sample index).
				EXPECT_EQ(Mesh.GetVertex(6 * Cell), FVector(I * 10, J * 20, (I + Case.SizeX * J) * 10.0));
				EXPECT_EQ(Mesh.GetVertex(6 * Cell + 3),
				          FVector((I + 1) * 10, (J + 1) * 20, (I + 1 + Case.SizeX * (J + 1)) * 10.0));
			}
	}
}

TEST(Snow, AGridBelowTwoSamplesGivesAnEmptyMeshButStillMovesTheLayer)
{
	struct FCase
	{
		int32 SizeX;
		int32 SizeY;
		const char* Heights;
	};
	// Two grids with a side of one sample, one with three heights where four are needed, and one
	// with no samples.
	const FCase Cases[] = {{1, 3, "(1,2,3)"}, {3, 1, "(1,2,3)"}, {2, 2, "(1,2,3)"}, {0, 0, "()"}};
	for (const FCase& Case : Cases)
	{
		FSnowLevel Options;
		Options.SizeX = Case.SizeX;
		Options.SizeY = Case.SizeY;
		Options.Heights = Case.Heights;
		FSnowWorld W(Options);
		EXPECT_EQ(W.Mesh().VertexCount(), 0) << Case.SizeX << "x" << Case.SizeY;
		EXPECT_EQ(W.Mesh().TriangleCount(), 0);
		EXPECT_EQ(W.Layer->GetActorLocation(), FVector(500, -300, 20));
	}
}

TEST(Snow, WithoutALandscapeItSaysSoInRedForTwoSecondsAndStaysPut)
{
	FSnowLevel Options;
	Options.bAttach = false;
	FSnowWorld W(Options);
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	const FString Text = "Snow layer did not have landscape attached on BeginPlay.";
	ASSERT_TRUE(W.Kit.HasOnScreenMessage(Text));
	// The assertion above is needed because this loop would pass without checking anything if no
	// message matched.
	for (const FOnScreenMessage& M : W.Kit.OnScreenMessages())
		if (M.Text == Text)
		{
			EXPECT_EQ(M.Color.R, 1.0f);
			EXPECT_EQ(M.Color.G, 0.0f);
			EXPECT_EQ(M.Color.B, 0.0f);
			EXPECT_EQ(M.Color.A, 1.0f);
			EXPECT_FLOAT_EQ(M.Duration, 2.0f);
		}
	EXPECT_TRUE(W.Kit.LogContains(Text));
	EXPECT_EQ(W.Layer->GetActorLocation(), FVector(-1, -2, -3));
	EXPECT_EQ(W.Mesh().VertexCount(), 0);
}

TEST(Snow, TheLandscapeIsTraceGeometryAndTheLayerIsRegistered)
{
	FSnowWorld W;
	// Sample (1, 0) of the landscape at (500, -300, 20) with scale (100, 50): height 2.
	FHitResult Hit;
	const bool bHit = UKismetSystemLibrary::LineTraceSingle(
		W.Kit.World(), FVector(600, -300, 1000), FVector(600, -300, -1000), ETraceTypeQuery::TraceTypeQuery1, false,
		TArray<AActor*>(), EDrawDebugTrace::None, Hit, true);
	ASSERT_TRUE(bHit);
	// 20 from the landscape's place plus height 2 times the z scale of 1.
	EXPECT_NEAR(Hit.ImpactPoint.Z, 22.0, 1e-6);
	// The snow mesh lies at the same height here, so the hit has to name the landscape and not the
	// layer.
	EXPECT_EQ(Hit.GetActor(), W.Kit.FindActor("Land"));

	UClass* Class = ASnowLayer::StaticClass();
	EXPECT_EQ(Class->GetPathName(), "/Script/Tessarvane.SnowLayer");
	EXPECT_EQ(Class->GetSuperClass(), ADynamicMeshActor::StaticClass());
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_HasInstancedReference));
	ASSERT_EQ(Class->GetOwnProperties().Num(), 1);
	const FProperty* Attached = Class->GetOwnProperties()[0];
	EXPECT_EQ(Attached->GetName(), "attachedLandscapeActor");
	// Editable on placed instances but not on class defaults, as fits a reference to an actor in a
	// level.
	EXPECT_TRUE(Attached->HasAllPropertyFlags(CPF_Edit | CPF_DisableEditOnTemplate | CPF_BlueprintVisible));
	EXPECT_FALSE(Attached->HasAnyPropertyFlags(CPF_BlueprintReadOnly));
	EXPECT_EQ(Class->GetOwnFunctions().Num(), 0);
}
