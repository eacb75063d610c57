/*
 * Runs the saving subsystem in a started game on a temporary folder and compares its state in
 * memory with the slot on disk. WriteSlot and ReadSlot reach the slot through the engine and not
 * through the subsystem, so they can prepare and check content independently. SavingTest::Start
 * ends the running game and begins another on the same folder, which lets a test act out a
 * restart. The tests separate calls that change only memory from those that also write, and cover
 * bad indexes, failed writes and unreadable slots.
 */
#include "SavingTestSupport.h"

#include "Kismet/GameplayStatics.h"
#include "Logging/LogMacros.h"
#include "SaveGame/SaveGameSystem.h"
#include "Saving/SS_Saving.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

namespace
{
using EP = ENUM_GameProgress;

FST_PerUserSaveData Entry(EP Progress, EP Checkpoint, const FString& Name = FString())
{
	FST_PerUserSaveData E;
	E.progress = Progress;
	E.currentCheckpoint = Checkpoint;
	E.SaveName = Name;
	return E;
}

// Writes the slot as an earlier run of the game would have left it.
void WriteSlot(const TArray<FST_PerUserSaveData>& Saves, int32 Active)
{
	auto* Data = Cast<UInternalSaveData>(UGameplayStatics::CreateSaveGameObject(UInternalSaveData::StaticClass()));
	ASSERT_NE(Data, nullptr);
	Data->saves = Saves;
	Data->activeUserSlot = Active;
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Data, TEXT("Save"), 0));
}

// What the slot holds now, read back through the engine.
struct FSlotContent
{
	bool bLoaded = false;
	TArray<FST_PerUserSaveData> Saves;
	// Stays -1 when nothing was loaded, so a failed read cannot be taken for the first entry being
	// active.
	int32 Active = -1;
};
FSlotContent ReadSlot()
{
	FSlotContent Out;
	// Cast gives null both when no slot could be loaded and when it holds another class; either
	// way bLoaded stays false.
	if (auto* Data = Cast<UInternalSaveData>(UGameplayStatics::LoadGameFromSlot(TEXT("Save"), 0)))
	{
		Out.bLoaded = true;
		Out.Saves = Data->saves;
		Out.Active = Data->activeUserSlot;
	}
	return Out;
}

class SavingTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		Kit.reset();
		// The switch is shared by the whole process. Clearing it here, and not at the end of a
		// test, works even when an ASSERT ends the test early; left on, it would make the saves of
		// later tests fail.
		TvSaveGame::SetFailSavesForTesting(false);
	}

	// A pointer from an earlier call belongs to the game that is ended here, so callers must
	// replace theirs with the new result.
	USS_Saving* Start()
	{
		// Ends the old game before the next one is created. The assignment below would otherwise
		// build the new game while the old one still ran on the same folder.
		Kit.reset();
		Kit = StartGameWith(USS_Saving::StaticClass());
		// ASSERT cannot be used in a function that returns a value, so callers check the returned
		// pointer themselves.
		EXPECT_TRUE(Kit->IsRunning()) << Kit->GetStartError();
		USS_Saving* Saving = Kit->Subsystem<USS_Saving>();
		EXPECT_NE(Saving, nullptr);
		return Saving;
	}

	std::string SlotFile() const { return Saved.File("SaveGames/Save.sav"); }
	std::string SlotBytes() const { return FTempSavedDir::Read(SlotFile()); }

	// Declared before Kit and thus destroyed after it, so the folder outlives the game that writes
	// into it.
	FTempSavedDir Saved;
	std::unique_ptr<FEngineTestKit> Kit;
};
}

