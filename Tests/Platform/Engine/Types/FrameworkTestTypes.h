#pragma once
// Actors, components and subsystems that record what the engine does to them, for the
// frame, world and level tests.
#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "Components/SceneComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/GameInstance.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Tickable.h"
#include "FrameworkTestTypes.generated.h"

// What happened, in order: "BeginPlay:Name", "Tick:Name", "TickComponent:Owner.Name",
// "EndPlay:Name", "Destroyed:Name", "Timer:Name", "Initialize:Class", "Deinitialize:Class".
struct FFrameworkEventLog
{
	static TArray<FString>& Events();
	static void Add(const FString& Event) { Events().Add(Event); }
	static void Clear() { Events().Empty(); }
	// Events that start with Prefix, in order.
	static TArray<FString> With(const FString& Prefix);
	static int32 Count(const FString& Event);
	static int32 IndexOf(const FString& Event);
};

UENUM()
enum class ETestRecorderMode : uint8
{
	Idle,
	Running,
	Finished,
};

USTRUCT()
struct FTestRecorderSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	int32 Level = 1;

	UPROPERTY(EditAnywhere)
	FVector Offset = FVector::ZeroVector;
};

UCLASS()
class UTestRecorderComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UTestRecorderComponent();

	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	UPROPERTY(EditAnywhere)
	float Gain = 1.0f;

	TArray<float> Deltas;
	TArray<ELevelTick> TickTypes;
};

// Root "Root" (scene), child "Pivot" (scene, attached to the root), "Recorder" (ticking
// component, attached to the root), "Sphere" (sphere, attached to the pivot).
UCLASS()
class ATestRecorderActor : public AActor
{
	GENERATED_BODY()

public:
	ATestRecorderActor();

	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void Tick(float DeltaSeconds) override;
	void Destroyed() override;

	void OnTimer();

	UPROPERTY(EditAnywhere)
	int32 Counter = 0;

	UPROPERTY(EditAnywhere)
	float Speed = 0.0f;

	UPROPERTY(EditAnywhere)
	FString Label;

	UPROPERTY(EditAnywhere)
	FName Key;

	UPROPERTY(EditAnywhere)
	bool bFlag = false;

	UPROPERTY(EditAnywhere)
	ETestRecorderMode Mode = ETestRecorderMode::Idle;

	UPROPERTY(EditAnywhere)
	FVector Offset = FVector::ZeroVector;

	UPROPERTY(EditAnywhere)
	FTestRecorderSettings Settings;

	UPROPERTY(EditAnywhere)
	TArray<int32> Numbers;

	UPROPERTY(EditAnywhere)
	ATestRecorderActor* Buddy = nullptr;

	UPROPERTY(EditAnywhere)
	TSubclassOf<AActor> SpawnClass;

	UPROPERTY()
	USceneComponent* Pivot = nullptr;

	UPROPERTY()
	UTestRecorderComponent* Recorder = nullptr;

	UPROPERTY()
	USphereComponent* Sphere = nullptr;

	TArray<float> Deltas;
	int32 TimerCalls = 0;
	// Run from BeginPlay / Tick when set.
	TFunction<void(ATestRecorderActor&)> OnBeginPlay;
	TFunction<void(ATestRecorderActor&, float)> OnTick;
};

// Ticks even when the game is paused.
UCLASS()
class ATestPausedTickActor : public ATestRecorderActor
{
	GENERATED_BODY()

public:
	ATestPausedTickActor();
};

// Cannot be spawned.
UCLASS(Abstract)
class ATestAbstractActor : public AActor
{
	GENERATED_BODY()
};

UCLASS()
class ATestPawn : public APawn
{
	GENERATED_BODY()

public:
	ATestPawn();

	UPROPERTY()
	UCameraComponent* Camera = nullptr;
};

UCLASS()
class ATestPlayerController : public APlayerController
{
	GENERATED_BODY()
};

// A game instance whose Init is observable.
UCLASS()
class UTestGameInstance : public UGameInstance
{
	GENERATED_BODY()

public:
	void Init() override;
	void Shutdown() override;
};

// Subsystems for the start-up and travel tests. They record their life in the event log
// and remember the world they saw.
UCLASS()
class UTestSubsystemA : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	static int32 InitializeCount;
	static int32 DeinitializeCount;
	UWorld* WorldAtInitialize = nullptr;
};

// Asks for A while it initialises.
UCLASS()
class UTestSubsystemB : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	UTestSubsystemA* DependencyAtInitialize = nullptr;
};

// Declines to be made.
UCLASS()
class UTestSubsystemDeclined : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* /*Outer*/) const override { return false; }
};

UCLASS(Abstract)
class UTestSubsystemAbstract : public UGameInstanceSubsystem
{
	GENERATED_BODY()
};

// A concrete subsystem derived from an abstract one.
UCLASS()
class UTestSubsystemConcrete : public UTestSubsystemAbstract
{
	GENERATED_BODY()
};

// An object that is also ticked once a frame (not its class-default object); logs
// "TickableObject".
UCLASS()
class UTestTickableObject : public UObject, public FTickableGameObject
{
	GENERATED_BODY()

public:
	void Tick(float /*DeltaTime*/) override { FFrameworkEventLog::Add("TickableObject"); }
	bool IsTickable() const override { return !IsTemplate(); }
	TStatId GetStatId() const override { RETURN_QUICK_DECLARE_CYCLE_STAT(UTestTickableObject, STATGROUP_Tickables); }
};
