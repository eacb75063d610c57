/*
 * Runs the game's life cycle: StartGame creates the viewport, game instance and first world, Tick
 * advances one frame, and ShutdownGame takes everything down again. CurrentWorld is the shared
 * state; LoadMap replaces it and DestroyCurrentWorld clears it, each also telling the viewport and
 * the game instance. SetClientTravel only stores a URL, which Tick acts on at the end of the
 * frame, when no world code is running. A level is loaded and validated before the old world goes,
 * so a bad map leaves the current one in place.
 */
#include "Engine/Engine.h"

#include "Containers/Ticker.h"
#include "Engine/EngineLogs.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LevelDescription.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Logging/OnScreenMessages.h"
#include "Misc/CoreGlobals.h"
#include "Tickable.h"
#include "UObject/GCObject.h"

UEngine* GEngine = nullptr;

FEngineFrameDelegates::FFrameStep FEngineFrameDelegates::OnInput;
FEngineFrameDelegates::FFrameStep FEngineFrameDelegates::OnSlateTick;
FEngineFrameDelegates::FFrameStep FEngineFrameDelegates::OnRenderPump;
FEngineFrameDelegates::FFrameStep FEngineFrameDelegates::OnFrameEnd;

UEngine::UEngine() = default;

UEngine::~UEngine()
{
	// Only the engine GEngine points to clears it, so destroying another instance does not disturb
	// the current one.
	if (GEngine == this) GEngine = nullptr;
}

UEngine* UEngine::CreateEngine()
{
	if (!GEngine)
	{
		GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName("GameEngine"));
		// Rooted so that garbage collection keeps the engine; DestroyEngine takes it off the root
		// again.
		GEngine->AddToRoot();
	}
	return GEngine;
}

void UEngine::DestroyEngine()
{
	UEngine* Engine = GEngine;
	if (!Engine) return;
	// The game goes down while GEngine is still set, so teardown code can still reach the engine
	// through it.
	Engine->ShutdownGame();
	GEngine = nullptr;
	Engine->RemoveFromRoot();
	Engine->ConditionalBeginDestroy();
	CollectGarbage();
}

void UEngine::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	// Reports the viewport and the world to the collector, so they survive the CollectGarbage
	// calls made in each Tick.
	UEngine* This = static_cast<UEngine*>(InThis);
	Collector.AddReferencedObject(This->GameViewport, This);
	Collector.AddReferencedObject(This->CurrentWorld, This);
	Super::AddReferencedObjects(InThis, Collector);
}

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
	if (!Object)
	{
		if (ErrorMode != EGetWorldErrorMode::ReturnNull)
			UE_LOG(LogEngine, Warning, "GetWorldFromContextObject: no object given");
		return nullptr;
	}
	UWorld* World = Object->GetWorld();
	if (!World && ErrorMode != EGetWorldErrorMode::ReturnNull)
		UE_LOG(LogEngine, Warning, "GetWorldFromContextObject: %s has no world", *Object->GetName());
	return World;
}

// ---- On-screen messages -----------------------------------------------------------------------

void UEngine::AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
                                      bool /*bNewerOnTop*/, const FVector2D& /*TextScale*/)
{
#if !TESSARVANE_SHIPPING
	const FLinearColor Linear(DisplayColor);
	// Every negative key becomes -1, the value for a message without a key.
	FOnScreenMessages::Get().Add(Key < 0 ? -1 : static_cast<int64>(Key), TimeToDisplay, Linear, DebugMessage);
#else
	(void)Key;
	(void)TimeToDisplay;
	(void)DisplayColor;
	(void)DebugMessage;
#endif
}

void UEngine::AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
                                      bool bNewerOnTop, const FVector2D& TextScale)
{
	// (uint64)-1 is the engine's "no key".
	const int32 AsKey = Key == static_cast<uint64>(-1) || Key > 0x7fffffffull ? -1 : static_cast<int32>(Key);
	// Keys that do not fit a positive int32 lose their identity: 0x7fffffff is kept, 0x80000000
	// becomes -1.
	AddOnScreenDebugMessage(AsKey, TimeToDisplay, DisplayColor, DebugMessage, bNewerOnTop, TextScale);
}

