#pragma once
// Post-process settings. Only the weighted blendables are modelled: the materials that a
// volume blends over the picture, each with a weight. Nothing is drawn; the settings are
// data that the game sets and tests read.
//
// The blendables' objects are reflected references, so whatever traces reflected
// references (the garbage collector) sees a material as long as a volume holds it.
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "Scene.generated.h"

USTRUCT(BlueprintType)
struct FWeightedBlendable
{
	GENERATED_BODY()

	// 0 to 1; the engine's default is -1 (the object's own weight).
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Weight = -1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	UObject* Object = nullptr;

	FWeightedBlendable() = default;
	FWeightedBlendable(float InWeight, UObject* InObject) : Weight(InWeight), Object(InObject) {}
	bool operator==(const FWeightedBlendable&) const = default;
};

USTRUCT(BlueprintType)
struct FWeightedBlendables
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<FWeightedBlendable> Array;

	FWeightedBlendables() = default;
	FWeightedBlendables(TArray<FWeightedBlendable> InBlendables) : Array(MoveTemp(InBlendables)) {}
	bool operator==(const FWeightedBlendables&) const = default;
};

USTRUCT(BlueprintType)
struct FPostProcessSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FWeightedBlendables WeightedBlendables;

	bool operator==(const FPostProcessSettings&) const = default;
};
