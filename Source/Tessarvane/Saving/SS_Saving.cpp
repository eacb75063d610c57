/*
 * Keeps the save entries in memory and mirrors them to a single save slot. Initialize loads that
 * slot, or creates one fresh entry and writes it, and records the outcome in SlotStart. After that
 * the methods work on the memory copy; SaveGame writes all of it out and CopyFromSlot replaces it
 * with what was stored.
 */
#include "Saving/SS_Saving.h"

#include "Kismet/GameplayStatics.h"
#include "Logging/LogMacros.h"

const TCHAR* USS_Saving::SlotName = TEXT("Save");

USS_Saving::~USS_Saving() = default;

void USS_Saving::Initialize(FSubsystemCollectionBase& /*Collection*/)
{
	if (UGameplayStatics::DoesSaveGameExist(SlotName, UserIndex))
	{
		// A slot we cannot read stays untouched until the game saves on its own.
		SlotStart = CopyFromSlot() ? ESaveSlotStart::Loaded : ESaveSlotStart::Unreadable;
		return;
	}
	// The entry must exist before the first save, since CreateNewSlot only names entries already
	// in the array.
	saves.Add(FST_PerUserSaveData());
	activeUserSlot = 0;
	SlotStart = SaveGame() ? ESaveSlotStart::Created : ESaveSlotStart::NotWritten;
}

bool USS_Saving::CopyFromSlot()
{
	const UInternalSaveData* Data = Cast<UInternalSaveData>(UGameplayStatics::LoadGameFromSlot(SlotName, UserIndex));
	// A failed load or an object of another class ends here, before anything is copied, so the
	// memory copy survives.
	if (!Data) return false;
	saves = Data->saves;
	activeUserSlot = Data->activeUserSlot;
	return true;
}

// The pointer refers into the array, so it must not be kept across a change to saves.
FST_PerUserSaveData* USS_Saving::FindEntry(int32 Index) { return saves.IsValidIndex(Index) ? &saves[Index] : nullptr; }

const FST_PerUserSaveData* USS_Saving::FindEntry(int32 Index) const
{
	return saves.IsValidIndex(Index) ? &saves[Index] : nullptr;
}

bool USS_Saving::LoadGame() { return CopyFromSlot(); }

bool USS_Saving::SaveGame()
{
	UInternalSaveData* Data =
	    Cast<UInternalSaveData>(UGameplayStatics::CreateSaveGameObject(UInternalSaveData::StaticClass()));
	if (Data)
	{
		Data->saves = saves;
		Data->activeUserSlot = activeUserSlot;
	}
	// A missing save object counts as a failed write, and the && keeps it from being passed on.
	bLastSaveWritten = Data && UGameplayStatics::SaveGameToSlot(Data, SlotName, UserIndex);
	if (!bLastSaveWritten)
	{
		++FailedSaves;
		UE_LOG(LogTemp, Warning,
		       TEXT("[USS_Saving] The slot %s could not be written; the progress is kept in memory only until a "
		            "later save succeeds"),
		       SlotName);
	}
	return bLastSaveWritten;
}

bool USS_Saving::CreateNewSlot(FString slotName, int32 slotIndex)
{
	FST_PerUserSaveData* Entry = FindEntry(slotIndex);
	// Only an entry still at NEW_GAME can be named, which protects one with progress from being
	// overwritten.
	if (!Entry || Entry->progress != ENUM_GameProgress::NEW_GAME) return false;
	Entry->SaveName = slotName;
	SaveGame();
	// True means the entry was named; whether it reached the disk is in bLastSaveWritten.
	return true;
}

void USS_Saving::DeleteSlot(int32 slotIndex)
{
	FST_PerUserSaveData* Entry = FindEntry(slotIndex);
	if (!Entry) return;
	// The entry is reset, not removed, so the other indices hold and CreateNewSlot accepts it
	// again.
	Entry->progress = ENUM_GameProgress::NEW_GAME;
	Entry->SaveName.Reset();
	SaveGame();
}

ENUM_GameProgress USS_Saving::GetActiveSlotCurrentCheckpoint() const
{
	const FST_PerUserSaveData* Entry = activeUserSlot == 0 ? FindEntry(0) : nullptr;
	return Entry ? Entry->currentCheckpoint : ENUM_GameProgress::NEW_GAME;
}

ENUM_GameProgress USS_Saving::GetActiveSlotProgress() const
{
	const FST_PerUserSaveData* Entry = activeUserSlot == 0 ? FindEntry(0) : nullptr;
	return Entry ? Entry->progress : ENUM_GameProgress::NEW_GAME;
}

FST_PerUserSaveData USS_Saving::GetSlot(int32 /*slotIndex*/) const
{
	const FST_PerUserSaveData* First = FindEntry(0);
	return First ? *First : FST_PerUserSaveData();
}

void USS_Saving::SetActiveSlotCurrentCheckpoint(ENUM_GameProgress newCheckpoint)
{
	FST_PerUserSaveData* Entry = activeUserSlot == 0 ? FindEntry(0) : nullptr;
	// Changes memory only; the next SaveGame stores it.
	if (Entry) Entry->currentCheckpoint = newCheckpoint;
}

void USS_Saving::SetActiveUserSlot(int32 newSlot) { activeUserSlot = newSlot; }

void USS_Saving::UpdateChapterCheckpoint(ENUM_GameProgress newChapter)
{
	FST_PerUserSaveData* Entry = FindEntry(activeUserSlot);
	if (!Entry) return;
	// Progress only rises here, while the checkpoint follows the chapter: with progress at 5,
	// replaying chapter 3 keeps 5 and sets the checkpoint to 3.
	if (static_cast<uint8>(newChapter) > static_cast<uint8>(Entry->progress)) Entry->progress = newChapter;
	Entry->currentCheckpoint = newChapter;
	SaveGame();
}
