/*
 * Runs the lighting preset store against a throw-away content folder in a level that has no
 * lights, sky, clouds or manager. Each test saves, loads or looks up presets by name, then
 * compares the returned record, the store's cache and the files on disk. A load with `inEditor`
 * false puts what it read into the cache, while one with true only reads the file. Failed loads
 * are recognised by the default preset with `_loaded` false, so that default is pinned once in a
 * shared helper.
 */
#include "Environment/SS_LightingSettings.h"
#include "LightingTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// A level with nothing but the preset store running.
struct FStoreFixture
{
	// Must stay declared before `World`: members are built in order and destroyed in reverse, so
	// the content folder is set before the store starts and is still there while the level shuts
	// down.
	FLightingContentDir Content;
	// The options default to a full level, so each actor is switched off here; an empty
	// `CloudsClass` is what makes `MakeLightingLevel` leave out the clouds.
	FLightingWorld World{[] {
		FLightingLevelOptions O;
		O.bDirectionalLight = O.bSkyLight = O.bAtmosphere = O.bManager = false;
		O.CloudsClass.Reset();
		return O;
	}()};
	USS_LightingSettings* Store() const { return World.Store(); }
};

// Compares through JSON text, which covers every reflected field but not `_loaded`; that flag
// therefore gets its own check.
void ExpectDefaultPreset(const FST_LightingSettings& S)
{
	EXPECT_FALSE(S._loaded);
	EXPECT_EQ(S.a_rayleighExp, 8.0f);
	FST_LightingSettings Zeroed;
	Zeroed.a_rayleighExp = 8.0f;
	ExpectSameReflectedFields(Zeroed, S);
	// The record above is itself default-built, so the comparison alone would follow a changed
	// default. These literal values pin a number, a switch, a colour and the rotation.
	EXPECT_EQ(S.d_intensityScale, 0.0f);
	EXPECT_FALSE(S.d_useTemperature);
	EXPECT_EQ(S.c_cloudAlbedo, FColor(0, 0, 0, 0));
	EXPECT_EQ(S._lightDirection, FRotator(0.0, 0.0, 0.0));
}
}

TEST(LightingPresetStore, TheStoreIsAGameInstanceSubsystemFolderUnderContent)
{
	FStoreFixture F;
	ASSERT_NE(F.Store(), nullptr);
	EXPECT_EQ(USS_LightingSettings::GetLightingConfigDirectory(), FString(F.Content.PresetDir()));
	EXPECT_EQ(F.Store()->GetCachedPresetCount(), 0);
}

TEST(LightingPresetStore, AMissingFileGivesTheDefaultPresetAndCachesNothing)
{
	FStoreFixture F;
	// `inEditor` is false, the mode that caches after a successful load, so the count of 0 shows
	// that a failure adds no entry.
	ExpectDefaultPreset(F.Store()->LoadLightingSettings("NoSuchPreset", false));
	EXPECT_EQ(F.Store()->GetCachedPresetCount(), 0);
	// The empty name addresses the folder itself, which is no preset either.
	ExpectDefaultPreset(F.Store()->LoadLightingSettings("", false));
	EXPECT_EQ(F.Store()->GetCachedPresetCount(), 0);
}

TEST(LightingPresetStore, SavedPresetReadsBackInEveryField)
{
	FStoreFixture F;
	FST_LightingSettings Saved = MakeSamplePreset();
	// Cleared so that a true flag after reading can only have been set by the load.
	Saved._loaded = false;
	F.Store()->SaveLightingSettings(Saved, "Dawn");
	ASSERT_TRUE(F.Content.PresetExists("Dawn"));

	const FST_LightingSettings Read = F.Store()->LoadLightingSettings("Dawn", true);
	EXPECT_TRUE(Read._loaded);
	ExpectSameReflectedFields(Saved, Read);
	// Compared directly as well, because the JSON comparison would not notice precision lost in
	// the same way on both sides.
	EXPECT_EQ(Read._lightDirection, Saved._lightDirection);
	EXPECT_EQ(Read.a_mieColor, Saved.a_mieColor);
	EXPECT_EQ(Read.d_temperature, Saved.d_temperature);

	// Saved with the flag already set: it is still not written, and reads back set.
	Saved._loaded = true;
	F.Store()->SaveLightingSettings(Saved, "Dusk");
	EXPECT_TRUE(F.Store()->LoadLightingSettings("Dusk", true)._loaded);
}

