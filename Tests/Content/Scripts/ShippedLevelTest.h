#pragma once
// A fixture for tests of the game's shipped content: the Content folder started as the
// game starts it, the host's timeline recording, and frames run the way the host runs
// them (each frame followed by the probes).
#include "ContentScripts.h"
#include "Engine/World.h"
#include "Host/HostTimeline.h"
#include "LevelFiles.h"
#include "Misc/Paths.h"
#include "Testing/EngineTestKit.h"

#include <gtest/gtest.h>

class FShippedLevelTest : public ::testing::Test
{
protected:
	// The game instance makes only OnlySubsystem.
	explicit FShippedLevelTest(UClass* InOnlySubsystem) : OnlySubsystem(InOnlySubsystem) {}

	inline static const FString ShippedContentDir = FString(TESSARVANE_SOURCE_DIR "/Content/");

	void SetUp() override
	{
		FPaths::SetProjectContentDir(ShippedContentDir);
		FTessarvaneContent::Start(ShippedContentDir);
		FHostTimelineSession::Begin();
		FHostTimelineSession::ClearKeptEvents();
		FHostTimelineSession::SetClock([this](int64& OutFrame, double& OutTime) {
			OutFrame = Frame;
			OutTime = Kit.World() ? Kit.World()->GetTimeSeconds() : 0.0;
		});
	}

	void TearDown() override
	{
		Kit.Shutdown();
		FHostTimelineSession::End();
		FHostTimelineSession::ClearKeptEvents();
		FTessarvaneContent::Stop();
		FPaths::SetProjectContentDir(FString());
	}

	bool StartLevel(const FLevelDescription& Level)
	{
		FEngineTestKitOptions Options;
		Options.SubsystemFilter = [Only = OnlySubsystem](UClass* Class) { return Class == Only; };
		return Kit.Start(Level, Options);
	}

	bool StartMainLevel()
	{
		FLevelDescription Level;
		FString Error;
		if (!FLevelFiles::LoadMap(ShippedContentDir, TEXT("M3_Main"), Level, Error))
		{
			ADD_FAILURE() << Error;
			return false;
		}
		return StartLevel(Level);
	}

	// One frame, then the probes.
	void Step(float DeltaSeconds)
	{
		Kit.Tick(DeltaSeconds);
		++Frame;
		FHostFrame HostFrame;
		HostFrame.World = Kit.World();
		HostFrame.Frame = Frame;
		HostFrame.Time = Kit.World() ? Kit.World()->GetTimeSeconds() : 0.0;
		HostFrame.DeltaSeconds = DeltaSeconds;
		FHostTimelineSession::RunProbes(HostFrame);
	}

	FEngineTestKit Kit;
	int64 Frame = 0;

private:
	UClass* OnlySubsystem;
};
