/*
 * Exercises the TvSaveGame slot functions against real files, from creating a save object through
 * writing, finding, loading and deleting its slot. A test usually fills a save object, writes it
 * to a slot, then reads the raw bytes or loads a second object and compares. The fixture gives
 * each test a temporary project folder and resets two process-wide settings, the saved directory
 * and the switch that makes saves fail. Save objects are destroyed by hand at the end of a test,
 * and two tests count the live ones to show that refused loads leave none behind.
 */
#include "JsonPropertyConverter.h"
#include "Misc/Paths.h"
#include "SaveGame/SaveGameSystem.h"
#include "SaveGameTestTypes.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>

using TvJson::FJson;

namespace
{
// Reads in binary mode so the bytes compare exactly with what was written. A file that can't be
// opened gives an empty string instead of an error, so a caller that needs content has to check
// for it.
std::string ReadBytes(const std::string& Path)
{
	std::ifstream In(Path, std::ios::binary);
	std::stringstream S;
	S << In.rdbuf();
	return S.str();
}

// Makes the parent folders first, so it also works before any save has created them. Truncation
// matters when a shorter text replaces a longer one: without it the old tail would stay behind.
void WriteBytes(const std::string& Path, const std::string& Bytes)
{
	std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
	std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
	Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

// Save objects alive now; failed loads must not add to them.
int32 LiveSaveObjects()
{
	// Other save objects, such as a test's source, may be alive at the time, so callers compare
	// two counts instead of expecting a fixed number.
	TArray<UObject*> Objects;
	GetObjectsOfClass(USaveGame::StaticClass(), Objects);
	return Objects.Num();
}

// The iteration order of a directory is unspecified, so comparing the result with a list is only
// dependable where one entry is expected. A missing folder throws.
TArray<std::string> FolderEntries(const std::string& Folder)
{
	TArray<std::string> Names;
	for (const auto& Entry : std::filesystem::directory_iterator(Folder)) Names.Add(Entry.path().filename().string());
	return Names;
}

// The values are picked to strain a text format: non-ASCII text with quotes, control characters,
// negative numbers, fractions and very large exponents. The second entry sets only its name, so
// its enum members show how defaults are written. The caller has to destroy the object.
USaveTestGame* MakeFilledSave()
{
	USaveTestGame* Save = Cast<USaveTestGame>(TvSaveGame::CreateSaveGameObject(USaveTestGame::StaticClass()));
	check(Save);
	FSaveTestUserEntry First;
	First.progress = ESaveTestProgress::CHAPTER_3;
	First.currentCheckpoint = ESaveTestProgress::CHAPTER_1;
	First.SaveName = TEXT("Русский · \"quoted\"");
	FSaveTestUserEntry Second;
	Second.SaveName = TEXT("second");
	Save->saves = {First, Second};
	Save->activeUserSlot = 1;
	Save->Preset._lightDirection = FRotator(-45.5, 120.0, 0.125);
	Save->Preset.d_intensityScale = 3.3f;
	Save->Preset.d_lightColor = FColor(255, 128, 7, 200);
	Save->Preset.a_rayleighExp = 0.0f;
	Save->Preset.Tint = FLinearColor(0.1f, 0.2f, 0.3f, 0.4f);
	// These need full double precision on the way through: as floats, 1e-300 would become 0 and
	// 1e300 infinity.
	Save->Preset.Offset = FVector(1e-300, -2.5, 1e300);
	Save->Preset.CameraFOV = 90.0;
	Save->Preset.ContextID = -3;
	Save->Counters.Add(TEXT("Jumps"), 12);
	Save->Counters.Add(TEXT("Falls"), -1);
	Save->Seen = {ESaveTestProgress::CHAPTER_2, ESaveTestProgress::NEW_GAME};
	Save->LastLevel = FName(TEXT("M3_Main"));
	Save->Notes = TEXT("line one\nline two\ttab");
	// Not zero on purpose: reading back 0 then shows that this member was never stored.
	Save->Scratch = 55;
	return Save;
}

// Floating-point members are compared exactly, with no tolerance, so a value must survive the trip
// through text unchanged. Scratch is left out because it isn't saved. A failed ASSERT here returns
// from this helper only, and the calling test goes on.
void ExpectSameSave(const USaveTestGame* A, const USaveTestGame* B)
{
	EXPECT_EQ(A->saves, B->saves);
	EXPECT_EQ(A->activeUserSlot, B->activeUserSlot);
	EXPECT_EQ(A->Preset._lightDirection, B->Preset._lightDirection);
	EXPECT_EQ(A->Preset.d_intensityScale, B->Preset.d_intensityScale);
	EXPECT_EQ(A->Preset.d_lightColor, B->Preset.d_lightColor);
	EXPECT_EQ(A->Preset.a_rayleighExp, B->Preset.a_rayleighExp);
	EXPECT_EQ(A->Preset.Tint, B->Preset.Tint);
	EXPECT_EQ(A->Preset.Offset, B->Preset.Offset);
	EXPECT_EQ(A->Preset.CameraFOV, B->Preset.CameraFOV);
	EXPECT_EQ(A->Preset.ContextID, B->Preset.ContextID);
	// Equal counts plus every key of A found in B make the maps equal. Without the count, extra
	// entries in B would go unnoticed. The set below is compared in the same way.
	ASSERT_EQ(A->Counters.Num(), B->Counters.Num());
	for (const auto& Pair : A->Counters)
	{
		const int32* Found = B->Counters.Find(Pair.Key);
		ASSERT_NE(Found, nullptr) << *Pair.Key;
		EXPECT_EQ(*Found, Pair.Value);
	}
	ASSERT_EQ(A->Seen.Num(), B->Seen.Num());
	for (ESaveTestProgress P : A->Seen) EXPECT_TRUE(B->Seen.Contains(P));
	// Plain comparison of names and strings ignores case in Unreal, so "m3_main" would pass for
	// "M3_Main". The case-sensitive forms catch that.
	EXPECT_TRUE(A->LastLevel.IsEqual(B->LastLevel, ESearchCase::CaseSensitive));
	EXPECT_TRUE(A->Notes.Equals(B->Notes, ESearchCase::CaseSensitive));
}

// Points the project's saved directory at a fresh temporary folder for each test. These settings
// belong to the whole process, so tests using this fixture can't run side by side in threads.
class SaveGameSlots : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Must be a writable array, since mkdtemp replaces the X characters in place with the name
		// it picked.
		char Template[] = "/tmp/tv_savegame_test_XXXXXX";
		ASSERT_NE(::mkdtemp(Template), nullptr);
		Root = Template;
		// The closing slash is needed because paths are built by plain concatenation. The folder
		// itself isn't created here, so tests can see who makes it.
		Saved = Root + "/Saved/";
		FPaths::SetProjectSavedDir(FString(Saved));
		TvSaveGame::SetFailSavesForTesting(false);
	}
	void TearDown() override
	{
		// A test that stops at a failed ASSERT may leave the switch on, so it is turned off here
		// as well as in SetUp.
		TvSaveGame::SetFailSavesForTesting(false);
		FPaths::SetProjectSavedDir(FString());
		// The overload taking an error code reports trouble through it, so a failed cleanup
		// doesn't throw out of TearDown.
		std::error_code Ignored;
		std::filesystem::remove_all(Root, Ignored);
	}

