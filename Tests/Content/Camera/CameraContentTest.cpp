// The default level's camera world and the player scripts that drive the camera.
#include "Camera/ACT_TessarvaneCameraManager.h"
#include "Camera/CameraComponent.h"
#include "Camera/CameraContexts.h"
#include "Camera/CameraFollowSpline.h"
#include "Camera/CameraMovementState.h"
#include "Camera/CameraPlacement.h"
#include "Components/PrimitiveComponent.h"
#include "ContentScripts.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Host/HostTimeline.h"
#include "Kismet/GameplayStatics.h"
#include "LevelFiles.h"
#include "Scripts/Camera/CameraScripts.h"
#include "Testing/EngineTestKit.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace
{
FString ContentDir()
{
	return FString(TESSARVANE_SOURCE_DIR) + "/Content";
}

// The host's side of a run: the extensions added, events kept, probes run after each frame.
class CameraContent : public ::testing::Test
{
protected:
	// Content is started before the level is loaded. A failed load is a fatal failure, so the test
	// body is then skipped.
	void SetUp() override
	{
		FTessarvaneContent::Start(ContentDir());
		FHostTimelineSession::Begin();
		// Events kept from an earlier test would satisfy HasEvent, so each test starts with none.
		FHostTimelineSession::ClearKeptEvents();
		FString Error;
		ASSERT_TRUE(FLevelFiles::LoadMap(ContentDir(), TEXT("M3_Main"), Level, Error)) << *Error;
		// The orbit values are globals that outlive the fixture. They are saved here and put back
		// in TearDown, so that one test's camera motion does not leak into the next.
		Orbit[0] = OrbitYawOffset;
		Orbit[1] = OrbitPitchOffset;
		Orbit[2] = OrbitSmoothedYaw;
		Orbit[3] = OrbitSmoothedPitch;
	}

	void TearDown() override
	{
		// The world goes first, while the session and the content scripts it relies on still
		// exist. Some tests never start the kit and one has already shut it down, so this call
		// must cope with both.
		Kit.Shutdown();
		FHostTimelineSession::RunShutdown();
		FHostTimelineSession::End();
		FTessarvaneContent::Stop();
		OrbitYawOffset = Orbit[0];
		OrbitPitchOffset = Orbit[1];
		OrbitSmoothedYaw = Orbit[2];
		OrbitSmoothedPitch = Orbit[3];
	}

	// Frames of Delta for Seconds, the probes after each; answers the winning contexts seen.
	std::set<int32> Play(double Seconds, float Delta = 1.0f / 30.0f)
	{
		std::set<int32> Winners;
		// The cast drops the fraction, and 1.0f / 30.0f rounds to slightly more than 1/30.
		// Play(1.0) therefore gives 29.999998 and runs 29 frames, not 30; Play(0.1) runs 2. Tests
		// that need a moment to have passed must leave a margin.
		const int32 Frames = static_cast<int32>(Seconds / Delta);
		for (int32 i = 0; i < Frames; ++i)
		{
			Kit.Tick(Delta);
			// Frame and Time carry on across calls, so several Play calls form one timeline. They
			// advance before the probes run, so the first probe sees frame 1 and the time at that
			// frame's end.
			++Frame;
			Time += Delta;
			FHostTimelineSession::RunProbes(FHostFrame{Kit.World(), Frame, Time, Delta});
			if (const FST_CameraMovementState* State = CameraScripts::FindPawnCameraState(Kit.World()))
				Winners.insert(State->WinningContextIndex);
		}
		// A set records which contexts won at least once, but not their order or duration.
		return Winners;
	}

	bool HasEvent(const FString& Text) const
	{
		// Matches any part of the text, and only in the camera category, so callers can leave out
		// details that vary.
		for (const FHostTimelineEvent& E : FHostTimelineSession::GetKeptEvents())
			if (E.Category == "camera" && E.Text.Contains(Text)) return true;
		return false;
	}

	FLevelDescription Level;
	FEngineTestKit Kit;
	int64 Frame = 0;
	double Time = 0.0;
	double Orbit[4] = {};
};

std::string TempTracePath()
{
	return testing::TempDir() + "camera_trace_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".csv";
}
} // namespace

