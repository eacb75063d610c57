/*
 * Checks loading and saving through FFileHelper against real files. Each test plants files with
 * the fixture's FTempDir, calls FFileHelper with an absolute path, then judges the outcome by
 * rereading the bytes and listing the folder. The listing matters as much as the content: a save
 * goes through a temporary file beside the target, and a stray one shows up as an extra entry.
 * Later tests break a save on purpose, with a file size limit, a killed child process and planted
 * leftovers, and check that the target stays whole and the cleanup takes just what it should.
 */
#include "Misc/FileHelper.h"

#include "TempDir.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// GoogleTest builds a new fixture object for each test, so tests share no files, and the folder
// goes away with the fixture even when a test fails.
class FileHelperTest : public ::testing::Test
{
protected:
	// A fatal failure in SetUp skips the test body. Without it an empty root would turn
	// Path("slot.json") into "/slot.json", outside the temporary folder.
	void SetUp() override { ASSERT_TRUE(Temp.IsValid()); }
	FTempDir Temp;
};

TEST_F(FileHelperTest, LoadingWhatCannotBeReadFailsAndLeavesTheResult)
{
	Temp.MakeDir("folder");
	// One variable goes through all five failing loads, so a load that cleared its output before
	// failing would be caught by the single check at the end.
	FString Result = "untouched";
	EXPECT_FALSE(FFileHelper::LoadFileToString(Result, *Temp.Path("missing.json")));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Result, *Temp.Path("folder")));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Result, *Temp.Dir()));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Result, ""));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Result, nullptr));
	EXPECT_STREQ(*Result, "untouched");

	// Two bytes stand in the array beforehand; a failed load must not empty it.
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
	// Cases with embedded zeros pass an explicit length, because a plain literal would end at the
	// first zero. In "odd last byte" the 5 bytes are a two-byte mark, one two-byte unit and a
	// single byte left over, which is dropped rather than failing the load. The last case has no
	// mark, so its bytes pass through even though they are not valid UTF-8.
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
		// The same file is rewritten for each case; Write truncates, so nothing of a longer
		// earlier case remains.
		Temp.Write("text.txt", C.Bytes);
		FString Result;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Result, *Temp.Path("text.txt")));
		// Comparing std::string values covers the full length, including what follows an embedded
		// zero.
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

	// The mark is written just on request, and loading strips it again, so both files read back as
	// the same text.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Temp.Path("bom.json"), FFileHelper::EEncodingOptions::ForceUTF8));
	EXPECT_EQ(Temp.Read("bom.json"), "\xEF\xBB\xBF" + Text.ToStdString());
	ASSERT_TRUE(FFileHelper::LoadFileToString(Back, *Temp.Path("bom.json")));
	EXPECT_TRUE(Back.Equals(Text, ESearchCase::CaseSensitive));

	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(), *Temp.Path("empty.txt")));
	EXPECT_EQ(Temp.Read("empty.txt"), "");
}

TEST_F(FileHelperTest, SavingReplacesTheFileAndLeavesNoTemporaryFile)
{
	// The old content is longer than the new on purpose: writing over it without truncating would
	// leave its tail behind.
	Temp.Write("slot.json", "old content that is longer than the new one");
	::chmod(*Temp.Path("slot.json"), 0640);
	ASSERT_TRUE(FFileHelper::SaveStringToFile("new", *Temp.Path("slot.json")));
	EXPECT_EQ(Temp.Read("slot.json"), "new");
	EXPECT_EQ(Temp.Entries(), (std::vector<std::string>{"slot.json"}));
	struct stat Info{};
	// chmod is not filtered by the umask, so the mode before the save was exactly 0640. A newly
	// created file that took over the name without copying the mode would show up here.
	ASSERT_EQ(::stat(*Temp.Path("slot.json"), &Info), 0);
	EXPECT_EQ(Info.st_mode & 07777, 0640u); // the replaced file keeps its permissions
}

TEST_F(FileHelperTest, SavingOntoAFolderFailsAndLeavesItAlone)
{
	// The inner folder makes the target non-empty and gives the test something to find intact
	// afterwards.
	Temp.MakeDir("LightingConfigurations/inner");
	// An empty preset name addresses the folder itself.
	EXPECT_FALSE(FFileHelper::SaveStringToFile("{}", *Temp.Path("LightingConfigurations/")));
	EXPECT_FALSE(FFileHelper::SaveStringToFile("{}", *Temp.Path("LightingConfigurations")));
	EXPECT_TRUE(std::filesystem::is_directory(*Temp.Path("LightingConfigurations/inner")));
	// Both levels are listed, since the path with the trailing slash could leave a temporary file
	// inside the folder and the one without it could leave one beside it.
	EXPECT_EQ(Temp.Entries(), (std::vector<std::string>{"LightingConfigurations"}));
	EXPECT_EQ(Temp.Entries("LightingConfigurations"), (std::vector<std::string>{"inner"}));
}

