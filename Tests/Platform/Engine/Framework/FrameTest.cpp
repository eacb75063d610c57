// The frame: order of its steps, pause, time dilation.
#include "Containers/Ticker.h"
#include "FrameworkTestSupport.h"
#include "GenericPlatform/GenericPlatformMisc.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CoreGlobals.h"

namespace
{
FLevelDescription TwoRecorders(const FString& Map = "FrameMap")
{
	FLevelDescription Level(Map);
	Level.AddActor("TestRecorderActor", "A");
	Level.AddActor("TestRecorderActor", "B");
	return Level;
}

// Logs the frame hooks for the life of the object.
struct FHookRecorder
{
	FHookRecorder()
	{
		// Each handle keeps the index of its hook, and the destructor relies on the same pairing.
		Handles[0] = FEngineFrameDelegates::OnInput.AddLambda([](float) { FFrameworkEventLog::Add("Input"); });
		Handles[1] = FEngineFrameDelegates::OnSlateTick.AddLambda([](float) { FFrameworkEventLog::Add("Slate"); });
		Handles[2] = FEngineFrameDelegates::OnRenderPump.AddLambda([](float) { FFrameworkEventLog::Add("Render"); });
		Handles[3] = FEngineFrameDelegates::OnFrameEnd.AddLambda([](float) { FFrameworkEventLog::Add("FrameEnd"); });
	}
	~FHookRecorder()
	{
		// The delegates are static and outlive the test. Without the removal, later tests would
		// find these entries in their logs.
		FEngineFrameDelegates::OnInput.Remove(Handles[0]);
		FEngineFrameDelegates::OnSlateTick.Remove(Handles[1]);
		FEngineFrameDelegates::OnRenderPump.Remove(Handles[2]);
		FEngineFrameDelegates::OnFrameEnd.Remove(Handles[3]);
	}
	FDelegateHandle Handles[4];
};
}

TEST_F(FrameworkTest, OneFrameRunsItsStepsInTheDocumentedOrder)
{
	StartLevel(TwoRecorders());
	FHookRecorder Hooks;
	FTestTickable Tickable("T");
	FTimerHandle Timer;
	// At 0.01 seconds the timer is shorter than the frame of about 0.0167, so it fires within the
	// single Tick below. It does not loop.
	Kit.World()->GetTimerManager().SetTimer(Timer, Actor("A"), &ATestRecorderActor::OnTimer, 0.01f, false);
	FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda(
		[](float)
		{
			FFrameworkEventLog::Add("Ticker");
			// Returning true keeps the ticker registered.
			return true;
		}));
	// Drops what starting the level logged, so that the comparison sees one frame only.
	FFrameworkEventLog::Clear();

	Kit.Tick(1.0f / 60.0f);

	// Each actor is followed by its own component before the next actor's turn. Timers come after
	// all actors, then the tickables, and only then the steps outside the world.
	const TArray<FString> Expected = {"Input",
	                                  "Tick:A",
	                                  "TickComponent:A.Recorder",
	                                  "Tick:B",
	                                  "TickComponent:B.Recorder",
	                                  "Timer:A",
	                                  "Tickable:T",
	                                  "Ticker",
	                                  "Slate",
	                                  "Render",
	                                  "FrameEnd"};
	EXPECT_EQ(FFrameworkEventLog::Events(), Expected);
}

TEST_F(FrameworkTest, ActorsTickInPlacementThenSpawnOrderAfterBeginningPlay)
{
	StartLevel(TwoRecorders());
	FActorSpawnParameters Params;
	Params.Name = FName("C");
	Kit.World()->SpawnActor<ATestRecorderActor>(ATestRecorderActor::StaticClass(), Params);
	FFrameworkEventLog::Clear();
	Kit.Tick();
	// The colon matters: it keeps the TickComponent entries out of the result.
	EXPECT_EQ(FFrameworkEventLog::With("Tick:"), (TArray<FString>{"Tick:A", "Tick:B", "Tick:C"}));
}