bool UEngine::OnScreenDebugMessageExists(uint64 Key)
{
	FOnScreenMessage Message;
	// Larger keys were stored as -1 by the adding function, so they are never found here.
	return Key <= 0x7fffffffull && FOnScreenMessages::Get().FindByKey(static_cast<int64>(Key), Message);
}

void UEngine::ClearOnScreenDebugMessages() { FOnScreenMessages::Get().Clear(); }

// ---- Running the game ------------------------------------------------------------------------

bool UEngine::StartGame(const FEngineStartParams& Params, FString& OutError)
{
	// A set GameInstance is what marks the game as running; ShutdownGame resets it.
	if (GameInstance)
	{
		OutError = "the game is already running";
		return false;
	}
	ProcessNewlyLoadedUObjects();
	ResetEngineExitRequest();
	UClass* GameInstanceClass = Params.GameInstanceClass ? Params.GameInstanceClass : UGameInstance::StaticClass();
	if (!GameInstanceClass->IsChildOf(UGameInstance::StaticClass()) || GameInstanceClass->HasAnyClassFlags(CLASS_Abstract))
	{
		OutError = FString::Printf("%s is not a game instance class", *GameInstanceClass->GetName());
		return false;
	}
	if (!FSlateApplication::IsInitialized())
	{
		FSlateApplication::Create();
		// Remembered so that ShutdownGame shuts down only an application created here, not one
		// that existed before.
		bOwnsSlateApplication = true;
	}
	// The viewport exists before the game instance starts and before LoadMap, which hands it the
	// new world.
	GameViewport = NewObject<UGameViewportClient>(this, UGameViewportClient::StaticClass(), FName("GameViewportClient"));
	GameViewport->SetViewportSize(Params.ViewportSize);
	GameViewport->AddWindowToApplication();
	GameInstance = static_cast<UGameInstance*>(StaticConstructObject(GameInstanceClass, this, FName("GameInstance")));
	UE_LOG(LogEngine, Log, "Game instance %s started", *GameInstanceClass->GetName());
	GameInstance->Init();
	if (!LoadMap(Params.MapName, OutError))
	{
		// Undoes the steps above, so a failed start leaves no game instance behind and StartGame
		// can be called again.
		ShutdownGame();
		return false;
	}
	GameInstance->OnStart();
	return true;
}

void UEngine::SetClientTravel(UWorld* /*InWorld*/, const TCHAR* NextURL)
{
	// Only the latest request counts, and a null URL cancels a waiting one.
	PendingTravelURL = NextURL ? FString(NextURL) : FString();
}

void UEngine::Tick(float DeltaSeconds)
{
	// A callback that calls Tick again gets no nested frame, and the frame counter does not move.
	if (bInTick) return;
	bInTick = true;
	// Counted up before any callback runs, so a ticker added in this frame carries this number and
	// first runs in the next one.
	++GFrameCounter;
	// A negative delta counts as 0, so time never runs backwards.
	const float Delta = FMath::Max(DeltaSeconds, 0.0f);

	FEngineFrameDelegates::OnInput.Broadcast(Delta);
	UWorld* World = CurrentWorld;
	// World tick: actors and components, then the world's timers.
	if (World) World->Tick(LEVELTICK_All, Delta);
	// Read again because code run by the world's tick may have changed the current world.
	World = CurrentWorld;
	// Without a world the objects are still ticked, with a null world and as not paused.
	FTickableGameObject::TickObjects(World, LEVELTICK_All, World && World->IsPaused(), Delta);
	FTSTicker::GetCoreTicker().Tick(Delta);
	if (FSlateApplication::IsInitialized()) FSlateApplication::Get().Tick(Delta);
	FEngineFrameDelegates::OnSlateTick.Broadcast(Delta);
	FEngineFrameDelegates::OnRenderPump.Broadcast(Delta);
	FOnScreenMessages::Get().Tick(Delta);

	// End of the frame.
	if (CurrentWorld) CurrentWorld->RemoveDestroyedActors();
	CollectGarbage();
	if (!PendingTravelURL.IsEmpty() && GameInstance)
	{
		// Copied and cleared before loading, so a travel requested while the new map begins play
		// is kept for the next frame instead of being wiped.
		const FString URL = PendingTravelURL;
		PendingTravelURL = FString();
		FString Error;
		// On failure the world is unchanged and the game goes on; the reason is kept in
		// LastTravelError.
		if (!LoadMap(URL, Error)) LastTravelError = Error;
		// A second collection, because the replaced world was given up after the first.
		CollectGarbage();
	}
	bInTick = false;
	// Sent after bInTick is cleared, so a handler that calls Tick starts a full new frame.
	FEngineFrameDelegates::OnFrameEnd.Broadcast(Delta);
}

