/*
 * Drives the global config cache against real ini files in a temporary folder. The fixture points
 * the saved folder there before it initialises the cache, because the ini file names have to
 * resolve under that folder. Values set through GConfig stay in memory until a flush or a teardown
 * writes them, and later reads are answered from memory too. Tests therefore restart the cache
 * when they want a value to come from disk, and read the file directly when they check its exact
 * text.
 */
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace
{
// The slashes and the dot belong to the name; the section is not nested, and the text appears
// unchanged between the brackets in the file.
constexpr const TCHAR* Section = TEXT("/Script/Engine.GameUserSettings");
constexpr const TCHAR* Marker = TEXT("bTessarvaneWindowDefaultApplied");

class ConfigCacheIniTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is written when
		// there is no usable folder.
		ASSERT_TRUE(Temp.IsValid());
		FPaths::SetProjectSavedDir(Temp.Path("Saved"));
		FConfigCacheIni::InitializeConfigSystem();
		ASSERT_NE(GConfig, nullptr);
	}
	void TearDown() override
	{
		// Teardown writes pending changes, so it has to come before the saved folder is reset; the
		// fixture's Temp member still exists at this point.
		FConfigCacheIni::TearDownConfigSystem();
		FPaths::SetProjectSavedDir(FString());
	}
	// A new process: the cache is gone, the files stay.
	void Restart()
	{
		// Changes not yet flushed are written here as well, so they also survive the restart.
		FConfigCacheIni::TearDownConfigSystem();
		FConfigCacheIni::InitializeConfigSystem();
	}
	// This and WriteSettings go past GConfig straight to the file, so tests can compare exact text
	// or change the file behind the cache's back.
	std::string SettingsText() const { return Temp.Read("Saved/Config/Windows/GameUserSettings.ini"); }
	void WriteSettings(const std::string& Text) const { Temp.Write("Saved/Config/Windows/GameUserSettings.ini", Text); }

	FTempDir Temp;
};

