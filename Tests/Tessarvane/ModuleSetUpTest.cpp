/*
 * Checks the project and target names and what loading the two modules does to the shader
 * directory mappings. The mappings and the project directory are shared by the whole process, so
 * the loading test resets them at its end.
 */
#include "CoreMinimal.h"
#include "Misc/App.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Modules/ShaderDirectoryMappings.h"
#include "TessarvaneShaders.h"

#include <gtest/gtest.h>

TEST(ModuleSetUp, ProjectAndTargetNamesAreSetBeforeAnyGameCodeRuns)
{
	EXPECT_STREQ(FApp::GetProjectName(), "Tessarvane");
	EXPECT_EQ(FApp::GetBuildTargetName(), "Tessarvane");
}

TEST(ModuleSetUp, ModulesLoadByExactNameAndTheShaderModuleMapsItsDirectory)
{
	ResetAllShaderSourceDirectoryMappings();
	FPaths::SetProjectDir(TEXT("/tmp/tessarvane-project/"));
	FModuleManager& Manager = FModuleManager::Get();
	IModuleInterface* Game = Manager.LoadModule("Tessarvane");
	ASSERT_NE(Game, nullptr);
	EXPECT_TRUE(Game->IsGameModule());
	EXPECT_TRUE(Game->SupportsDynamicReloading());
	EXPECT_TRUE(GetAllShaderSourceDirectoryMappings().IsEmpty()); // the game module does nothing at start-up

	// The expected mapping is the project directory plus Shaders, so that directory is set before
	// this load.
	IModuleInterface* Shaders = Manager.LoadModule("TessarvaneShaders");
	ASSERT_NE(Shaders, nullptr);
	EXPECT_FALSE(Shaders->IsGameModule());
	EXPECT_EQ(FindShaderSourceDirectoryMapping("/TessarvaneShaders"), "/tmp/tessarvane-project/Shaders");
	EXPECT_EQ(GetShaderSourceFilePath("/TessarvaneShaders/Private/FastFourierTransform.usf"),
	          "/tmp/tessarvane-project/Shaders/Private/FastFourierTransform.usf");
	// Module names are matched with case: the lower-case spelling gives null although the module
	// is loaded.
	EXPECT_EQ(Manager.LoadModule("tessarvaneshaders"), nullptr);
	Manager.UnloadModulesAtShutdown();
	FPaths::SetProjectDir(TEXT(""));
	ResetAllShaderSourceDirectoryMappings();
}
