/*
 * Builds two script classes, a rain cue and a flock, whose work starts in their ReceiveBeginPlay
 * functions, and registers a factory for the rain's particle system. The cue sets two one-shot
 * timers that look up the level's rain manager when they fire and switch it on, then off. The
 * flock spawns its birds in a single pass, then has them refresh their neighbours once all exist.
 * Both classes are made once and kept in function statics, and what they do is written to the
 * host's timeline.
 */
#include "Scripts/Environment/EnvironmentScripts.h"

#include "ContentScripts.h"
#include "Engine/World.h"
#include "Environment/FlockingComponent.h"
#include "Environment/RainManager.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "Host/HostTimeline.h"
#include "Kismet/GameplayStatics.h"
#include "Particles/NiagaraSystem.h"
#include "TimerManager.h"
#include "UObject/UObjectGlobals.h"

#include <cmath>

namespace EnvironmentScripts
{
const TCHAR* const RainCuePath = TEXT("/Game/Blueprints/Environment/BP_RainCue.BP_RainCue_C");
const TCHAR* const FlockPath = TEXT("/Game/Blueprints/Environment/BP_Flock.BP_Flock_C");
const TCHAR* const RainSystemPath = TEXT("/Game/Environment/Rain/NS_Rain.NS_Rain");

namespace
{
const TCHAR* const Category = TEXT("environment");

void SetRain(AActor* Cue, bool bOn)
{
	// The manager is looked up when the cue fires, not when it is set, so one that appears after
	// the cue's begin-play is still found.
	auto* Rain = Cast<ARainManager>(UGameplayStatics::GetActorOfClass(Cue, ARainManager::StaticClass()));
	if (!Rain)
	{
		FHostTimeline::Event(Category, TEXT("rain cue: no rain manager in the level"));
		return;
	}
	Rain->SetRainState(bOn);
	FHostTimeline::Event(Category, bOn ? TEXT("rain cue: rain on") : TEXT("rain cue: rain off"));
}

// World time: the cue waits while the game is paused, as the rain does.
void After(AActor* Owner, float Seconds, TFunction<void(AActor*)> Action)
{
	UWorld* World = Owner ? Owner->GetWorld() : nullptr;
	if (!World) return;
	// The handle is dropped because nothing cancels the timer. The weak lambda is tied to Owner
	// and does not run once Owner is gone, which is what makes the captured raw pointer usable.
	FTimerHandle Handle;
	World->GetTimerManager().SetTimer(Handle, FTimerDelegate::CreateWeakLambda(Owner, [Owner, Action] { Action(Owner); }),
	                                  Seconds, false);
}

void ReleaseFlock(AActor* Flock)
{
	UWorld* World = Flock->GetWorld();
	if (!World) return;
	const FVector Centre = FlockCentre;
	// With the centre at (0, 2500, 1500) the box spans -3000 to 3000 in X, -500 to 5500 in Y and
	// 500 to 2500 in Z.
	const FBox Box(Centre - FVector(FlockBoxHalfWidth, FlockBoxHalfWidth, FlockBoxHalfHeight),
	               Centre + FVector(FlockBoxHalfWidth, FlockBoxHalfWidth, FlockBoxHalfHeight));
	APawn* Player = UGameplayStatics::GetPlayerPawn(Flock, 0);
	TArray<UFlockingComponent*> Members;
	for (int32 i = 0; i < FlockSize; ++i)
	{
		// Evenly round a ring, each bird heading along it so the flock starts circling.
		const double Angle = 2.0 * UE_DOUBLE_PI * i / FlockSize;
		// Bird 2 of 8 has an angle of 90 degrees: it stands at (0, 2800, 1500) and heads to yaw
		// 180, at right angles to the ring's radius.
		const FVector Where = Centre + FVector(std::cos(Angle), std::sin(Angle), 0.0) * FlockStartRadius;
		const FRotator Heading(0.0, FMath::RadiansToDegrees(Angle) + 90.0, 0.0);
		AActor* Bird = World->SpawnActor<AActor>(AActor::StaticClass(), Where, Heading);
		if (!Bird) continue;
		Bird->SetOwner(Flock);
		// A plain AActor has no root component and so nothing to hold a transform. The root is
		// made first and the place and heading are then set again, as those given to SpawnActor
		// had nowhere to stay.
		USceneComponent* Root = NewObject<USceneComponent>(Bird, FName("Root"));
		Bird->SetRootComponent(Root);
		Root->RegisterComponent();
		Bird->SetActorLocationAndRotation(Where, Heading);
		UFlockingComponent* Member = NewObject<UFlockingComponent>(Bird, FName("Flocking"));
		Member->RegisterComponent();
		Member->SetContainmentBounds(Box);
		Member->SetPlayerToAvoid(Player);
		Member->SetFlockingState(EFlockingState::Contained);
		Members.Add(Member);
	}
	// Each bird found only those released before it; now all know each other.
	for (UFlockingComponent* Member : Members) Member->RefreshFlockNeighbors();
	FHostTimeline::Event(Category, FString::Printf(TEXT("flock: %d birds released"), FlockSize));
}
} // namespace

UClass* RainCueClass()
{
	static UClass* Class = [] {
		UClass* C = UClass::CreateScriptClass(RainCuePath, AActor::StaticClass());
		C->SetScriptFunction("ReceiveBeginPlay", [](UObject* Self, void*) {
			AActor* Cue = Cast<AActor>(Self);
			// Both delays count from begin-play, not from each other, so the rain is on for 14 - 2
			// = 12 seconds.
			After(Cue, RainOnSeconds, [](AActor* Live) { SetRain(Live, true); });
			After(Cue, RainOffSeconds, [](AActor* Live) { SetRain(Live, false); });
		});
		return C;
	}();
	return Class;
}

UClass* FlockClass()
{
	static UClass* Class = [] {
		UClass* C = UClass::CreateScriptClass(FlockPath, AActor::StaticClass());
		C->SetScriptFunction("ReceiveBeginPlay", [](UObject* Self, void*) {
			if (AActor* Flock = Cast<AActor>(Self)) ReleaseFlock(Flock);
		});
		return C;
	}();
	return Class;
}
} // namespace EnvironmentScripts

TV_CONTENT_SCRIPTS(EnvironmentScripts)
{
	// The returned classes are not needed here; the calls make them while the content scripts are
	// being set up.
	EnvironmentScripts::RainCueClass();
	EnvironmentScripts::FlockClass();
	FContentAssets::RegisterFactory(EnvironmentScripts::RainSystemPath,
	                                [] { return NewObject<UNiagaraSystem>(nullptr, FName(TEXT("NS_Rain"))); });
}
