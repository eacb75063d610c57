#pragma once
#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "SaveGameTestTypes.generated.h"

UENUM(BlueprintType)
enum class ESaveTestProgress : uint8
{
	NEW_GAME,
	CHAPTER_1,
	CHAPTER_2,
	CHAPTER_3
};

// Shaped like the game's per-user entry: two enumerations and a name.
USTRUCT(BlueprintType)
struct FSaveTestUserEntry
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ESaveTestProgress progress = ESaveTestProgress::NEW_GAME;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ESaveTestProgress currentCheckpoint = ESaveTestProgress::NEW_GAME;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString SaveName;

	bool operator==(const FSaveTestUserEntry& O) const
	{
		return progress == O.progress && currentCheckpoint == O.currentCheckpoint &&
		       SaveName.Equals(O.SaveName, ESearchCase::CaseSensitive);
	}
};

// Engine structures as members, with the key spellings that preset files rely on.
USTRUCT(BlueprintType)
struct FSaveTestPreset
{
	GENERATED_BODY()

	// Not reflected: never reaches a file.
	bool _loaded = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FRotator _lightDirection = FRotator(0.0, 0.0, 0.0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float d_intensityScale = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FColor d_lightColor = FColor(0, 0, 0, 0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float a_rayleighExp = 8.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FLinearColor Tint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector Offset = FVector(0.0, 0.0, 0.0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CameraFOV = 75.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 ContextID = 0;
};

UCLASS()
class USaveTestGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FSaveTestUserEntry> saves;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 activeUserSlot = 0;

	UPROPERTY(EditAnywhere)
	FSaveTestPreset Preset;

	UPROPERTY(EditAnywhere)
	TMap<FString, int32> Counters;

	UPROPERTY(EditAnywhere)
	TSet<ESaveTestProgress> Seen;

	UPROPERTY(EditAnywhere)
	FName LastLevel;

	UPROPERTY(EditAnywhere)
	FString Notes;

	// Working state of a running game: never saved.
	UPROPERTY(Transient)
	int32 Scratch = 0;
};

// Another kind of save object, to stand in for a slot written by other content.
UCLASS()
class USaveTestOtherGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	int32 Coins = 0;
};

// Not a save object at all.
UCLASS()
class USaveTestNotASave : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	int32 Coins = 0;
};
