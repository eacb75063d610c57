#pragma once
// The game world: the actors of one level, its clock, its timers and its pause state.
//
// Actors are kept in a fixed order: the level's placed actors in placement order, then
// every spawned actor in spawn order (the player controller and its camera manager are
// spawned by the engine right after the placed actors). Every look-up (the gameplay
// statics, GetFirstPlayerController) walks that order and skips destroyed actors.
//
// Spawning: SpawnActor puts the actor at the origin unless told otherwise; an actor
// spawned into a world that has begun play begins play before SpawnActor returns.
// Destroying: Destroy ends the actor's play and marks it (and its components) pending
// destruction at once, so weak references read empty; it leaves the list at the end of
// the frame, when the engine collects garbage.
//
// Time: GetDeltaSeconds is the frame's real delta times the world's time dilation
// (also while paused, so pause-time effects can divide the dilation back out).
// GetTimeSeconds advances by that delta only while not paused; GetUnpausedTimeSeconds
// advances by it always; GetRealTimeSeconds advances by the undilated delta always.
// A new world starts unpaused with a dilation of 1.
#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"
#include "Engine/EngineTypes.h"
#include "Engine/LevelDescription.h"
#include "TimerManager.h"
#include "UObject/CoreUObjectDelegates.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"
#include "World.generated.h"

class AActor;
class APawn;
class APlayerController;
class UGameInstance;
class ULevel;

struct FActorSpawnParameters
{
	// A name for the actor; none makes one from the class ("CameraActor_3"). A name
	// taken by a live actor of the world fails the spawn.
	FName Name;
	AActor* Template = nullptr;
	AActor* Owner = nullptr;
	APawn* Instigator = nullptr;
	ULevel* OverrideLevel = nullptr;
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
	bool bNoFail = false;
	// Leaves begin play to the caller (FinishSpawning) even in a running world.
	bool bDeferConstruction = false;
	EObjectFlags ObjectFlags = RF_Transactional;
};

namespace EWorldType
{
enum Type
{
	None,
	Game,
	Editor,
	PIE,
	EditorPreview,
	GamePreview,
	GameRPC,
	Inactive,
};
}

UCLASS(Config = Engine)
class UWorld : public UObject
{
	GENERATED_BODY()

public:
	UWorld();
	~UWorld() override;

	// Its actors and its game instance.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	// ---- Spawning -------------------------------------------------------------------
	// Null on failure (no class, not an actor class, abstract class, name taken, the
	// world torn down, or a failure injected for tests); failures are logged.
	AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
	                   const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, const FTransform* Transform,
	                   const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActorAbsolute(UClass* Class, const FTransform& AbsoluteTransform,
	                           const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return SpawnActor(Class, &AbsoluteTransform, SpawnParameters);
	}

