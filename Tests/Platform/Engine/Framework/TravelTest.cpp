// Level changes and the game instance's subsystems across them.
#include "FrameworkTestSupport.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
// B is placed after A, so a travel asked for in A's tick can be checked against a tick that comes
// later in the same frame.
FLevelDescription MapOne()
{
	FLevelDescription Level("MapOne");
	Level.AddActor("TestRecorderActor", "A");
	Level.AddActor("TestRecorderActor", "B");
	return Level;
}

// Shares no actor name with MapOne. After a travel, finding "C" and not "A" therefore shows which
// world the look-up reads.
FLevelDescription MapTwo()
{
	FLevelDescription Level("MapTwo");
	Level.AddActor("TestRecorderActor", "C");
	return Level;
}

// Logs the engine's map events while it lives.
struct FMapEventRecorder
{
	// Subscribes to three global delegates and keeps the handles. Events are logged from
	// construction on, so a test must create the recorder before the map change it wants to see.
	FMapEventRecorder()
	{
		PreLoad = FCoreUObjectDelegates::PreLoadMap.AddLambda(
			[this](const FString& MapName)
			{
				FFrameworkEventLog::Add("PreLoadMap:" + MapName);
				// Sampled inside the broadcast, because by the time the travel returns the old
				// actor is gone and this moment can no longer be checked.
				bWatchedAliveAtPreLoad = Watched.IsValid();
			});
		Cleanup = FWorldDelegates::OnWorldCleanup.AddLambda(
			[](UWorld* World, bool, bool) { FFrameworkEventLog::Add("Cleanup:" + World->GetMapName()); });
		PostLoad = FCoreUObjectDelegates::PostLoadMapWithWorld.AddLambda(
			[](UWorld* World) { FFrameworkEventLog::Add("PostLoadMap:" + World->GetMapName()); });
	}
	// The delegates outlive the recorder and the PreLoadMap lambda captures this. Without the
	// removal, a map load in a later test would write through a dangling pointer.
	~FMapEventRecorder()
	{
		FCoreUObjectDelegates::PreLoadMap.Remove(PreLoad);
		FWorldDelegates::OnWorldCleanup.Remove(Cleanup);
		FCoreUObjectDelegates::PostLoadMapWithWorld.Remove(PostLoad);
	}
	FDelegateHandle PreLoad, Cleanup, PostLoad;
	// Weak, so that watching the actor does not keep it alive and asking after its destruction is
	// well defined. If a test leaves it unset, the flag below stays false.
	TWeakObjectPtr<AActor> Watched;
	bool bWatchedAliveAtPreLoad = false;
};
}

// Each test starts on MapOne with both subsystems running and MapTwo known to the kit but not
// loaded. The recorder is created later, inside the tests, so the first map's events are not in
// its log.
class FrameworkTravelTest : public FrameworkTest
{
protected:
	void SetUp() override
	{
		FrameworkTest::SetUp();
		StartLevel(MapOne(), WithSubsystems({UTestSubsystemA::StaticClass(), UTestSubsystemB::StaticClass()}));
		Kit.AddLevel(MapTwo());
	}
};

TEST_F(FrameworkTravelTest, OpenLevelTakesEffectAtTheEndOfTheFrame)
{
	FMapEventRecorder Recorder;
	UWorld* OldWorld = Kit.World();
	// The request is made while the world is still ticking its actors, the moment at which an
	// immediate change would destroy the world under the running loop.
	Actor("A")->OnTick = [](ATestRecorderActor& Self, float) { UGameplayStatics::OpenLevel(&Self, FName("MapTwo")); };
	FFrameworkEventLog::Clear();
	Kit.Tick();
	// The whole frame ran on the old world, then the map changed.
	EXPECT_LT(FFrameworkEventLog::IndexOf("Tick:B"), FFrameworkEventLog::IndexOf("PreLoadMap:MapTwo"));
	// OldWorld is only compared as an address here, not dereferenced, since the travel has already
	// torn that world down.
	EXPECT_NE(Kit.World(), OldWorld);
	EXPECT_EQ(Kit.World()->GetMapName(), FString("MapTwo"));
	EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(Kit.World()), FString("MapTwo"));
}