TEST_F(SavingTest, RegistersItsTypesUnderTheirNames)
{
	UClass* Data = UInternalSaveData::StaticClass();
	EXPECT_EQ(Data->GetPathName(), "/Script/Tessarvane.InternalSaveData");
	EXPECT_EQ(Data->GetSuperClass(), USaveGame::StaticClass());
	EXPECT_FALSE(Data->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_EQ(FindClassByName("/Script/Tessarvane.InternalSaveData"), Data);

	UClass* Saving = USS_Saving::StaticClass();
	EXPECT_EQ(Saving->GetPathName(), "/Script/Tessarvane.SS_Saving");
	EXPECT_EQ(Saving->GetSuperClass(), UGameInstanceSubsystem::StaticClass());
	EXPECT_EQ(Saving->ClassWithin, UGameInstance::StaticClass());
	EXPECT_TRUE(Saving->GetOwnProperties().IsEmpty());

	UScriptStruct* Entry = FST_PerUserSaveData::StaticStruct();
	EXPECT_EQ(Entry->GetName(), "ST_PerUserSaveData");
	TArray<FString> Fields;
	for (FProperty* P : Entry->GetOwnProperties())
	{
		Fields.Add(P->GetName());
		EXPECT_TRUE(P->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly)) << P->GetName();
	}
	EXPECT_EQ(Fields, (TArray<FString>{"progress", "currentCheckpoint", "SaveName"}));

	TArray<FString> Props;
	for (FProperty* P : Data->GetOwnProperties())
	{
		Props.Add(P->GetName());
		EXPECT_TRUE(P->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly)) << P->GetName();
	}
	EXPECT_EQ(Props, (TArray<FString>{"saves", "activeUserSlot"}));

	UEnum* Progress = StaticEnum<ENUM_GameProgress>();
	EXPECT_EQ(Progress->GetName(), "ENUM_GameProgress");
	// NEW_GAME is 0 and CHAPTER_3 is 3, so the values follow the order of the chapters, and an
	// entry filled with zeros counts as a new game.
	ASSERT_EQ(Progress->NumEnums(), 8);
	EXPECT_EQ(Progress->GetNameStringByIndex(0), "NEW_GAME");
	EXPECT_EQ(Progress->GetNameByIndex(3).ToString(), "ENUM_GameProgress::CHAPTER_3");
	EXPECT_EQ(Progress->GetValueByIndex(7), 7);
	EXPECT_EQ(sizeof(ENUM_GameProgress), 1u);
}

TEST_F(SavingTest, FunctionsCarryTheirFlags)
{
	struct FCase
	{
		const char* Name;
		bool bPure;
	};
	const FCase Cases[] = {{"CreateNewSlot", false},
	                       {"DeleteSlot", false},
	                       {"GetActiveSlotCurrentCheckpoint", true},
	                       {"GetActiveSlotProgress", true},
	                       {"GetSlot", true},
	                       {"LoadGame", false},
	                       {"SaveGame", false},
	                       {"SetActiveSlotCurrentCheckpoint", false},
	                       {"SetActiveUserSlot", false},
	                       {"UpdateChapterCheckpoint", false}};
	UClass* Class = USS_Saving::StaticClass();
	// Equal to the number of cases, so a function added to the class without a row above fails
	// here.
	EXPECT_EQ(Class->GetOwnFunctions().Num(), 10);
	for (const FCase& Case : Cases)
	{
		UFunction* F = Class->FindFunctionByName(Case.Name);
		ASSERT_NE(F, nullptr) << Case.Name;
		EXPECT_TRUE(F->HasAllFunctionFlags(FUNC_Native | FUNC_Final | FUNC_BlueprintCallable | FUNC_Public)) << Case.Name;
		// One column serves two flags: the three pure getters must also be const, and the seven
		// other functions must be neither.
		EXPECT_EQ(F->HasAnyFunctionFlags(FUNC_BlueprintPure), Case.bPure) << Case.Name;
		EXPECT_EQ(F->HasAnyFunctionFlags(FUNC_Const), Case.bPure) << Case.Name;
		EXPECT_FALSE(F->HasAnyFunctionFlags(FUNC_Static)) << Case.Name;
	}
	TArray<FString> Params;
	for (FProperty* P : Class->FindFunctionByName("CreateNewSlot")->GetParameters()) Params.Add(P->GetName());
	EXPECT_EQ(Params, (TArray<FString>{"slotName", "slotIndex"}));
}

