#pragma once
// A landscape: a grid of height samples laid out from the actor's location, sample (X, Y)
// at (X * DrawScale.X, Y * DrawScale.Y, height) in the actor's frame, heights in world
// units. The grid stands for the landscape's collision data (CollisionSizeX x
// CollisionSizeY heights, indexed X + CollisionSizeX * Y). From begin-play to end-play
// it is a height field of the world's collision scene, owned by the actor, so traces
// hit it from above.
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Landscape/LandscapeInfo.h"
#include "LandscapeProxy.generated.h"

UCLASS()
class ALandscapeProxy : public AActor
{
	GENERATED_BODY()

public:
	ALandscapeProxy();

	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	// Its DrawScale is brought up to date with the actor's scale on every call.
	ULandscapeInfo* GetLandscapeInfo() const;

	// The collision height grid. A grid whose sizes are not positive or do not match
	// the number of heights reads as no grid: both sizes 0 and no heights.
	void GetCollisionHeightGrid(int32& OutSizeX, int32& OutSizeY, TArray<float>& OutHeights) const;
	// Replaces the grid; during play the collision shape is rebuilt.
	void SetCollisionHeightGrid(int32 SizeX, int32 SizeY, const TArray<float>& Heights);

	UPROPERTY(EditAnywhere)
	int32 CollisionSizeX = 0;

	UPROPERTY(EditAnywhere)
	int32 CollisionSizeY = 0;

	UPROPERTY(EditAnywhere)
	TArray<float> CollisionHeights;

private:
	void AddCollisionShape();
	void RemoveCollisionShape();

	UPROPERTY()
	ULandscapeInfo* LandscapeInfo = nullptr;

	int32 CollisionShapeId = INDEX_NONE;
};