void UEngine::ShutdownGame()
{
	// The world goes first, while the game instance and viewport it is connected to still exist.
	// Each later part is tested for null or ownership, so this also works after a partial start or
	// when nothing runs.
	DestroyCurrentWorld(EEndPlayReason::Quit);
	PendingTravelURL = FString();
	if (GameInstance)
	{
		UGameInstance* Old = GameInstance;
		Old->Shutdown();
		// The member is cleared before the object is destroyed, so nothing reaches a dying
		// instance through the engine.
		GameInstance = nullptr;
		Old->ConditionalBeginDestroy();
		UE_LOG(LogEngine, Log, "Game instance shut down");
	}
	if (GameViewport)
	{
		GameViewport->RemoveAllViewportWidgets();
		GameViewport->RemoveWindowFromApplication();
		GameViewport->ConditionalBeginDestroy();
		GameViewport = nullptr;
	}
	if (bOwnsSlateApplication)
	{
		bOwnsSlateApplication = false;
		FSlateApplication::Shutdown();
	}
	// Tickers left by the game die with it, so a later game starts clean.
	FTSTicker::GetCoreTicker().Reset();
	CollectGarbage();
}

void UEngine::DestroyCurrentWorld(EEndPlayReason::Type Reason)
{
	UWorld* World = CurrentWorld;
	if (!World) return;
	// Teardown runs while CurrentWorld still points to this world; only then are the engine,
	// viewport and game instance detached from it.
	World->TearDown(Reason);
	CurrentWorld = nullptr;
	if (GameViewport) GameViewport->SetWorld(nullptr);
	if (GameInstance) GameInstance->SetWorld(nullptr);
	World->ConditionalBeginDestroy();
}

