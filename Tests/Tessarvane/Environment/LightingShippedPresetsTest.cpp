/*
 * Loads each preset in the game's own content folder through the store and demands that it is
 * complete. It guards the data rather than the code: a file that is damaged or lacks a field fails
 * under its own name.
 */
#include "Environment/SS_LightingSettings.h"
#include "LightingTestSupport.h"
#include "JsonObjectConverter.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// The game's own content folder as the project's content folder, for one test.
struct FShippedContent
{
	FShippedContent() { FPaths::SetProjectContentDir(FString(TESSARVANE_SOURCE_DIR "/Content/")); }
	~FShippedContent() { FPaths::SetProjectContentDir(FString()); }
};
}

TEST(LightingShippedPresets, EveryShippedPresetReadsCompletelyAndTheBeginPlayPresetIsThere)
{
	// Declared before the level so the folder is set when the store starts and reset only after
	// the level has gone.
	FShippedContent Content;
	FLightingLevelOptions Options;
	Options.bDirectionalLight = Options.bSkyLight = Options.bAtmosphere = Options.bManager = false;
	Options.CloudsClass.Reset();
	FLightingWorld W(Options);
	ASSERT_NE(W.Store(), nullptr);

	const std::filesystem::path Dir(USS_LightingSettings::GetLightingConfigDirectory().ToStdString());
	// Also stops the test if the folder is missing, where `directory_iterator` would throw.
	ASSERT_TRUE(std::filesystem::exists(Dir / "TestSettings"));
	int32 Count = 0;
	for (const auto& Entry : std::filesystem::directory_iterator(Dir))
	{
		const FString Name(Entry.path().filename().string());
		SCOPED_TRACE(*Name);
		// Each entry counts as a preset whatever its extension, so a stray file here fails the
		// test.
		const FST_LightingSettings Preset = W.Store()->LoadLightingSettings(Name, true);
		EXPECT_TRUE(Preset._loaded);
		// Every field is present in the file: it reads the same in strict mode.
		FString Text;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *(USS_LightingSettings::GetLightingConfigDirectory() / Name)));
		FST_LightingSettings Strict;
		// The final `true` turns on strict mode. The store's load fills a missing field with its
		// default and still succeeds, so only this call notices the gap.
		EXPECT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Strict, 0, 0, true));
		ExpectSameReflectedFields(Preset, Strict);
		EXPECT_GT(Preset.d_intensityScale, 0.0f);
		++Count;
	}
	EXPECT_GE(Count, 2);
}
