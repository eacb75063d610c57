#include "Environment/RainManager.h"

#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "Kismet/GameplayStatics.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "TimerManager.h"

namespace
{
constexpr float DrizzleIntensity = 0.2f;
constexpr float FullIntensity = 1.0f;
constexpr float DrizzleToFullSeconds = 6.0f;
constexpr double HeightAbovePawn = 900.0;
const FName RainIntensityParameter("RainIntensity");
}

ARainManager::ARainManager()
{
	PrimaryActorTick.bCanEverTick = true;
	RainSystemComponent = CreateDefaultSubobject<UNiagaraComponent>(TEXT("RainSystem"));
	SetRootComponent(RainSystemComponent);
}

void ARainManager::SetRainState(bool bTurnOn)
{
	UWorld* World = GetWorld();
	if (bTurnOn)
	{
		if (RainSystemComponent)
		{
			if (RainSystemComponent->GetAsset() != RainAsset) RainSystemComponent->SetAsset(RainAsset, true);
		}
		TargetRainIntensity = DrizzleIntensity;
		if (RainSystemComponent) RainSystemComponent->Activate(false);
		// Setting the timer again on the same handle restarts the six seconds.
		if (World)
			World->GetTimerManager().SetTimer(RainTimerHandle, this, &ARainManager::RaiseRainToFull, DrizzleToFullSeconds,
			                                  false);
		return;
	}
	TargetRainIntensity = 0.0f;
	if (World && World->GetTimerManager().TimerExists(RainTimerHandle)) World->GetTimerManager().ClearTimer(RainTimerHandle);
	RainTimerHandle.Invalidate();
}

void ARainManager::RaiseRainToFull() { TargetRainIntensity = FullIntensity; }

void ARainManager::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);

	// Each frame closes the frame time's fraction of the gap, so the ramp slows near the
	// target and a frame of a second or more closes it at once.
	const float Gap = TargetRainIntensity - CurrentRainIntensity;
	if (FMath::Abs(Gap) > 1e-8f)
	{
		if (Gap * Gap >= 1e-8f) CurrentRainIntensity += Gap * FMath::Clamp(DeltaSeconds, 0.0f, 1.0f);
		else CurrentRainIntensity = TargetRainIntensity;
		if (RainSystemComponent) RainSystemComponent->SetFloatParameter(RainIntensityParameter, CurrentRainIntensity);
	}

	if (APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0))
		SetActorLocation(Pawn->GetActorLocation() + FVector(0.0, 0.0, HeightAbovePawn));
}
