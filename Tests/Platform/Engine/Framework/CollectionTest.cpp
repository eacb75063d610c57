// The collector over a running game: what the engine holds lives, what it lets go is
// freed at the end of the frame, and references to destroyed actors are cleared then.
#include "Engine/GameViewportClient.h"
#include "FrameworkTestSupport.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
FLevelDescription TwoRecorders(const FString& Map)
{
	FLevelDescription Level(Map);
	Level.AddActor("TestRecorderActor", "A");
	Level.AddActor("TestRecorderActor", "B");
	return Level;
}
} // namespace

TEST_F(FrameworkTest, ReferencesToADestroyedActorClearAtTheEndOfItsFrame)
{
	FLevelDescription Level("CollectMap");
	Level.AddActor("TestRecorderActor", "A").WithProperty("Buddy", "B");
	Level.AddActor("TestRecorderActor", "B");
	Level.AddActor("TestPawn", "Hero").PossessedByPlayer();
	StartLevel(Level);
	ATestRecorderActor* A = Actor("A");
	ATestRecorderActor* B = Actor("B");
	APlayerController* Controller = Kit.PlayerController();
	APawn* Pawn = Kit.PlayerPawn();
	ASSERT_EQ(A->Buddy, B);
	ASSERT_NE(Pawn, nullptr);
	ASSERT_NE(Controller->PlayerCameraManager, nullptr);
	// Taken before the destruction; weak pointers keep nothing alive, so they can report on the
	// objects without affecting the outcome.
	TWeakObjectPtr<AActor> WeakB(B), WeakPawn(Pawn), WeakCamera(Controller->PlayerCameraManager);

	B->Destroy();
	Pawn->Destroy();
	Controller->PlayerCameraManager->Destroy();
	// Within the frame they read as gone but are still whole.
	EXPECT_FALSE(WeakB.IsValid());
	// Buddy is a plain pointer and still holds B's address, while the weak pointer already refuses
	// it.
	EXPECT_EQ(A->Buddy, B);
	EXPECT_EQ(UGameplayStatics::GetPlayerCameraManager(Kit.World(), 0), nullptr);

	Kit.TickFrames(5);
	EXPECT_TRUE(WeakB.IsStale());
	EXPECT_TRUE(WeakPawn.IsStale());
	EXPECT_TRUE(WeakCamera.IsStale());
	// Nothing in the test resets these members. They read null because the collector cleared the
	// references when it freed the actors.
	EXPECT_EQ(A->Buddy, nullptr);
	EXPECT_EQ(Controller->GetPawn(), nullptr);
	EXPECT_EQ(Controller->PlayerCameraManager, nullptr);
	EXPECT_EQ(UGameplayStatics::GetPlayerPawn(Kit.World(), 0), nullptr);
}

TEST_F(FrameworkTest, WhatTheEngineHoldsOutlivesFramesAndLooseObjectsGo)
{
	StartLevel(TwoRecorders("KeepMap"), WithSubsystems({UTestSubsystemA::StaticClass()}));
	ATestRecorderActor* A = Actor("A");
	// The outer is A, and registering makes the component one of A's own, which is what has to
	// keep it alive below.
	UTestRecorderComponent* Late = NewObject<UTestRecorderComponent>(A, FName("Late"));
	Late->RegisterComponent();
	// The array is of weak pointers, so each object here survives through the engine's own
	// references and not through the test's.
	const TWeakObjectPtr<UObject> Kept[] = {Kit.World(),  Kit.GameInstance(),       Kit.Subsystem<UTestSubsystemA>(),
	                                        A,            A->GetRootComponent(),    Late,
	                                        Kit.PlayerController(), Kit.Engine()->GameViewport};
	// No reference but this weak one, so the first collection may take it.
	TWeakObjectPtr<UObject> Loose(NewObject<UObject>());
	Kit.TickFrames(3);
	for (const TWeakObjectPtr<UObject>& Object : Kept) EXPECT_TRUE(Object.IsValid());
	EXPECT_TRUE(A->GetOwnedComponents().Contains(Late));
	EXPECT_TRUE(Loose.IsStale());
}

TEST_F(FrameworkTest, TravelAndShutdownFreeWhatTheyLeaveBehind)
{
	StartLevel(TwoRecorders("FirstMap"), WithSubsystems({UTestSubsystemA::StaticClass()}));
	Kit.AddLevel(TwoRecorders("SecondMap"));
	// Must be read before Travel: both maps place an actor named A, and afterwards the same calls
	// would find the new world's objects.
	TWeakObjectPtr<UObject> OldWorld(Kit.World()), OldActor(Actor("A")), OldController(Kit.PlayerController());
	TWeakObjectPtr<UObject> GameInstance(Kit.GameInstance()), Subsystem(Kit.Subsystem<UTestSubsystemA>());
	ASSERT_TRUE(Kit.Travel("SecondMap"));
	EXPECT_TRUE(OldWorld.IsStale());
	EXPECT_TRUE(OldActor.IsStale());
	EXPECT_TRUE(OldController.IsStale());
	// The game instance and its subsystems outlive a change of world and go only at shutdown.
	EXPECT_TRUE(GameInstance.IsValid());
	EXPECT_TRUE(Subsystem.IsValid());
	Kit.Shutdown();
	EXPECT_TRUE(GameInstance.IsStale());
	EXPECT_TRUE(Subsystem.IsStale());
}

TEST_F(FrameworkTest, AnObjectPendingDestructionNoLongerTicksAndLeavesWhenCollected)
{
	StartLevel(TwoRecorders("TickMap"));
	// The checks below are relative to this count, so tickables registered earlier do not matter.
	const int32 Registered = FTickableGameObject::GetNumRegistered();
	TWeakObjectPtr<UTestTickableObject> Weak;
	{
		// Without this strong hold the collection at the end of the first Tick would free the
		// object before it could be destroyed by hand.
		TStrongObjectPtr<UTestTickableObject> Held(NewObject<UTestTickableObject>());
		Weak = Held.Get();
		EXPECT_EQ(FTickableGameObject::GetNumRegistered(), Registered + 1);
		Kit.Tick();
		EXPECT_EQ(FFrameworkEventLog::Count("TickableObject"), 1);
		// Destruction begins while the object is still held. Leaving the scope drops the hold, so
		// the next frame can collect it, and the unchanged event count shows that it did not tick
		// again first.
		Held->ConditionalBeginDestroy();
	}
	Kit.Tick();
	EXPECT_EQ(FFrameworkEventLog::Count("TickableObject"), 1);
	EXPECT_TRUE(Weak.IsStale());
	EXPECT_EQ(FTickableGameObject::GetNumRegistered(), Registered);
}
