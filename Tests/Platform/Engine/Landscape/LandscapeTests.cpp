/*
 * Starts small levels with one landscape actor and checks how its height grid, given as text
 * properties, reaches both the actor's accessors and the collision scene. A grid whose sizes do
 * not match its heights has to read as empty and stop no trace. While the level plays, replacing
 * the grid or destroying the actor must show in the next trace.
 */
#include "Landscape/Landscape.h"
#include "Landscape/LandscapeInfo.h"
#include "Physics/CollisionScene.h"
#include "Testing/EngineTestKit.h"

#include <gtest/gtest.h>

namespace
{
// SizeY is fixed at 2 and both arguments are text, so a test can pass a size that does not fit the
// heights. The scale puts grid points 100 apart in X and 200 in Y, so a 2 by 2 grid covers X 1000
// to 1100 and Y 0 to 200.
FLevelDescription HillLevel(const FString& SizeX, const FString& Heights)
{
	FLevelDescription Level("HillMap");
	Level.AddActor("Landscape", "Hill")
		.At(FVector(1000, 0, 50))
		.WithScale(FVector(100, 200, 1))
		.WithProperty("CollisionSizeX", SizeX)
		.WithProperty("CollisionSizeY", "2")
		.WithProperty("CollisionHeights", Heights);
	return Level;
}
} // namespace

TEST(Landscape, AnswersItsGridAndDrawScale)
{
	FEngineTestKit Kit(HillLevel("2", "(0,10,20,30)"));
	ASSERT_TRUE(Kit.IsRunning()) << Kit.GetStartError();
	ALandscape* Hill = Kit.FindActor<ALandscape>("Hill");
	ASSERT_NE(Hill, nullptr);
	int32 SX = 0;
	int32 SY = 0;
	TArray<float> H;
	Hill->GetCollisionHeightGrid(SX, SY, H);
	EXPECT_EQ(SX, 2);
	EXPECT_EQ(SY, 2);
	EXPECT_EQ(H, (TArray<float>{0, 10, 20, 30}));
	ASSERT_NE(Hill->GetLandscapeInfo(), nullptr);
	EXPECT_EQ(Hill->GetLandscapeInfo()->DrawScale, FVector(100, 200, 1));
}

TEST(Landscape, AGridThatDoesNotAddUpReadsAsNone)
{
	// There are four heights. 3 * 2 asks for six, 0 * 2 for none, and a negative size is never a
	// grid.
	for (const char* SizeX : {"3", "0", "-2"})
	{
		FEngineTestKit Kit(HillLevel(SizeX, "(0,10,20,30)"));
		ALandscape* Hill = Kit.FindActor<ALandscape>("Hill");
		// The outputs start with leftovers, so the test fails if the call returns without clearing
		// them.
		int32 SX = 7;
		int32 SY = 7;
		TArray<float> H{1.0f};
		Hill->GetCollisionHeightGrid(SX, SY, H);
		EXPECT_EQ(SX, 0) << SizeX;
		EXPECT_EQ(SY, 0) << SizeX;
		EXPECT_TRUE(H.IsEmpty()) << SizeX;
		// Nothing to stand on.
		FCollisionSceneHit Hit;
		EXPECT_FALSE(FCollisionScene::ForWorld(Kit.World()).LineTraceSingle(
			FVector(1050, 100, 500), FVector(1050, 100, -500), FCollisionSceneQuery(ECC_Visibility), Hit));
	}
}

TEST(Landscape, IsHitFromAboveWhilePlayingAndFollowsAReplacedGrid)
{
	FEngineTestKit Kit(HillLevel("2", "(0,0,0,0)"));
	ALandscape* Hill = Kit.FindActor<ALandscape>("Hill");
	// The scene is fetched once and kept, so the later changes have to arrive in this same scene.
	FCollisionScene& Scene = FCollisionScene::ForWorld(Kit.World());
	FCollisionSceneHit Hit;
	// (1050, 100) is the middle of the single grid cell, away from its edges.
	ASSERT_TRUE(Scene.LineTraceSingle(FVector(1050, 100, 500), FVector(1050, 100, -500),
	                                  FCollisionSceneQuery(ECC_Visibility), Hit));
	EXPECT_NEAR(Hit.ImpactPoint.Z, 50.0, 1e-9);
	EXPECT_EQ(Hit.Actor.Get(), Hill);
	// From below the surface lets traces through, as a landscape does.
	EXPECT_FALSE(Scene.LineTraceSingle(FVector(1050, 100, -500), FVector(1050, 100, 500),
	                                   FCollisionSceneQuery(ECC_Visibility), Hit));

	Hill->SetCollisionHeightGrid(2, 2, {100, 100, 100, 100});
	ASSERT_TRUE(Scene.LineTraceSingle(FVector(1050, 100, 500), FVector(1050, 100, -500),
	                                  FCollisionSceneQuery(ECC_Visibility), Hit));
	// Height 100 times Z scale 1 plus the actor's own 50 gives 150.
	EXPECT_NEAR(Hit.ImpactPoint.Z, 150.0, 1e-9);

	Hill->Destroy();
	EXPECT_FALSE(Scene.LineTraceSingle(FVector(1050, 100, 500), FVector(1050, 100, -500),
	                                   FCollisionSceneQuery(ECC_Visibility), Hit));
}