TEST_F(FrameworkTest, AnActorSpawnedDuringTheActorTicksFirstTicksInTheNextFrame)
{
	StartLevel(TwoRecorders());
	Actor("A")->OnTick = [](ATestRecorderActor& Self, float)
	{
		// Spawns in the first frame only; otherwise the second frame would spawn another actor
		// under the same name.
		if (Self.Counter++ == 0)
		{
			FActorSpawnParameters Params;
			Params.Name = FName("Late");
			Self.GetWorld()->SpawnActor<ATestRecorderActor>(ATestRecorderActor::StaticClass(), Params);
		}
	};
	FFrameworkEventLog::Clear();
	Kit.Tick();
	// The new actor begins play within the frame that spawned it, but the ticks of that frame are
	// already under way without it.
	EXPECT_EQ(FFrameworkEventLog::Count("BeginPlay:Late"), 1);
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:Late"), 0);
	Kit.Tick();
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:Late"), 1);
}

TEST_F(FrameworkTest, PauseStopsActorsComponentsAndTimersButNotWhatRunsWhenPaused)
{
	FLevelDescription Level = TwoRecorders();
	Level.AddActor("TestPausedTickActor", "P");
	StartLevel(Level);
	ATestRecorderActor* P = Actor<ATestPausedTickActor>(TEXT("P"));
	ASSERT_NE(P, nullptr);
	// Only a component whose own tick is marked keeps ticking.
	P->Recorder->PrimaryComponentTick.bTickEvenWhenPaused = true;
	FTestTickable Stopped("Stopped");
	FTestTickable WhenPaused("WhenPaused");
	WhenPaused.bWhenPaused = true;
	int32 TickerCalls = 0;
	// Counts the call and returns true in one expression, which keeps the ticker registered.
	FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&TickerCalls](float) { return ++TickerCalls > 0; }));
	FTimerHandle Timer;
	// Looping, with a full 0.5 seconds to go when the pause starts.
	Kit.World()->GetTimerManager().SetTimer(Timer, Actor("A"), &ATestRecorderActor::OnTimer, 0.5f, true);
	const double TimeBefore = Kit.World()->GetTimeSeconds();
	const double RealBefore = Kit.World()->GetRealTimeSeconds();

	ASSERT_TRUE(UGameplayStatics::SetGamePaused(Kit.World(), true));
	FFrameworkEventLog::Clear();
	// Four frames of 0.25 make one second of real time, twice the timer's interval, so a timer
	// that ran on would show.
	Kit.TickFrames(4, 0.25f);

	EXPECT_EQ(FFrameworkEventLog::Count("Tick:A"), 0);
	EXPECT_EQ(FFrameworkEventLog::Count("TickComponent:A.Recorder"), 0);
	EXPECT_EQ(FFrameworkEventLog::Count("Timer:A"), 0);
	EXPECT_EQ(FFrameworkEventLog::Count("Tickable:Stopped"), 0);
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:P"), 4);
	EXPECT_EQ(FFrameworkEventLog::Count("TickComponent:P.Recorder"), 4);
	EXPECT_EQ(FFrameworkEventLog::Count("Tickable:WhenPaused"), 4);
	EXPECT_EQ(TickerCalls, 4);
	// A component ticking through a pause is told so by the tick type.
	EXPECT_EQ(P->Recorder->TickTypes.Last(), LEVELTICK_PauseTick);
	EXPECT_FLOAT_EQ(Kit.World()->GetTimerManager().GetTimerRemaining(Timer), 0.5f);
	EXPECT_EQ(Kit.World()->GetTimeSeconds(), TimeBefore);
	// Real time goes on during the pause while world time stands still: 4 * 0.25 = 1.0.
	EXPECT_DOUBLE_EQ(Kit.World()->GetRealTimeSeconds() - RealBefore, 1.0);

	ASSERT_TRUE(UGameplayStatics::SetGamePaused(Kit.World(), false));
	FFrameworkEventLog::Clear();
	Kit.TickFrames(2, 0.25f);
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:A"), 2);
	EXPECT_EQ(FFrameworkEventLog::Count("Tickable:Stopped"), 2);
	// The interval resumes from its full 0.5 seconds, which two frames of 0.25 reach once.
	EXPECT_EQ(FFrameworkEventLog::Count("Timer:A"), 1);
}