	// Spells out the expected path for user 0 without asking GetSaveGamePath, so the two can be
	// checked against each other. Other users have a subfolder that this doesn't cover.
	std::string SlotFile(const char* Name) const { return Saved + "SaveGames/" + Name + ".sav"; }

	// Everything a test writes lies below this folder, including the second saved directory one
	// test sets up, so removing it clears it all.
	std::string Root;
	std::string Saved;
};
}

TEST_F(SaveGameSlots, RoundTripKeepsEveryReflectedProperty)
{
	USaveTestGame* Source = MakeFilledSave();
	ASSERT_FALSE(std::filesystem::exists(Saved)); // the folders are made by the save
	ASSERT_TRUE(TvSaveGame::SaveGameToSlot(Source, TEXT("Save"), 0));
	EXPECT_TRUE(std::filesystem::is_regular_file(SlotFile("Save")));
	EXPECT_TRUE(TvSaveGame::DoesSaveGameExist(TEXT("Save"), 0));
	EXPECT_TRUE(TvSaveGame::GetSaveGamePath(TEXT("Save"), 0).Equals(FString(SlotFile("Save")), ESearchCase::CaseSensitive));

	USaveGame* Loaded = TvSaveGame::LoadGameFromSlot(TEXT("Save"), 0);
	ASSERT_NE(Loaded, nullptr);
	// A different pointer shows that the load built a new object and didn't hand back the one that
	// was saved.
	EXPECT_NE(Loaded, Source);
	EXPECT_EQ(Loaded->GetOuter(), GetTransientPackage());
	USaveTestGame* Back = Cast<USaveTestGame>(Loaded);
	ASSERT_NE(Back, nullptr);
	ExpectSameSave(Source, Back);
	// Transient state stays out of the slot.
	EXPECT_EQ(Back->Scratch, 0);

	// A second save replaces the slot whole.
	Source->saves.Reset();
	// The second document is shorter than the first, so bytes left over from the old file would
	// spoil the load or bring back old entries.
	Source->activeUserSlot = 0;
	ASSERT_TRUE(TvSaveGame::SaveGameToSlot(Source, TEXT("Save"), 0));
	USaveTestGame* Again = Cast<USaveTestGame>(TvSaveGame::LoadGameFromSlot(TEXT("Save"), 0));
	ASSERT_NE(Again, nullptr);
	EXPECT_TRUE(Again->saves.IsEmpty());
	EXPECT_EQ(Again->activeUserSlot, 0);

	Source->ConditionalBeginDestroy();
	Back->ConditionalBeginDestroy();
	Again->ConditionalBeginDestroy();
}

