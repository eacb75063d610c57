#pragma once
#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/Class.h"
#include "SS_Saving.generated.h"

// How far the player has come; a higher value is further in the game.
UENUM(BlueprintType)
enum class ENUM_GameProgress : uint8
{
	NEW_GAME = 0,
	CHAPTER_1 = 1,
	CHAPTER_2 = 2,
	CHAPTER_3 = 3,
	CHAPTER_4 = 4,
	CHAPTER_5 = 5,
	CHAPTER_6 = 6,
	CHAPTER_7 = 7,
};

// One save entry: the furthest chapter reached and the chapter to start from next.
USTRUCT(BlueprintType)
struct FST_PerUserSaveData
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENUM_GameProgress progress = ENUM_GameProgress::NEW_GAME;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENUM_GameProgress currentCheckpoint = ENUM_GameProgress::NEW_GAME;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString SaveName;

	bool operator==(const FST_PerUserSaveData& Other) const
	{
		return progress == Other.progress && currentCheckpoint == Other.currentCheckpoint &&
		       SaveName.Equals(Other.SaveName, ESearchCase::CaseSensitive);
	}
};

// What the "Save" slot holds. The slot keeps these under their registered names, so they
// must not be renamed.
UCLASS()
class UInternalSaveData : public USaveGame
{
	GENERATED_BODY()

public:
	UInternalSaveData() = default;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FST_PerUserSaveData> saves;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 activeUserSlot = 0;
};

// How the slot was found when the game instance started.
enum class ESaveSlotStart : uint8
{
	Created,    // there was none: one fresh entry was written
	Loaded,     // our save object was read
	Unreadable, // a file was there but held no save object of ours; it was left as it was
	NotWritten, // there was none, and the fresh entry could not be written: it is in memory only
};

// Owns the chapter progress while the game runs and keeps it in the "Save" slot of user 0.
// The in-memory entries are the truth; SaveGame rewrites the whole slot from them.
UCLASS()
class USS_Saving : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	USS_Saving() = default;
	~USS_Saving() override;

	// Loads the slot, or on a first start writes it with one fresh entry. A slot that is
	// there but unreadable (or another game's) is left alone: the list stays empty.
	void Initialize(FSubsystemCollectionBase& Collection) override;

	// Names an entry that has not been played yet; false for a played entry or a bad index.
	UFUNCTION(BlueprintCallable)
	bool CreateNewSlot(FString slotName, int32 slotIndex);

	// Resets an entry's progress and name (its checkpoint stays) and saves.
	UFUNCTION(BlueprintCallable)
	void DeleteSlot(int32 slotIndex);

	UFUNCTION(BlueprintPure)
	ENUM_GameProgress GetActiveSlotCurrentCheckpoint() const;

	UFUNCTION(BlueprintPure)
	ENUM_GameProgress GetActiveSlotProgress() const;

	// Always the first entry: the game only ever has one.
	UFUNCTION(BlueprintPure)
	FST_PerUserSaveData GetSlot(int32 slotIndex) const;

	UFUNCTION(BlueprintCallable)
	bool LoadGame();

	// Writes the whole slot. A failed write answers false and logs a warning: callers that
	// ignore the answer still leave a trace, and the progress stays in memory.
	UFUNCTION(BlueprintCallable)
	bool SaveGame();

	// Sets where the next game starts without saving; the next save carries it.
	UFUNCTION(BlueprintCallable)
	void SetActiveSlotCurrentCheckpoint(ENUM_GameProgress newCheckpoint);

	UFUNCTION(BlueprintCallable)
	void SetActiveUserSlot(int32 newSlot);

	// The content reports a reached chapter: progress only grows, the checkpoint follows.
	UFUNCTION(BlueprintCallable)
	void UpdateChapterCheckpoint(ENUM_GameProgress newChapter);

	// Read-only views of the in-memory state.
	const TArray<FST_PerUserSaveData>& GetSaves() const { return saves; }
	int32 GetActiveUserSlotIndex() const { return activeUserSlot; }
	ESaveSlotStart GetSlotStart() const { return SlotStart; }
	// Whether the latest SaveGame wrote the slot, and how many writes failed so far.
	bool WasLastSaveWritten() const { return bLastSaveWritten; }
	int32 GetFailedSaveCount() const { return FailedSaves; }

	static const TCHAR* SlotName;
	static constexpr int32 UserIndex = 0;

private:
	FST_PerUserSaveData* FindEntry(int32 Index);
	const FST_PerUserSaveData* FindEntry(int32 Index) const;
	// True when the slot held our save object and its state was taken over.
	bool CopyFromSlot();

	TArray<FST_PerUserSaveData> saves;
	int32 activeUserSlot = 0;
	ESaveSlotStart SlotStart = ESaveSlotStart::Created;
	bool bLastSaveWritten = false;
	int32 FailedSaves = 0;
};
