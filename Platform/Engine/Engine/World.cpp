/*
 * Spawns, ticks and destroys the actors of one level and keeps its clocks. The work centres on one
 * ordered actor list: spawning appends to it, begin play and the tick walk it, and destroying only
 * marks an actor, which leaves the list later. Spawning and destroying also clear the flag that
 * says the cached first player controller is current. BeginPlay lets actors tick; TearDown ends
 * that for good, since its flag is not cleared again and blocks later spawns and actor ticks.
 */
#include "Engine/World.h"

#include "Engine/EngineLogs.h"
#include "GameFramework/Actor.h"
#include "Engine/GameInstance.h"
#include "GameFramework/PlayerController.h"
#include "UObject/GCObject.h"

DEFINE_LOG_CATEGORY(LogEngine);
DEFINE_LOG_CATEGORY(LogActor);
DEFINE_LOG_CATEGORY(LogSpawn);
DEFINE_LOG_CATEGORY(LogLoad);
DEFINE_LOG_CATEGORY(LogWorld);

FCoreUObjectDelegates::FPreLoadMapDelegate FCoreUObjectDelegates::PreLoadMap;
FCoreUObjectDelegates::FPostLoadMapDelegate FCoreUObjectDelegates::PostLoadMapWithWorld;
FWorldDelegates::FWorldEvent FWorldDelegates::OnPostWorldCreation;
FWorldDelegates::FWorldEvent FWorldDelegates::OnWorldBeginTearDown;
FWorldDelegates::FWorldCleanupEvent FWorldDelegates::OnWorldCleanup;

namespace
{
// A function-local static is built on first use, so it does not depend on the start-up order of
// other files' statics.
UWorld::FSpawnFailureFilter& SpawnFailureFilter()
{
	static UWorld::FSpawnFailureFilter Filter;
	return Filter;
}
}

// The world owns its timer manager from construction on, because GetTimerManager returns a
// reference to it.
UWorld::UWorld() : TimerManager(new FTimerManager) {}

UWorld::~UWorld() { delete TimerManager; }

void UWorld::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UWorld* This = static_cast<UWorld*>(InThis);
	Collector.AddReferencedObjects(This->Actors, This);
	This->Actors.Remove(nullptr);
	Collector.AddReferencedObject(This->OwningGameInstance, This);
	Super::AddReferencedObjects(InThis, Collector);
}

void UWorld::SetSpawnFailureFilter(FSpawnFailureFilter Filter) { SpawnFailureFilter() = std::move(Filter); }

void UWorld::ClearSpawnFailureFilter() { SpawnFailureFilter() = nullptr; }

void UWorld::SetTimeDilation(float InDilation)
{
	// The lower bound turns 0 or a negative value into 0.0001, so callers can divide by the
	// dilation.
	TimeDilation = FMath::Clamp(InDilation, 0.0001f, 20.0f);
}