// Pins the layout on disk, so a change that would make existing slots unreadable fails here even
// if saving and loading still agree with each other.
TEST_F(SaveGameSlots, FileHoldsTheClassPathAndRegisteredNames)
{
	USaveTestGame* Source = MakeFilledSave();
	ASSERT_TRUE(TvSaveGame::SaveGameToSlot(Source, TEXT("Save"), 0));
	const std::string Bytes = ReadBytes(SlotFile("Save"));
	ASSERT_FALSE(Bytes.empty());
	// The file ends at the closing brace with no newline after it. The test that cuts the file at
	// each byte relies on this: with a trailing newline, losing the last byte would still leave a
	// complete document.
	EXPECT_EQ(Bytes.back(), '}');
	const FJson Doc = FJson::parse(Bytes);
	EXPECT_EQ(Doc["format"], FJson("TessarvaneSaveGame"));
	EXPECT_EQ(Doc["version"], FJson(1));
	EXPECT_EQ(Doc["class"], FJson("/Script/TessarvaneEngineTests.SaveTestGame"));
	// The literal above fixes the text in the file, and this ties it to the path the class reports
	// now. Renaming the class or its module breaks the first check.
	EXPECT_EQ(Doc["class"], FJson(USaveTestGame::StaticClass()->GetPathName().ToStdString()));

	const FJson& Props = Doc["properties"];
	std::string Keys;
	// Joins the keys in the order they are iterated. The expected string follows the order in the
	// document, not the alphabet, so this also needs FJson to keep insertion order. Scratch must
	// be absent.
	for (auto It = Props.begin(); It != Props.end(); ++It) Keys += It.key() + " ";
	EXPECT_EQ(Keys, "saves activeUserSlot Preset Counters Seen LastLevel Notes ");
	EXPECT_EQ(Props["saves"][0], FJson::parse(R"({"progress": "CHAPTER_3", "currentCheckpoint": "CHAPTER_1",
	                                              "SaveName": "Русский · \"quoted\""})"));
	// This entry never set its progress, so a default value is written out too, and by its
	// enumerator name instead of a number.
	EXPECT_EQ(Props["saves"][1]["progress"], FJson("NEW_GAME"));
	EXPECT_EQ(Props["Preset"]["_lightDirection"], FJson::parse(R"({"Pitch": -45.5, "Yaw": 120.0, "Roll": 0.125})"));
	EXPECT_EQ(Props["Preset"]["ContextID"], FJson(-3));
	// A set is stored as an array, here in the order the elements were added.
	EXPECT_EQ(Props["Seen"], FJson::parse(R"(["CHAPTER_2", "NEW_GAME"])"));
	Source->ConditionalBeginDestroy();
}