TEST_F(CameraContent, LevelHoldsTheCameraWorld)
{
	ASSERT_TRUE(Kit.Start(Level)) << *Kit.GetStartError();
	auto* Manager = Kit.FindActorOfClass<AACT_TessarvaneCameraManager>();
	ASSERT_NE(Manager, nullptr);
	for (const TCHAR* Tag : {TEXT("Camera_1_1"), TEXT("Camera_Cliff"), TEXT("Player"), TEXT("LerpCamera")})
	{
		UCameraComponent* Camera = nullptr;
		EXPECT_TRUE(Manager->GetCamera(Tag, Camera)) << Tag;
	}
	// The opening shot is the first view.
	UCameraComponent* Opening = nullptr;
	// Fatal on failure, because Opening is dereferenced below.
	ASSERT_TRUE(Manager->GetCamera(TEXT("Camera_1_1"), Opening));
	EXPECT_EQ(Manager->GetActiveCamera(), Opening);
	EXPECT_NEAR(Opening->GetComponentLocation().X, -600.0, 1e-9);

	auto* Rail = Kit.FindActorOfClass<ACameraFollowSpline>();
	ASSERT_NE(Rail, nullptr);
	EXPECT_GT(Rail->splineComponent->GetSplineLength(), 11000.0f);
	// The count is asserted first, since the checks below index into the array.
	ASSERT_EQ(Rail->BehaviorNodes.Num(), 5);
	// Exact comparison works because 450 and 78 have exact floating-point forms.
	EXPECT_EQ(Rail->BehaviorNodes[1].distanceAlongSpline, 450.0);
	EXPECT_EQ(Rail->BehaviorNodes[1].data.FOV.data, 78.0);
	EXPECT_EQ(Rail->BehaviorNodes[2].data.FOV.mode, ECameraSplineInterpolationMode::CONSTANT);
	// Values a node leaves out keep the record defaults.
	EXPECT_EQ(Rail->BehaviorNodes[0].data.MaxBackupDistance.data, 700.0);

	// Every look-at tag names exactly one actor with a placed location.
	for (const TCHAR* Tag : {TEXT("PetrelShadow"), TEXT("PetrelPivot"), TEXT("PapaPenguin"), TEXT("MamaPenguin"),
	                         TEXT("WatchParentsSlideFirst"), TEXT("LanternCamera"), TEXT("TimeSand"), TEXT("BalletTarget"),
	                         TEXT("EndingFlightBirdsTarget"), TEXT("EndingFlightRocketTarget"), TEXT("TimeWalrus")})
	{
		TArray<AActor*> Found;
		UGameplayStatics::GetAllActorsWithTag(Kit.World(), FName(Tag), Found);
		// None would make Found[0] invalid, and two would leave the look-at target ambiguous.
		ASSERT_EQ(Found.Num(), 1) << Tag;
		// A length of zero would mean the actor sits at the world origin, as one without a
		// placement would.
		EXPECT_GT(Found[0]->GetActorLocation().Size(), 0.0) << Tag;
	}
}