TEST_F(FrameworkTravelTest, PreLoadMapComesFirstThenTheOldWorldIsTornDownAndTheNewOneBegins)
{
	FMapEventRecorder Recorder;
	Recorder.Watched = Actor("A");
	FFrameworkEventLog::Clear();
	ASSERT_TRUE(Kit.Travel("MapTwo"));

	const int32 PreLoad = FFrameworkEventLog::IndexOf("PreLoadMap:MapTwo");
	const int32 EndA = FFrameworkEventLog::IndexOf("EndPlay:A");
	const int32 Cleanup = FFrameworkEventLog::IndexOf("Cleanup:MapOne");
	const int32 BeginC = FFrameworkEventLog::IndexOf("BeginPlay:C");
	const int32 PostLoad = FFrameworkEventLog::IndexOf("PostLoadMap:MapTwo");
	// INDEX_NONE is -1, so a missing PreLoadMap event would pass the first "less than" below. The
	// later events need no such check: a missing one would be -1 and fail against the index before
	// it.
	ASSERT_NE(PreLoad, INDEX_NONE);
	EXPECT_TRUE(Recorder.bWatchedAliveAtPreLoad);
	EXPECT_LT(PreLoad, EndA);
	EXPECT_LT(EndA, Cleanup);
	EXPECT_LT(Cleanup, BeginC);
	EXPECT_LT(BeginC, PostLoad);
	// The component ends play once along with its actor, not a second time when the world is
	// cleaned up.
	EXPECT_EQ(FFrameworkEventLog::Count("EndPlay:A.Recorder"), 1);
	EXPECT_FALSE(Recorder.Watched.IsValid());
}

TEST_F(FrameworkTravelTest, WeakReferencesToTheOldWorldsActorsAndComponentsEmpty)
{
	// Weak pointers do not own their targets, so they can be held across the travel and asked
	// afterwards whether the object still exists.
	TWeakObjectPtr<ATestRecorderActor> A = Actor("A");
	TWeakObjectPtr<UTestRecorderComponent> Component = Actor("A")->Recorder;
	TWeakObjectPtr<UWorld> OldWorld = Kit.World();
	TWeakObjectPtr<APlayerController> OldController = Kit.PlayerController();
	ASSERT_TRUE(Kit.Travel("MapTwo"));
	EXPECT_FALSE(A.IsValid());
	EXPECT_FALSE(Component.IsValid());
	EXPECT_FALSE(OldWorld.IsValid());
	EXPECT_FALSE(OldController.IsValid());
	EXPECT_NE(Kit.PlayerController(), nullptr);
	// Looked up by name in the new world, which has a C but no A.
	EXPECT_EQ(Actor("A"), nullptr);
	EXPECT_NE(Actor("C"), nullptr);
}

TEST_F(FrameworkTravelTest, TheGameInstanceAndItsSubsystemsSurviveAndAreInitialisedOnce)
{
	UGameInstance* GameInstance = Kit.GameInstance();
	UTestSubsystemA* A = Kit.Subsystem<UTestSubsystemA>();
	UTestSubsystemB* B = Kit.Subsystem<UTestSubsystemB>();
	ASSERT_NE(A, nullptr);
	ASSERT_NE(B, nullptr);
	ASSERT_TRUE(Kit.Travel("MapTwo"));
	// Going back to MapOne gives two map changes to count over, and brings back an actor A whose
	// EndPlay is checked at shutdown.
	ASSERT_TRUE(Kit.Travel("MapOne"));
	EXPECT_EQ(Kit.GameInstance(), GameInstance);
	EXPECT_EQ(Kit.Subsystem<UTestSubsystemA>(), A);
	EXPECT_EQ(Kit.Subsystem<UTestSubsystemB>(), B);
	EXPECT_EQ(UTestSubsystemA::InitializeCount, 1);
	EXPECT_EQ(UTestSubsystemA::DeinitializeCount, 0);
	// The subsystem outlives worlds, so its GetWorld has to follow the current one rather than the
	// one it first saw.
	EXPECT_EQ(A->GetWorld(), Kit.World());

	// Leaving MapOne has already logged an EndPlay:A. Clearing makes sure that the one found below
	// belongs to the shutdown.
	FFrameworkEventLog::Clear();
	Kit.Shutdown();
	EXPECT_EQ(UTestSubsystemA::DeinitializeCount, 1);
	// Reverse order of initialisation (A was initialised first, as B's dependency).
	EXPECT_LT(FFrameworkEventLog::IndexOf("Deinitialize:TestSubsystemB"),
	          FFrameworkEventLog::IndexOf("Deinitialize:TestSubsystemA"));
	// The world ended before the subsystems did.
	EXPECT_LT(FFrameworkEventLog::IndexOf("EndPlay:A"), FFrameworkEventLog::IndexOf("Deinitialize:TestSubsystemB"));
}

