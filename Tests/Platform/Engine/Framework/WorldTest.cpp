// The world's actors: order of look-ups, spawning, destroying.
#include "Camera/CameraActor.h"
#include "FrameworkTestSupport.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
// The tag and the class pick different subsets: "Shared" gives First, Camera and Last, the
// recorder class gives First, Untagged and Last, and both together give First and Last.
FLevelDescription TaggedLevel()
{
	FLevelDescription Level("WorldMap");
	Level.AddActor("TestRecorderActor", "First").WithTag("Shared");
	Level.AddActor("CameraActor", "Camera").WithTag("Shared").WithTag("Camera_1_1");
	Level.AddActor("TestRecorderActor", "Untagged");
	Level.AddActor("TestRecorderActor", "Last").WithTag("Shared");
	return Level;
}

// Keeps the order of the input, which the look-up tests compare, and expects no null entries.
TArray<FString> Names(const TArray<AActor*>& Actors)
{
	TArray<FString> Out;
	for (AActor* A : Actors) Out.Add(A->GetName());
	return Out;
}
}

TEST_F(FrameworkTest, LookupsFollowPlacementOrderThenSpawnOrder)
{
	StartLevel(TaggedLevel());
	FActorSpawnParameters Params;
	Params.Name = FName("Spawned");
	AActor* Spawned = Kit.World()->SpawnActor<ATestRecorderActor>(ATestRecorderActor::StaticClass(), Params);
	// The tag is added after the spawn and is still found below, so look-ups go by the tags an
	// actor has at the time of the call.
	Spawned->Tags.Add(FName("Shared"));

	TArray<AActor*> Out;
	UGameplayStatics::GetAllActorsWithTag(Kit.World(), FName("Shared"), Out);
	EXPECT_EQ(Names(Out), (TArray<FString>{"First", "Camera", "Last", "Spawned"}));
	// Tags compare without regard to case.
	UGameplayStatics::GetAllActorsWithTag(Kit.World(), FName("shared"), Out);
	// Four and not eight: the look-up empties Out before filling it, so one array can serve
	// several calls.
	EXPECT_EQ(Out.Num(), 4);

	UGameplayStatics::GetAllActorsOfClass(Kit.World(), ATestRecorderActor::StaticClass(), Out);
	EXPECT_EQ(Names(Out), (TArray<FString>{"First", "Untagged", "Last", "Spawned"}));
	// Every actor: the placed ones, then the player controller and its camera manager
	// (spawned when the level starts), then later spawns.
	UGameplayStatics::GetAllActorsOfClass(Kit.World(), AActor::StaticClass(), Out);
	// Four placed actors, the player controller, its camera manager and the one spawned above make
	// seven. The indices below rely on this count, hence the assert.
	ASSERT_EQ(Out.Num(), 7);
	EXPECT_EQ(Out[4], Kit.PlayerController());
	EXPECT_EQ(Out[5], UGameplayStatics::GetPlayerCameraManager(Kit.World(), 0));
	EXPECT_EQ(Out[6], Spawned);

	EXPECT_EQ(UGameplayStatics::GetActorOfClass(Kit.World(), ACameraActor::StaticClass())->GetName(), FString("Camera"));
	// Both conditions must hold: Camera drops out by its class and Untagged by its tag.
	UGameplayStatics::GetAllActorsOfClassWithTag(Kit.World(), ATestRecorderActor::StaticClass(), FName("Shared"), Out);
	EXPECT_EQ(Names(Out), (TArray<FString>{"First", "Last", "Spawned"}));
}