TEST_F(CameraContent, ScriptsRunTheCameraThroughTheMovementModes)
{
	const std::string TracePath = TempTracePath();
	const FHostOptionInfo* Trace = FHostTimelineSession::FindOption(TEXT("--camera-trace"));
	ASSERT_NE(Trace, nullptr);
	FString TraceError;
	// The trace is opened before the first frame; the row count below relies on that.
	ASSERT_TRUE(Trace->Handler(FString(TracePath.c_str()), TraceError)) << *TraceError;

	ASSERT_TRUE(Kit.Start(Level)) << *Kit.GetStartError();
	// One second beyond the scripted run, so that each mode is passed through despite the rounding
	// in Play.
	const std::set<int32> Winners = Play(CameraScripts::RunSeconds + 1.0);

	// Waddling on the rail, sliding, flying, flying with free roam.
	for (const int32 Index : {4, 18, 25, 26})
		EXPECT_TRUE(Winners.count(Index)) << Index;
	EXPECT_TRUE(HasEvent(TEXT("winning context 4 FCCWeights::WaddlingContextWeight")));
	EXPECT_TRUE(HasEvent(TEXT("winning context 18 FCCWeights::SlidingContextWeight")));
	EXPECT_TRUE(HasEvent(TEXT("winning context 26 FCCWeights::FlyingFreeRoamWeight")));
	EXPECT_TRUE(HasEvent(TEXT("switch to Player, 1.50 s along fitted curves")));
	EXPECT_TRUE(HasEvent(TEXT("switch to Camera_Cliff, 1.00 s smoothstep")));
	EXPECT_TRUE(HasEvent(TEXT("switch to Player, cut")));
	EXPECT_TRUE(HasEvent(TEXT("switch done, viewing Player")));
	EXPECT_TRUE(HasEvent(TEXT("movement: sliding")));

	// The pawn's own state is the live one, and the camera follows the pawn.
	FST_CameraMovementState* State = CameraScripts::FindPawnCameraState(Kit.World());
	ASSERT_NE(State, nullptr);
	// Compares addresses: the global must point at the pawn's own state, not at a copy with equal
	// values.
	EXPECT_EQ(GLiveCameraState, State);
	EXPECT_LT(FVector::Dist(State->PivotLocation, Kit.PlayerPawn()->GetActorLocation()), 1500.0);

	// The shutdown handlers run before the file is read, as rows might still be buffered until
	// then.
	FHostTimelineSession::RunShutdown();
	std::ifstream File(TracePath);
	ASSERT_TRUE(File.is_open());
	std::string Line;
	ASSERT_TRUE(static_cast<bool>(std::getline(File, Line)));
	// Searching backwards from position 0 makes this a test for the start of the line; the later
	// column names are left open.
	EXPECT_EQ(Line.rfind("time,context_index,context_name,yaw,", 0), 0u);
	int32 Rows = 0;
	while (std::getline(File, Line))
	{
		++Rows;
		// Nineteen commas mean twenty columns.
		EXPECT_EQ(std::count(Line.begin(), Line.end(), ','), 19) << Line;
	}
	// The header was read above, so Rows counts data lines alone: one for each probed frame.
	EXPECT_EQ(Rows, static_cast<int32>(Frame));
	std::remove(TracePath.c_str());

	// A level change clears the live state with the world that held it.
	Kit.Shutdown();
	// State pointed into the world just shut down, so only the global is looked at from here on.
	EXPECT_EQ(GLiveCameraState, nullptr);
}

TEST_F(CameraContent, TheScriptsCameraStateLetsGoOfADestroyedOcclusionActor)
{
	ASSERT_TRUE(Kit.Start(Level)) << *Kit.GetStartError();
	Play(0.5);
	FST_CameraMovementState* State = CameraScripts::FindPawnCameraState(Kit.World());
	ASSERT_NE(State, nullptr);
	AActor* Rock = Kit.Spawn<AActor>();
	ASSERT_NE(Rock, nullptr);
	// The weak pointer can tell that the actor is gone, while Rock itself must not be dereferenced
	// after Destroy.
	TWeakObjectPtr<AActor> WeakRock(Rock);
	State->CameraOcclusionAllowedActors.Add(Rock);
	Play(0.1);
	// The control step: while the actor lives, frames leave its entry alone.
	EXPECT_EQ(State->CameraOcclusionAllowedActors.Last(), Rock);

	Rock->Destroy();
	Play(0.1);
	// Stale, unlike plain null, means that it once pointed at an object that no longer exists.
	EXPECT_TRUE(WeakRock.IsStale());
	// The slot stays in the array and is only set to null, so code that walks this list must
	// expect null entries.
	EXPECT_EQ(State->CameraOcclusionAllowedActors.Last(), nullptr);
}