TEST_F(SavingTest, FirstStartWritesOneDefaultEntry)
{
	// Secures the premise of the test, since a slot left in the folder would lead to Loaded and
	// not Created.
	ASSERT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("Save"), 0));
	USS_Saving* Saving = Start();
	ASSERT_NE(Saving, nullptr);

	EXPECT_EQ(Saving->GetSlotStart(), ESaveSlotStart::Created);
	ASSERT_EQ(Saving->GetSaves().Num(), 1);
	EXPECT_EQ(Saving->GetSaves()[0], Entry(EP::NEW_GAME, EP::NEW_GAME));
	EXPECT_EQ(Saving->GetActiveUserSlotIndex(), 0);

	const FSlotContent Slot = ReadSlot();
	ASSERT_TRUE(Slot.bLoaded);
	ASSERT_EQ(Slot.Saves.Num(), 1);
	EXPECT_EQ(Slot.Saves[0], Entry(EP::NEW_GAME, EP::NEW_GAME));
	EXPECT_EQ(Slot.Active, 0);

	// The slot names the class and the fields by their registered names.
	const std::string Bytes = SlotBytes();
	// The slot is searched as text with the quotes included, so that only whole names match.
	// Renaming the class or a field therefore changes the format of the slot.
	EXPECT_NE(Bytes.find("\"/Script/Tessarvane.InternalSaveData\""), std::string::npos);
	for (const char* Key : {"\"saves\"", "\"activeUserSlot\"", "\"progress\"", "\"currentCheckpoint\"", "\"SaveName\""})
		EXPECT_NE(Bytes.find(Key), std::string::npos) << Key;
}

TEST_F(SavingTest, LaterStartLoadsTheSlotWithoutRewritingIt)
{
	// Progress and checkpoint differ in the first entry, so getters that mixed them up would be
	// found out.
	WriteSlot({Entry(EP::CHAPTER_4, EP::CHAPTER_2, "Pip"), Entry(EP::CHAPTER_1, EP::CHAPTER_1)}, 0);
	const std::string Before = SlotBytes();

	USS_Saving* Saving = Start();
	ASSERT_NE(Saving, nullptr);
	EXPECT_EQ(Saving->GetSlotStart(), ESaveSlotStart::Loaded);
	ASSERT_EQ(Saving->GetSaves().Num(), 2);
	EXPECT_EQ(Saving->GetSaves()[0], Entry(EP::CHAPTER_4, EP::CHAPTER_2, "Pip"));
	EXPECT_EQ(Saving->GetActiveSlotProgress(), EP::CHAPTER_4);
	EXPECT_EQ(Saving->GetActiveSlotCurrentCheckpoint(), EP::CHAPTER_2);
	EXPECT_EQ(SlotBytes(), Before);
}

TEST_F(SavingTest, ProgressNeverGoesBackWhileTheCheckpointFollows)
{
	WriteSlot({Entry(EP::CHAPTER_5, EP::CHAPTER_5)}, 0);
	USS_Saving* Saving = Start();
	ASSERT_NE(Saving, nullptr);

	// CHAPTER_3 lies before CHAPTER_5, so progress stays at 5 while the checkpoint drops to 3. The
	// later call with CHAPTER_7 raises both.
	Saving->UpdateChapterCheckpoint(EP::CHAPTER_3);
	EXPECT_EQ(Saving->GetActiveSlotProgress(), EP::CHAPTER_5);
	EXPECT_EQ(Saving->GetActiveSlotCurrentCheckpoint(), EP::CHAPTER_3);
	FSlotContent Slot = ReadSlot();
	ASSERT_EQ(Slot.Saves.Num(), 1);
	EXPECT_EQ(Slot.Saves[0], Entry(EP::CHAPTER_5, EP::CHAPTER_3));

	Saving->UpdateChapterCheckpoint(EP::CHAPTER_7);
	EXPECT_EQ(Saving->GetActiveSlotProgress(), EP::CHAPTER_7);
	EXPECT_EQ(Saving->GetActiveSlotCurrentCheckpoint(), EP::CHAPTER_7);
	Slot = ReadSlot();
	ASSERT_EQ(Slot.Saves.Num(), 1);
	EXPECT_EQ(Slot.Saves[0], Entry(EP::CHAPTER_7, EP::CHAPTER_7));
}

