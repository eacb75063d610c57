#include "Misc/FileHelper.h"

#include "TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
class FileHelperTest : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(Temp.IsValid()); }
	FTempDir Temp;
};

TEST_F(FileHelperTest, LoadingWhatCannotBeReadFailsAndLeavesTheResult)
{
	Temp.MakeDir("folder");
	FString Result = "untouched";
	EXPECT_FALSE(FFileHelper::LoadFileToString(Result, *Temp.Path("missing.json")));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Result, *Temp.Path("folder")));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Result, *Temp.Dir()));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Result, ""));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Result, nullptr));
	EXPECT_STREQ(*Result, "untouched");

	TArray<uint8> Bytes = {1, 2};
	EXPECT_FALSE(FFileHelper::LoadFileToArray(Bytes, *Temp.Path("folder")));
	EXPECT_EQ(Bytes.Num(), 2);
}

TEST_F(FileHelperTest, TextIsDecodedByItsByteOrderMark)
{
	struct FCase
	{
		const char* What;
		std::string Bytes;
		std::string Text;
	};
	const FCase Cases[] = {
		{"plain", "{\"a\":1}", "{\"a\":1}"},
		{"empty", "", ""},
		{"utf-8 mark", "\xEF\xBB\xBFh\xC3\xA9", "h\xC3\xA9"},
		{"only a mark", "\xEF\xBB\xBF", ""},
		{"utf-16le", std::string("\xFF\xFEh\0\xE9\0", 6), "h\xC3\xA9"},
		{"utf-16be", std::string("\xFE\xFF\0h\0\xE9", 6), "h\xC3\xA9"},
		{"utf-16le pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
		{"utf-16le cyrillic", std::string("\xFF\xFE\x20\x04", 4), "\xD0\xA0"},
		{"lone surrogate", std::string("\xFF\xFE\x3D\xD8x\0", 6), "\xEF\xBF\xBDx"},
		{"odd last byte", std::string("\xFF\xFEh\0i", 5), "h"},
		{"bytes kept as they are", std::string("a\0\xFF", 3), std::string("a\0\xFF", 3)},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.What);
		Temp.Write("text.txt", C.Bytes);
		FString Result;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Result, *Temp.Path("text.txt")));
		EXPECT_EQ(Result.ToStdString(), C.Text);
	}
}

TEST_F(FileHelperTest, SavedTextIsBareUtf8AndReadsBack)
{
	const FString Text = "{\n\t\"cameraFOV\": 75,\n\t\"name\": \"\xD0\xA0\xD1\x83\"\n}";
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Temp.Path("out.json")));
	EXPECT_EQ(Temp.Read("out.json"), Text.ToStdString());
	FString Back;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Back, *Temp.Path("out.json")));
	EXPECT_TRUE(Back.Equals(Text, ESearchCase::CaseSensitive));

	ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Temp.Path("bom.json"), FFileHelper::EEncodingOptions::ForceUTF8));
	EXPECT_EQ(Temp.Read("bom.json"), "\xEF\xBB\xBF" + Text.ToStdString());
	ASSERT_TRUE(FFileHelper::LoadFileToString(Back, *Temp.Path("bom.json")));
	EXPECT_TRUE(Back.Equals(Text, ESearchCase::CaseSensitive));

	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(), *Temp.Path("empty.txt")));
	EXPECT_EQ(Temp.Read("empty.txt"), "");
}

TEST_F(FileHelperTest, SavingReplacesTheFileAndLeavesNoTemporaryFile)
{
	Temp.Write("slot.json", "old content that is longer than the new one");
	::chmod(*Temp.Path("slot.json"), 0640);
	ASSERT_TRUE(FFileHelper::SaveStringToFile("new", *Temp.Path("slot.json")));
	EXPECT_EQ(Temp.Read("slot.json"), "new");
	EXPECT_EQ(Temp.Entries(), (std::vector<std::string>{"slot.json"}));
	struct stat Info{};
	ASSERT_EQ(::stat(*Temp.Path("slot.json"), &Info), 0);
	EXPECT_EQ(Info.st_mode & 07777, 0640u); // the replaced file keeps its permissions
}

TEST_F(FileHelperTest, SavingOntoAFolderFailsAndLeavesItAlone)
{
	Temp.MakeDir("LightingConfigurations/inner");
	// An empty preset name addresses the folder itself.
	EXPECT_FALSE(FFileHelper::SaveStringToFile("{}", *Temp.Path("LightingConfigurations/")));
	EXPECT_FALSE(FFileHelper::SaveStringToFile("{}", *Temp.Path("LightingConfigurations")));
	EXPECT_TRUE(std::filesystem::is_directory(*Temp.Path("LightingConfigurations/inner")));
	EXPECT_EQ(Temp.Entries(), (std::vector<std::string>{"LightingConfigurations"}));
	EXPECT_EQ(Temp.Entries("LightingConfigurations"), (std::vector<std::string>{"inner"}));
}

TEST_F(FileHelperTest, SavingDoesNotCreateMissingFolders)
{
	EXPECT_FALSE(FFileHelper::SaveStringToFile("{}", *Temp.Path("CameraDebug/CameraSettings_1.json")));
	EXPECT_FALSE(FFileHelper::SaveArrayToFile({1, 2, 3}, *Temp.Path("CameraDebug/raw.bin")));
	EXPECT_TRUE(Temp.Entries().empty());
	EXPECT_FALSE(FFileHelper::SaveStringToFile("{}", ""));
	EXPECT_FALSE(FFileHelper::SaveStringToFile("{}", nullptr));
}

// A write that fails half-way (here: the process may not grow a file beyond 8 bytes,
// which holds for root too) keeps the old file and removes the partial temporary one.
TEST_F(FileHelperTest, AFailedWriteKeepsTheOldFileWhole)
{
	Temp.Write("slot.json", "old");
	rlimit Before{};
	ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Before), 0);
	const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
	rlimit Small = Before;
	Small.rlim_cur = 8;
	ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Small), 0);
	const bool bSaved = FFileHelper::SaveStringToFile(FString(std::string(4096, 'n')), *Temp.Path("slot.json"));
	const bool bSavedArray = FFileHelper::SaveArrayToFile(TArray<uint8>(100, 7), *Temp.Path("slot.json"));
	::setrlimit(RLIMIT_FSIZE, &Before);
	std::signal(SIGXFSZ, OldHandler);

	EXPECT_FALSE(bSaved);
	EXPECT_FALSE(bSavedArray);
	EXPECT_EQ(Temp.Read("slot.json"), "old");
	EXPECT_EQ(Temp.Entries(), (std::vector<std::string>{"slot.json"}));
}

TEST_F(FileHelperTest, BytesRoundTrip)
{
	const TArray<uint8> Bytes = {0, 255, 10, 13, 0, 0xEF, 0xBB, 0xBF};
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *Temp.Path("raw.bin")));
	TArray<uint8> Back;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Back, *Temp.Path("raw.bin")));
	EXPECT_EQ(Back, Bytes);
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>(), *Temp.Path("raw.bin")));
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Back, *Temp.Path("raw.bin")));
	EXPECT_TRUE(Back.IsEmpty());
	EXPECT_EQ(Temp.Entries(), (std::vector<std::string>{"raw.bin"}));
}
}