TEST_F(FrameworkTest, LookupsSkipDestroyedActorsAtOnce)
{
	StartLevel(TaggedLevel());
	// No tick follows before the look-ups, so the destroyed actor is still in the world's list and
	// has to be filtered out.
	Actor("First")->Destroy();
	TArray<AActor*> Out;
	UGameplayStatics::GetAllActorsWithTag(Kit.World(), FName("Shared"), Out);
	EXPECT_EQ(Names(Out), (TArray<FString>{"Camera", "Last"}));
	// With First gone, the next recorder actor in placement order becomes the answer.
	EXPECT_EQ(UGameplayStatics::GetActorOfClass(Kit.World(), ATestRecorderActor::StaticClass())->GetName(),
	          FString("Untagged"));
	// The end of the frame removes the actor from the list for good. The order of those left must
	// not change.
	Kit.Tick();
	UGameplayStatics::GetAllActorsOfClass(Kit.World(), ATestRecorderActor::StaticClass(), Out);
	EXPECT_EQ(Names(Out), (TArray<FString>{"Untagged", "Last"}));
}

TEST_F(FrameworkTest, LookupsWithoutAWorldOrWithNoneAnswerNothing)
{
	StartLevel(TaggedLevel());
	TArray<AActor*> Out;
	// A stale entry, so that an early return which leaves the array untouched would be noticed.
	Out.Add(nullptr);
	UGameplayStatics::GetAllActorsWithTag(nullptr, FName("Shared"), Out);
	EXPECT_TRUE(Out.IsEmpty());
	UGameplayStatics::GetAllActorsWithTag(Kit.World(), NAME_None, Out);
	EXPECT_TRUE(Out.IsEmpty());
	UGameplayStatics::GetAllActorsOfClass(Kit.World(), nullptr, Out);
	EXPECT_TRUE(Out.IsEmpty());
	// An abstract class has no instances of its own and none of a derived class was placed, so the
	// answer is null.
	EXPECT_EQ(UGameplayStatics::GetActorOfClass(Kit.World(), ATestAbstractActor::StaticClass()), nullptr);
	// The transient package is a valid object but belongs to no world, unlike the null context
	// above.
	EXPECT_EQ(UGameplayStatics::GetActorOfClass(GetTransientPackage(), ACameraActor::StaticClass()), nullptr);
}

TEST_F(FrameworkTest, ASpawnedActorBeginsPlayBeforeSpawnActorReturns)
{
	StartLevel(TaggedLevel());
	FFrameworkEventLog::Clear();
	FActorSpawnParameters Params;
	Params.Name = FName("Fresh");
	ATestRecorderActor* Fresh = Kit.World()->SpawnActor<ATestRecorderActor>(ATestRecorderActor::StaticClass(), Params);
	ASSERT_NE(Fresh, nullptr);
	EXPECT_TRUE(Fresh->HasActorBegunPlay());
	// Components begin play inside the actor's BeginPlay (before its own override logs).
	EXPECT_EQ(FFrameworkEventLog::Events(), (TArray<FString>{"BeginPlay:Fresh.Recorder", "BeginPlay:Fresh"}));
	// No transform was given, so the actor stands at the origin without rotation.
	EXPECT_EQ(Fresh->GetActorLocation(), FVector::ZeroVector);
	EXPECT_EQ(Fresh->GetActorRotation(), FRotator::ZeroRotator);
}

TEST_F(FrameworkTest, SpawnActorPlacesTheActorWhereItIsAsked)
{
	StartLevel(TaggedLevel());
	const FVector Location(100.0, -50.0, 25.0);
	// Yaw 270 lies outside (-180, 180] on purpose: it comes back from the spawn as 270 - 360 =
	// -90.
	const FRotator Rotation(10.0, 270.0, 0.0);
	ATestRecorderActor* A = Kit.Spawn<ATestRecorderActor>(nullptr, Location, Rotation);
	ASSERT_NE(A, nullptr);
	EXPECT_EQ(A->GetActorLocation(), Location);
	// The spawn goes through a transform (as the engine's does): the same orientation
	// comes back, with the yaw in (-180, 180].
	EXPECT_TRUE(A->GetActorQuat().Equals(Rotation.Quaternion(), 1e-9));
	EXPECT_NEAR(A->GetActorRotation().Yaw, -90.0, 1e-9);
	EXPECT_NEAR(A->GetActorRotation().Pitch, 10.0, 1e-9);
	// Set afterwards without a parent, a rotation reads back exactly as given.
	A->SetActorRotation(Rotation);
	// Exact equality, with yaw still 270: the rotation set here is not passed through a quaternion
	// on its way back.
	EXPECT_EQ(A->GetActorRotation(), Rotation);
}

