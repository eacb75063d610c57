/*
 * Keeps a landscape's height grid registered as a height field in its world's collision scene
 * while the actor is in play. BeginPlay adds the shape, EndPlay removes it, and
 * SetCollisionHeightGrid swaps it in between. CollisionShapeId links these steps: INDEX_NONE means
 * there is no shape to remove.
 */
#include "Landscape/Landscape.h"
#include "Landscape/LandscapeInfo.h"
#include "Landscape/LandscapeProxy.h"

#include "Engine/World.h"
#include "Physics/CollisionScene.h"
#include "UObject/UObjectGlobals.h"

ULandscapeInfo::ULandscapeInfo() = default;

ALandscapeProxy::ALandscapeProxy()
{
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent")));
	LandscapeInfo = NewObject<ULandscapeInfo>(this, FName("LandscapeInfo"));
}

ALandscape::ALandscape() = default;

ULandscapeInfo* ALandscapeProxy::GetLandscapeInfo() const
{
	if (LandscapeInfo) LandscapeInfo->DrawScale = GetActorScale3D();
	return LandscapeInfo;
}

void ALandscapeProxy::GetCollisionHeightGrid(int32& OutSizeX, int32& OutSizeY, TArray<float>& OutHeights) const
{
	// The product is taken in 64 bits because sizes such as 65536 x 65536 would overflow int32 and
	// make the comparison meaningless.
	const bool bUsable = CollisionSizeX > 0 && CollisionSizeY > 0 &&
	                     static_cast<int64>(CollisionSizeX) * CollisionSizeY == CollisionHeights.Num();
	OutSizeX = bUsable ? CollisionSizeX : 0;
	OutSizeY = bUsable ? CollisionSizeY : 0;
	OutHeights = bUsable ? CollisionHeights : TArray<float>();
}

void ALandscapeProxy::SetCollisionHeightGrid(int32 SizeX, int32 SizeY, const TArray<float>& Heights)
{
	CollisionSizeX = SizeX;
	CollisionSizeY = SizeY;
	CollisionHeights = Heights;
	if (HasActorBegunPlay())
	{
		// Removal must come first: adding overwrites CollisionShapeId, and the old shape would
		// stay in the scene with its id lost.
		RemoveCollisionShape();
		AddCollisionShape();
	}
}

void ALandscapeProxy::BeginPlay()
{
	Super::BeginPlay();
	AddCollisionShape();
}

void ALandscapeProxy::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	RemoveCollisionShape();
	Super::EndPlay(EndPlayReason);
}

void ALandscapeProxy::AddCollisionShape()
{
	UWorld* World = GetWorld();
	int32 SizeX = 0;
	int32 SizeY = 0;
	TArray<float> Heights;
	GetCollisionHeightGrid(SizeX, SizeY, Heights);
	// A grid of one row or column has no cell to stand on.
	if (!World || SizeX < 2 || SizeY < 2) return;
	const FVector Scale = GetActorScale3D();
	// Placement leaves the scale out; X and Y scale are passed separately as the sample spacing,
	// and Scale.Z is not used, so heights stay in world units.
	const FTransform Placement(GetActorQuat(), GetActorLocation());
	CollisionShapeId = FCollisionScene::ForWorld(World).AddShape(
		FCollisionSceneShape::MakeHeightField(Placement, SizeX, SizeY, Heights, Scale.X, Scale.Y).SetOwner(this));
}

void ALandscapeProxy::RemoveCollisionShape()
{
	if (CollisionShapeId == INDEX_NONE) return;
	if (FCollisionScene* Scene = FCollisionScene::FindForWorld(GetWorld())) Scene->RemoveShape(CollisionShapeId);
	// Cleared even when no scene was found, so a repeated call returns early.
	CollisionShapeId = INDEX_NONE;
}
