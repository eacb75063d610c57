/*
 * Checks that starting the content makes script classes, assets and levels available by path, and
 * what stopping it takes away. The first and last tests start and stop the content themselves; the
 * middle one works on the asset table alone. Loading by path finds only what has been registered,
 * either as a ready object or as a factory that runs on the first load.
 */
#include "AkAudioAssets.h"
#include "AkAudioEvent.h"
#include "ContentScripts.h"
#include "Engine/LevelDescription.h"
#include "LaunchTestSupport.h"
#include "PC_PenguinPlayerControllerParentClass.h"
#include "Scripts/Base/BaseScripts.h"
#include "Scripts/Base/PenguinPawnBase.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
int32 GBlockRuns = 0;
}

// Counts its own runs, so that a test can tell whether a repeated start executes the block again.
TV_CONTENT_SCRIPTS(ContentTestBlock) { ++GBlockRuns; }

TEST(Content, ScriptBlocksRunOnceAndThePlayersClassesLoadByPath)
{
	FTessarvaneContent::Start();
	// The second start has to be harmless: the counter below stays at 1.
	FTessarvaneContent::Start();
	EXPECT_EQ(GBlockRuns, 1);
	EXPECT_TRUE(ContentScripts::GetBlockNames().Contains(FString("BaseScripts")));
	UClass* Controller = StaticLoadClass(APlayerController::StaticClass(), nullptr, BaseScripts::PlayerControllerPath);
	ASSERT_NE(Controller, nullptr);
	EXPECT_TRUE(Controller->IsScriptClass());
	EXPECT_TRUE(Controller->IsChildOf(APC_PenguinPlayerControllerParentClass::StaticClass()));
	EXPECT_NE(Controller->FindFunctionByName(FName("Unpause")), nullptr);
	UClass* Pawn = StaticLoadClass(APawn::StaticClass(), nullptr, BaseScripts::PlayerPawnPath);
	ASSERT_NE(Pawn, nullptr);
	EXPECT_TRUE(Pawn->IsChildOf(APenguinPawnBase::StaticClass()));
	EXPECT_NE(Pawn->FindFunctionByName(FName("GetPhysicsRoot")), nullptr);
	FTessarvaneContent::Stop();
}

TEST(Content, SoundEventsAndOtherAssetsLoadOnlyWhenRegistered)
{
	EXPECT_EQ(LoadObject<UAkAudioEvent>(nullptr, TEXT("/Game/WwiseAudio/Events/Default_Work_Unit/Nope.Nope")), nullptr);
	UAkAudioEvent* Click = FContentAssets::SoundEvent("Play_Test_Click");
	ASSERT_NE(Click, nullptr);
	EXPECT_EQ(LoadObject<UAkAudioEvent>(nullptr, TEXT("/Game/WwiseAudio/Events/Default_Work_Unit/Play_Test_Click.Play_Test_Click")),
	          Click);
	// The second argument is put between the common event folder and the name, giving
	// .../Default_Work_Unit/Switches/UI/Set_Test_Switch.
	UAkAudioEvent* Switch = FContentAssets::SoundEvent("Set_Test_Switch", "Switches/UI/");
	EXPECT_EQ(LoadObject<UAkAudioEvent>(
				  nullptr, TEXT("/Game/WwiseAudio/Events/Default_Work_Unit/Switches/UI/Set_Test_Switch.Set_Test_Switch")),
	          Switch);

	int32 Made = 0;
	const FString Path("/Game/Tests/Launch/SE_Made.SE_Made");
	EXPECT_FALSE(FContentAssets::IsRegistered(Path));
	FContentAssets::RegisterFactory(Path,
	                                [&Made]() -> UObject*
	                                {
		                                ++Made;
		                                return FAkAudioAssets::Register("/Game/Tests/Launch/SE_Made.SE_Made");
	                                });
	EXPECT_TRUE(FContentAssets::IsRegistered(Path));
	// Registering a factory does not run it, so assets that are not loaded cost nothing to build.
	EXPECT_EQ(Made, 0);
	UObject* First = StaticLoadObject(nullptr, nullptr, *Path);
	UObject* Second = StaticLoadObject(nullptr, nullptr, *Path);
	EXPECT_NE(First, nullptr);
	// The second load returns the object made by the first, which is why the factory has run just
	// once.
	EXPECT_EQ(First, Second);
	EXPECT_EQ(Made, 1);
}

TEST(Content, TheInstalledLevelLoaderReadsTheContentDirectory)
{
	FTempContent Content;
	Content.Write("LoaderMap/00.json", R"({ "actors": [ { "class": "Actor", "name": "Only" } ] })");
	FTessarvaneContent::Start(Content.Dir());
	FLevelDescription Level;
	FString Error;
	// The last part of the path, LoaderMap, selects the folder in which 00.json was written.
	EXPECT_TRUE(FLevelLoader::Load("/Game/Maps/LoaderMap", Level, Error)) << Error;
	ASSERT_EQ(Level.Actors.Num(), 1);
	EXPECT_EQ(Level.Actors[0].Name, FName("Only"));
	FTessarvaneContent::Stop();
	// Stopping removes the loader, so the same map can no longer be read although its file still
	// exists.
	EXPECT_FALSE(FLevelLoader::Load("LoaderMap", Level, Error));
}