// A missing location or rotation becomes zero here, so a transform is always passed on. In the
// overload below, a null transform instead leaves the root where its class put it.
AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
                           const FActorSpawnParameters& SpawnParameters)
{
	const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator, Location ? *Location : FVector::ZeroVector);
	return SpawnActor(Class, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
	if (!Class)
	{
		UE_LOG(LogSpawn, Warning, "SpawnActor failed because no class was specified");
		return nullptr;
	}
	if (bTearingDown || HasAnyFlags(RF_ClassDefaultObject))
	{
		UE_LOG(LogSpawn, Warning, "SpawnActor failed because the world is being torn down (class %s)", *Class->GetName());
		return nullptr;
	}
	if (!Class->IsChildOf(AActor::StaticClass()))
	{
		UE_LOG(LogSpawn, Warning, "SpawnActor failed because %s is not an actor class", *Class->GetName());
		return nullptr;
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogSpawn, Warning, "SpawnActor failed because class %s is abstract", *Class->GetName());
		return nullptr;
	}
	// Asked only after the class checks have passed; an empty filter fails nothing.
	if (SpawnFailureFilter() && SpawnFailureFilter()(*this, Class))
	{
		UE_LOG(LogSpawn, Warning, "SpawnActor failed for class %s (failure injected)", *Class->GetName());
		return nullptr;
	}
	FName Name = SpawnParameters.Name;
	if (!Name.IsNone())
	{
		if (FindActorByName(Name))
		{
			UE_LOG(LogSpawn, Warning, "SpawnActor failed because an actor named %s already exists", *Name.ToString());
			return nullptr;
		}
	}
	else
	{
		// The counter is shared by all classes of this world: CameraActor_0 may be followed by
		// SkyLight_1. The loop skips numbers that an explicitly named actor already uses.
		do
		{
			Name = FName(FString::Printf("%s_%d", *Class->GetName(), NameCounter++));
		} while (FindActorByName(Name));
	}

	AActor* Actor = static_cast<AActor*>(StaticConstructObject(Class, this, Name, SpawnParameters.ObjectFlags));
	if (!Actor) return nullptr;
	Actor->SetOwner(SpawnParameters.Owner);
	// Listed before its components are registered, so look-ups made from those callbacks already
	// find the actor.
	Actors.Add(Actor);
	bFirstPlayerControllerKnown = false;

	// A native actor that set no root gets its first unattached scene component as root.
	if (!Actor->GetRootComponent())
	{
		TArray<USceneComponent*> SceneComponents;
		Actor->GetComponents(SceneComponents);
		for (USceneComponent* C : SceneComponents)
			if (!C->GetAttachParent())
			{
				UE_LOG(LogActor, Warning, "%s has scene components but none is its root; using %s", *Actor->GetName(),
				       *C->GetName());
				Actor->SetRootComponent(C);
				break;
			}
	}
	if (USceneComponent* Root = Actor->GetRootComponent(); Root && Transform && !Root->GetAttachParent())
	{
		// The root's own relative transform (from the class) composed with the spawn
		// transform; an identity root takes the spawn values as given.
		const FTransform RootRelative = Root->GetRelativeTransform();
		if (RootRelative.Equals(FTransform::Identity, 0.0))
		{
			Root->SetRelativeLocationAndRotation(Transform->GetLocation(), Transform->Rotator());
			Root->SetRelativeScale3D(Transform->GetScale3D());
		}
		else
		{
			// The left transform applies first: a root offset of (10,0,0) spawned at (100,0,0)
			// with yaw 90 and unit scale ends at (100,10,0).
			Root->SetRelativeTransform(RootRelative * *Transform);
		}
	}
	Actor->RegisterAllComponents();
	Actor->PostInitializeComponents();
	// PostInitializeComponents or begin play may destroy the actor, hence the validity test before
	// each use; such a spawn returns null.
	if (IsValid(Actor) && bBegunPlay && !SpawnParameters.bDeferConstruction) Actor->DispatchBeginPlay();
	return IsValid(Actor) ? Actor : nullptr;
}

bool UWorld::DestroyActor(AActor* Actor, bool /*bNetForce*/, bool /*bShouldModifyLevel*/)
{
	if (!Actor || Actor->GetWorld() != this) return false;
	if (Actor->IsActorBeingDestroyed() || Actor->IsGarbage()) return true;
	// Set before the callbacks, so a DestroyActor call from inside them returns true at once.
	// Marking as garbage comes last, which keeps the actor valid while they run.
	Actor->bActorIsBeingDestroyed = true;
	bFirstPlayerControllerKnown = false;
	Actor->Destroyed();
	Actor->RouteEndPlay(EEndPlayReason::Destroyed);
	Actor->MarkActorAndComponentsAsGarbage();
	return true;
}

void UWorld::GetLiveActors(TArray<AActor*>& OutActors, const UClass* Class) const
{
	OutActors.Reset();
	for (AActor* A : Actors)
		if (IsValid(A) && !A->IsActorBeingDestroyed() && (!Class || A->IsA(Class))) OutActors.Add(A);
}

// An actor whose destruction callbacks are still running is found too, so its name stays taken
// until it is marked as garbage.
AActor* UWorld::FindActorByName(FName Name) const
{
	for (AActor* A : Actors)
		if (IsValid(A) && A->GetFName() == Name) return A;
	return nullptr;
}