TEST_F(FileHelperTest, SavingDoesNotCreateMissingFolders)
{
	EXPECT_FALSE(FFileHelper::SaveStringToFile("{}", *Temp.Path("CameraDebug/CameraSettings_1.json")));
	EXPECT_FALSE(FFileHelper::SaveArrayToFile({1, 2, 3}, *Temp.Path("CameraDebug/raw.bin")));
	// Neither the folder nor a temporary file may appear after the two refused saves.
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
	// Growing a file past the limit raises SIGXFSZ, which ends the process by default. With the
	// signal ignored, the write returns an error that the save has to handle.
	const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
	rlimit Small = Before;
	// Just the soft limit drops; the hard limit stays, so the process may raise it again without
	// privileges.
	Small.rlim_cur = 8;
	ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Small), 0);
	// Both payloads, 4096 and 100 bytes, exceed the 8 allowed. The results are kept in variables
	// and checked after the limit is restored, because the limit also covers any file that the
	// test's own output is redirected to.
	const bool bSaved = FFileHelper::SaveStringToFile(FString(std::string(4096, 'n')), *Temp.Path("slot.json"));
	const bool bSavedArray = FFileHelper::SaveArrayToFile(TArray<uint8>(100, 7), *Temp.Path("slot.json"));
	::setrlimit(RLIMIT_FSIZE, &Before);
	std::signal(SIGXFSZ, OldHandler);

	EXPECT_FALSE(bSaved);
	EXPECT_FALSE(bSavedArray);
	EXPECT_EQ(Temp.Read("slot.json"), "old");
	EXPECT_EQ(Temp.Entries(), (std::vector<std::string>{"slot.json"}));
}

// Temporary files beside the target: whatever a write leaves when it dies.
std::vector<std::string> Leftovers(const FTempDir& Temp)
{
	std::vector<std::string> Names;
	for (const std::string& Name : Temp.Entries())
		if (Name.find(".tmp-") != std::string::npos) Names.push_back(Name);
	return Names;
}

TEST_F(FileHelperTest, NamesUpToTheFileNameLimitSaveAndLeaveNoTemporaryFile)
{
	const std::string Prefix(220, 'p');
	// A temporary name is longer than its target's name, so it can pass the 255-byte limit while
	// the target itself still fits. The lengths therefore run from far below the limit up to the
	// limit itself.
	for (size_t Length : {1, 200, 230, 231, 232, 233, 240, 250, 254, 255})
	{
		SCOPED_TRACE(Length);
		// Two names per length that only differ at the end, so that a shortened temporary
		// name must still tell them apart.
		for (char Last : {'a', 'b'})
		{
			// Length 231 gives 220 'p', ten 'n' and the final letter; length 1 gives just "a" or
			// "b".
			std::string Name = (Prefix + std::string(Length, 'n')).substr(0, Length);
			Name.back() = Last;
			ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(Name), *Temp.Path(Name)));
			// The first save creates the file and the second replaces it; the added "!" shows
			// which one is on disk.
			ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(Name + "!"), *Temp.Path(Name)));
			EXPECT_EQ(Temp.Read(Name), Name + "!");
		}
		EXPECT_TRUE(Leftovers(Temp).empty());
	}
	// Multi-byte characters are not cut in the middle either.
	std::string Accented;
	while (Accented.size() + 2 <= 255) Accented += "\xC3\xA9";
	// The loop stops at 254 bytes, 127 characters of two bytes each, because one more would make
	// 256.
	ASSERT_TRUE(FFileHelper::SaveStringToFile("e", *Temp.Path(Accented)));
	EXPECT_EQ(Temp.Read(Accented), "e");
	EXPECT_FALSE(FFileHelper::SaveStringToFile("too long", *Temp.Path(std::string(256, 'x'))));
	EXPECT_TRUE(Leftovers(Temp).empty());
}