TEST_F(SaveGameSlots, CreateSaveGameObjectWantsAConcreteSaveGameClass)
{
	EXPECT_EQ(TvSaveGame::CreateSaveGameObject(nullptr), nullptr);
	EXPECT_EQ(TvSaveGame::CreateSaveGameObject(USaveGame::StaticClass()), nullptr);
	// Wrapping the class explicitly gets the wrong kind of class past the compiler, so the refusal
	// has to happen at run time.
	EXPECT_EQ(TvSaveGame::CreateSaveGameObject(TSubclassOf<USaveGame>(USaveTestNotASave::StaticClass())), nullptr);
	USaveGame* Made = TvSaveGame::CreateSaveGameObject(USaveTestGame::StaticClass());
	ASSERT_NE(Made, nullptr);
	EXPECT_EQ(Made->GetClass(), USaveTestGame::StaticClass());
	EXPECT_EQ(Made->GetOuter(), GetTransientPackage());
	Made->ConditionalBeginDestroy();
}

// Asking for, loading and deleting a slot that was never written all answer quietly with false or
// null.
TEST_F(SaveGameSlots, MissingSlotIsNoObject)
{
	EXPECT_FALSE(TvSaveGame::DoesSaveGameExist(TEXT("Save"), 0));
	EXPECT_EQ(TvSaveGame::LoadGameFromSlot(TEXT("Save"), 0), nullptr);
	EXPECT_FALSE(TvSaveGame::DeleteGameInSlot(TEXT("Save"), 0));
	// Looking never makes folders.
	EXPECT_FALSE(std::filesystem::exists(Saved));
}

// Tries every proper prefix of a good file, as an interrupted copy might leave it. None may
// produce an object, not even a partly filled one.
TEST_F(SaveGameSlots, SlotCutShortAtAnyByteLoadsAsNoObject)
{
	USaveTestGame* Source = MakeFilledSave();
	ASSERT_TRUE(TvSaveGame::SaveGameToSlot(Source, TEXT("Save"), 0));
	const std::string Bytes = ReadBytes(SlotFile("Save"));
	// Guards the loop below: with a nearly empty file it would pass after trying hardly anything.
	ASSERT_GT(Bytes.size(), 200u);
	const int32 LiveBefore = LiveSaveObjects();
	// Runs from the empty file up to one byte short of the whole. The full length is left out
	// because it has to load, which is checked after the loop.
	for (size_t Cut = 0; Cut < Bytes.size(); ++Cut)
	{
		WriteBytes(SlotFile("Save"), Bytes.substr(0, Cut));
		USaveGame* Loaded = TvSaveGame::LoadGameFromSlot(TEXT("Save"), 0);
		EXPECT_EQ(Loaded, nullptr) << "cut at " << Cut;
		// Only reached when the check above has failed. Destroying the object keeps that failure
		// from also upsetting the count below.
		if (Loaded) Loaded->ConditionalBeginDestroy();
	}
	// Failed loads leave no object behind.
	EXPECT_EQ(LiveSaveObjects(), LiveBefore);

	// Putting the full bytes back by the same route shows that the cuts, and not the rewriting,
	// made the loads fail.
	WriteBytes(SlotFile("Save"), Bytes);
	USaveTestGame* Whole = Cast<USaveTestGame>(TvSaveGame::LoadGameFromSlot(TEXT("Save"), 0));
	ASSERT_NE(Whole, nullptr);
	ExpectSameSave(Source, Whole);
	Source->ConditionalBeginDestroy();
	Whole->ConditionalBeginDestroy();
}