TEST_F(SavingTest, UpdateChapterCheckpointWorksOnTheActiveEntryOnly)
{
	WriteSlot({Entry(EP::CHAPTER_2, EP::CHAPTER_2), Entry(EP::NEW_GAME, EP::NEW_GAME)}, 0);
	USS_Saving* Saving = Start();
	ASSERT_NE(Saving, nullptr);

	// Changes the index in memory only; it reaches the disk with the save that the next call
	// makes.
	Saving->SetActiveUserSlot(1);
	Saving->UpdateChapterCheckpoint(EP::CHAPTER_6);
	FSlotContent Slot = ReadSlot();
	ASSERT_EQ(Slot.Saves.Num(), 2);
	EXPECT_EQ(Slot.Saves[0], Entry(EP::CHAPTER_2, EP::CHAPTER_2));
	EXPECT_EQ(Slot.Saves[1], Entry(EP::CHAPTER_6, EP::CHAPTER_6));
	EXPECT_EQ(Slot.Active, 1);

	// An active index past the list changes and writes nothing.
	Saving->SetActiveUserSlot(9);
	// The list has two entries, so 9 points past it. Had that index been refused, entry 1 would
	// still be active and the update below would raise it to CHAPTER_7.
	const std::string Before = SlotBytes();
	Saving->UpdateChapterCheckpoint(EP::CHAPTER_7);
	EXPECT_EQ(SlotBytes(), Before);
	EXPECT_EQ(Saving->GetSaves()[1].progress, EP::CHAPTER_6);
}

TEST_F(SavingTest, GetSlotIgnoresItsIndex)
{
	WriteSlot({Entry(EP::CHAPTER_3, EP::CHAPTER_1, "First"), Entry(EP::CHAPTER_6, EP::CHAPTER_6, "Second")}, 1);
	USS_Saving* Saving = Start();
	ASSERT_NE(Saving, nullptr);

	const FST_PerUserSaveData Expected = Entry(EP::CHAPTER_3, EP::CHAPTER_1, "First");
	// Entry 0 comes back for each index, even for -1 and 5 and although entry 1 is the active one,
	// so a caller cannot use the argument to reach another entry.
	for (int32 Index : {0, 1, 5, -1}) EXPECT_EQ(Saving->GetSlot(Index), Expected) << Index;

	// Through the reflection, as a Blueprint calls it: the result is a copy.
	UFunction* F = USS_Saving::StaticClass()->FindFunctionByName("GetSlot");
	ASSERT_NE(F, nullptr);
	FParamBlock Block(F);
	Block.Param<int32>(0) = 5;
	Saving->ProcessEvent(F, Block.GetData());
	FST_PerUserSaveData& Copy = Block.ReturnValue<FST_PerUserSaveData>();
	EXPECT_EQ(Copy, Expected);
	// Copy refers to storage inside the block, so this write must not reach the subsystem's list.
	Copy.SaveName = TEXT("Changed");
	EXPECT_EQ(Saving->GetSlot(0).SaveName, "First");
}

TEST_F(SavingTest, SetActiveUserSlotOneHidesEntryZero)
{
	WriteSlot({Entry(EP::CHAPTER_2, EP::CHAPTER_1), Entry(EP::CHAPTER_4, EP::CHAPTER_3)}, 0);
	USS_Saving* Saving = Start();
	ASSERT_NE(Saving, nullptr);
	const std::string Before = SlotBytes();

	// With index 1 active, both getters answer NEW_GAME although entry 1 holds CHAPTER_4 and
	// CHAPTER_3, and the setter below changes neither entry. UpdateChapterCheckpoint does reach
	// entry 1 under the same index, as the test before the last shows.
	Saving->SetActiveUserSlot(1);
	EXPECT_EQ(Saving->GetActiveSlotProgress(), EP::NEW_GAME);
	EXPECT_EQ(Saving->GetActiveSlotCurrentCheckpoint(), EP::NEW_GAME);
	Saving->SetActiveSlotCurrentCheckpoint(EP::CHAPTER_7);
	EXPECT_EQ(Saving->GetSaves()[0].currentCheckpoint, EP::CHAPTER_1);
	EXPECT_EQ(Saving->GetSaves()[1].currentCheckpoint, EP::CHAPTER_3);
	// Switching the active entry is not saved by itself.
	EXPECT_EQ(SlotBytes(), Before);

	Saving->SetActiveUserSlot(0);
	EXPECT_EQ(Saving->GetActiveSlotProgress(), EP::CHAPTER_2);
	EXPECT_EQ(Saving->GetActiveSlotCurrentCheckpoint(), EP::CHAPTER_1);
}