namespace
{
// The component of the actor with that object name, or null.
UActorComponent* FindComponentByName(AActor* Actor, FName Name)
{
	// Components that are no longer valid are passed over, even when their name matches.
	for (UActorComponent* C : Actor->GetOwnedComponents())
		if (IsValid(C) && C->GetFName() == Name) return C;
	return nullptr;
}

// Gives "source: " for the front of an error message, or nothing when the source is unknown.
FString SourcePrefix(const FString& Source) { return Source.IsEmpty() ? FString() : Source + ": "; }

// Checks what can be checked before the old world goes: every class resolves to a
// concrete actor class, and the player classes to classes of the right kind.
bool ValidateLevel(const FLevelDescription& Level, FString& OutError)
{
	for (int32 i = 0; i < Level.Actors.Num(); ++i)
	{
		const FPlacedActorDescription& A = Level.Actors[i];
		UClass* Class = TvEngine::ResolveClassName(A.Class);
		// Picks the most helpful label for errors: the source if given, else the name, else the
		// index. The third actor with neither is reported as "actor 2".
		const FString Who = !A.Source.IsEmpty() ? A.Source
		                    : A.Name.IsNone() ? FString::Printf("actor %d", i)
		                                      : FString::Printf("actor '%s'", *A.Name.ToString());
		if (!Class)
		{
			OutError = FString::Printf("%s: unknown class '%s'", *Who, *A.Class);
			return false;
		}
		if (!Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
		{
			OutError = FString::Printf("%s: class '%s' is not a concrete actor class", *Who, *A.Class);
			return false;
		}
		// Comparing with earlier actors only is enough to meet each pair once. Unnamed actors may
		// repeat.
		for (int32 j = 0; j < i; ++j)
			if (!A.Name.IsNone() && Level.Actors[j].Name == A.Name)
			{
				OutError = FString::Printf("%s: the name is used twice", *Who);
				return false;
			}
	}
	// An empty class is allowed: LoadMap then uses APlayerController itself.
	if (!Level.PlayerControllerClass.IsEmpty())
	{
		UClass* C = TvEngine::ResolveClassName(Level.PlayerControllerClass);
		if (!C || !C->IsChildOf(APlayerController::StaticClass()) || C->HasAnyClassFlags(CLASS_Abstract))
		{
			OutError = FString::Printf("%splayer controller class '%s' is not a player controller class",
			                           *SourcePrefix(Level.PlayerControllerSource), *Level.PlayerControllerClass);
			return false;
		}
	}
	// An empty class is allowed here too and means that no default pawn is spawned.
	if (!Level.DefaultPawnClass.IsEmpty())
	{
		UClass* C = TvEngine::ResolveClassName(Level.DefaultPawnClass);
		if (!C || !C->IsChildOf(APawn::StaticClass()) || C->HasAnyClassFlags(CLASS_Abstract))
		{
			OutError = FString::Printf("%sdefault pawn class '%s' is not a pawn class",
			                           *SourcePrefix(Level.DefaultPawnSource), *Level.DefaultPawnClass);
			return false;
		}
	}
	return true;
}
}

bool UEngine::LoadMap(const FString& MapName, FString& OutError)
{
	FLevelDescription Level;
	FString Error;
	const FString ShortName = FLevelLoader::ToShortMapName(MapName);
	// Everything that can refuse the map happens here, before the old world is touched. From here
	// on, problems with single actors or properties are logged and the load continues.
	if (!FLevelLoader::Load(MapName, Level, Error) || !ValidateLevel(Level, Error))
	{
		OutError = FString::Printf("Failed to load map '%s': %s", *ShortName, *Error);
		UE_LOG(LogLoad, Error, "%s", *OutError);
		return false;
	}
	LastTravelError = FString();
	// A name given inside the level wins over the one it was requested by.
	const FString NewMapName = Level.MapName.IsEmpty() ? ShortName : FLevelLoader::ToShortMapName(Level.MapName);

	// Sent while the old world still exists, so listeners can read from it for the last time.
	FCoreUObjectDelegates::PreLoadMap.Broadcast(NewMapName);
	DestroyCurrentWorld(EEndPlayReason::LevelTransition);

	UWorld* World = NewObject<UWorld>(GetTransientPackage(), UWorld::StaticClass(), FName(NewMapName));
	World->SetMapName(NewMapName);
	World->SetGameInstance(GameInstance);
	World->SetLevelGeometry(Level.Geometry);
	// The engine, viewport and game instance all point to the new world before any actor is
	// spawned, so code run by spawning already finds it.
	CurrentWorld = World;
	if (GameViewport) GameViewport->SetWorld(World);
	if (GameInstance) GameInstance->SetWorld(World);
	FWorldDelegates::OnPostWorldCreation.Broadcast(World);

	// Placed actors, in placement order.
	TArray<AActor*> Placed;
	for (const FPlacedActorDescription& Desc : Level.Actors)
	{
		FActorSpawnParameters Params;
		Params.Name = Desc.Name;
		AActor* Actor = World->SpawnActor(TvEngine::ResolveClassName(Desc.Class), &Desc.Transform, Params);
		// Failed spawns are added as null too, which keeps Placed[i] matched to Level.Actors[i] in
		// the loops below.
		Placed.Add(Actor);
		if (!Actor)
		{
			UE_LOG(LogLoad, Error, "%s: placed actor '%s' of class '%s' could not be spawned", *NewMapName,
			       *Desc.Name.ToString(), *Desc.Class);
			continue;
		}
		for (FName Tag : Desc.Tags) Actor->Tags.AddUnique(Tag);
		for (const auto& Pair : Desc.ComponentTags)
		{
			// Tags for a component the actor lacks are logged and skipped; the other components
			// still get theirs.
			UActorComponent* Component = FindComponentByName(Actor, Pair.Key);
			if (!Component)
			{
				UE_LOG(LogLoad, Error, "%s: actor '%s' has no component '%s' for its tags", *NewMapName,
				       *Actor->GetName(), *Pair.Key.ToString());
				continue;
			}
			for (FName Tag : Pair.Value) Component->ComponentTags.AddUnique(Tag);
		}
	}
	// Property values, once every placed actor exists (they may name each other).
	const auto Resolve = [World](const FString& Name) -> UObject* { return World->FindActorByName(FName(Name)); };
	for (int32 i = 0; i < Level.Actors.Num(); ++i)
	{
		AActor* Actor = Placed[i];
		if (!Actor) continue;
		for (const TPair<FString, FString>& Property : Level.Actors[i].Properties)
		{
			UObject* Target = Actor;
			FString PropertyName = Property.Key;
			FString ComponentName;
			// A dotted key addresses a component: "Mesh.Size" sets Size on the component named
			// Mesh. A key without a dot is a property of the actor itself.
			if (Property.Key.Split(".", &ComponentName, &PropertyName, ESearchCase::CaseSensitive))
			{
				Target = FindComponentByName(Actor, FName(ComponentName));
				if (!Target)
				{
					UE_LOG(LogLoad, Error, "%s: actor '%s' has no component '%s'", *NewMapName, *Actor->GetName(),
					       *ComponentName);
					continue;
				}
			}
			FString PropertyError;
			// Resolve lets a value name another actor of this world. A value that cannot be
			// imported is logged and the remaining properties are still applied.
			if (!TvEngine::ImportPropertyText(Target, PropertyName, Property.Value, PropertyError, Resolve))
				UE_LOG(LogLoad, Error, "%s: actor '%s': %s",
				       Level.Actors[i].Source.IsEmpty() ? *NewMapName : *Level.Actors[i].Source, *Actor->GetName(),
				       *PropertyError);
		}
	}

	// The local player.
	UClass* ControllerClass = Level.PlayerControllerClass.IsEmpty() ? APlayerController::StaticClass()
	                                                                : TvEngine::ResolveClassName(Level.PlayerControllerClass);
	APlayerController* Controller = World->SpawnActor<APlayerController>(ControllerClass);
	APawn* PlayerPawn = nullptr;
	// Takes the first marked actor that spawned and is a pawn; a marked actor of another kind is
	// passed over and the search goes on.
	for (int32 i = 0; i < Level.Actors.Num() && !PlayerPawn; ++i)
		if (Level.Actors[i].bPossessedByPlayer) PlayerPawn = Cast<APawn>(Placed[i]);
	// The default pawn is only a fallback, spawned at the player start when no placed pawn was
	// chosen.
	if (!PlayerPawn && !Level.DefaultPawnClass.IsEmpty())
		PlayerPawn = World->SpawnActor<APawn>(TvEngine::ResolveClassName(Level.DefaultPawnClass), Level.PlayerStart);
	// Possession comes before BeginPlay, so actors beginning play already find the player's pawn
	// under its controller.
	if (Controller && PlayerPawn) Controller->Possess(PlayerPawn);

	// Play begins once tags, property values and the player are all in place, so no actor starts
	// with half of its level data.
	World->BeginPlay();
	UE_LOG(LogLoad, Log, "Loaded map %s (%d placed actors)", *NewMapName, Level.Actors.Num());
	FCoreUObjectDelegates::PostLoadMapWithWorld.Broadcast(World);
	return true;
}