	template <class T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastSpawned<T>(SpawnActor(T::StaticClass(), static_cast<const FTransform*>(nullptr), SpawnParameters));
	}
	template <class T>
	T* SpawnActor(const FVector& Location, const FRotator& Rotation,
	              const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastSpawned<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastSpawned<T>(SpawnActor(Class, static_cast<const FTransform*>(nullptr), SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
	              const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastSpawned<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FTransform& Transform,
	              const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastSpawned<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}

	// Tests make spawns fail with this: while set, a spawn whose class the filter answers
	// true for fails (and logs). Program-wide, so it covers the worlds made by travel.
	using FSpawnFailureFilter = TFunction<bool(const UWorld& World, UClass* Class)>;
	static void SetSpawnFailureFilter(FSpawnFailureFilter Filter);
	static void ClearSpawnFailureFilter();

	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

	// ---- Actors ---------------------------------------------------------------------
	// Live actors (not destroyed) in the world's order, optionally only those of a class.
	void GetLiveActors(TArray<AActor*>& OutActors, const UClass* Class = nullptr) const;
	// Every actor still in the list, destroyed ones included until the end of the frame.
	const TArray<AActor*>& GetActorList() const { return Actors; }
	// The live actor of that name, or null.
	AActor* FindActorByName(FName Name) const;

	APlayerController* GetFirstPlayerController() const;
	template <class T>
	T* GetFirstPlayerController() const
	{
		return Cast<T>(reinterpret_cast<UObject*>(GetFirstPlayerController()));
	}

	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	template <class T>
	T* GetGameInstance() const
	{
		return Cast<T>(reinterpret_cast<UObject*>(GetGameInstance()));
	}
	void SetGameInstance(UGameInstance* InGameInstance) { OwningGameInstance = InGameInstance; }

	// ---- Time, pause, timers ----------------------------------------------------------
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }
	double GetTimeSeconds() const { return TimeSeconds; }
	double GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
	double GetRealTimeSeconds() const { return RealTimeSeconds; }
	bool IsPaused() const { return bPaused; }
	void SetPaused(bool bInPaused) { bPaused = bInPaused; }
	// The world's time dilation, clamped to [0.0001, 20] as the engine does.
	float GetTimeDilation() const { return TimeDilation; }
	void SetTimeDilation(float InDilation);
	FTimerManager& GetTimerManager() const { return *TimerManager; }

	// ---- Level ------------------------------------------------------------------------
	// The short map name ("M3_Main").
	FString GetMapName() const { return MapName; }
	void SetMapName(const FString& InMapName) { MapName = InMapName; }
	// The level's collision geometry, for the collision world of the trace queries.
	const TArray<FLevelGeometryDescription>& GetLevelGeometry() const { return LevelGeometry; }
	void SetLevelGeometry(const TArray<FLevelGeometryDescription>& InGeometry) { LevelGeometry = InGeometry; }
	bool IsGameWorld() const { return WorldType == EWorldType::Game; }
	EWorldType::Type WorldType = EWorldType::Game;

	// ---- Play ---------------------------------------------------------------------------
	// Begins play of every actor in order; actors spawned afterwards begin play at once.
	void BeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }
	bool AreActorsInitialized() const { return bBegunPlay; }
	bool IsTearingDown() const { return bTearingDown; }

	// One frame of the world: advances the clock, ticks the actors in order (each actor,
	// then its components in their order; while paused only ticks marked to tick even
	// when paused), then the timers unless paused. Actors spawned during the actor ticks
	// first tick in the next frame.
	void Tick(ELevelTick TickType, float RealDeltaSeconds);
	// Drops destroyed actors from the list (the engine does it at the end of the frame,
	// before collecting garbage).
	void RemoveDestroyedActors();
	// Ends play of every actor (EndPlay with the reason), broadcasts the world's
	// tear-down and clean-up events and destroys every actor and component, so weak
	// references to them read empty. The world object itself is destroyed by the caller.
	void TearDown(EEndPlayReason::Type Reason);

private:
	template <class T>
	static T* CastSpawned(AActor* Actor)
	{
		return Cast<T>(reinterpret_cast<UObject*>(Actor));
	}
	void FinishSpawn(AActor* Actor);

	TArray<AActor*> Actors;
	// The first live player controller in Actors, found again only after Actors or a
	// controller's state changed: every camera frame asks for it many times.
	mutable APlayerController* FirstPlayerController = nullptr;
	mutable bool bFirstPlayerControllerKnown = false;
	UGameInstance* OwningGameInstance = nullptr;
	FTimerManager* TimerManager = nullptr;
	FString MapName;
	TArray<FLevelGeometryDescription> LevelGeometry;
	float DeltaTimeSeconds = 0.0f;
	double TimeSeconds = 0.0;
	double UnpausedTimeSeconds = 0.0;
	double RealTimeSeconds = 0.0;
	float TimeDilation = 1.0f;
	bool bPaused = false;
	bool bBegunPlay = false;
	bool bTearingDown = false;
	bool bTickingActors = false;
	int32 NameCounter = 0;
	friend class AActor;
};

struct FWorldDelegates
{
	DECLARE_MULTICAST_DELEGATE_OneParam(FWorldEvent, UWorld*);
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FWorldCleanupEvent, UWorld*, bool /*bSessionEnded*/, bool /*bCleanupResources*/);

	// A world was made (before its actors exist).
	static FWorldEvent OnPostWorldCreation;
	// A world's tear-down starts (before its actors end play).
	static FWorldEvent OnWorldBeginTearDown;
	// A world's actors have ended play; they are destroyed right after.
	static FWorldCleanupEvent OnWorldCleanup;
};