TEST_F(ConfigCacheIniTest, FileNamesLiveUnderTheSavedConfigFolder)
{
	// The explicit case-sensitive mode makes a wrong letter case in a folder or file name fail
	// too, which matters on file systems that tell them apart.
	EXPECT_TRUE(GGameUserSettingsIni.Equals(Temp.Path("Saved/Config/Windows/GameUserSettings.ini"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(GEngineIni.Equals(Temp.Path("Saved/Config/Windows/Engine.ini"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(GGameIni.Equals(Temp.Path("Saved/Config/Windows/Game.ini"), ESearchCase::CaseSensitive));
}

TEST_F(ConfigCacheIniTest, MarkerRoundTripThroughTheFile)
{
	bool bApplied = false;
	EXPECT_FALSE(GConfig->GetBool(Section, Marker, bApplied, GGameUserSettingsIni));
	EXPECT_FALSE(bApplied);
	EXPECT_FALSE(std::filesystem::exists(*GGameUserSettingsIni)); // reading creates nothing

	GConfig->SetBool(Section, Marker, true, GGameUserSettingsIni);
	EXPECT_TRUE(GConfig->Flush(false, GGameUserSettingsIni));
	EXPECT_EQ(SettingsText(), "[/Script/Engine.GameUserSettings]\nbTessarvaneWindowDefaultApplied=True\n");
	EXPECT_TRUE(GConfig->GetBool(Section, Marker, bApplied, GGameUserSettingsIni)); // still cached

	Restart();
	// Cleared so that the true below has to come from the file. The lookup then uses other letter
	// case to show that section and key names match regardless of it.
	bApplied = false;
	EXPECT_TRUE(GConfig->GetBool(TEXT("/script/engine.gameusersettings"), TEXT("BTESSARVANEWINDOWDEFAULTAPPLIED"), bApplied,
	                             GGameUserSettingsIni));
	EXPECT_TRUE(bApplied);

	// Deleting the file brings the first-start state back.
	FConfigCacheIni::TearDownConfigSystem();
	// The file is deleted while no cache exists: a live one would still answer from memory.
	std::filesystem::remove(*GGameUserSettingsIni);
	FConfigCacheIni::InitializeConfigSystem();
	// bApplied is still true from the read above, so the return value alone shows that the key is
	// missing.
	EXPECT_FALSE(GConfig->GetBool(Section, Marker, bApplied, GGameUserSettingsIni));
}

TEST_F(ConfigCacheIniTest, NumbersAndTextRoundTrip)
{
	GConfig->SetInt(Section, TEXT("ResolutionSizeX"), 2560, GGameUserSettingsIni);
	GConfig->SetInt(Section, TEXT("LastUserConfirmedResolutionSizeY"), -1, GGameUserSettingsIni);
	// Neither 0.1f nor 2.2 has an exact binary form, so the exact comparisons after the restart
	// hold only if enough digits were written to restore the same value.
	GConfig->SetFloat(Section, TEXT("FrameRateLimit"), 0.1f, GGameUserSettingsIni);
	GConfig->SetDouble(Section, TEXT("Gamma"), 2.2, GGameUserSettingsIni);
	GConfig->SetString(TEXT("Internationalization"), TEXT("Culture"), TEXT("ru-RU"), GGameUserSettingsIni);
	// Outer spaces and quote marks are at risk because the reader trims values and strips
	// surrounding quotes; both have to come back as they were set.
	GConfig->SetString(TEXT("Internationalization"), TEXT("Padded"), TEXT("  two words "), GGameUserSettingsIni);
	GConfig->SetString(TEXT("Internationalization"), TEXT("Quoted"), TEXT("\"q\""), GGameUserSettingsIni);
	// An entry occupies one line, so a line break cannot be kept: "a\nb" comes back as "a b".
	GConfig->SetString(TEXT("Internationalization"), TEXT("Multi"), TEXT("a\nb"), GGameUserSettingsIni);
	ASSERT_TRUE(GConfig->Flush(false));
	Restart();

	int32 X = 0, Y = 0;
	float Limit = 0.f;
	double Gamma = 0.0;
	FString Culture, Padded, Quoted, Multi;
	ASSERT_TRUE(GConfig->GetInt(Section, TEXT("ResolutionSizeX"), X, GGameUserSettingsIni));
	ASSERT_TRUE(GConfig->GetInt(Section, TEXT("LastUserConfirmedResolutionSizeY"), Y, GGameUserSettingsIni));
	ASSERT_TRUE(GConfig->GetFloat(Section, TEXT("FrameRateLimit"), Limit, GGameUserSettingsIni));
	ASSERT_TRUE(GConfig->GetDouble(Section, TEXT("Gamma"), Gamma, GGameUserSettingsIni));
	ASSERT_TRUE(GConfig->GetString(TEXT("Internationalization"), TEXT("Culture"), Culture, GGameUserSettingsIni));
	ASSERT_TRUE(GConfig->GetString(TEXT("Internationalization"), TEXT("Padded"), Padded, GGameUserSettingsIni));
	ASSERT_TRUE(GConfig->GetString(TEXT("Internationalization"), TEXT("Quoted"), Quoted, GGameUserSettingsIni));
	ASSERT_TRUE(GConfig->GetString(TEXT("Internationalization"), TEXT("Multi"), Multi, GGameUserSettingsIni));
	EXPECT_EQ(X, 2560);
	EXPECT_EQ(Y, -1);
	EXPECT_EQ(Limit, 0.1f);
	EXPECT_EQ(Gamma, 2.2);
	EXPECT_STREQ(*Culture, "ru-RU");
	EXPECT_STREQ(*Padded, "  two words ");
	EXPECT_STREQ(*Quoted, "\"q\"");
	EXPECT_STREQ(*Multi, "a b");
}

TEST_F(ConfigCacheIniTest, BooleansReadAsTheEngineReadsThem)
{
	WriteSettings("[S]\na=True\nb=yes\nc=ON\nd=1\ne=0\nf=False\ng=nonsense\nh=\n");
	Restart();
	// Text that is not a known word for true, such as "nonsense" or nothing after the equals sign,
	// reads as false. The key still counts as found, so GetBool returns true for these as well.
	const std::pair<const char*, bool> Cases[] = {{"a", true},  {"b", true},  {"c", true},  {"d", true},
	                                              {"e", false}, {"f", false}, {"g", false}, {"h", false}};
	for (const auto& [Key, Expected] : Cases)
	{
		// Starting from the opposite value means a case passes only if GetBool really wrote its
		// answer.
		bool Value = !Expected;
		EXPECT_TRUE(GConfig->GetBool(TEXT("S"), Key, Value, GGameUserSettingsIni)) << Key;
		EXPECT_EQ(Value, Expected) << Key;
	}
}

TEST_F(ConfigCacheIniTest, RewriteKeepsEveryLineItDoesNotUnderstand)
{
	// Mixes Windows line endings, comments, a key ahead of the first section, padding around a key
	// and its value, a plus-prefixed key and a line without an equals sign, so that a careless
	// rewrite would lose or alter something.
	const std::string Original = "; written by hand\r\n"
	                             "stray=before any section\r\n"
	                             "[/Script/Engine.GameUserSettings]\r\n"
	                             "  bUseVSync = False   \r\n"
	                             "+Paths=one\r\n"
	                             "# comment\r\n"
	                             "no equals sign here\r\n"
	                             "\r\n"
	                             "[Other]\r\n"
	                             "Key=\"quoted value\"\r\n";
	WriteSettings(Original);
	Restart();

	FString Text;
	// Lines such as +Paths and stray are kept as text but are not offered as values.
	EXPECT_FALSE(GConfig->GetString(TEXT("/Script/Engine.GameUserSettings"), TEXT("+Paths"), Text, GGameUserSettingsIni));
	EXPECT_FALSE(GConfig->GetString(TEXT("/Script/Engine.GameUserSettings"), TEXT("stray"), Text, GGameUserSettingsIni));
	ASSERT_TRUE(GConfig->GetString(TEXT("Other"), TEXT("key"), Text, GGameUserSettingsIni));
	EXPECT_STREQ(*Text, "quoted value");

	// Unchanged values and an unchanged file are not rewritten.
	GConfig->SetBool(Section, TEXT("bUseVSync"), false, GGameUserSettingsIni);
	// The flush has to succeed without touching the file. A rewrite would have turned the Windows
	// line endings into plain ones, so equality with Original shows that none took place.
	ASSERT_TRUE(GConfig->Flush(false, GGameUserSettingsIni));
	EXPECT_EQ(SettingsText(), Original);

	// The key is found despite its letter case, and the file keeps its existing spelling,
	// bUseVSync.
	GConfig->SetBool(Section, TEXT("BUSEVSYNC"), true, GGameUserSettingsIni);
	GConfig->SetBool(Section, Marker, true, GGameUserSettingsIni);
	GConfig->SetInt(TEXT("New"), TEXT("Value"), 3, GGameUserSettingsIni);
	ASSERT_TRUE(GConfig->Flush(false, GGameUserSettingsIni));
	// The changed line loses its padding. The new key goes after the last non-blank line of its
	// section, ahead of the blank line before [Other], and the new section is appended after a
	// blank line of its own.
	EXPECT_EQ(SettingsText(), "; written by hand\n"
	                          "stray=before any section\n"
	                          "[/Script/Engine.GameUserSettings]\n"
	                          "bUseVSync=True\n"
	                          "+Paths=one\n"
	                          "# comment\n"
	                          "no equals sign here\n"
	                          "bTessarvaneWindowDefaultApplied=True\n"
	                          "\n"
	                          "[Other]\n"
	                          "Key=\"quoted value\"\n"
	                          "\n"
	                          "[New]\n"
	                          "Value=3\n");
}

TEST_F(ConfigCacheIniTest, MalformedFileReadsEmptyAndSurvivesARewrite)
{
	static const char GarbageBytes[] = "\x00\xFF[[[\n=\n[Unclosed\nkey=value\n]\n\x89PNG\r\n";
	// Matches the input except for the final line ending, which the rewrite turns from CRLF into
	// LF.
	static const char KeptBytes[] = "\x00\xFF[[[\n=\n[Unclosed\nkey=value\n]\n\x89PNG\n";
	// The data begins with a zero byte, which would end a C string at once, so the length is given
	// explicitly, less the literal's own terminator.
	const std::string Garbage(GarbageBytes, sizeof(GarbageBytes) - 1);
	WriteSettings(Garbage);
	Restart();
	FString Text;
	// A header without its closing bracket opens no section, so the key below it cannot be looked
	// up under that name.
	EXPECT_FALSE(GConfig->GetString(TEXT("Unclosed"), TEXT("key"), Text, GGameUserSettingsIni));
	EXPECT_FALSE(GConfig->GetString(TEXT(""), TEXT("key"), Text, GGameUserSettingsIni));
	bool bApplied = false;
	EXPECT_FALSE(GConfig->GetBool(Section, Marker, bApplied, GGameUserSettingsIni));

	GConfig->SetBool(Section, Marker, true, GGameUserSettingsIni);
	ASSERT_TRUE(GConfig->Flush(false, GGameUserSettingsIni));
	EXPECT_EQ(SettingsText(), std::string(KeptBytes, sizeof(KeptBytes) - 1) +
	                              "\n[/Script/Engine.GameUserSettings]\nbTessarvaneWindowDefaultApplied=True\n");
	Restart();
	EXPECT_TRUE(GConfig->GetBool(Section, Marker, bApplied, GGameUserSettingsIni));
	EXPECT_TRUE(bApplied);
}

TEST_F(ConfigCacheIniTest, NamesThatCannotBeWrittenAreIgnored)
{
	// Written out, this would become a=b=x, where the key can no longer be told from the value. A
	// bracket or line break in a section name would likewise end the header too early.
	GConfig->SetString(Section, TEXT("a=b"), TEXT("x"), GGameUserSettingsIni);
	GConfig->SetString(Section, TEXT(""), TEXT("x"), GGameUserSettingsIni);
	GConfig->SetString(TEXT("Bad]Section"), TEXT("k"), TEXT("x"), GGameUserSettingsIni);
	GConfig->SetString(TEXT("Bad\nSection"), TEXT("k"), TEXT("x"), GGameUserSettingsIni);
	GConfig->SetString(Section, TEXT("k"), TEXT("x"), FString());
	// The rejected calls leave nothing pending, so the flush succeeds and creates no file.
	ASSERT_TRUE(GConfig->Flush(false));
	EXPECT_FALSE(std::filesystem::exists(*GGameUserSettingsIni));
}

TEST_F(ConfigCacheIniTest, FailedFlushKeepsTheChangeForALaterOne)
{
	// A file where the config folder should be makes the write fail.
	Temp.Write("Saved/Config", "not a folder");
	GConfig->SetBool(Section, Marker, true, GGameUserSettingsIni);
	EXPECT_FALSE(GConfig->Flush(false, GGameUserSettingsIni));
	bool bApplied = false;
	EXPECT_TRUE(GConfig->GetBool(Section, Marker, bApplied, GGameUserSettingsIni));
	EXPECT_TRUE(bApplied);

	std::filesystem::remove(*Temp.Path("Saved/Config"));
	// No value is set again after the failure, so the text checked next can come only from the
	// change that stayed pending.
	EXPECT_TRUE(GConfig->Flush(false, GGameUserSettingsIni));
	EXPECT_EQ(SettingsText(), "[/Script/Engine.GameUserSettings]\nbTessarvaneWindowDefaultApplied=True\n");
}

TEST_F(ConfigCacheIniTest, FlushWithRemovalRereadsTheFile)
{
	// Written after initialisation and read without a restart, which works because the file is
	// loaded at its first use.
	WriteSettings("[S]\nk=1\n");
	int32 Value = 0;
	ASSERT_TRUE(GConfig->GetInt(TEXT("S"), TEXT("k"), Value, GGameUserSettingsIni));
	EXPECT_EQ(Value, 1);
	WriteSettings("[S]\nk=2\n");
	ASSERT_TRUE(GConfig->GetInt(TEXT("S"), TEXT("k"), Value, GGameUserSettingsIni));
	EXPECT_EQ(Value, 1); // cached
	// Passing true drops the cached copy. Nothing was changed through GConfig, so the old 1 is not
	// written over the 2 on disk.
	ASSERT_TRUE(GConfig->Flush(true, GGameUserSettingsIni));
	ASSERT_TRUE(GConfig->GetInt(TEXT("S"), TEXT("k"), Value, GGameUserSettingsIni));
	EXPECT_EQ(Value, 2);
}

TEST_F(ConfigCacheIniTest, TearDownWritesPendingChanges)
{
	GConfig->SetInt(TEXT("S"), TEXT("k"), 5, GEngineIni);
	// The fixture's TearDown makes this call again afterwards, so tearing down has to tolerate a
	// cache that is already gone.
	FConfigCacheIni::TearDownConfigSystem();
	EXPECT_EQ(GConfig, nullptr);
	EXPECT_EQ(Temp.Read("Saved/Config/Windows/Engine.ini"), "[S]\nk=5\n");
}
}
