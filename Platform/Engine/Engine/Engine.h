#pragma once
// The engine: owns the game viewport, the game instance and the current game world, and
// runs the frame.
//
// One frame (Tick), in this order:
//   1. input hook (FEngineFrameDelegates::OnInput)
//   2. world tick: the world's clock, then each actor followed by its components, in the
//      world's actor order (while paused only those that tick even when paused)
//   3. world timers (not while paused)
//   4. tickable objects (real delta; while paused only those tickable when paused)
//   5. core ticker (real delta, also while paused)
//   6. widgets: the widget application's frame (timers, layout, paint, hover), then the
//      Slate hook (OnSlateTick)
//   7. render pump hook (OnRenderPump), then the on-screen messages count down
//   8. end of frame: destroyed actors leave the world, garbage is collected, then a
//      pending level change happens. An exit request ends the loop after this frame
//      (the host checks IsEngineExitRequested()).
//
// Level change (OpenLevel, or the first map at start): the level description is looked
// up first; a map that cannot be found or holds unknown or unplaceable classes is
// reported (LogLoad error) and nothing changes (at start, StartGame fails with the
// message). Otherwise: PreLoadMap is broadcast with the short map name; the old world
// is torn down (its actors end play, OnWorldCleanup is broadcast, its actors and
// components are destroyed so weak references read empty); the new world is made, its
// placed actors are spawned in placement order with their tags, component tags and
// property values (a value that cannot be set is logged and skipped), the player
// controller (and its camera manager) is spawned, the player's pawn is possessed, every
// actor begins play in order, and PostLoadMapWithWorld is broadcast. The game instance,
// its subsystems and everything program-wide stay.
//
// Shutdown: the world is torn down (actors end play with reason Quit), then the game
// instance shuts down its subsystems (in reverse order) and is destroyed.
//
// The widget application: StartGame makes it when there is none (before the game
// instance, whose subsystems may make widgets) and puts the game window, of the start
// parameters' viewport size, into it; ShutdownGame takes the window out and shuts the
// application down again after the game instance when StartGame made it.
#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"
#include "Engine/EngineTypes.h"
#include "Engine/GameInstance.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"
#include "Engine.generated.h"

class UGameViewportClient;
class UWorld;

enum class EGetWorldErrorMode
{
	ReturnNull,
	LogAndReturnNull,
	Assert,
};

struct FEngineStartParams
{
	// The game instance class (a native or script class); none means UGameInstance.
	UClass* GameInstanceClass = nullptr;
	FString MapName;
	// The game viewport and window, in pixels.
	FVector2D ViewportSize = FVector2D(1920.0, 1080.0);
};

// Hooks into the frame for the layers that arrive later (input, widgets, rendering).
struct FEngineFrameDelegates
{
	DECLARE_MULTICAST_DELEGATE_OneParam(FFrameStep, float /*RealDeltaSeconds*/);
	static FFrameStep OnInput;
	static FFrameStep OnSlateTick;
	static FFrameStep OnRenderPump;
	// After the end of the frame (garbage collected, travel done).
	static FFrameStep OnFrameEnd;
};

UCLASS(Config = Engine, Transient)
class UEngine : public UObject
{
	GENERATED_BODY()

public:
	UEngine();
	~UEngine() override;

	// Makes the engine that GEngine points to (replacing none: an existing one is kept).
	static UEngine* CreateEngine();
	// Shuts the game down and destroys GEngine.
	static void DestroyEngine();

	// Reported to the collector by AddReferencedObjects: the viewport client's header
	// includes this one, so the engine's reflection cannot name its class.
	UGameViewportClient* GameViewport = nullptr;

	// The viewport client and the current world.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// The object's world; null (and, except for ReturnNull, a warning) when it has none.
	// The stand-in never asserts.
	UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const;
	UWorld* GetWorldFromContextObjectChecked(const UObject* Object) const
	{
		return GetWorldFromContextObject(Object, EGetWorldErrorMode::LogAndReturnNull);
	}

	// Developer messages onto the on-screen list (nothing in shipping builds): a key of
	// -1 adds a message, another key replaces the message of that key. The colour is kept
	// as its linear value (sRGB decoded); newer messages are listed last whatever
	// bNewerOnTop says. Each message is also logged.
	void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
	                             bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D::UnitVector);
	void AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
	                             bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D::UnitVector);
	bool OnScreenDebugMessageExists(uint64 Key);
	void ClearOnScreenDebugMessages();

	// ---- Running the game ---------------------------------------------------------------
	bool StartGame(const FEngineStartParams& Params, FString& OutError);
	void Tick(float DeltaSeconds);
	void ShutdownGame();
	bool IsGameRunning() const { return GameInstance != nullptr; }
	UGameInstance* GetGameInstance() const { return GameInstance; }
	// The current game world (the viewport's).
	UWorld* GetCurrentWorld() const { return CurrentWorld; }

	// Asks for a level change at the end of the frame (the last request of a frame wins).
	void SetClientTravel(UWorld* InWorld, const TCHAR* NextURL);
	bool HasPendingTravel() const { return !PendingTravelURL.IsEmpty(); }
	const FString& GetPendingTravelURL() const { return PendingTravelURL; }
	// The message of the last level change that failed (empty after a success).
	const FString& GetLastTravelError() const { return LastTravelError; }

private:
	bool LoadMap(const FString& MapName, FString& OutError);
	void DestroyCurrentWorld(EEndPlayReason::Type Reason);

	UPROPERTY()
	UGameInstance* GameInstance = nullptr;

	// Reported by AddReferencedObjects (the world's class comes after the engine's).
	UWorld* CurrentWorld = nullptr;
	FString PendingTravelURL;
	FString LastTravelError;
	bool bInTick = false;
	bool bOwnsSlateApplication = false;
};

extern UEngine* GEngine;
