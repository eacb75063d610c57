/*
 * Checks FPaths: the project directories, joining and splitting of paths, resolving relative paths
 * and existence checks. The directory settings are shared by the whole process, so the fixture
 * resets them after each test and the default values can be tested in any order. The splitting and
 * joining tests work on text alone and never touch the disk; just the last test creates real files
 * and folders.
 */
#include "Misc/Paths.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace
{
class PathsTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		// An empty string drops the override, so the directory is derived again: the project from
		// the working directory, the other two from the project.
		FPaths::SetProjectDir(FString());
		FPaths::SetProjectContentDir(FString());
		FPaths::SetProjectSavedDir(FString());
	}
};

TEST_F(PathsTest, DefaultsFollowTheWorkingDirectory)
{
	// generic_string gives forward slashes, the form FPaths returns.
	const FString Cwd = FString(std::filesystem::current_path().generic_string());
	EXPECT_TRUE(FPaths::ProjectDir().Equals(Cwd + "/", ESearchCase::CaseSensitive)) << *FPaths::ProjectDir();
	EXPECT_TRUE(FPaths::ProjectContentDir().Equals(Cwd + "/Content/", ESearchCase::CaseSensitive));
	EXPECT_TRUE(FPaths::ProjectSavedDir().Equals(Cwd + "/Saved/", ESearchCase::CaseSensitive));
}

TEST_F(PathsTest, SetDirectoriesEndInSlashAndDerivedOnesFollowTheProject)
{
	// Given without a final slash, it is returned with one, so callers can append a name directly.
	FPaths::SetProjectDir("/games/Tessarvane");
	EXPECT_STREQ(*FPaths::ProjectDir(), "/games/Tessarvane/");
	EXPECT_STREQ(*FPaths::ProjectContentDir(), "/games/Tessarvane/Content/");
	EXPECT_STREQ(*FPaths::ProjectSavedDir(), "/games/Tessarvane/Saved/");
	EXPECT_STREQ(*FPaths::GeneratedConfigDir(), "/games/Tessarvane/Saved/Config/");

	// Backslashes become forward slashes, and the missing final one is added.
	FPaths::SetProjectSavedDir("C:\\Users\\me\\Saved");
	EXPECT_STREQ(*FPaths::ProjectSavedDir(), "C:/Users/me/Saved/");
	// A final slash that is already there is not doubled.
	FPaths::SetProjectContentDir("/content/");
	EXPECT_STREQ(*FPaths::ProjectContentDir(), "/content/");

	// A set saved or content directory no longer follows the project; an empty one does again.
	FPaths::SetProjectDir("/other");
	EXPECT_STREQ(*FPaths::ProjectSavedDir(), "C:/Users/me/Saved/");
	FPaths::SetProjectSavedDir(FString());
	FPaths::SetProjectContentDir(FString());
	EXPECT_STREQ(*FPaths::ProjectSavedDir(), "/other/Saved/");
	EXPECT_STREQ(*FPaths::ProjectContentDir(), "/other/Content/");
}

TEST_F(PathsTest, CombinePutsOneSeparatorWhereNeeded)
{
	struct FCase
	{
		FString Got;
		const char* Expected;
	};
	// A backslash counts as an existing separator and is kept as it is. An empty first part adds
	// no slash, so the result stays relative, whereas an empty last part leaves "dir/".
	const FCase Cases[] = {
		{FPaths::Combine("a", "b"), "a/b"},
		{FPaths::Combine("a/", "b"), "a/b"},
		{FPaths::Combine("a", "/b"), "a/b"},
		{FPaths::Combine("", "b"), "b"},
		{FPaths::Combine("a\\", "b"), "a\\b"},
		{FPaths::Combine("/Saved/", "CameraDebug", "CameraSettings_Dovi.json"), "/Saved/CameraDebug/CameraSettings_Dovi.json"},
		{FPaths::Combine(FString("Content/"), FString("Art"), "LightingConfigurations", FString("TestSettings")),
		 "Content/Art/LightingConfigurations/TestSettings"},
		{FPaths::Combine("dir", ""), "dir/"},
	};
	for (const FCase& C : Cases) EXPECT_STREQ(*C.Got, C.Expected);
}