TEST_F(SavingTest, CreateNewSlotOnlyNamesAnUnplayedEntry)
{
	struct FCase
	{
		FST_PerUserSaveData Start;
		int32 Index;
		bool bAnswer;
		FST_PerUserSaveData After;
		bool bWrites;
	};
	// Progress alone decides whether an entry counts as played: the second row is accepted in
	// spite of its CHAPTER_3 checkpoint, and only its name changes. The last two rows use indexes
	// outside a list of one entry.
	const FCase Cases[] = {
	    {Entry(EP::CHAPTER_1, EP::CHAPTER_1, "Old"), 0, false, Entry(EP::CHAPTER_1, EP::CHAPTER_1, "Old"), false},
	    {Entry(EP::NEW_GAME, EP::CHAPTER_3, "Old"), 0, true, Entry(EP::NEW_GAME, EP::CHAPTER_3, "Fresh"), true},
	    {Entry(EP::NEW_GAME, EP::NEW_GAME), 1, false, Entry(EP::NEW_GAME, EP::NEW_GAME), false},
	    {Entry(EP::NEW_GAME, EP::NEW_GAME), -1, false, Entry(EP::NEW_GAME, EP::NEW_GAME), false},
	};
	for (const FCase& Case : Cases)
	{
		// Each case writes its own slot before the restart, so nothing is left over from the case
		// before.
		WriteSlot({Case.Start}, 0);
		USS_Saving* Saving = Start();
		ASSERT_NE(Saving, nullptr);
		const std::string Before = SlotBytes();

		EXPECT_EQ(Saving->CreateNewSlot(TEXT("Fresh"), Case.Index), Case.bAnswer) << Case.Index;
		ASSERT_EQ(Saving->GetSaves().Num(), 1);
		EXPECT_EQ(Saving->GetSaves()[0], Case.After);
		if (Case.bWrites)
		{
			const FSlotContent Slot = ReadSlot();
			ASSERT_EQ(Slot.Saves.Num(), 1);
			EXPECT_EQ(Slot.Saves[0], Case.After);
		}
		else
		{
			EXPECT_EQ(SlotBytes(), Before);
		}
	}
}

TEST_F(SavingTest, CreateNewSlotAnswersTrueEvenWhenTheSaveFails)
{
	WriteSlot({Entry(EP::NEW_GAME, EP::NEW_GAME)}, 0);
	USS_Saving* Saving = Start();
	ASSERT_NE(Saving, nullptr);
	const std::string Before = SlotBytes();

	// Switched on after the start, so that only the writes made below fail.
	TvSaveGame::SetFailSavesForTesting(true);
	// The answer says that the entry was free and got the name, not that it reached the disk;
	// SaveGame is the call that reports a failed write.
	EXPECT_TRUE(Saving->CreateNewSlot(TEXT("Fresh"), 0));
	EXPECT_FALSE(Saving->SaveGame());
	EXPECT_EQ(Saving->GetSaves()[0].SaveName, "Fresh");
	// The failed writes left the previous slot whole.
	EXPECT_EQ(SlotBytes(), Before);
}