APlayerController* UWorld::GetFirstPlayerController() const
{
	// A known null is an answer as well and saves the scan. A cached controller that has since
	// been destroyed falls through to a new search.
	if (bFirstPlayerControllerKnown)
	{
		if (!FirstPlayerController) return nullptr;
		if (IsValid(FirstPlayerController) && !FirstPlayerController->IsActorBeingDestroyed())
			return FirstPlayerController;
	}
	FirstPlayerController = nullptr;
	for (AActor* A : Actors)
		if (IsValid(A) && !A->IsActorBeingDestroyed() && A->IsA(APlayerController::StaticClass()))
		{
			FirstPlayerController = static_cast<APlayerController*>(A);
			break;
		}
	bFirstPlayerControllerKnown = true;
	return FirstPlayerController;
}

void UWorld::BeginPlay()
{
	if (bBegunPlay) return;
	// Set before the walk, so that SpawnActor begins actors spawned by these callbacks, which the
	// snapshot does not contain.
	bBegunPlay = true;
	// Actors spawned by begin play callbacks are begun by SpawnActor itself.
	const TArray<AActor*> Snapshot = Actors;
	for (AActor* A : Snapshot)
		if (IsValid(A)) A->DispatchBeginPlay();
}

void UWorld::Tick(ELevelTick TickType, float RealDeltaSeconds)
{
	const float Delta = RealDeltaSeconds * TimeDilation;
	// With a real delta of 0.1 and a dilation of 0.5, a paused frame reports 0.05, adds 0.1 to
	// real time and 0.05 to unpaused time, and leaves TimeSeconds alone. The clocks run even
	// before begin play.
	DeltaTimeSeconds = Delta;
	RealTimeSeconds += static_cast<double>(RealDeltaSeconds);
	UnpausedTimeSeconds += static_cast<double>(Delta);
	if (!bPaused) TimeSeconds += static_cast<double>(Delta);
	if (!bBegunPlay || bTearingDown) return;

	const ELevelTick ActorTickType = bPaused ? LEVELTICK_PauseTick : TickType;
	bTickingActors = true;
	// Only the actors present when the tick starts (the list only grows during a frame).
	const int32 Count = Actors.Num();
	// Walked by index because a spawn during the loop can reallocate the array.
	for (int32 i = 0; i < Count; ++i)
	{
		AActor* A = Actors[i];
		// Skips actors whose begin play was deferred and has not happened yet.
		if (IsValid(A) && A->HasActorBegunPlay()) A->TickActorAndComponents(Delta, ActorTickType, bPaused);
	}
	bTickingActors = false;
	if (!bPaused) TimerManager->Tick(Delta);
}

void UWorld::RemoveDestroyedActors()
{
	if (Actors.RemoveAll([](AActor* A) { return !IsValid(A); }) > 0) bFirstPlayerControllerKnown = false;
}

void UWorld::TearDown(EEndPlayReason::Type Reason)
{
	if (bTearingDown) return;
	// Set first, so callbacks below cannot spawn into the dying world or start a second tear-down.
	bTearingDown = true;
	FWorldDelegates::OnWorldBeginTearDown.Broadcast(this);
	const TArray<AActor*> Snapshot = Actors;
	for (AActor* A : Snapshot)
		if (IsValid(A)) A->RouteEndPlay(Reason);
	FWorldDelegates::OnWorldCleanup.Broadcast(this, true, true);
	// Drops every pending timer. The fresh manager keeps GetTimerManager usable, but references
	// obtained earlier are now dangling.
	delete TimerManager;
	TimerManager = new FTimerManager;
	// Every actor reads as gone before the first destructor runs; then they are destroyed
	// in the world's order. Actors are inners of the world only, so destroying one never
	// destroys another.
	for (AActor* A : Snapshot)
		if (A) A->MarkActorAndComponentsAsGarbage();
	// Tests only for null, since the loop above has made every actor invalid.
	for (AActor* A : Snapshot)
		if (A) A->ConditionalBeginDestroy();
	Actors.Empty();
	bFirstPlayerControllerKnown = false;
	bBegunPlay = false;
}
