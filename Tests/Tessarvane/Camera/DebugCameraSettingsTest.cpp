/*
 * Exercises the store for debug camera settings against a temporary saved directory, from JSON
 * files on disk to the live camera state and the change event. The store keeps a marker for the
 * current save, numbered or named, which moves when a save or load succeeds and stays put when one
 * fails. Numbered loads step upward through the files and wrap around, while numbered saves go one
 * past the highest number found. Tests of the live camera point the global GLiveCameraState at a
 * local variable, so the fixture clears it before and after each test. Handler calls are recorded
 * in a log shared across the process, which is reset the same way before each test.
 */
#include "../Saving/SavingTestSupport.h"

#include "Camera/CameraMovementState.h"
#include "Camera/SG_DebugCameraSave.h"
#include "Camera/SS_DebugCameraSettings.h"
#include "UObject/ReflectionBuilder.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace
{
namespace fs = std::filesystem;

// Fills all nine fields, so a field dropped on the way to a file or a listener shows up in a
// comparison. The fractions are exact in binary, which lets the tests compare with equality after
// a round trip through JSON.
FST_DebugCameraSettings Tuned(double Fov)
{
	FST_DebugCameraSettings S;
	S.CameraFOV = Fov;
	S.CameraDistance = 420.25;
	S.CameraPitch = -12.5;
	S.CameraYaw = 33.0;
	S.CameraRoll = 1.5;
	S.HorizontalPivotOffset = 10.0;
	S.VerticalPivotOffset = -4.0;
	S.ContextOverrideIndex = 6;
	S.OverrideCameraContext = true;
	return S;
}

// Every handler call, with the settings as the handler received them.
struct FHandlerLog
{
	TArray<FST_DebugCameraSettings> Received;
	// Runs parallel to Received: entry i is the live FOV seen during call i, or -1 if there was no
	// live state. It shows whether the values were applied before the broadcast.
	TArray<double> LiveFovAtCall;
};
// The script handler captures no test object, so it reaches its log through this function. The
// static outlives each test, hence the reset in SetUp.
FHandlerLog& HandlerLog()
{
	static FHandlerLog Log;
	return Log;
}

// A script object with one handler that records what it gets, then scribbles over it.
UObject* MakeListener()
{
	// The script class is built once per process, because its path name is fixed, while each call
	// to MakeListener creates a new object of it.
	static UClass* Class = [] {
		UClass* Script = UClass::CreateScriptClass("/Game/Tests/Camera/BP_SettingsListener.BP_SettingsListener_C",
		                                          UObject::StaticClass());
		const UFunction* Signature = FOnCameraSettingsChanged::GetSignature();
		Script->SetScriptFunction(
		    "HandleSettings",
		    [Signature](UObject*, void* Parms) {
			    // This is a reference into the parameter block, not a copy, so the writes below
			    // land in the block itself. If the block shared memory with the caller's settings,
			    // the caller would see -999.
			    auto& Settings = *Signature->GetParameters()[0]->ContainerPtrToValuePtr<FST_DebugCameraSettings>(Parms);
			    HandlerLog().Received.Add(Settings);
			    HandlerLog().LiveFovAtCall.Add(GLiveCameraState ? GLiveCameraState->CameraFOV : -1.0);
			    // The scribbling has to come after the record is added, or the log would hold the
			    // spoiled values.
			    Settings.CameraFOV = -999.0;
			    Settings.CameraDistance = -999.0;
		    },
		    Signature);
		return Script;
	}();
	return NewObject<UObject>(GetTransientPackage(), Class);
}

// Gives each test its own saved directory and a store created directly, without starting a game.
// The start-up step that can mark a named save is therefore left to the tests that use
// StartGameWith.
class DebugCameraSettingsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		GLiveCameraState = nullptr;
		HandlerLog() = FHandlerLog();
		Store = NewObject<USS_DebugCameraSettings>(GetTransientPackage());
	}
	// Tests leave the global pointing at a variable on their own stack, which is gone by now.
	// Clearing it keeps the next test from reading a dead object.
	void TearDown() override { GLiveCameraState = nullptr; }

	std::string Folder() const { return Saved.File("CameraDebug"); }
	std::string InFolder(const std::string& Name) const { return Folder() + "/" + Name; }
	void WriteSettingsFile(const std::string& Name, const std::string& Json) const
	{
		FTempSavedDir::Write(InFolder(Name), Json);
	}
	// Writes the FOV alone, so the other fields load as defaults and the FOV tells the tests which
	// file was read.
	void WriteNumbered(int32 Number, double Fov) const
	{
		WriteSettingsFile("CameraSettings_" + std::to_string(Number) + ".json",
		                  "{\"cameraFOV\": " + std::to_string(Fov) + "}");
	}

	FTempSavedDir Saved;
	USS_DebugCameraSettings* Store = nullptr;
};
}