TEST_F(SaveGameSlots, ForeignOrDamagedSlotsLoadAsNoObject)
{
	USaveTestGame* Source = MakeFilledSave();
	ASSERT_TRUE(TvSaveGame::SaveGameToSlot(Source, TEXT("Save"), 0));
	const FJson Good = FJson::parse(ReadBytes(SlotFile("Save")));
	// Destroyed before the live count is taken, so the source doesn't figure in it.
	Source->ConditionalBeginDestroy();

	// One way to spoil a slot: either a single value replaced inside a good document, or a whole
	// file given as raw text.
	struct FCase
	{
		const char* What;
		const char* Pointer; // JSON pointer into the good document, or "" for raw text
		std::string Value;   // the replacement JSON, or the raw text
	};
	// Each JSON case changes one value and leaves the rest good, so a load that succeeds points at
	// one missing check. For example, 256 for the colour's R is one more than the 255 an 8-bit
	// channel can hold. The binary case passes its length, 7, because it contains zero bytes that
	// would otherwise end the string early.
	const FCase Cases[] = {
		{"unknown class", "/class", R"("/Script/TessarvaneEngineTests.NoSuchSave")"},
		{"class of another kind", "/class", R"("/Script/TessarvaneEngineTests.SaveTestNotASave")"},
		{"abstract base", "/class", R"("/Script/Engine.SaveGame")"},
		{"a structure's path", "/class", R"("/Script/TessarvaneEngineTests.SaveTestPreset")"},
		{"empty class", "/class", R"("")"},
		{"class not text", "/class", "5"},
		{"other format", "/format", R"("SomethingElse")"},
		{"later version", "/version", "2"},
		{"version as text", "/version", R"("1")"},
		{"properties not an object", "/properties", "[]"},
		{"number for an array", "/properties/saves", "3"},
		{"text for an integer", "/properties/activeUserSlot", R"("zero")"},
		{"unknown enumerator", "/properties/saves/0/progress", R"("CHAPTER_9")"},
		{"enum out of range", "/properties/saves/1/currentCheckpoint", "300"},
		{"object for a string", "/properties/saves/0/SaveName", "{}"},
		{"colour channel too big", "/properties/Preset/d_lightColor/R", "256"},
		{"map as array", "/properties/Counters", "[1, 2]"},
		{"raw: empty", "", ""},
		{"raw: array", "", "[]"},
		{"raw: null", "", "null"},
		{"raw: UTF-16 mark and binary", "", std::string("\xFF\xFE{\x00\"\x00\x01", 7)},
		{"raw: another JSON file", "", R"({"cameraFOV": 75})"},
	};
	const int32 LiveBefore = LiveSaveObjects();
	for (const FCase& Case : Cases)
	{
		std::string Text;
		// An empty pointer is this table's mark for raw text. It never reaches the JSON library,
		// where it would mean the whole document.
		if (*Case.Pointer)
		{
			FJson Doc = Good;
			// The pointer has to name a member that exists. A misspelt one would be added as a new
			// member, which loading ignores, and the slot would load after all.
			Doc[FJson::json_pointer(Case.Pointer)] = FJson::parse(Case.Value);
			Text = Doc.dump(1, '\t');
		}
		else
		{
			Text = Case.Value;
		}
		WriteBytes(SlotFile("Save"), Text);
		// Existence is a question about the file alone, so a damaged slot still counts as existing
		// and only the load turns it down.
		EXPECT_TRUE(TvSaveGame::DoesSaveGameExist(TEXT("Save"), 0)) << Case.What;
		EXPECT_EQ(TvSaveGame::LoadGameFromSlot(TEXT("Save"), 0), nullptr) << Case.What;
	}
	EXPECT_EQ(LiveSaveObjects(), LiveBefore);

	// Removing a member is not damage: the property keeps its default.
	FJson Lacking = Good;
	Lacking["properties"].erase("activeUserSlot");
	// The reverse case: a member in the file that the class doesn't have is skipped and doesn't
	// fail the load.
	Lacking["properties"]["RemovedLongAgo"] = 1;
	WriteBytes(SlotFile("Save"), Lacking.dump());
	USaveTestGame* Loaded = Cast<USaveTestGame>(TvSaveGame::LoadGameFromSlot(TEXT("Save"), 0));
	ASSERT_NE(Loaded, nullptr);
	// The good document held 1 here, so 0 can only be the property's default.
	EXPECT_EQ(Loaded->activeUserSlot, 0);
	EXPECT_EQ(Loaded->saves.Num(), 2);
	Loaded->ConditionalBeginDestroy();
}