TEST_F(FrameworkTest, TimeDilationScalesTheWorldButNotTickablesOrTheTicker)
{
	StartLevel(TwoRecorders());
	FTestTickable Tickable("T");
	float TickerDelta = 0.0f;
	FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda(
		[&TickerDelta](float Delta)
		{
			TickerDelta = Delta;
			return true;
		}));
	UGameplayStatics::SetGlobalTimeDilation(Kit.World(), 0.5f);
	Kit.Tick(0.25f);

	ATestRecorderActor* A = Actor("A");
	ASSERT_FALSE(A->Deltas.IsEmpty());
	// 0.25 * 0.5 = 0.125. These values are exact in a float, so the comparisons need no tolerance.
	EXPECT_EQ(A->Deltas.Last(), 0.125f);
	EXPECT_EQ(A->Recorder->Deltas.Last(), 0.125f);
	EXPECT_EQ(Kit.World()->GetDeltaSeconds(), 0.125f);
	EXPECT_EQ(UGameplayStatics::GetWorldDeltaSeconds(A), 0.125);
	// Tickables and the core ticker are given the frame's own delta, before dilation.
	EXPECT_EQ(Tickable.Deltas.Last(), 0.25f);
	EXPECT_EQ(TickerDelta, 0.25f);
	EXPECT_EQ(UGameplayStatics::GetGlobalTimeDilation(A), 0.5f);
}

TEST_F(FrameworkTest, DilationWhilePausedStillScalesTheDeltaOfPauseTickingActors)
{
	FLevelDescription Level("FrameMap");
	Level.AddActor("TestPausedTickActor", "P");
	StartLevel(Level);
	UGameplayStatics::SetGlobalTimeDilation(Kit.World(), 0.5f);
	UGameplayStatics::SetGamePaused(Kit.World(), true);
	Kit.Tick(0.5f);
	ATestRecorderActor* P = Actor<ATestPausedTickActor>(TEXT("P"));
	// One entry, from the single paused frame. Its delta is 0.5 * 0.5 = 0.25, and dividing by 0.5
	// gives the real 0.5 back.
	ASSERT_EQ(P->Deltas.Num(), 1);
	// The effect gets back to real time by dividing the dilation out.
	EXPECT_EQ(P->Deltas[0] / UGameplayStatics::GetGlobalTimeDilation(P), 0.5f);
}

TEST_F(FrameworkTest, GlobalTimeDilationIsClampedAndANewWorldStartsAtOne)
{
	FLevelDescription Other("OtherMap");
	StartLevel(TwoRecorders());
	Kit.AddLevel(Other);
	struct FCase
	{
		float Asked;
		float Expected;
	};
	// The accepted range is 0.0001 to 20. Zero and negative requests are raised to the lower
	// bound, so dividing by the dilation stays possible, and 2 passes through unchanged.
	for (const FCase& C : {FCase{100.0f, 20.0f}, FCase{0.0f, 0.0001f}, FCase{-3.0f, 0.0001f}, FCase{2.0f, 2.0f}})
	{
		UGameplayStatics::SetGlobalTimeDilation(Kit.World(), C.Asked);
		EXPECT_EQ(UGameplayStatics::GetGlobalTimeDilation(Kit.World()), C.Expected) << C.Asked;
	}
	ASSERT_TRUE(Kit.Travel("OtherMap"));
	// The loop left the old world at 2, so a value of 1 cannot have been carried over.
	EXPECT_EQ(UGameplayStatics::GetGlobalTimeDilation(Kit.World()), 1.0f);
	// Without a world to ask, the answer is the neutral 1.
	EXPECT_EQ(UGameplayStatics::GetGlobalTimeDilation(nullptr), 1.0f);
}

