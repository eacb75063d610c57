/*
 * Checks file search, and the file and folder operations of IPlatformFile and IFileManager, on
 * real temporary folders. The search tests share a fixture that fills one folder with names chosen
 * to collide by case, extension and kind, and they compare whole result lists, so order counts as
 * well as content. The last two tests each run one long sequence in which later lines rely on the
 * files and folders that earlier lines made. Read together they show where the two interfaces
 * differ, for example on deleting something that is missing.
 */
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace
{
// Turns results into std::string so that GoogleTest compares them byte by byte, with case and
// order, and can print them.
std::vector<std::string> Names(const TArray<FString>& Found)
{
	std::vector<std::string> Out;
	for (const FString& F : Found) Out.push_back(F.ToStdString());
	return Out;
}

class FindFilesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Temp.IsValid());
		// The names differ in case, extension and length after the underscore, and one holds a
		// two-byte character, so a single folder serves all the patterns.
		for (const char* File : {"CameraSettings_1.json", "CameraSettings_x_DOVI.JSON", "camerasettings_07.json",
		                         "CameraSettings_2.txt", "CameraSettings_Dovi.json", "Other.json", "README", "\xC3\xA9.txt"})
			Temp.Write(File, "{}");
		// A folder that matches the file patterns by name, and below it a file in a subfolder that
		// would match if the search went deeper.
		Temp.MakeDir("CameraSettings_9.json");
		Temp.Write("sub/CameraSettings_3.json", "{}");
	}
	FTempDir Temp;
};

TEST_F(FindFilesTest, WildcardIgnoresCaseAndListsBareFileNamesSorted)
{
	TArray<FString> Found;
	// The two flags ask for files and for directories. The expected order ignores case:
	// "camerasettings_07.json" leads because '0' sorts before '1', while plain byte order would
	// put its lowercase 'c' after all the capitals.
	IFileManager::Get().FindFiles(Found, *(Temp.Dir() / "CameraSettings_*.json"), true, false);
	// The folder named like a match and the file in the subfolder are not listed.
	EXPECT_EQ(Names(Found), (std::vector<std::string>{"camerasettings_07.json", "CameraSettings_1.json",
	                                                    "CameraSettings_Dovi.json", "CameraSettings_x_DOVI.JSON"}));
}

TEST_F(FindFilesTest, DirectoriesOnlyAndBoth)
{
	TArray<FString> Found;
	IFileManager::Get().FindFiles(Found, *(Temp.Dir() / "*"), false, true);
	EXPECT_EQ(Names(Found), (std::vector<std::string>{"CameraSettings_9.json", "sub"}));
	// Both kinds are requested, yet just the folder has a name starting this way.
	IFileManager::Get().FindFiles(Found, *(Temp.Dir() / "cameraSETTINGS_9*"), true, true);
	EXPECT_EQ(Names(Found), (std::vector<std::string>{"CameraSettings_9.json"}));
	// With neither kind requested nothing can match, and the entry found by the previous call must
	// be cleared.
	IFileManager::Get().FindFiles(Found, *(Temp.Dir() / "*"), false, false);
	EXPECT_TRUE(Found.IsEmpty());
}

TEST_F(FindFilesTest, PatternForms)
{
	struct FCase
	{
		const char* Pattern;
		std::vector<std::string> Expected;
	};
	// A pattern has to cover the whole name: "*_?" finds nothing because more than one character
	// follows each underscore. "*.*" also takes README, which has no dot, and the star in
	// "Other.json*" may match nothing at all.
	const FCase Cases[] = {
		{"CameraSettings_?.json", {"CameraSettings_1.json"}},
		{"?.txt", {"\xC3\xA9.txt"}}, // '?' is one character, not one byte
		{"*.*", {"camerasettings_07.json", "CameraSettings_1.json", "CameraSettings_2.txt", "CameraSettings_Dovi.json",
		         "CameraSettings_x_DOVI.JSON", "Other.json", "README", "\xC3\xA9.txt"}},
		{"", {"camerasettings_07.json", "CameraSettings_1.json", "CameraSettings_2.txt", "CameraSettings_Dovi.json",
		      "CameraSettings_x_DOVI.JSON", "Other.json", "README", "\xC3\xA9.txt"}}, // "Dir/" lists all
		{"readme", {"README"}},
		{"*dovi*", {"CameraSettings_Dovi.json", "CameraSettings_x_DOVI.JSON"}},
		{"*_?", {}},
		{"Other.json*", {"Other.json"}},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.Pattern);
		TArray<FString> Found;
		IFileManager::Get().FindFiles(Found, *(Temp.Dir() / C.Pattern), true, false);
		EXPECT_EQ(Names(Found), C.Expected);
	}
}