// The class path in the file decides what gets created; the caller names no class when loading and
// has to cast the result.
TEST_F(SaveGameSlots, SlotOfAnotherSaveGameClassLoadsAsThatClass)
{
	USaveTestOtherGame* Other = Cast<USaveTestOtherGame>(TvSaveGame::CreateSaveGameObject(USaveTestOtherGame::StaticClass()));
	ASSERT_NE(Other, nullptr);
	Other->Coins = 40;
	ASSERT_TRUE(TvSaveGame::SaveGameToSlot(Other, TEXT("Save"), 0));
	USaveGame* Loaded = TvSaveGame::LoadGameFromSlot(TEXT("Save"), 0);
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Cast<USaveTestGame>(Loaded), nullptr);
	ASSERT_NE(Cast<USaveTestOtherGame>(Loaded), nullptr);
	EXPECT_EQ(Cast<USaveTestOtherGame>(Loaded)->Coins, 40);
	Other->ConditionalBeginDestroy();
	Loaded->ConditionalBeginDestroy();
}

TEST_F(SaveGameSlots, WriteThatFailsHalfwayKeepsThePreviousSlot)
{
	USaveTestGame* First = MakeFilledSave();
	ASSERT_TRUE(TvSaveGame::SaveGameToSlot(First, TEXT("Save"), 0));
	const std::string Before = ReadBytes(SlotFile("Save"));

	USaveTestGame* Bigger = MakeFilledSave();
	// 65536 characters, far more than the 1024 bytes allowed below, so the write is certain to run
	// into the limit.
	Bigger->Notes = FString(std::string(64 * 1024, 'x'));
	Bigger->activeUserSlot = 7;

	// Files may not grow past 1 KiB for the length of the save: the write into the
	// temporary file stops partway with an error, as on a full disk.
	rlimit Old{};
	ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Old), 0);
	// Only the soft limit is lowered. A process without privileges can't raise its hard limit
	// again, so lowering that would affect the rest of the run.
	rlimit Small = Old;
	Small.rlim_cur = 1024;
	// By default this signal ends the process when a write passes the limit. Ignored, it lets the
	// write return an error for the save to handle.
	const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
	ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Small), 0);
	// The result is kept and checked later, because a failing assertion here could leave the test
	// with the limit still in force, and its output may itself go to a file.
	const bool bSaved = TvSaveGame::SaveGameToSlot(Bigger, TEXT("Save"), 0);
	::setrlimit(RLIMIT_FSIZE, &Old);
	std::signal(SIGXFSZ, OldHandler);

	EXPECT_FALSE(bSaved);
	EXPECT_EQ(ReadBytes(SlotFile("Save")), Before);
	// No temporary file is left beside the slot.
	EXPECT_EQ(FolderEntries(Saved + "SaveGames"), TArray<std::string>{"Save.sav"});
	USaveTestGame* Back = Cast<USaveTestGame>(TvSaveGame::LoadGameFromSlot(TEXT("Save"), 0));
	ASSERT_NE(Back, nullptr);
	ExpectSameSave(First, Back);
	// Without the limit the same save goes through.
	EXPECT_TRUE(TvSaveGame::SaveGameToSlot(Bigger, TEXT("Save"), 0));
	// The notes alone take 65536 bytes and the rest of the document comes on top, so the size must
	// be strictly greater.
	EXPECT_GT(ReadBytes(SlotFile("Save")).size(), 64u * 1024u);

	First->ConditionalBeginDestroy();
	Bigger->ConditionalBeginDestroy();
	Back->ConditionalBeginDestroy();
}