TEST(LightingPresetStore, FileHoldsTheFieldNamesAndNestedKeyForms)
{
	FStoreFixture F;
	F.Store()->SaveLightingSettings(MakeSamplePreset(), "Keys");
	const std::string Text = F.Content.ReadPreset("Keys");
	// The values are those of `MakeSamplePreset(1)`: rotation -35.5, 120.25, 3 and light colour
	// 255, 200, 150, 255. Rotators and colours are nested objects with lower-case member names.
	for (const char* Key : {"\"_lightDirection\": {", "\"pitch\": -35.5", "\"yaw\": 120.25", "\"roll\": 3",
	                        "\"d_lightColor\": {", "\"b\": 150", "\"g\": 200", "\"r\": 255", "\"a\": 255",
	                        "\"d_useTemperature\": true", "\"a_mieAnistropy\"", "\"a_luminenceFactor\"",
	                        "\"a_arialPerspectiveStartDistance\"", "\"c_cloudAlbedo\""})
		EXPECT_NE(Text.find(Key), std::string::npos) << Key << " in\n" << Text;
	EXPECT_EQ(Text.find("_loaded"), std::string::npos);
	// Pretty-printed, fields in declaration order.
	EXPECT_EQ(Text.rfind("{\n\t\"_lightDirection\"", 0), 0u) << Text;
	// These are the last two declared fields, so with the check on the opening text both ends of
	// the order are covered.
	EXPECT_LT(Text.find("\"s_lowerHemisphereColor\""), Text.find("\"c_cloudAlbedo\""));
}

TEST(LightingPresetStore, InEditorLoadsLeaveTheCacheAlone)
{
	FStoreFixture F;
	const FST_LightingSettings Sample = MakeSamplePreset();
	F.Store()->SaveLightingSettings(Sample, "Noon");

	const FST_LightingSettings EditorRead = F.Store()->LoadLightingSettings("Noon", true);
	EXPECT_TRUE(EditorRead._loaded);
	EXPECT_FALSE(F.Store()->IsPresetCached("Noon"));

	F.Store()->LoadLightingSettings("Noon", false);
	// Asked before `GetLightingSettings`, since a lookup of an unknown name adds an entry itself
	// and would hide a load that cached nothing.
	ASSERT_TRUE(F.Store()->IsPresetCached("Noon"));
	const FST_LightingSettings Cached = F.Store()->GetLightingSettings("Noon");
	EXPECT_TRUE(Cached._loaded);
	ExpectSameReflectedFields(Sample, Cached);
	EXPECT_EQ(F.Store()->GetCachedPresetCount(), 1);
}

TEST(LightingPresetStore, MissingMembersKeepDefaultsAndKeysIgnoreCase)
{
	FStoreFixture F;
	// Three keys differ in case from the declared fields, the rotation gives only its yaw, and one
	// key matches no field. The load must accept all of this.
	F.Content.WritePreset("Partial", R"({
	"D_INTENSITYSCALE": 4.5,
	"s_lightcolor": {"R": 10, "G": 20, "B": 30, "A": 40},
	"_LightDirection": {"Yaw": 90},
	"notAField": [1, 2, 3]
})");
	const FST_LightingSettings S = F.Store()->LoadLightingSettings("Partial", false);
	EXPECT_TRUE(S._loaded);
	EXPECT_EQ(S.d_intensityScale, 4.5f);
	EXPECT_EQ(S.s_lightColor, FColor(10, 20, 30, 40));
	// Defaults also hold inside a nested value: pitch and roll stay 0 while yaw becomes 90.
	EXPECT_EQ(S._lightDirection, FRotator(0.0, 90.0, 0.0));
	// This default is not zero, so it tells a kept default from a cleared field.
	EXPECT_EQ(S.a_rayleighExp, 8.0f);
	EXPECT_EQ(S.a_mieScale, 0.0f);
	EXPECT_TRUE(F.Store()->IsPresetCached("Partial"));
}