TEST_F(DebugCameraSettingsTest, RegistersTheRecordTheStoreAndTheSaveObject)
{
	UScriptStruct* Record = FST_DebugCameraSettings::StaticStruct();
	EXPECT_EQ(Record->GetPathName(), "/Script/Tessarvane.ST_DebugCameraSettings");
	TArray<FString> Fields;
	for (FProperty* P : Record->GetOwnProperties())
	{
		Fields.Add(P->GetName());
		EXPECT_TRUE(P->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << P->GetName();
		EXPECT_FALSE(P->HasAnyPropertyFlags(CPF_BlueprintReadOnly)) << P->GetName();
	}
	// The order matters as well as the names: the JSON keys are written in this field order.
	EXPECT_EQ(Fields, (TArray<FString>{"CameraFOV", "CameraDistance", "CameraPitch", "CameraYaw", "CameraRoll",
	                                   "HorizontalPivotOffset", "VerticalPivotOffset", "ContextOverrideIndex",
	                                   "OverrideCameraContext"}));

	UClass* Class = USS_DebugCameraSettings::StaticClass();
	EXPECT_EQ(Class->GetPathName(), "/Script/Tessarvane.SS_DebugCameraSettings");
	EXPECT_EQ(Class->GetSuperClass(), UGameInstanceSubsystem::StaticClass());
	EXPECT_EQ(Class->ClassWithin, UGameInstance::StaticClass());
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_HasInstancedReference));
	ASSERT_EQ(Class->GetOwnProperties().Num(), 1);
	FProperty* Delegate = Class->GetOwnProperties()[0];
	EXPECT_EQ(Delegate->GetName(), "OnSettingsChanged");
	EXPECT_STREQ(Delegate->GetKindName(), "MulticastInlineDelegateProperty");
	EXPECT_TRUE(Delegate->HasAllPropertyFlags(CPF_BlueprintAssignable | CPF_InstancedReference));
	// The cast is unchecked and relies on the property being of the multicast delegate kind tested
	// above.
	UFunction* Signature = static_cast<FMulticastInlineDelegateProperty*>(Delegate)->SignatureFunction;
	ASSERT_NE(Signature, nullptr);
	EXPECT_EQ(Signature->GetPathName(), "/Script/Tessarvane.OnCameraSettingsChanged__DelegateSignature");
	ASSERT_EQ(Signature->GetParameters().Num(), 1);
	EXPECT_EQ(Signature->GetParameters()[0]->GetName(), "NewSettings");
	EXPECT_EQ(UFunction::GetPassing(Signature->GetParameters()[0]), EParamPassing::ConstReference);
	EXPECT_EQ(Signature->GetReturnProperty(), nullptr);

	const TArray<FString> Pure = {"GetCurrentNumberedIndex", "GetCurrentSaveDisplayName", "GetNumberedSaveCount",
	                              "HasDoviSave"};
	const TArray<FString> All = {"ApplySettings",          "DLoad",     "GetCurrentFromCamera", "GetCurrentNumberedIndex",
	                             "GetCurrentSaveDisplayName", "GetNumberedSaveCount", "HasDoviSave", "LoadNextNumbered",
	                             "SaveDovi",               "SaveNumbered"};
	// Together with the lookups below, the equal count pins the exact set: an extra function
	// breaks the count and a missing one breaks its lookup.
	EXPECT_EQ(Class->GetOwnFunctions().Num(), All.Num());
	for (const FString& Name : All)
	{
		UFunction* F = Class->FindFunctionByName(FName(*Name));
		ASSERT_NE(F, nullptr) << Name;
		// Pure and const go together here. GetCurrentFromCamera is in neither group although it is
		// a getter, so a graph has to run it as an explicit step.
		const bool bPure = Pure.Contains(Name);
		EXPECT_TRUE(F->HasAllFunctionFlags(FUNC_Native | FUNC_Final | FUNC_BlueprintCallable | FUNC_Public)) << Name;
		EXPECT_EQ(F->HasAnyFunctionFlags(FUNC_BlueprintPure), bPure) << Name;
		EXPECT_EQ(F->HasAnyFunctionFlags(FUNC_Const), bPure) << Name;
	}
	for (const char* Name : {"ApplySettings", "SaveDovi", "SaveNumbered"})
	{
		UFunction* F = Class->FindFunctionByName(Name);
		ASSERT_EQ(F->GetParameters().Num(), 1) << Name;
		EXPECT_EQ(F->GetParameters()[0]->GetName(), "Settings");
		EXPECT_EQ(UFunction::GetPassing(F->GetParameters()[0]), EParamPassing::ConstReference) << Name;
	}

	UClass* Save = USG_DebugCameraSave::StaticClass();
	EXPECT_EQ(Save->GetPathName(), "/Script/Tessarvane.SG_DebugCameraSave");
	EXPECT_EQ(Save->GetSuperClass(), USaveGame::StaticClass());
	ASSERT_EQ(Save->GetOwnProperties().Num(), 1);
	FProperty* Settings = Save->GetOwnProperties()[0];
	EXPECT_EQ(Settings->GetName(), "Settings");
	// The field is registered, so reflection can see it, but neither the editor nor a graph can.
	EXPECT_FALSE(Settings->HasAnyPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
	auto* SaveObject = NewObject<USG_DebugCameraSave>(GetTransientPackage());
	EXPECT_EQ(SaveObject->Settings, FST_DebugCameraSettings());
	EXPECT_EQ(SaveObject->Settings.CameraFOV, 75.0);
	EXPECT_EQ(SaveObject->Settings.CameraDistance, 500.0);
}