TEST_F(SaveGameSlots, FailedSavesAnswerFalseAndWriteNothing)
{
	USaveTestGame* Save = MakeFilledSave();
	ASSERT_TRUE(TvSaveGame::SaveGameToSlot(Save, TEXT("Save"), 0));
	const std::string Before = ReadBytes(SlotFile("Save"));
	// Makes the object differ from the stored slot, so a save that did write would show in the
	// byte comparisons below.
	Save->activeUserSlot = 9;

	TvSaveGame::SetFailSavesForTesting(true);
	EXPECT_FALSE(TvSaveGame::SaveGameToSlot(Save, TEXT("Save"), 0));
	// The switch has to stop a new slot as well as the replacement of an existing one.
	EXPECT_FALSE(TvSaveGame::SaveGameToSlot(Save, TEXT("Fresh"), 0));
	TvSaveGame::SetFailSavesForTesting(false);
	EXPECT_EQ(ReadBytes(SlotFile("Save")), Before);
	EXPECT_FALSE(TvSaveGame::DoesSaveGameExist(TEXT("Fresh"), 0));

	// A folder where the slot's file should be cannot be replaced.
	std::filesystem::create_directories(SlotFile("Blocked"));
	EXPECT_FALSE(TvSaveGame::SaveGameToSlot(Save, TEXT("Blocked"), 0));
	EXPECT_FALSE(TvSaveGame::DoesSaveGameExist(TEXT("Blocked"), 0));
	EXPECT_EQ(TvSaveGame::LoadGameFromSlot(TEXT("Blocked"), 0), nullptr);

	// A file where the SaveGames folder should be.
	FPaths::SetProjectSavedDir(FString(Root + "/Other/"));
	// This also creates the Other folder, then puts a plain file where a directory of that name is
	// needed.
	WriteBytes(Root + "/Other/SaveGames", "not a folder");
	EXPECT_FALSE(TvSaveGame::SaveGameToSlot(Save, TEXT("Save"), 0));

	EXPECT_FALSE(TvSaveGame::SaveGameToSlot(nullptr, TEXT("Save"), 0));
	Save->MarkAsGarbage();
	// Back to the folder where saving worked, so the refusal that follows comes from the garbage
	// mark and not from the blocked path.
	FPaths::SetProjectSavedDir(FString(Saved));
	EXPECT_FALSE(TvSaveGame::SaveGameToSlot(Save, TEXT("Save"), 0));
	EXPECT_EQ(ReadBytes(SlotFile("Save")), Before);
	Save->ConditionalBeginDestroy();
}

// Names differing only in case are separate slots, which needs a case-sensitive file system under
// the temporary folder.
TEST_F(SaveGameSlots, SlotNamesAreUsedExactlyAsGiven)
{
	USaveTestOtherGame* Save = Cast<USaveTestOtherGame>(TvSaveGame::CreateSaveGameObject(USaveTestOtherGame::StaticClass()));
	ASSERT_NE(Save, nullptr);
	Save->Coins = 1;
	ASSERT_TRUE(TvSaveGame::SaveGameToSlot(Save, TEXT("Save"), 0));
	Save->Coins = 2;
	ASSERT_TRUE(TvSaveGame::SaveGameToSlot(Save, TEXT("save"), 0));
	EXPECT_TRUE(std::filesystem::exists(SlotFile("Save")));
	EXPECT_TRUE(std::filesystem::exists(SlotFile("save")));
	USaveGame* Upper = TvSaveGame::LoadGameFromSlot(TEXT("Save"), 0);
	USaveGame* Lower = TvSaveGame::LoadGameFromSlot(TEXT("save"), 0);
	ASSERT_NE(Upper, nullptr);
	ASSERT_NE(Lower, nullptr);
	// Each slot got its own coin count, so a load that mixed up the two files would show here.
	EXPECT_EQ(Cast<USaveTestOtherGame>(Upper)->Coins, 1);
	EXPECT_EQ(Cast<USaveTestOtherGame>(Lower)->Coins, 2);
	EXPECT_FALSE(TvSaveGame::DoesSaveGameExist(TEXT("SAVE"), 0));
	// Spaces and dots inside a name are fine.
	EXPECT_TRUE(TvSaveGame::SaveGameToSlot(Save, TEXT("My save.v2"), 0));
	EXPECT_TRUE(std::filesystem::exists(SlotFile("My save.v2")));

	// Names that are empty, mean a folder, or contain a separator. The backslash is refused too,
	// although Linux would allow it in a file name. Each of the five functions has to reject them
	// all.
	const char* NotNames[] = {"", ".", "..", "../Escape", "a/b", "a\\b", "/abs"};
	for (const char* Name : NotNames)
	{
		EXPECT_TRUE(TvSaveGame::GetSaveGamePath(Name, 0).IsEmpty()) << Name;
		EXPECT_FALSE(TvSaveGame::SaveGameToSlot(Save, Name, 0)) << Name;
		EXPECT_FALSE(TvSaveGame::DoesSaveGameExist(Name, 0)) << Name;
		EXPECT_EQ(TvSaveGame::LoadGameFromSlot(Name, 0), nullptr) << Name;
		EXPECT_FALSE(TvSaveGame::DeleteGameInSlot(Name, 0)) << Name;
	}
	// The length, 8, keeps the zero byte inside the name. Without it the string would end at
	// "nul", which is a usable name.
	EXPECT_FALSE(TvSaveGame::SaveGameToSlot(Save, FString(std::string("nul\0name", 8)), 0));
	// This is where "../Escape" would land, one level above SaveGames.
	EXPECT_FALSE(std::filesystem::exists(Saved + "Escape.sav"));
	EXPECT_EQ(FolderEntries(Saved), TArray<std::string>{"SaveGames"});
	Save->ConditionalBeginDestroy();
	Upper->ConditionalBeginDestroy();
	Lower->ConditionalBeginDestroy();
}