// Writers killed mid-write, for real: every next write removes what the last one left, so
// leftovers never pile up, and the target always holds one whole version.
TEST_F(FileHelperTest, WritesKilledMidWayLeaveAtMostOneLeftoverThatTheNextWriteRemoves)
{
	// The 250-character name makes the temporary name hit the length limit, so leftovers must be
	// recognised in their shortened form too.
	for (const std::string& Name : {std::string("slot.json"), std::string(250, 's')})
	{
		SCOPED_TRACE(Name.size());
		// A large payload makes it likelier that a kill lands inside a write. A and B have equal
		// length but differ in each byte, so a mixture equals neither.
		const std::string A(300000, 'A'), B(300000, 'B');
		ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(A), *Temp.Path(Name)));
		size_t MostLeftovers = 0;
		// The pause before the kill is 1000 + (Kill * 397) % 4000 microseconds, which moves the
		// kill to different points of a write: 1000 for round 0, 1397 for round 1, 1367 for round
		// 11.
		for (int Kill = 0; Kill < 25; ++Kill)
		{
			const pid_t Child = ::fork();
			ASSERT_GE(Child, 0);
			if (Child == 0)
			{
				// The child never leaves this loop, so it neither returns into GoogleTest nor runs
				// the fixture's destructor, which would delete the parent's folder.
				for (int i = 0;; ++i) FFileHelper::SaveStringToFile(FString(i % 2 ? A : B), *Temp.Path(Name));
			}
			::usleep(static_cast<useconds_t>(1000 + (Kill * 397) % 4000));
			::kill(Child, SIGKILL);
			// Waiting makes sure the child is gone and its pid released before the folder is
			// inspected and the next child starts.
			int Status = 0;
			::waitpid(Child, &Status, 0);
			const std::string Now = Temp.Read(Name);
			EXPECT_TRUE(Now == A || Now == B) << "torn after kill " << Kill << ": " << Now.size() << " bytes";
			MostLeftovers = std::max(MostLeftovers, Leftovers(Temp).size());
		}
		EXPECT_LE(MostLeftovers, 1u);
		ASSERT_TRUE(FFileHelper::SaveStringToFile("done", *Temp.Path(Name)));
		EXPECT_EQ(Temp.Read(Name), "done");
		EXPECT_TRUE(Leftovers(Temp).empty());
		// Clears the folder for the second name.
		std::filesystem::remove(*Temp.Path(Name));
	}
}

TEST_F(FileHelperTest, OnlyLeftoversOfTheSameTargetWhoseWriterIsGoneAreRemoved)
{
	// On Linux this is far above the highest pid the kernel hands out.
	const std::string Gone = std::to_string(std::numeric_limits<pid_t>::max() - 1); // no such process
	const std::string Mine = std::to_string(::getpid());
	// Planted names follow "." + target + ".tmp-" + pid + "-" + number. The first two must go: one
	// has a dead writer, and the other carries this process's pid while no write of ours is
	// running. The remaining six each break one condition for removal and must stay.
	Temp.Write(".slot.json.tmp-" + Gone + "-4", "half");
	Temp.Write(".slot.json.tmp-" + Mine + "-999999", "half of an earlier write of ours");
	Temp.Write(".slot.json.tmp-1-3", "a running process writes this");
	Temp.Write(".slot.json.tmp-" + Gone + "-5", "held by a writer in another pid namespace");
	Temp.Write(".slot.json.tmp-" + Gone + "-x", "not one of ours");
	Temp.Write(".slot.json.old.tmp-" + Gone + "-1", "another target");
	Temp.Write(".other.json.tmp-" + Gone + "-1", "another target");
	Temp.MakeDir(".slot.json.tmp-" + Gone + "-7");
	// An flock lock belongs to the open file, not to the process, so it also blocks a second open
	// from this same process. That lets the test play the foreign writer whose pid looks dead.
	const int Held = ::open(*Temp.Path(".slot.json.tmp-" + Gone + "-5"), O_RDONLY);
	ASSERT_GE(Held, 0);
	ASSERT_EQ(::flock(Held, LOCK_EX), 0);

	ASSERT_TRUE(FFileHelper::SaveStringToFile("new", *Temp.Path("slot.json")));
	::close(Held);
	EXPECT_EQ(Temp.Read("slot.json"), "new");
	// Six of the eight planted entries survive, joined by the new target.
	std::vector<std::string> Expected = {".other.json.tmp-" + Gone + "-1", ".slot.json.old.tmp-" + Gone + "-1",
	                                     ".slot.json.tmp-" + Gone + "-5", ".slot.json.tmp-" + Gone + "-7",
	                                     ".slot.json.tmp-" + Gone + "-x", ".slot.json.tmp-1-3", "slot.json"};
	std::sort(Expected.begin(), Expected.end());
	EXPECT_EQ(Temp.Entries(), Expected);
}

TEST_F(FileHelperTest, BytesRoundTrip)
{
	// Zeros, the line-end codes 10 and 13 and the three bytes of a UTF-8 mark must all pass
	// untouched, since byte arrays get no text treatment.
	const TArray<uint8> Bytes = {0, 255, 10, 13, 0, 0xEF, 0xBB, 0xBF};
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *Temp.Path("raw.bin")));
	TArray<uint8> Back;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Back, *Temp.Path("raw.bin")));
	EXPECT_EQ(Back, Bytes);
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>(), *Temp.Path("raw.bin")));
	// Back still holds the eight bytes from before, so loading an empty file has to clear it.
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Back, *Temp.Path("raw.bin")));
	EXPECT_TRUE(Back.IsEmpty());
	EXPECT_EQ(Temp.Entries(), (std::vector<std::string>{"raw.bin"}));
}
}