TEST_F(DebugCameraSettingsTest, WithoutAFolderNothingIsListedAndReadingCreatesNothing)
{
	EXPECT_EQ(Store->GetNumberedSaveCount(), 0);
	EXPECT_FALSE(Store->HasDoviSave());
	const FST_DebugCameraSettings Loaded = Store->LoadNextNumbered();
	EXPECT_EQ(Loaded, FST_DebugCameraSettings());
	EXPECT_EQ(Loaded.CameraFOV, 75.0);
	EXPECT_EQ(Loaded.CameraDistance, 500.0);
	EXPECT_EQ(Store->GetCurrentSaveDisplayName(), "Unsaved");
	EXPECT_EQ(Store->DLoad(), FST_DebugCameraSettings());
	EXPECT_EQ(Store->GetCurrentSaveDisplayName(), "Unsaved");
	// Checked last, after the count, the existence test and both loads have run, so it covers them
	// all.
	EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(DebugCameraSettingsTest, FirstNumberedSaveCreatesTheFolderAndFileOne)
{
	// With no files the highest number counts as 0, so the first save is number 1.
	Store->SaveNumbered(Tuned(90.0));
	ASSERT_TRUE(fs::is_directory(Folder()));
	ASSERT_TRUE(fs::is_regular_file(InFolder("CameraSettings_1.json")));
	EXPECT_EQ(Store->GetCurrentNumberedIndex(), 1);
	EXPECT_EQ(Store->GetCurrentSaveDisplayName(), "Save_1");
	EXPECT_EQ(Store->GetNumberedSaveCount(), 1);

	// Pretty-printed, keys in field order with a small first letter.
	const std::string Text = FTempSavedDir::Read(InFolder("CameraSettings_1.json"));
	// rfind with position 0 tests for a prefix. It fixes the tab indent and the first key, and
	// stops after 90 so that 90 and 90.0 both pass.
	EXPECT_EQ(Text.rfind("{\n\t\"cameraFOV\": 90", 0), 0u) << Text;
	// ordered_json keeps the keys as they stand in the file. The plain json type sorts them, which
	// would hide a change of order.
	const nlohmann::ordered_json Doc = nlohmann::ordered_json::parse(Text);
	std::vector<std::string> Keys;
	for (const auto& Item : Doc.items()) Keys.push_back(Item.key());
	EXPECT_EQ(Keys, (std::vector<std::string>{"cameraFOV", "cameraDistance", "cameraPitch", "cameraYaw", "cameraRoll",
	                                          "horizontalPivotOffset", "verticalPivotOffset", "contextOverrideIndex",
	                                          "overrideCameraContext"}));
	EXPECT_EQ(Doc["cameraDistance"].get<double>(), 420.25);
	EXPECT_EQ(Doc["overrideCameraContext"], true);

	// What was written reads back whole.
	auto* Fresh = NewObject<USS_DebugCameraSettings>(GetTransientPackage());
	// A new store has no current number, so its first load takes the smallest file, which is
	// number 1.
	EXPECT_EQ(Fresh->LoadNextNumbered(), Tuned(90.0));
}

TEST_F(DebugCameraSettingsTest, NumberedSavesFollowTheHighestAndLoadsWrapAround)
{
	// Each FOV is 60 plus the file number, and the gap between 2 and 5 shows that loading goes by
	// the files present and not by adding one.
	WriteNumbered(1, 61.0);
	WriteNumbered(2, 62.0);
	WriteNumbered(5, 65.0);

	EXPECT_EQ(Store->LoadNextNumbered().CameraFOV, 61.0);
	EXPECT_EQ(Store->LoadNextNumbered().CameraFOV, 62.0);
	EXPECT_EQ(Store->GetCurrentNumberedIndex(), 2);
	// From 2 the next is 5, then back to the smallest.
	EXPECT_EQ(Store->LoadNextNumbered().CameraFOV, 65.0);
	EXPECT_EQ(Store->GetCurrentSaveDisplayName(), "Save_5");
	EXPECT_EQ(Store->LoadNextNumbered().CameraFOV, 61.0);
	EXPECT_EQ(Store->GetCurrentNumberedIndex(), 1);

	// The current number is 1 at this point, yet the save goes to 5 + 1 = 6. It neither overwrites
	// 2 nor fills the gap at 3.
	Store->SaveNumbered(Tuned(66.0));
	EXPECT_TRUE(fs::exists(InFolder("CameraSettings_6.json")));
	EXPECT_FALSE(fs::exists(InFolder("CameraSettings_3.json")));
	EXPECT_EQ(Store->GetCurrentNumberedIndex(), 6);
	EXPECT_EQ(Store->GetNumberedSaveCount(), 4);
	// The save made 6 the current number, and it is also the highest, so the next load wraps to 1.
	EXPECT_EQ(Store->LoadNextNumbered().CameraFOV, 61.0);

	// A current number whose file has gone starts again at the smallest.
	Store->LoadNextNumbered();
	ASSERT_EQ(Store->GetCurrentNumberedIndex(), 2);
	fs::remove(InFolder("CameraSettings_2.json"));
	// The store does not go on to 5, the next higher number, when 2 itself is missing.
	EXPECT_EQ(Store->LoadNextNumbered().CameraFOV, 61.0);
}

TEST_F(DebugCameraSettingsTest, ListingCountsOnlyNumberedNames)
{
	struct FCase
	{
		const char* Name;
		bool bCounted;
		int32 Number;
	};
	// Prefix and extension match in either case. The part between them may hold a sign or a
	// decimal point but no letters, which rules out 1e3. The number is then read from its leading
	// digits: 07 and 7.5 both give 7, a lone + gives 0, and -2 stays negative.
	const FCase Cases[] = {
	    {"CameraSettings_Dovi.json", false, 0},  {"CameraSettings_x_DOVI.json", false, 0},
	    {"CameraSettings_3_dovi.json", false, 0}, {"CameraSettings_abc.json", false, 0},
	    {"CameraSettings_.json", false, 0},      {"CameraSettings_1e3.json", false, 0},
	    {"Other_4.json", false, 0},              {"CameraSettings_4.txt", false, 0},
	    {"CameraSettings_07.json", true, 7},     {"CameraSettings_12.json", true, 12},
	    {"camerasettings_3.JSON", true, 3},      {"CameraSettings_7.5.json", true, 7},
	    {"CameraSettings_+.json", true, 0},      {"CameraSettings_-2.json", true, -2},
	};
	TArray<int32> Expected;
	for (const FCase& Case : Cases)
	{
		WriteSettingsFile(Case.Name, "{}");
		if (Case.bCounted) Expected.Add(Case.Number);
	}
	fs::create_directories(InFolder("CameraSettings_9.json")); // a folder, not a save

	TArray<int32> Listed = ListNumberedCameraSettings();
	// Directory listings come in no fixed order, so both sides are sorted. Duplicates are kept:
	// the two files that read as 7 count twice, making six in all.
	std::sort(Listed.begin(), Listed.end());
	std::sort(Expected.begin(), Expected.end());
	EXPECT_EQ(Listed, Expected);
	EXPECT_EQ(Store->GetNumberedSaveCount(), Expected.Num());

	// Gaps are not reused: the next save follows the highest.
	Store->SaveNumbered(FST_DebugCameraSettings());
	// The highest number listed is 12, so the next is 13.
	EXPECT_TRUE(fs::exists(InFolder("CameraSettings_13.json")));
	EXPECT_EQ(Store->GetCurrentSaveDisplayName(), "Save_13");
}

TEST_F(DebugCameraSettingsTest, NumberedSaveAfterTheLargestNumberIsRefused)
{
	WriteSettingsFile("CameraSettings_99999999999.json", "{\"cameraFOV\": 50}");
	// The digits do not fit in 32 bits and are clamped to INT_MAX. One more would overflow, so the
	// save is refused, with no new file and no change to the current number.
	EXPECT_EQ(ListNumberedCameraSettings(), TArray<int32>{INT_MAX});
	Store->SaveNumbered(Tuned(80.0));
	EXPECT_EQ(Store->GetCurrentNumberedIndex(), 0);
	EXPECT_EQ(Store->GetNumberedSaveCount(), 1);
}

TEST_F(DebugCameraSettingsTest, KeysMatchIgnoringCaseAndMissingOnesKeepDefaults)
{
	WriteSettingsFile("CameraSettings_3.json", "{\"CAMERAFOV\": 90}");
	const FST_DebugCameraSettings Loaded = Store->LoadNextNumbered();
	FST_DebugCameraSettings Expected;
	Expected.CameraFOV = 90.0;
	EXPECT_EQ(Loaded, Expected);
	// The current number is the one in the file name, 3, and not the position in the list.
	EXPECT_EQ(Store->GetCurrentNumberedIndex(), 3);

	FST_DebugCameraSettings Direct;
	// This is the loader without the store around it. It reports success through its return value
	// and fills a record that already holds the defaults.
	ASSERT_TRUE(LoadDebugCameraSettingsFile(
	    Direct, FString((Folder() + "/CameraSettings_3.json").c_str())));
	EXPECT_EQ(Direct, Expected);

	// A whole number is accepted for a floating-point field, and a key with no matching field is
	// skipped without failing the load.
	WriteSettingsFile("CameraSettings_Dovi.json", "{\"cameradistance\": 321, \"VerticalPivotOffset\": 7, \"unknown\": 1}");
	FST_DebugCameraSettings Named = Store->DLoad();
	EXPECT_EQ(Named.CameraDistance, 321.0);
	EXPECT_EQ(Named.VerticalPivotOffset, 7.0);
	EXPECT_EQ(Named.CameraFOV, 75.0);
}

TEST_F(DebugCameraSettingsTest, UnreadableFilesGiveDefaultsAndKeepTheMarkers)
{
	// A successful numbered load comes first, so the marker has a value that a failed DLoad could
	// be seen to disturb.
	WriteNumbered(2, 70.0);
	ASSERT_EQ(Store->LoadNextNumbered().CameraFOV, 70.0);
	ASSERT_EQ(Store->GetCurrentSaveDisplayName(), "Save_2");

	struct FCase
	{
		const char* Json;
		double Fov;
	};
	// The conversion stops at the first value that does not fit; fields before it stay.
	const FCase Cases[] = {{"not json", 75.0},
	                       {"[1, 2]", 75.0},
	                       {"{\"cameraFOV\": 80, \"cameraDistance\": \"far\", \"cameraPitch\": 9}", 80.0},
	                       {"", 75.0}};
	for (const FCase& Case : Cases)
	{
		WriteSettingsFile("CameraSettings_Dovi.json", Case.Json);
		const FST_DebugCameraSettings Named = Store->DLoad();
		EXPECT_EQ(Named.CameraFOV, Case.Fov) << Case.Json;
		EXPECT_EQ(Named.CameraDistance, 500.0) << Case.Json;
		// In the third case the file asks for a pitch of 9, but the text given for the distance
		// has already stopped the conversion, so the pitch is still 0.
		EXPECT_EQ(Named.CameraPitch, 0.0) << Case.Json;
		EXPECT_EQ(Store->GetCurrentSaveDisplayName(), "Save_2") << Case.Json;
	}
}

TEST_F(DebugCameraSettingsTest, NamedSaveMarksItselfUntilANumberedOneLoads)
{
	Store->SaveDovi(Tuned(55.0));
	EXPECT_TRUE(Store->HasDoviSave());
	EXPECT_TRUE(fs::is_regular_file(InFolder("CameraSettings_Dovi.json")));
	EXPECT_EQ(Store->GetCurrentSaveDisplayName(), "DSave");
	// The named save has no number and is not listed, so the current number and the count both
	// stay at 0.
	EXPECT_EQ(Store->GetCurrentNumberedIndex(), 0);
	EXPECT_EQ(Store->GetNumberedSaveCount(), 0);

	WriteNumbered(4, 44.0);
	// With the current number still 0, the next load takes the smallest file there is, number 4.
	EXPECT_EQ(Store->LoadNextNumbered().CameraFOV, 44.0);
	EXPECT_EQ(Store->GetCurrentSaveDisplayName(), "Save_4");

	EXPECT_EQ(Store->DLoad(), Tuned(55.0));
	EXPECT_EQ(Store->GetCurrentSaveDisplayName(), "DSave");

	// Replaced, not added to.
	Store->SaveDovi(Tuned(56.0));
	EXPECT_EQ(Store->DLoad().CameraFOV, 56.0);
}

TEST_F(DebugCameraSettingsTest, FailedWritesKeepTheMarkers)
{
	WriteNumbered(1, 61.0);
	Store->LoadNextNumbered();
	ASSERT_EQ(Store->GetCurrentSaveDisplayName(), "Save_1");

	// A folder standing where the file should go makes the write fail, without relying on file
	// permissions.
	fs::create_directories(InFolder("CameraSettings_Dovi.json"));
	Store->SaveDovi(Tuned(50.0));
	EXPECT_EQ(Store->GetCurrentSaveDisplayName(), "Save_1");

	// Folders are not listed as saves, so the highest number is still 1. The next save therefore
	// aims at number 2 and runs into this folder.
	fs::create_directories(InFolder("CameraSettings_2.json"));
	Store->SaveNumbered(Tuned(50.0));
	EXPECT_EQ(Store->GetCurrentSaveDisplayName(), "Save_1");
}

TEST_F(DebugCameraSettingsTest, StartMarksAReadableNamedSaveAndAppliesNothing)
{
	FST_CameraMovementState Live;
	GLiveCameraState = &Live;
	// The 30 in the file differs from the live default of 75, so a start that applied the save
	// would show in Live.
	WriteSettingsFile("CameraSettings_Dovi.json", "{\"cameraFOV\": 30}");
	{
		auto Kit = StartGameWith(USS_DebugCameraSettings::StaticClass());
		ASSERT_TRUE(Kit->IsRunning()) << Kit->GetStartError();
		auto* Started = Kit->Subsystem<USS_DebugCameraSettings>();
		ASSERT_NE(Started, nullptr);
		EXPECT_EQ(Started->GetCurrentSaveDisplayName(), "DSave");
		EXPECT_EQ(Live.CameraFOV, 75.0);
		EXPECT_EQ(GetDebugCameraSettingsSubsystem(Kit->World()), Started);
	}
	GLiveCameraState = nullptr;
	// The file exists but does not parse. The store stays unmarked, so the start goes by whether
	// the file can be read and not just by its presence.
	WriteSettingsFile("CameraSettings_Dovi.json", "{broken");
	{
		auto Kit = StartGameWith(USS_DebugCameraSettings::StaticClass());
		ASSERT_TRUE(Kit->IsRunning()) << Kit->GetStartError();
		EXPECT_EQ(Kit->Subsystem<USS_DebugCameraSettings>()->GetCurrentSaveDisplayName(), "Unsaved");
	}
	// A null world is accepted and gives null back.
	EXPECT_EQ(GetDebugCameraSettingsSubsystem(nullptr), nullptr);
}

TEST_F(DebugCameraSettingsTest, BeforeAnyCameraTickTheStoreReadsDefaultsAndWritesNothing)
{
	auto Kit = StartGameWith(USS_DebugCameraSettings::StaticClass());
	ASSERT_TRUE(Kit->IsRunning()) << Kit->GetStartError();
	auto* Started = Kit->Subsystem<USS_DebugCameraSettings>();
	ASSERT_NE(Started, nullptr);
	// Starting the game does not set the live state by itself, and the checks below depend on it
	// being null.
	ASSERT_EQ(GLiveCameraState, nullptr);

	EXPECT_EQ(Started->GetCurrentFromCamera(), FST_DebugCameraSettings());
	UObject* Listener = MakeListener();
	// The handler is a script function with no C++ member pointer, so it is bound by object and
	// name instead of through the AddDynamic macro.
	Started->OnSettingsChanged.__Internal_AddDynamic(Listener, FName("HandleSettings"));
	Started->ApplySettings(Tuned(100.0));
	// Only the listeners hear of it.
	ASSERT_EQ(HandlerLog().Received.Num(), 1);
	EXPECT_EQ(HandlerLog().Received[0], Tuned(100.0));
	// The applied settings are not kept in the store: reading back goes to the live camera, and
	// without one it gives defaults again.
	EXPECT_EQ(Started->GetCurrentFromCamera(), FST_DebugCameraSettings());
	EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(DebugCameraSettingsTest, ApplySettingsMovesTheLiveCameraAndBroadcastsOnceWithACopy)
{
	FST_CameraMovementState Live;
	// The index 11 differs from the 6 that Tuned supplies, so copying the settings' override into
	// the live state would be noticed.
	Live.overrideContextTarget = true;
	Live.contextOverrideIndex = 11;
	GLiveCameraState = &Live;

	UObject* Listener = MakeListener();
	Store->OnSettingsChanged.__Internal_AddDynamic(Listener, FName("HandleSettings"));

	const FST_DebugCameraSettings Settings = Tuned(88.0);
	Store->ApplySettings(Settings);

	EXPECT_EQ(Live.CameraFOV, 88.0);
	EXPECT_EQ(Live.CameraDistance, 420.25);
	EXPECT_EQ(Live.CameraPitch, -12.5);
	EXPECT_EQ(Live.CameraYaw, 33.0);
	EXPECT_EQ(Live.CameraRoll, 1.5);
	EXPECT_EQ(Live.HorizontalPivotOffset, 10.0);
	EXPECT_EQ(Live.VerticalPivotOffset, -4.0);
	// The override stays the panel's business.
	EXPECT_TRUE(Live.overrideContextTarget);
	EXPECT_EQ(Live.contextOverrideIndex, 11);

	ASSERT_EQ(HandlerLog().Received.Num(), 1);
	EXPECT_EQ(HandlerLog().Received[0], Settings);
	// Broadcast after the values were applied.
	EXPECT_EQ(HandlerLog().LiveFovAtCall[0], 88.0);
	// The handler scribbled over its copy only.
	EXPECT_EQ(Settings, Tuned(88.0));

	FST_DebugCameraSettings Current = Store->GetCurrentFromCamera();
	FST_DebugCameraSettings Expected = Tuned(88.0);
	// The index comes from the live state, 11, and not from the 6 that was applied.
	Expected.ContextOverrideIndex = 11;
	// The switch reads back as false although it is on in the live state and was on in the applied
	// settings. Saving what this returns therefore stores the override as off.
	Expected.OverrideCameraContext = false;
	EXPECT_EQ(Current, Expected);

	// Applying the same values again still broadcasts, so listeners cannot take a call as proof
	// that something changed.
	Store->ApplySettings(Settings);
	EXPECT_EQ(HandlerLog().Received.Num(), 2);
}

TEST_F(DebugCameraSettingsTest, PathsSitUnderTheSavedDirectory)
{
	const FString Root = FString((Saved.Path() + "/").c_str());
	EXPECT_EQ(GetDebugCameraSaveDirectory(), Root + TEXT("CameraDebug"));
	EXPECT_EQ(GetNamedCameraSettingsPath(), Root + TEXT("CameraDebug/CameraSettings_Dovi.json"));
	// The number is written without padding, so 12 gives CameraSettings_12.json.
	EXPECT_EQ(GetNumberedCameraSettingsPath(12), Root + TEXT("CameraDebug/CameraSettings_12.json"));
	// Asking for the paths creates nothing on disk. The folder appears with the explicit call to
	// EnsureDebugCameraSaveDirectory below.
	EXPECT_FALSE(fs::exists(Folder()));
	EXPECT_TRUE(EnsureDebugCameraSaveDirectory());
	EXPECT_TRUE(fs::is_directory(Folder()));
}