TEST_F(PathsTest, FilenameParts)
{
	struct FCase
	{
		const char* Path;
		const char* Clean;
		const char* Base;
		const char* Extension;
		const char* Folder;
	};
	// The extension starts after the last dot of the file name, so "c.tar.gz" splits into "c.tar"
	// and "gz", and the dot in the folder "a.d" does not count. Either kind of slash ends the
	// folder part, which comes back without its final slash and otherwise unchanged.
	const FCase Cases[] = {
		{"a/b/c.txt", "c.txt", "c", "txt", "a/b"},
		{"a/b/c.tar.gz", "c.tar.gz", "c.tar", "gz", "a/b"},
		{"c.json", "c.json", "c", "json", ""},
		{"a.d/noext", "noext", "noext", "", "a.d"},
		{"a\\b\\c.ini", "c.ini", "c", "ini", "a\\b"},
		{"dir/", "", "", "", "dir"},
		{"", "", "", "", ""},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.Path);
		EXPECT_STREQ(*FPaths::GetCleanFilename(C.Path), C.Clean);
		EXPECT_STREQ(*FPaths::GetBaseFilename(C.Path), C.Base);
		EXPECT_STREQ(*FPaths::GetExtension(C.Path), C.Extension);
		EXPECT_STREQ(*FPaths::GetPath(C.Path), C.Folder);
	}
	// With true the dot is included, but a name without an extension still gives an empty string,
	// not a lone dot.
	EXPECT_STREQ(*FPaths::GetExtension("a/b.json", true), ".json");
	EXPECT_STREQ(*FPaths::GetExtension("a/b", true), "");
	// Passing false keeps the folder and cuts just the extension.
	EXPECT_STREQ(*FPaths::GetBaseFilename("a/b/c.txt", false), "a/b/c");
}

TEST_F(PathsTest, RelativeAndFullPaths)
{
	EXPECT_TRUE(FPaths::IsRelative("Saved/x"));
	EXPECT_TRUE(FPaths::IsRelative("./x"));
	// An empty path counts as relative.
	EXPECT_TRUE(FPaths::IsRelative(""));
	EXPECT_FALSE(FPaths::IsRelative("/x"));
	// Drive letters and double-backslash server paths are absolute on any platform, since the text
	// alone decides.
	EXPECT_FALSE(FPaths::IsRelative("C:/x"));
	EXPECT_FALSE(FPaths::IsRelative("\\\\server\\x"));

	// Joined, this is /base/dir/../x/./y; ".." removes "dir" and "." vanishes, leaving /base/x/y.
	EXPECT_STREQ(*FPaths::ConvertRelativePathToFull("/base/dir", "../x/./y"), "/base/x/y");
	// A final slash on the input survives.
	EXPECT_STREQ(*FPaths::ConvertRelativePathToFull("/base/dir/", "sub/"), "/base/dir/sub/");
	// A path that is already absolute ignores the base, yet its ".." is still resolved.
	EXPECT_STREQ(*FPaths::ConvertRelativePathToFull("/base", "/abs/../other"), "/other");
	EXPECT_STREQ(*FPaths::ConvertRelativePathToFull("/base", "..\\up"), "/up");

	const FString Cwd = FString(std::filesystem::current_path().generic_string());
	EXPECT_TRUE(FPaths::ConvertRelativePathToFull("Saved").Equals(Cwd + "/Saved", ESearchCase::CaseSensitive));

	FString Windows = "a\\b\\c";
	// Changes the string in place.
	FPaths::NormalizeFilename(Windows);
	EXPECT_STREQ(*Windows, "a/b/c");
}

TEST_F(PathsTest, ExistenceTellsFilesFromFolders)
{
	FTempDir Temp;
	ASSERT_TRUE(Temp.IsValid());
	Temp.Write("file.txt", "x");
	Temp.MakeDir("folder");
	EXPECT_TRUE(FPaths::FileExists(Temp.Path("file.txt")));
	EXPECT_FALSE(FPaths::FileExists(Temp.Path("folder")));
	EXPECT_FALSE(FPaths::FileExists(Temp.Path("missing")));
	EXPECT_TRUE(FPaths::DirectoryExists(Temp.Path("folder")));
	// Dir() ends in "/", so the check has to accept a trailing slash.
	EXPECT_TRUE(FPaths::DirectoryExists(Temp.Dir()));
	EXPECT_FALSE(FPaths::DirectoryExists(Temp.Path("file.txt")));
	EXPECT_FALSE(FPaths::FileExists(""));
	EXPECT_FALSE(FPaths::DirectoryExists(""));
}
}