TEST_F(FrameworkTravelTest, PreLoadMapGetsTheShortMapNameOfAPath)
{
	FMapEventRecorder Recorder;
	FFrameworkEventLog::Clear();
	ASSERT_TRUE(Kit.Travel("/Game/Maps/MapTwo"));
	// Comparing the whole list also checks that the event was broadcast just once.
	EXPECT_EQ(FFrameworkEventLog::With("PreLoadMap:"), (TArray<FString>{"PreLoadMap:MapTwo"}));
}

TEST_F(FrameworkTravelTest, AMapThatCannotBeLoadedIsReportedAndTheWorldStays)
{
	FMapEventRecorder Recorder;
	UWorld* World = Kit.World();
	FFrameworkEventLog::Clear();
	EXPECT_FALSE(Kit.Travel("Nowhere"));
	EXPECT_EQ(Kit.World(), World);
	EXPECT_NE(Actor("A"), nullptr);
	// The map is checked before PreLoadMap is broadcast, so listeners do not hear of a change that
	// will not happen.
	EXPECT_TRUE(FFrameworkEventLog::With("PreLoadMap:").IsEmpty());
	EXPECT_TRUE(Kit.LogContains("Failed to load map 'Nowhere': no level named 'Nowhere' is known"));
	EXPECT_EQ(Kit.Engine()->GetLastTravelError(), FString("Failed to load map 'Nowhere': no level named 'Nowhere' is known"));
	// The game goes on.
	Kit.Tick();
	// Two ticks since the log was cleared: one from the Kit.Tick above and one from the frame run
	// within Kit.Travel.
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:A"), 2);
}

TEST_F(FrameworkTravelTest, TimersOfTheOldWorldDoNotCarryOver)
{
	int32 Calls = 0;
	FTimerHandle Handle;
	// A looping timer of 0.5 s. The four frames of 0.5 s after the travel cover 2 s, enough for
	// several calls if it had carried over.
	Kit.World()->GetTimerManager().SetTimer(Handle, [&Calls]() { ++Calls; }, 0.5f, true);
	ASSERT_TRUE(Kit.Travel("MapTwo"));
	Kit.TickFrames(4, 0.5f);
	EXPECT_EQ(Calls, 0);
	EXPECT_FALSE(Kit.World()->GetTimerManager().IsTimerActive(Handle));
}

TEST_F(FrameworkTravelTest, TheLastOpenLevelOfAFrameWins)
{
	// A level without actors is enough, as only the map's name is checked.
	FLevelDescription Third("MapThree");
	Kit.AddLevel(Third);
	// Both requests come before the frame ends, so neither has taken effect yet and the second
	// replaces the first.
	UGameplayStatics::OpenLevel(Kit.World(), FName("MapTwo"));
	UGameplayStatics::OpenLevel(Kit.World(), FName("MapThree"));
	Kit.Tick();
	EXPECT_EQ(Kit.World()->GetMapName(), FString("MapThree"));
}

// Starts no level in its set-up, so a test can attach its recorder before the first map loads or
// make the start itself fail.
class FrameworkTravelStartTest : public FrameworkTest
{
};

TEST_F(FrameworkTravelStartTest, TheFirstMapAlsoBroadcastsPreLoadMapAfterTheSubsystemsStart)
{
	FMapEventRecorder Recorder;
	StartLevel(MapOne(), WithSubsystems({UTestSubsystemA::StaticClass()}));
	EXPECT_LT(FFrameworkEventLog::IndexOf("Initialize:TestSubsystemA"), FFrameworkEventLog::IndexOf("PreLoadMap:MapOne"));
	EXPECT_LT(FFrameworkEventLog::IndexOf("PreLoadMap:MapOne"), FFrameworkEventLog::IndexOf("BeginPlay:A"));
	// No world yet while the subsystems initialise.
	EXPECT_EQ(Kit.Subsystem<UTestSubsystemA>()->WorldAtInitialize, nullptr);
}

TEST_F(FrameworkTravelStartTest, StartingOnAMapThatCannotBeLoadedFailsWithTheMessage)
{
	FLevelDescription Level("BadMap");
	// The unknown class is accepted in the description and found only when the map is loaded. The
	// message then names the map, the actor and the class.
	Level.AddActor("NoSuchClass", "X");
	EXPECT_FALSE(Kit.Start(Level, NoSubsystems()));
	EXPECT_EQ(Kit.GetStartError(), FString("Failed to load map 'BadMap': actor 'X': unknown class 'NoSuchClass'"));
	EXPECT_FALSE(Kit.IsRunning());
}