TEST_F(FindFilesTest, MissingFolderGivesAnEmptyList)
{
	// The stale entry shows that a failed search empties the list instead of leaving or extending
	// it.
	TArray<FString> Found = {FString("stale")};
	IFileManager::Get().FindFiles(Found, *(Temp.Dir() / "NoSuchFolder/CameraSettings_*.json"), true, false);
	EXPECT_TRUE(Found.IsEmpty());
	Found = {FString("stale")};
	// The same rule for the overload that takes a folder and an extension.
	IFileManager::Get().FindFiles(Found, *Temp.Path("NoSuchFolder"), TEXT(".json"));
	EXPECT_TRUE(Found.IsEmpty());
}

TEST_F(FindFilesTest, ExtensionForm)
{
	TArray<FString> WithDot, WithoutDot, All;
	IFileManager::Get().FindFiles(WithDot, *Temp.Path("sub"), TEXT(".json"));
	// The extension works with or without its dot, and the search stays in the given folder.
	// Leaving it out, as in the next call, lists all files.
	IFileManager::Get().FindFiles(WithoutDot, *Temp.Dir(), TEXT("txt"));
	IFileManager::Get().FindFiles(All, *Temp.Path("sub"));
	EXPECT_EQ(Names(WithDot), (std::vector<std::string>{"CameraSettings_3.json"}));
	EXPECT_EQ(Names(WithoutDot), (std::vector<std::string>{"CameraSettings_2.txt", "\xC3\xA9.txt"}));
	EXPECT_EQ(Names(All), (std::vector<std::string>{"CameraSettings_3.json"}));
}

TEST_F(FindFilesTest, NamesDifferingOnlyInCaseKeepAStableOrder)
{
	// Needs a file system that tells case apart; otherwise the four names would be just two files.
	FTempDir Other;
	ASSERT_TRUE(Other.IsValid());
	for (const char* File : {"b.txt", "a.txt", "A.txt", "B.txt"}) Other.Write(File, "");
	TArray<FString> Found;
	IFileManager::Get().FindFiles(Found, *(Other.Dir() / "*.TXT"), true, false);
	// Names equal apart from case fall back to byte order, so 'A' (65) comes before 'a' (97),
	// whatever order the files were created in.
	EXPECT_EQ(Names(Found), (std::vector<std::string>{"A.txt", "a.txt", "B.txt", "b.txt"}));
}

