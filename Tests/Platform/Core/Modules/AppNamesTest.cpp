#include "Misc/App.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <string>

// Read while the static initialisers run, before anything below sets the names. Within
// one file they run in order, so the first line sees the target name before this file's
// registration changes it.
namespace
{
const std::string GProjectNameAtStaticInit = FApp::GetProjectName();
const std::string GTargetNameAtStaticInit = FApp::GetBuildTargetName().ToStdString();
}

IMPLEMENT_TARGET_NAME_REGISTRATION("TvCoreTests")
IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, TvCoreTestGame, "TvCoreTestGame");

namespace
{
TEST(AppNamesTest, ProjectNameIsStaticDataOfThePrimaryGameModule)
{
	// The buffer is filled before any code runs, so even the first static initialiser sees it.
	EXPECT_EQ(GProjectNameAtStaticInit, "TvCoreTestGame");
	EXPECT_STREQ(FApp::GetProjectName(), "TvCoreTestGame");
	EXPECT_TRUE(FApp::HasProjectName());
	EXPECT_EQ(sizeof(GInternalProjectName), 64u);
}

TEST(AppNamesTest, PrimaryGameModuleRegistersAGameModule)
{
	IModuleInterface* Game = FModuleManager::Get().LoadModule("TvCoreTestGame");
	ASSERT_NE(Game, nullptr);
	EXPECT_TRUE(Game->IsGameModule());
	EXPECT_TRUE(FModuleManager::Get().UnloadModule("TvCoreTestGame"));
}

TEST(AppNamesTest, BuildTargetNameDefaultsToUnrealGameUntilAModuleSetsIt)
{
	EXPECT_EQ(GTargetNameAtStaticInit, "UnrealGame");
	EXPECT_STREQ(*FApp::GetBuildTargetName(), "TvCoreTests");

	std::string Buffer = "Tessarvane";
	FApp::SetBuildTargetName(Buffer.c_str());
	Buffer = "changed"; // the name was copied
	EXPECT_STREQ(*FApp::GetBuildTargetName(), "Tessarvane");
	FApp::SetBuildTargetName(nullptr);
	EXPECT_STREQ(*FApp::GetBuildTargetName(), "");
	FApp::SetBuildTargetName("TvCoreTests");
}
}