TEST(LightingPresetStore, MalformedFilesGiveTheDefaultAndKeepTheCachedEntry)
{
	struct FCase
	{
		const char* Label;
		const char* Text;
	};
	// One case sets `d_intensityScale` to 2 before a later field fails. The load must still return
	// the whole default, not a half-filled record. Another gives a channel of 300, above the 255 a
	// colour byte can hold.
	const FCase Cases[] = {
		{"not JSON", "this is not json"},
		{"truncated", "{\n\t\"d_intensityScale\": 4.5,\n\t\"a_mie"},
		{"array", "[1, 2]"},
		{"text for a number", "{\"d_intensityScale\": \"bright\"}"},
		{"channel out of range", "{\"d_lightColor\": {\"r\": 300}}"},
		{"number for a colour", "{\"a_mieColor\": 5}"},
		{"later field wrong", "{\"d_intensityScale\": 2, \"c_cloudAlbedo\": \"white\"}"},
		{"empty file", ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		// Built anew for each case, so no file or cache entry carries over to the next.
		FStoreFixture F;
		const FST_LightingSettings Good = MakeSamplePreset();
		F.Store()->SaveLightingSettings(Good, "Storm");
		// Fills the cache while the file is still good; the bad text replaces only the file.
		F.Store()->LoadLightingSettings("Storm", false);

		F.Content.WritePreset("Storm", Case.Text);
		ExpectDefaultPreset(F.Store()->LoadLightingSettings("Storm", false));
		EXPECT_EQ(F.Store()->GetCachedPresetCount(), 1);
		ExpectSameReflectedFields(Good, F.Store()->GetLightingSettings("Storm"));
	}
}

TEST(LightingPresetStore, LookupOfAnUnknownNameCachesTheDefaultUntilLoaded)
{
	FStoreFixture F;
	// Even a plain lookup changes the cache: the unknown name gets an entry holding the default,
	// which later lookups return until a load replaces it.
	ExpectDefaultPreset(F.Store()->GetLightingSettings("Later"));
	EXPECT_TRUE(F.Store()->IsPresetCached("Later"));
	EXPECT_EQ(F.Store()->GetCachedPresetCount(), 1);

	const FST_LightingSettings Sample = MakeSamplePreset();
	F.Store()->SaveLightingSettings(Sample, "Later");
	// Saving does not refresh the cache.
	ExpectDefaultPreset(F.Store()->GetLightingSettings("Later"));

	F.Store()->LoadLightingSettings("Later", false);
	const FST_LightingSettings After = F.Store()->GetLightingSettings("Later");
	EXPECT_TRUE(After._loaded);
	ExpectSameReflectedFields(Sample, After);
	// The load overwrote the entry under the same name, so the count stays at 1.
	EXPECT_EQ(F.Store()->GetCachedPresetCount(), 1);
}

TEST(LightingPresetStore, NamesAreExactFileNamesAndCaseSensitiveKeys)
{
	FStoreFixture F;
	// No extension is added or removed, so the two names are two files. The scales give
	// intensities of 6.5 and 3.25, which tell them apart.
	F.Store()->SaveLightingSettings(MakeSamplePreset(1.0f), "Night");
	F.Store()->SaveLightingSettings(MakeSamplePreset(0.5f), "Night.json");
	EXPECT_TRUE(F.Content.PresetExists("Night"));
	EXPECT_TRUE(F.Content.PresetExists("Night.json"));

	const FST_LightingSettings Bare = F.Store()->LoadLightingSettings("Night", false);
	const FST_LightingSettings WithExtension = F.Store()->LoadLightingSettings("Night.json", false);
	EXPECT_EQ(Bare.d_intensityScale, MakeSamplePreset(1.0f).d_intensityScale);
	EXPECT_EQ(WithExtension.d_intensityScale, MakeSamplePreset(0.5f).d_intensityScale);
	EXPECT_EQ(F.Store()->GetCachedPresetCount(), 2);

	// The lookup consults only the cache. `NIGHT` is a new key there, so it gets its own default
	// entry and the count rises from 2 to 3.
	ExpectDefaultPreset(F.Store()->GetLightingSettings("NIGHT"));
	EXPECT_EQ(F.Store()->GetCachedPresetCount(), 3);
	EXPECT_EQ(F.Store()->GetLightingSettings("Night").d_intensityScale, Bare.d_intensityScale);
}

TEST(LightingPresetStore, NamesThatLeaveTheFolderReadAndWriteNothing)
{
	FStoreFixture F;
	// A good preset inside the folder, so that the listing below has one known entry and anything
	// extra stands out.
	F.Content.WritePreset("Inside", PresetJson(MakeSamplePreset()));
	// Covers the empty name, the folder itself, its parent, both kinds of separator and an
	// absolute path. Where a backslash is an ordinary file name character, a write under that name
	// would land inside the folder and show in the listing.
	for (const char* Name : {"", ".", "..", "../Outside", "Sub/Inside", "..\\Outside", "/tmp/tv-lighting-escape"})
	{
		SCOPED_TRACE(Name);
		F.Store()->SaveLightingSettings(MakeSamplePreset(), Name);
		ExpectDefaultPreset(F.Store()->LoadLightingSettings(Name, false));
	}
	EXPECT_EQ(F.Content.PresetFolderEntries(), TArray<FString>({FString("Inside")}));
	EXPECT_FALSE(std::filesystem::exists(F.Content.PresetDir() + "/../Outside"));
	EXPECT_FALSE(std::filesystem::exists("/tmp/tv-lighting-escape"));
	EXPECT_EQ(F.Store()->GetCachedPresetCount(), 0);
}

TEST(LightingPresetStore, AFailedWriteIsSilentAndLeavesNoTornFile)
{
	FStoreFixture F;
	// A folder standing where the file should go: the write cannot replace it.
	std::filesystem::create_directories(F.Content.PresetDir() + "/Blocked");
	F.Store()->SaveLightingSettings(MakeSamplePreset(), "Blocked");
	EXPECT_TRUE(std::filesystem::is_directory(F.Content.PresetDir() + "/Blocked"));
	// The folder is the sole entry, so the failed write left no partial or temporary file beside
	// it.
	EXPECT_EQ(F.Content.PresetFolderEntries(), TArray<FString>({FString("Blocked")}));

	// An existing preset being replaced is either old or new, never a mix.
	const FST_LightingSettings Old = MakeSamplePreset(1.0f);
	F.Store()->SaveLightingSettings(Old, "Kept");
	const std::string Before = F.Content.ReadPreset("Kept");
	F.Store()->SaveLightingSettings(MakeSamplePreset(0.5f), "Kept");
	const std::string After = F.Content.ReadPreset("Kept");
	EXPECT_NE(Before, After);
	// The file must equal the complete new text, so any remainder of the old preset would fail
	// here.
	EXPECT_EQ(After, PresetJson(MakeSamplePreset(0.5f)));
	EXPECT_EQ(F.Content.PresetFolderEntries(), TArray<FString>({FString("Blocked"), FString("Kept")}));
}

TEST(LightingPresetStore, SavingMakesAMissingPresetFolder)
{
	FStoreFixture F;
	// Removes the folder the fixture made, so the save has to create it before writing.
	std::filesystem::remove_all(F.Content.PresetDir());
	F.Store()->SaveLightingSettings(MakeSamplePreset(), "Fresh");
	EXPECT_TRUE(F.Store()->LoadLightingSettings("Fresh", true)._loaded);
}