TEST(PlatformFileTest, DirectoriesAndFiles)
{
	FTempDir Temp;
	ASSERT_TRUE(Temp.IsValid());
	IPlatformFile& File = FPlatformFileManager::Get().GetPlatformFile();

	const FString Deep = Temp.Path("a/b/c");
	EXPECT_FALSE(File.CreateDirectory(*Deep)); // parent missing
	EXPECT_FALSE(File.DirectoryExists(*Deep));
	EXPECT_TRUE(File.CreateDirectoryTree(*Deep));
	EXPECT_TRUE(File.CreateDirectoryTree(*Deep)); // already there
	// A trailing slash is accepted, and the parent a/b exists by now.
	EXPECT_TRUE(File.CreateDirectory(*Temp.Path("a/b/d/")));
	EXPECT_TRUE(File.DirectoryExists(*Temp.Path("a/b/d")));

	Temp.Write("a/f.txt", "12345");
	EXPECT_TRUE(File.FileExists(*Temp.Path("a/f.txt")));
	EXPECT_FALSE(File.FileExists(*Temp.Path("a")));
	EXPECT_FALSE(File.DirectoryExists(*Temp.Path("a/f.txt")));
	EXPECT_EQ(File.FileSize(*Temp.Path("a/f.txt")), 5);
	// Folders have no file size; -1 marks the failure.
	EXPECT_EQ(File.FileSize(*Temp.Path("a")), -1);
	EXPECT_FALSE(File.CreateDirectory(*Temp.Path("a/f.txt"))); // a file stands there

	Temp.Write("a/g.txt", "old");
	// The destination comes first: f.txt moves onto g.txt and replaces its old content.
	EXPECT_TRUE(File.MoveFile(*Temp.Path("a/g.txt"), *Temp.Path("a/f.txt")));
	EXPECT_EQ(Temp.Read("a/g.txt"), "12345");
	EXPECT_FALSE(File.FileExists(*Temp.Path("a/f.txt")));
	EXPECT_FALSE(File.MoveFile(*Temp.Path("a/b"), *Temp.Path("a/g.txt"))); // onto a folder
	// Here the destination's parent folder is missing, and the move does not create it.
	EXPECT_FALSE(File.MoveFile(*Temp.Path("missing/x"), *Temp.Path("a/g.txt")));

	EXPECT_FALSE(File.DeleteFile(*Temp.Path("a/b")));
	EXPECT_TRUE(File.DeleteFile(*Temp.Path("a/g.txt")));
	// The second delete fails because the file is gone; IFileManager::Delete treats that case as
	// success by default.
	EXPECT_FALSE(File.DeleteFile(*Temp.Path("a/g.txt")));
	// a/b still holds c and d. The empty d can be removed on its own.
	EXPECT_FALSE(File.DeleteDirectory(*Temp.Path("a/b"))); // not empty
	EXPECT_TRUE(File.DeleteDirectory(*Temp.Path("a/b/d")));

	EXPECT_FALSE(File.FileExists(nullptr));
	EXPECT_FALSE(File.DirectoryExists(""));
	EXPECT_FALSE(File.CreateDirectoryTree(""));
}

TEST(FileManagerTest, DeleteMoveAndMakeDirectory)
{
	FTempDir Temp;
	ASSERT_TRUE(Temp.IsValid());
	IFileManager& Files = IFileManager::Get();

	// A missing file counts as deleted unless the second argument demands that it existed.
	EXPECT_TRUE(Files.Delete(*Temp.Path("missing")));
	EXPECT_FALSE(Files.Delete(*Temp.Path("missing"), true));
	EXPECT_FALSE(Files.MakeDirectory(*Temp.Path("x/y")));
	// The second argument asks for the missing parents as well.
	EXPECT_TRUE(Files.MakeDirectory(*Temp.Path("x/y"), true));
	EXPECT_FALSE(Files.Delete(*Temp.Path("x"))); // folders are not files

	Temp.Write("from", "new");
	Temp.Write("to", "old");
	// The destination comes first here too. Passing false forbids replacing an existing file, and
	// both files stay as they were; the default replaces it.
	EXPECT_FALSE(Files.Move(*Temp.Path("to"), *Temp.Path("from"), false));
	EXPECT_EQ(Temp.Read("to"), "old");
	EXPECT_TRUE(Files.Move(*Temp.Path("to"), *Temp.Path("from")));
	EXPECT_EQ(Temp.Read("to"), "new");
	EXPECT_FALSE(Files.FileExists(*Temp.Path("from")));
	EXPECT_EQ(Files.FileSize(*Temp.Path("to")), 3);

	EXPECT_FALSE(Files.DeleteDirectory(*Temp.Path("x")));
	// The second argument requires the folder to exist and the third removes its contents too.
	// Without the third, the call above fails because x still holds y. Once x is gone, the call
	// without flags succeeds and the one that requires existence fails.
	EXPECT_TRUE(Files.DeleteDirectory(*Temp.Path("x"), true, true));
	EXPECT_FALSE(Files.DirectoryExists(*Temp.Path("x")));
	EXPECT_TRUE(Files.DeleteDirectory(*Temp.Path("x")));
	EXPECT_FALSE(Files.DeleteDirectory(*Temp.Path("x"), true));
}
}