// A folder that cannot take the slot: a plain file stands where SaveGames/ belongs (root
// may write into read-only folders, so permissions would not stop the write).
TEST_F(SavingTest, EveryFailedWriteLeavesAWarningAndIsNeverReportedAsSaved)
{
	FTempSavedDir::Write(Saved.File("SaveGames"), "not a folder");
	// The log is shared by the whole process, so older lines must go before warnings are counted.
	FLogCapture::Get().Clear();
	auto SaveWarnings = [] {
		int32 Count = 0;
		for (const FLogLine& L : FLogCapture::Get().GetLines())
			if (L.Verbosity == ELogVerbosity::Warning && L.Message.StartsWith("[USS_Saving] The slot Save could not be written"))
				++Count;
		return Count;
	};

	USS_Saving* Saving = Start();
	ASSERT_NE(Saving, nullptr);
	EXPECT_EQ(Saving->GetSlotStart(), ESaveSlotStart::NotWritten);
	EXPECT_EQ(Saving->GetSaves(), (TArray<FST_PerUserSaveData>{Entry(EP::NEW_GAME, EP::NEW_GAME)}));
	// The start itself makes the first failed write, because it tries to save the default entry;
	// that entry stays usable in memory.
	EXPECT_EQ(SaveWarnings(), 1);

	// The answers stay as they were; each failed write is counted and logged.
	Saving->UpdateChapterCheckpoint(EP::CHAPTER_2);
	EXPECT_FALSE(Saving->WasLastSaveWritten());
	EXPECT_FALSE(Saving->CreateNewSlot(TEXT("Pip"), 0)); // a played entry keeps its name, and nothing is written
	// Sets progress back to NEW_GAME, which is what lets the next CreateNewSlot succeed. The
	// checkpoint stays at CHAPTER_2 and shows up in the entry compared below.
	Saving->DeleteSlot(0);
	EXPECT_TRUE(Saving->CreateNewSlot(TEXT("Pip"), 0));
	EXPECT_FALSE(Saving->SaveGame());
	// One warning from the start and one each from the update, the deletion, the accepted
	// CreateNewSlot and SaveGame make 5. The refused CreateNewSlot adds none, since it did not try
	// to write.
	EXPECT_EQ(SaveWarnings(), 5);
	EXPECT_EQ(Saving->GetFailedSaveCount(), 5);
	EXPECT_EQ(Saving->GetSaves()[0], Entry(EP::NEW_GAME, EP::CHAPTER_2, "Pip"));

	// Once the folder can be made, the next save writes everything kept in memory.
	std::filesystem::remove(Saved.File("SaveGames"));
	// Only the chapter is new here; the name Pip was set while writes were failing and reaches the
	// disk with this save.
	Saving->UpdateChapterCheckpoint(EP::CHAPTER_3);
	EXPECT_TRUE(Saving->WasLastSaveWritten());
	EXPECT_EQ(SaveWarnings(), 5);
	const FSlotContent Slot = ReadSlot();
	ASSERT_EQ(Slot.Saves.Num(), 1);
	EXPECT_EQ(Slot.Saves[0], Entry(EP::CHAPTER_3, EP::CHAPTER_3, "Pip"));
}

TEST_F(SavingTest, DeleteSlotResetsProgressAndNameButKeepsTheCheckpoint)
{
	WriteSlot({Entry(EP::CHAPTER_6, EP::CHAPTER_4, "Pip")}, 0);
	USS_Saving* Saving = Start();
	ASSERT_NE(Saving, nullptr);

	Saving->DeleteSlot(0);
	EXPECT_EQ(Saving->GetSaves()[0], Entry(EP::NEW_GAME, EP::CHAPTER_4));
	FSlotContent Slot = ReadSlot();
	ASSERT_EQ(Slot.Saves.Num(), 1);
	EXPECT_EQ(Slot.Saves[0], Entry(EP::NEW_GAME, EP::CHAPTER_4));

	// Out of range: nothing changes, nothing is written.
	Saving->UpdateChapterCheckpoint(EP::CHAPTER_2);
	// Taken after the entry was played again. On an entry that was already reset, a wrongly
	// accepted index would change no byte and so go unnoticed.
	const std::string Before = SlotBytes();
	for (int32 Index : {1, -1, 100})
	{
		Saving->DeleteSlot(Index);
		EXPECT_EQ(SlotBytes(), Before) << Index;
	}
	EXPECT_EQ(Saving->GetSaves()[0], Entry(EP::CHAPTER_2, EP::CHAPTER_2));
}

TEST_F(SavingTest, CheckpointSetWithoutASaveIsLostOnRestart)
{
	USS_Saving* Saving = Start();
	ASSERT_NE(Saving, nullptr);
	Saving->UpdateChapterCheckpoint(EP::CHAPTER_2);

	Saving->SetActiveSlotCurrentCheckpoint(EP::CHAPTER_1);
	EXPECT_EQ(Saving->GetActiveSlotCurrentCheckpoint(), EP::CHAPTER_1);

	// The restart drops what was only in memory, so the checkpoint returns to the CHAPTER_2 that
	// the update had written.
	Saving = Start();
	ASSERT_NE(Saving, nullptr);
	EXPECT_EQ(Saving->GetActiveSlotProgress(), EP::CHAPTER_2);
	EXPECT_EQ(Saving->GetActiveSlotCurrentCheckpoint(), EP::CHAPTER_2);

	// The next save carries a checkpoint set before it.
	Saving->SetActiveSlotCurrentCheckpoint(EP::CHAPTER_1);
	EXPECT_TRUE(Saving->SaveGame());
	Saving = Start();
	ASSERT_NE(Saving, nullptr);
	EXPECT_EQ(Saving->GetActiveSlotCurrentCheckpoint(), EP::CHAPTER_1);
}

