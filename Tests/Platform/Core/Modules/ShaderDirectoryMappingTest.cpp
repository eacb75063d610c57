/*
 * Checks how virtual shader directories are mapped to real folders and how a virtual file path
 * becomes a real one. The mappings and the project directory outlive a single test, so the fixture
 * resets them before and after each one. The tests register mappings and read them back, with an
 * empty string as the answer when nothing matches.
 */
#include "Misc/Paths.h"
#include "Modules/ShaderDirectoryMappings.h"

#include <gtest/gtest.h>

namespace
{
class ShaderDirectoryMappingTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ResetAllShaderSourceDirectoryMappings();
		FPaths::SetProjectDir("/games/Tessarvane");
	}
	void TearDown() override
	{
		ResetAllShaderSourceDirectoryMappings();
		FPaths::SetProjectDir(FString());
	}
};

TEST_F(ShaderDirectoryMappingTest, ProjectShadersFolderBacksTheVirtualDirectory)
{
	AddShaderSourceDirectoryMapping("/TessarvaneShaders", FPaths::Combine(FPaths::ProjectDir(), "Shaders"));
	EXPECT_STREQ(*FindShaderSourceDirectoryMapping("/TessarvaneShaders"), "/games/Tessarvane/Shaders");
	EXPECT_STREQ(*GetShaderSourceFilePath("/TessarvaneShaders/Private/FFT.usf"), "/games/Tessarvane/Shaders/Private/FFT.usf");
	// The directory is matched without regard to case, while the rest of the path keeps its
	// spelling.
	EXPECT_STREQ(*GetShaderSourceFilePath("/tessarvaneshaders/Private/Logo.usf"), "/games/Tessarvane/Shaders/Private/Logo.usf");
	// Only whole directory names match.
	EXPECT_STREQ(*GetShaderSourceFilePath("/TessarvaneShadersOther/X.usf"), "");
	// Nothing follows the directory name, so there is no file to resolve.
	EXPECT_STREQ(*GetShaderSourceFilePath("/TessarvaneShaders"), "");
	EXPECT_STREQ(*GetShaderSourceFilePath("/TessarvaneShaders/"), "");
	EXPECT_STREQ(*GetShaderSourceFilePath("/Engine/Private/Common.ush"), "");
}

TEST_F(ShaderDirectoryMappingTest, FirstMappingOfADirectoryIsKept)
{
	AddShaderSourceDirectoryMapping("/TessarvaneShaders", "/first");
	AddShaderSourceDirectoryMapping("/TESSARVANESHADERS", "/second");
	const TMap<FString, FString> All = GetAllShaderSourceDirectoryMappings();
	// The second name differs only in case, so it counts as a duplicate and is dropped.
	ASSERT_EQ(All.Num(), 1);
	EXPECT_STREQ(*All.FindRef("/TessarvaneShaders"), "/first");
}

TEST_F(ShaderDirectoryMappingTest, MalformedRequestsAreIgnored)
{
	// Rejected in turn: no leading slash, a trailing slash, the bare root, an empty name and an
	// empty target.
	AddShaderSourceDirectoryMapping("TessarvaneShaders", "/real");
	AddShaderSourceDirectoryMapping("/TessarvaneShaders/", "/real");
	AddShaderSourceDirectoryMapping("/", "/real");
	AddShaderSourceDirectoryMapping("", "/real");
	AddShaderSourceDirectoryMapping("/Empty", "");
	EXPECT_EQ(GetAllShaderSourceDirectoryMappings().Num(), 0);
}

TEST_F(ShaderDirectoryMappingTest, LongestVirtualDirectoryWins)
{
	AddShaderSourceDirectoryMapping("/Plugin", "/p");
	// The target's trailing slash must not be doubled in the result.
	AddShaderSourceDirectoryMapping("/Plugin/Private", "/special/");
	EXPECT_STREQ(*GetShaderSourceFilePath("/Plugin/Private/A.usf"), "/special/A.usf");
	EXPECT_STREQ(*GetShaderSourceFilePath("/Plugin/Public/B.ush"), "/p/Public/B.ush");
	TArray<FString> Keys;
	GetAllShaderSourceDirectoryMappings().GetKeys(Keys);
	EXPECT_EQ(Keys, (TArray<FString>{"/Plugin", "/Plugin/Private"}));
}
}
