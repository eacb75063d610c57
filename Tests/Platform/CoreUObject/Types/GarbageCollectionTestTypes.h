#pragma once
// Objects holding references in every shape the collector follows.
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "GarbageCollectionTestTypes.generated.h"

// A weighted reference inside an array inside a structure, as post-process blendables are.
USTRUCT()
struct FGCTestWeighted
{
	GENERATED_BODY()

	UPROPERTY()
	float Weight = 1.0f;

	UPROPERTY()
	UObject* Object = nullptr;

	bool operator==(const FGCTestWeighted& Other) const { return Weight == Other.Weight && Object == Other.Object; }
};

USTRUCT()
struct FGCTestWeightedList
{
	GENERATED_BODY()

	UPROPERTY()
	TArray<FGCTestWeighted> Array;

	bool operator==(const FGCTestWeightedList& Other) const { return Array == Other.Array; }
};

// A structure used as a set element: its hash is its reference's.
USTRUCT()
struct FGCTestKey
{
	GENERATED_BODY()

	UPROPERTY()
	UObject* Object = nullptr;

	UPROPERTY()
	int32 Slot = 0;

	bool operator==(const FGCTestKey& Other) const { return Object == Other.Object && Slot == Other.Slot; }
};

inline uint32 GetTypeHash(const FGCTestKey& Key) { return HashCombine(GetTypeHash(Key.Object), GetTypeHash(Key.Slot)); }

UCLASS()
class UGCTestHolder : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	UObject* Direct = nullptr;

	UPROPERTY()
	TArray<UObject*> List;

	UPROPERTY()
	TSet<UObject*> Set;

	UPROPERTY()
	TMap<FString, UObject*> ByName;

	UPROPERTY()
	TMap<UObject*, int32> Counts;

	UPROPERTY()
	FGCTestWeightedList Settings;

	UPROPERTY()
	TMap<FName, FGCTestWeightedList> SettingsByName;

	UPROPERTY()
	TSet<FGCTestKey> Keys;

	UPROPERTY()
	TArray<FGCTestWeightedList> Lists;

	// These keep nothing.
	UPROPERTY()
	TWeakObjectPtr<UObject> Weak;

	UObject* Unreflected = nullptr;
};

// Counts its destruction steps.
UCLASS()
class UGCTestTarget : public UObject
{
	GENERATED_BODY()

public:
	~UGCTestTarget() override { ++Destructed; }
	void BeginDestroy() override
	{
		++BeginDestroyed;
		Super::BeginDestroy();
	}

	UPROPERTY()
	int32 Value = 0;

	inline static int32 BeginDestroyed = 0;
	inline static int32 Destructed = 0;
};
