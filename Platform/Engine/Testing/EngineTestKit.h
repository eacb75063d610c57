#pragma once
// A running engine for tests: a game instance with its subsystems and a world made from
// a level description written in the test, stepped frame by frame.
//
//   FLevelDescription Level("TestMap");
//   Level.AddActor("CameraActor", "Cam").WithTag("Camera_1_1").At(FVector(0, 0, 100));
//   FEngineTestKit Kit(Level);
//   ASSERT_TRUE(Kit.IsRunning()) << Kit.GetStartError();
//   Kit.TickFrames(10, 1.0f / 60.0f);
//
// One kit at a time (it owns GEngine). Destroying the kit shuts the game down and undoes
// what the kit set up: registered levels, spawn failures, subsystem filter, on-screen
// messages, the exit request and the core ticker.
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/LevelDescription.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Logging/OnScreenMessages.h"

class APlayerController;
class APawn;

struct FEngineTestKitOptions
{
	UClass* GameInstanceClass = nullptr;
	// Which game-instance subsystem classes are made; none means every one (as the engine).
	TFunction<bool(UClass* SubsystemClass)> SubsystemFilter;
	// Keeps the log capture as it is instead of clearing it at start.
	bool bKeepLog = false;
	// The game viewport and window, in pixels.
	FVector2D ViewportSize = FVector2D(1920.0, 1080.0);
};

class FEngineTestKit
{
public:
	FEngineTestKit() = default;
	explicit FEngineTestKit(const FLevelDescription& Level, const FEngineTestKitOptions& Options = FEngineTestKitOptions());
	~FEngineTestKit();
	FEngineTestKit(const FEngineTestKit&) = delete;
	FEngineTestKit& operator=(const FEngineTestKit&) = delete;

	// Registers the level and starts the game on it; false (see GetStartError) on failure.
	bool Start(const FLevelDescription& Level, const FEngineTestKitOptions& Options = FEngineTestKitOptions());
	void Shutdown();
	bool IsRunning() const { return GEngine && GEngine->IsGameRunning(); }
	const FString& GetStartError() const { return StartError; }

	UEngine* Engine() const { return GEngine; }
	UWorld* World() const { return GEngine ? GEngine->GetCurrentWorld() : nullptr; }
	UGameInstance* GameInstance() const { return GEngine ? GEngine->GetGameInstance() : nullptr; }
	APlayerController* PlayerController() const;
	APawn* PlayerPawn() const;
	template <class T>
	T* Subsystem() const
	{
		UGameInstance* GI = GameInstance();
		return GI ? GI->GetSubsystem<T>() : nullptr;
	}

	// ---- Frames ---------------------------------------------------------------------------
	void Tick(float DeltaSeconds = 1.0f / 60.0f);
	void TickFrames(int32 Count, float DeltaSeconds = 1.0f / 60.0f);
	// Frames of DeltaSeconds until at least Seconds have passed.
	void TickFor(float Seconds, float DeltaSeconds = 1.0f / 60.0f);
	void SetPaused(bool bPaused);
	bool IsPaused() const;

	// ---- Levels ---------------------------------------------------------------------------
	// Makes another level known (forgotten when the kit goes).
	void AddLevel(const FLevelDescription& Level);
	// Opens the level and runs one frame, at whose end the level changes. Answers whether
	// the current world is now that map.
	bool Travel(const FString& MapName, float DeltaSeconds = 1.0f / 60.0f);

	// ---- Actors -----------------------------------------------------------------------------
	AActor* FindActor(FName Name) const { return World() ? World()->FindActorByName(Name) : nullptr; }
	template <class T>
	T* FindActor(FName Name) const
	{
		return Cast<T>(FindActor(Name));
	}
	template <class T>
	T* FindActorOfClass() const
	{
		TArray<AActor*> Actors;
		if (World()) World()->GetLiveActors(Actors, T::StaticClass());
		return Actors.IsEmpty() ? nullptr : static_cast<T*>(Actors[0]);
	}
	template <class T>
	T* Spawn(UClass* Class = nullptr, const FVector& Location = FVector::ZeroVector,
	         const FRotator& Rotation = FRotator::ZeroRotator)
	{
		return World() ? World()->SpawnActor<T>(Class ? Class : T::StaticClass(), Location, Rotation) : nullptr;
	}
	// Spawns of the class (and classes derived from it) fail until cleared.
	void FailSpawnsOf(UClass* Class);
	void ClearSpawnFailures();

	// ---- Diagnostics ----------------------------------------------------------------------------
	TArray<FOnScreenMessage> OnScreenMessages() const { return FOnScreenMessages::Get().GetMessages(); }
	bool HasOnScreenMessage(const FString& Text) const;
	TArray<FLogLine> LogLines() const { return FLogCapture::Get().GetLines(); }
	// True when a captured log message contains the text (letter case ignored).
	bool LogContains(const FString& Text) const;

private:
	TArray<FString> AddedLevels;
	TArray<UClass*> FailingClasses;
	FString StartError;
	bool bOwnsEngine = false;
};