TEST_F(FrameworkTest, TickablesFollowTheirTickTypeAndWorld)
{
	StartLevel(TwoRecorders());
	FTestTickable Always("Always");
	// This type ticks regardless of bTickable, which is set to false below to prove it.
	Always.TickType = ETickableTickType::Always;
	Always.bTickable = false; // not asked
	FTestTickable Declines("Declines");
	Declines.bTickable = false;
	FTestTickable Never("Never");
	Never.TickType = ETickableTickType::Never;
	FTestTickable ThisWorld("ThisWorld");
	ThisWorld.World = Kit.World();
	// Held across the frame, whose collection would free it otherwise.
	TStrongObjectPtr<UWorld> Elsewhere(NewObject<UWorld>());
	FTestTickable OtherWorld("OtherWorld");
	OtherWorld.World = Elsewhere.Get();
	Kit.Tick();
	// Done only after the frame, because OtherWorld names this world while the tickables are being
	// run.
	Elsewhere->ConditionalBeginDestroy();
	EXPECT_EQ(FFrameworkEventLog::Count("Tickable:Always"), 1);
	EXPECT_EQ(FFrameworkEventLog::Count("Tickable:Declines"), 0);
	EXPECT_EQ(FFrameworkEventLog::Count("Tickable:Never"), 0);
	EXPECT_EQ(FFrameworkEventLog::Count("Tickable:ThisWorld"), 1);
	EXPECT_EQ(FFrameworkEventLog::Count("Tickable:OtherWorld"), 0);
}

TEST_F(FrameworkTest, ATickableDestroyedDuringTheLoopIsSkippedAndOneAddedWaitsAFrame)
{
	StartLevel(TwoRecorders());
	TUniquePtr<FTestTickable> Victim;
	TUniquePtr<FTestTickable> Newcomer;
	// Constructed before Victim, so it is registered first and its turn comes first. In the
	// opposite order Victim would have ticked before being destroyed.
	FTestTickable Killer("Killer");
	Killer.OnTick = [&]()
	{
		Victim.reset();
		// The guard creates the newcomer once. Without it the second frame would replace it with a
		// new one that again has to wait.
		if (!Newcomer) Newcomer = MakeUnique<FTestTickable>("Newcomer");
	};
	Victim = MakeUnique<FTestTickable>("Victim");
	const int32 Registered = FTickableGameObject::GetNumRegistered();
	Kit.Tick();
	EXPECT_EQ(FFrameworkEventLog::Count("Tickable:Victim"), 0);
	EXPECT_EQ(FFrameworkEventLog::Count("Tickable:Newcomer"), 0);
	// One tickable left and one joined during the frame, so the count is unchanged.
	EXPECT_EQ(FTickableGameObject::GetNumRegistered(), Registered);
	Kit.Tick();
	EXPECT_EQ(FFrameworkEventLog::Count("Tickable:Newcomer"), 1);
}

TEST_F(FrameworkTest, ExitRequestIsSeenAfterTheFrame)
{
	StartLevel(TwoRecorders());
	EXPECT_FALSE(IsEngineExitRequested());
	// The argument false asks for an orderly exit, which raises a flag and does not end the
	// process on the spot. A ticks before B, so B's tick below shows that the frame went on after
	// the request.
	Actor("A")->OnTick = [](ATestRecorderActor&, float) { FGenericPlatformMisc::RequestExit(false); };
	Kit.Tick();
	EXPECT_TRUE(IsEngineExitRequested());
	// The frame in which it was asked ran to its end.
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:B"), 1);
}