TEST_F(FrameworkTest, SpawnFailuresAnswerNullAndAreLogged)
{
	StartLevel(TaggedLevel());
	// One refused spawn: what is asked for and the message expected in the log.
	struct FCase
	{
		UClass* Class;
		FName Name;
		const char* Log;
	};
	// SpawnActor takes the class as a run-time value, so a class that is not an actor's compiles
	// and must be refused by the call. The last row reuses the name of a placed actor.
	const FCase Cases[] = {
		{nullptr, NAME_None, "SpawnActor failed because no class was specified"},
		{ATestAbstractActor::StaticClass(), NAME_None, "SpawnActor failed because class TestAbstractActor is abstract"},
		{UTestSubsystemA::StaticClass(), NAME_None, "SpawnActor failed because TestSubsystemA is not an actor class"},
		{ATestRecorderActor::StaticClass(), FName("First"),
		 "SpawnActor failed because an actor named First already exists"},
	};
	for (const FCase& C : Cases)
	{
		FActorSpawnParameters Params;
		Params.Name = C.Name;
		// The cast gives the null argument the type of a transform pointer, which a bare nullptr
		// would not have. The missing transform is not the reason for the failure.
		EXPECT_EQ(Kit.World()->SpawnActor(C.Class, static_cast<const FTransform*>(nullptr), Params), nullptr) << C.Log;
		EXPECT_TRUE(Kit.LogContains(C.Log)) << C.Log;
	}
}

TEST_F(FrameworkTest, InjectedSpawnFailuresHitOnlyTheirClassesUntilCleared)
{
	StartLevel(TaggedLevel());
	// The failure is registered for a base class and also hits the classes derived from it. The
	// logged message names the class that was asked for, not the one registered.
	Kit.FailSpawnsOf(ATestRecorderActor::StaticClass());
	EXPECT_EQ(Kit.Spawn<ATestPausedTickActor>(), nullptr); // derived from it
	EXPECT_NE(Kit.Spawn<ACameraActor>(), nullptr);
	EXPECT_TRUE(Kit.LogContains("SpawnActor failed for class TestPausedTickActor (failure injected)"));
	Kit.ClearSpawnFailures();
	EXPECT_NE(Kit.Spawn<ATestPausedTickActor>(), nullptr);
}

TEST_F(FrameworkTest, DestroyEndsPlayOnceAndEmptiesWeakReferencesAtOnce)
{
	StartLevel(TaggedLevel());
	ATestRecorderActor* A = Actor("First");
	TWeakObjectPtr<ATestRecorderActor> Weak = A;
	TWeakObjectPtr<UTestRecorderComponent> WeakComponent = A->Recorder;
	FFrameworkEventLog::Clear();
	EXPECT_TRUE(A->Destroy());
	// On the way out the actor comes before its component, the reverse of BeginPlay, where the
	// component is first.
	EXPECT_EQ(FFrameworkEventLog::Events(),
	          (TArray<FString>{"Destroyed:First", "EndPlay:First", "EndPlay:First.Recorder"}));
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(WeakComponent.IsValid());
	// Reading A is still allowed here, because the object is only marked and its memory stays
	// until the frame ends.
	EXPECT_FALSE(IsValid(A));
	// Still listed (not deleted) until the end of the frame.
	EXPECT_TRUE(Kit.World()->GetActorList().Contains(A));
	// A second Destroy also answers true but does not run the end of play again, as the count
	// below shows.
	EXPECT_TRUE(A->Destroy());
	EXPECT_EQ(FFrameworkEventLog::Count("EndPlay:First"), 1);
	Kit.Tick();
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:First"), 0);
	// A must not be used any more after the tick. Weak.Get() is null by now, so this checks that
	// the list keeps no empty slot.
	EXPECT_FALSE(Kit.World()->GetActorList().Contains(static_cast<AActor*>(Weak.Get())));
	// Three of the four placed actors are left, plus the player controller and its camera manager.
	EXPECT_EQ(Kit.World()->GetActorList().Num(), 5);
}