TEST_F(CameraContent, ControllerAnswersFromTheTimelineAndThePawnReportsItsBody)
{
	ASSERT_TRUE(Kit.Start(Level)) << *Kit.GetStartError();
	Play(1.0);
	APlayerController* Controller = Kit.PlayerController();
	APawn* Pawn = Kit.PlayerPawn();
	ASSERT_NE(Controller, nullptr);
	ASSERT_NE(Pawn, nullptr);

	UFunction* Primary = Controller->FindFunction(TEXT("IsPrimaryMappingContext"));
	ASSERT_NE(Primary, nullptr);
	const auto IsPrimary = [&](const TCHAR* Name) {
		// The block is laid out from the function's own parameters. The name goes in before
		// ProcessEvent, and the result can be read only after it.
		FParamBlock Block(Primary);
		Block.Param<FString>(0) = Name;
		Controller->ProcessEvent(Primary, Block.GetData());
		return Block.ReturnValue<bool>();
	};
	EXPECT_TRUE(IsPrimary(TEXT("IMC_WaddlingMovementContext")));
	EXPECT_FALSE(IsPrimary(TEXT("IMC_SlidingMovementContext")));

	// The feet alternate while waddling.
	UFunction* Waddle = Controller->FindFunction(TEXT("GetWaddleState"));
	ASSERT_NE(Waddle, nullptr);
	// Four samples, a Play(0.4) apart, must hit both feet. In WaddlingState 1 is LEFT and 2 is
	// RIGHT, so a single idle, rotating or waiting sample fails the comparison.
	std::set<int32> Sides;
	for (int32 i = 0; i < 4; ++i)
	{
		FParamBlock Block(Waddle);
		Controller->ProcessEvent(Waddle, Block.GetData());
		Sides.insert(Block.ReturnValue<int32>());
		Play(0.4);
	}
	EXPECT_EQ(Sides, (std::set<int32>{1, 2}));

	// The physics body moves along the rail with the scripted velocity.
	UFunction* Root = Pawn->FindFunction(TEXT("GetPhysicsRoot"));
	ASSERT_NE(Root, nullptr);
	FParamBlock Block(Root);
	Pawn->ProcessEvent(Root, Block.GetData());
	auto* Body = Block.ReturnValue<UPrimitiveComponent*>();
	ASSERT_NE(Body, nullptr);
	// Accepts speeds from 135 to 165.
	EXPECT_NEAR(Body->GetPhysicsLinearVelocity().Size(), 150.0, 15.0);

	// Sliding later on (2.6 s played so far): the controller says so.
	Play(CameraScripts::SlideStarts - 2.6 + 0.5);
	// Six Play calls lose less than about one frame each, under 0.2 s together, so the extra 0.5 s
	// still lands after the slide begins.
	EXPECT_TRUE(IsPrimary(TEXT("IMC_SlidingMovementContext")));
	EXPECT_GT(Body->GetPhysicsLinearVelocity().Size(), 400.0);
}

// Needs no running world: the handler itself must reject the path and explain why.
TEST_F(CameraContent, TraceRefusesAFileItCannotWrite)
{
	const FHostOptionInfo* Trace = FHostTimelineSession::FindOption(TEXT("--camera-trace"));
	ASSERT_NE(Trace, nullptr);
	FString Error;
	EXPECT_FALSE(Trace->Handler(TEXT("/nonexistent-dir/for/sure/trace.csv"), Error));
	EXPECT_TRUE(Error.Contains(TEXT("camera trace")));
	// Emptied so that the next check sees the second call's message and not the first one's.
	Error.Empty();
	EXPECT_FALSE(Trace->Handler(TEXT(""), Error));
	EXPECT_FALSE(Error.IsEmpty());
}

// Uses no fixture, since the mode is computed from the time alone.
TEST(CameraContentTimeline, ModesFollowTheScriptedRunAndStartOver)
{
	using CameraScripts::EPenguinMode;
	struct FCase
	{
		double Seconds;
		EPenguinMode Mode;
		const TCHAR* MappingContext;
	};
	// Pairs such as 2.99 and 3.0 or 8.49 and 8.5 show that a mode begins exactly at its start
	// time. RunSeconds counts as 0 again, so RunSeconds + 4.0 acts like 4.0, between 3.0 and 5.0,
	// and slides. A negative time gives the opening waddle.
	const FCase Cases[] = {
		{0.0, EPenguinMode::Waddling, TEXT("IMC_WaddlingMovementContext")},
		{2.99, EPenguinMode::Waddling, TEXT("IMC_WaddlingMovementContext")},
		{3.0, EPenguinMode::Sliding, TEXT("IMC_SlidingMovementContext")},
		{5.0, EPenguinMode::Flying, TEXT("IMC_FlyingMovementContext")},
		{8.49, EPenguinMode::Flying, TEXT("IMC_FlyingMovementContext")},
		{8.5, EPenguinMode::WaddlingBack, TEXT("IMC_WaddlingMovementContext")},
		{CameraScripts::RunSeconds, EPenguinMode::Waddling, TEXT("IMC_WaddlingMovementContext")},
		{CameraScripts::RunSeconds + 4.0, EPenguinMode::Sliding, TEXT("IMC_SlidingMovementContext")},
		{-1.0, EPenguinMode::Waddling, TEXT("IMC_WaddlingMovementContext")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(CameraScripts::ModeAt(Case.Seconds), Case.Mode) << Case.Seconds;
		// Compares the characters, not the pointers. Waddling and WaddlingBack share a mapping
		// context, so only the mode check above tells them apart.
		EXPECT_STREQ(CameraScripts::MappingContextOf(CameraScripts::ModeAt(Case.Seconds)), Case.MappingContext)
			<< Case.Seconds;
	}
}