TEST_F(SaveGameSlots, OtherUserIndicesHaveFilesOfTheirOwn)
{
	USaveTestOtherGame* Save = Cast<USaveTestOtherGame>(TvSaveGame::CreateSaveGameObject(USaveTestOtherGame::StaticClass()));
	ASSERT_NE(Save, nullptr);
	// User 0 saves straight into SaveGames, and the others get a subfolder made from their index,
	// sign included, so -2 becomes User-2.
	const int32 Users[] = {0, 1, 7, -2};
	for (int32 User : Users)
	{
		// Gives 100, 101, 107 and 98, so each file can be told apart when it is loaded back.
		Save->Coins = 100 + User;
		ASSERT_TRUE(TvSaveGame::SaveGameToSlot(Save, TEXT("Save"), User)) << User;
	}
	EXPECT_TRUE(std::filesystem::exists(Saved + "SaveGames/Save.sav"));
	EXPECT_TRUE(std::filesystem::exists(Saved + "SaveGames/User1/Save.sav"));
	EXPECT_TRUE(std::filesystem::exists(Saved + "SaveGames/User7/Save.sav"));
	EXPECT_TRUE(std::filesystem::exists(Saved + "SaveGames/User-2/Save.sav"));
	for (int32 User : Users)
	{
		USaveTestOtherGame* Loaded = Cast<USaveTestOtherGame>(TvSaveGame::LoadGameFromSlot(TEXT("Save"), User));
		ASSERT_NE(Loaded, nullptr) << User;
		EXPECT_EQ(Loaded->Coins, 100 + User);
		Loaded->ConditionalBeginDestroy();
	}
	EXPECT_TRUE(TvSaveGame::DeleteGameInSlot(TEXT("Save"), 1));
	EXPECT_FALSE(TvSaveGame::DoesSaveGameExist(TEXT("Save"), 1));
	EXPECT_TRUE(TvSaveGame::DoesSaveGameExist(TEXT("Save"), 0));
	EXPECT_FALSE(TvSaveGame::DoesSaveGameExist(TEXT("Save"), 2));
	Save->ConditionalBeginDestroy();
}

TEST_F(SaveGameSlots, DeleteRemovesOnlyThatSlot)
{
	USaveTestOtherGame* Save = Cast<USaveTestOtherGame>(TvSaveGame::CreateSaveGameObject(USaveTestOtherGame::StaticClass()));
	ASSERT_NE(Save, nullptr);
	ASSERT_TRUE(TvSaveGame::SaveGameToSlot(Save, TEXT("A"), 0));
	ASSERT_TRUE(TvSaveGame::SaveGameToSlot(Save, TEXT("B"), 0));
	EXPECT_TRUE(TvSaveGame::DeleteGameInSlot(TEXT("A"), 0));
	EXPECT_FALSE(TvSaveGame::DoesSaveGameExist(TEXT("A"), 0));
	EXPECT_EQ(TvSaveGame::LoadGameFromSlot(TEXT("A"), 0), nullptr);
	// Deleting reports whether a slot was removed, so a second attempt answers false.
	EXPECT_FALSE(TvSaveGame::DeleteGameInSlot(TEXT("A"), 0));
	EXPECT_TRUE(TvSaveGame::DoesSaveGameExist(TEXT("B"), 0));
	// A folder under a slot's name is not a slot and is not removed.
	std::filesystem::create_directories(SlotFile("Dir"));
	EXPECT_FALSE(TvSaveGame::DoesSaveGameExist(TEXT("Dir"), 0));
	EXPECT_FALSE(TvSaveGame::DeleteGameInSlot(TEXT("Dir"), 0));
	EXPECT_TRUE(std::filesystem::is_directory(SlotFile("Dir")));
	Save->ConditionalBeginDestroy();
}