TEST_F(FrameworkTest, AnActorDestroyedDuringTheTickIsNotTickedAfterwards)
{
	StartLevel(TaggedLevel());
	// First ticks before Last, so Last is destroyed while the world is still going through its
	// actors. Untagged, between the two, must tick as usual.
	Actor("First")->OnTick = [this](ATestRecorderActor&, float) { Actor("Last")->Destroy(); };
	FFrameworkEventLog::Clear();
	Kit.Tick();
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:First"), 1);
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:Untagged"), 1);
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:Last"), 0);
}

// The world keeps its first player controller between look-ups; one that goes, or one placed
// before it later, is seen at once.
TEST_F(FrameworkTest, TheFirstPlayerControllerIsKeptUntilTheActorsChange)
{
	StartLevel(TaggedLevel());
	UWorld* World = Kit.World();
	APlayerController* First = World->GetFirstPlayerController();
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(World->GetFirstPlayerController(), First);
	APlayerController* Second = World->SpawnActor<APlayerController>();
	ASSERT_NE(Second, nullptr);
	// A controller spawned later stands behind the first in the list and does not take its place.
	EXPECT_EQ(World->GetFirstPlayerController(), First);
	First->Destroy();
	// No tick in between: the kept pointer is dropped on Destroy, not when the actor is deleted.
	EXPECT_EQ(World->GetFirstPlayerController(), Second);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 0), Second);
	// The end of the frame deletes First. The answer has to stay the same after that change to the
	// list.
	Kit.Tick();
	EXPECT_EQ(World->GetFirstPlayerController(), Second);
	Second->Destroy();
	// With both controllers destroyed nothing is left to fall back on, and the look-up for the
	// pawn also answers null instead of going through a missing controller.
	EXPECT_EQ(World->GetFirstPlayerController(), nullptr);
	EXPECT_EQ(UGameplayStatics::GetPlayerPawn(World, 0), nullptr);
	APlayerController* Third = World->SpawnActor<APlayerController>();
	// The null answer just given must not be kept: a new controller is found at once.
	EXPECT_EQ(World->GetFirstPlayerController(), Third);
}

TEST_F(FrameworkTest, TheLocalPlayerIsIndexZero)
{
	FLevelDescription Level = TaggedLevel();
	// PossessedByPlayer links the pawn and the controller when the level starts, so no test code
	// has to call Possess. The last check reads the link from the pawn's side.
	Level.AddActor("TestPawn", "Hero").PossessedByPlayer();
	StartLevel(Level);
	APlayerController* Controller = UGameplayStatics::GetPlayerController(Kit.World(), 0);
	ASSERT_NE(Controller, nullptr);
	EXPECT_EQ(Controller, Kit.World()->GetFirstPlayerController());
	// There is one local player, so index 1 is out of range and answers null rather than the first
	// player.
	EXPECT_EQ(UGameplayStatics::GetPlayerController(Kit.World(), 1), nullptr);
	// An actor serves as context as well as the world does, since the world is found through it.
	EXPECT_EQ(UGameplayStatics::GetPlayerPawn(Actor("First"), 0), Actor<ATestPawn>(TEXT("Hero")));
	EXPECT_EQ(UGameplayStatics::GetPlayerPawn(Kit.World(), 1), nullptr);
	EXPECT_EQ(UGameplayStatics::GetPlayerCameraManager(Kit.World(), 0), Controller->PlayerCameraManager);
	EXPECT_EQ(UGameplayStatics::GetGameInstance(Actor("First")), Kit.GameInstance());
	EXPECT_EQ(UGameplayStatics::GetGameInstance(nullptr), nullptr);
	EXPECT_EQ(Actor<ATestPawn>(TEXT("Hero"))->GetController(), Controller);
}