TEST_F(SavingTest, UnreadableSlotAtStartLeavesTheListEmptyAndTheFileAlone)
{
	const std::string Foreign =
	    "{\n\t\"format\": \"TessarvaneSaveGame\",\n\t\"version\": 1,\n\t\"class\": \"/Script/Tessarvane.SG_DebugCameraSave\","
	    "\n\t\"properties\": {}\n}";
	const std::string Corrupt = "{\n\t\"format\": \"TessarvaneSaveGame\",\n\t\"version\": 1,\n\t\"class\": \"/Scr";
	// One text is cut off in the middle, one is well formed but names another class, and one is
	// not text at all. The last needs its length of 9 spelled out, because a string built from the
	// literal alone would end at the leading zero byte.
	for (const std::string& Bytes : {Corrupt, Foreign, std::string("\x00\x01garbage", 9)})
	{
		FTempSavedDir::Write(SlotFile(), Bytes);
		USS_Saving* Saving = Start();
		ASSERT_NE(Saving, nullptr);

		EXPECT_EQ(Saving->GetSlotStart(), ESaveSlotStart::Unreadable);
		EXPECT_TRUE(Saving->GetSaves().IsEmpty());
		EXPECT_EQ(Saving->GetActiveSlotProgress(), EP::NEW_GAME);
		EXPECT_EQ(Saving->GetActiveSlotCurrentCheckpoint(), EP::NEW_GAME);
		// With an empty list there is no entry to return, so a default one is given.
		EXPECT_EQ(Saving->GetSlot(0), FST_PerUserSaveData());
		EXPECT_FALSE(Saving->LoadGame());
		EXPECT_FALSE(Saving->CreateNewSlot(TEXT("Name"), 0));
		// In an empty list even index 0 is out of range, so these calls find no entry to change
		// and leave the file as it is.
		Saving->DeleteSlot(0);
		Saving->UpdateChapterCheckpoint(EP::CHAPTER_3);
		Saving->SetActiveSlotCurrentCheckpoint(EP::CHAPTER_3);
		EXPECT_TRUE(Saving->GetSaves().IsEmpty());
		EXPECT_EQ(SlotBytes(), Bytes);

		// Not even a second start touches it.
		Saving = Start();
		ASSERT_NE(Saving, nullptr);
		EXPECT_EQ(SlotBytes(), Bytes);
	}

	// The game's own explicit save is what replaces it.
	USS_Saving* Saving = Kit->Subsystem<USS_Saving>();
	// SaveGame needs no entry: it writes the list as it stands, here an empty one, and thereby
	// makes the slot readable again.
	EXPECT_TRUE(Saving->SaveGame());
	const FSlotContent Slot = ReadSlot();
	EXPECT_TRUE(Slot.bLoaded);
	EXPECT_TRUE(Slot.Saves.IsEmpty());
}

TEST_F(SavingTest, LoadGameReplacesTheStateInMemory)
{
	USS_Saving* Saving = Start();
	ASSERT_NE(Saving, nullptr);
	Saving->SetActiveSlotCurrentCheckpoint(EP::CHAPTER_5);
	// Index 3 is neither the default nor the value on disk, so the 0 expected after loading can
	// only come from the slot.
	Saving->SetActiveUserSlot(3);

	// Replaces the slot behind the running game's back, so memory and disk differ until LoadGame
	// is called.
	WriteSlot({Entry(EP::CHAPTER_3, EP::CHAPTER_2, "Disk"), Entry(EP::CHAPTER_1, EP::CHAPTER_1)}, 0);
	EXPECT_TRUE(Saving->LoadGame());
	ASSERT_EQ(Saving->GetSaves().Num(), 2);
	EXPECT_EQ(Saving->GetSaves()[0], Entry(EP::CHAPTER_3, EP::CHAPTER_2, "Disk"));
	EXPECT_EQ(Saving->GetActiveUserSlotIndex(), 0);

	// A slot that went bad answers false and keeps what was loaded.
	FTempSavedDir::Write(SlotFile(), "not json");
	EXPECT_FALSE(Saving->LoadGame());
	EXPECT_EQ(Saving->GetSaves().Num(), 2);
}
