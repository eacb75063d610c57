#pragma once
#include "CoreMinimal.h"
#include "Engine/TimerHandle.h"
#include "GameFramework/Actor.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "RainManager.generated.h"

// Carries the rain particle system and keeps it hovering above the player pawn. Turned
// on, the rain eases toward a drizzle and six seconds later toward full rain; turned off,
// it eases back to nothing. The particle system reads the intensity as "RainIntensity".
UCLASS(Config = Engine)
class ARainManager : public AActor
{
	GENERATED_BODY()

public:
	ARainManager();

	void Tick(float DeltaSeconds) override;

	UFUNCTION(BlueprintCallable)
	void SetRainState(bool bTurnOn);

	// The timer's step from drizzle to full rain.
	void RaiseRainToFull();

	// Read by tests and the host.
	float GetCurrentRainIntensity() const { return CurrentRainIntensity; }
	float GetTargetRainIntensity() const { return TargetRainIntensity; }
	const FTimerHandle& GetRainTimerHandle() const { return RainTimerHandle; }

	UPROPERTY(VisibleAnywhere, Instanced)
	UNiagaraComponent* RainSystemComponent = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	UNiagaraSystem* RainAsset = nullptr;

private:
	float CurrentRainIntensity = 0.0f;
	float TargetRainIntensity = 0.0f;
	FTimerHandle RainTimerHandle;
};
