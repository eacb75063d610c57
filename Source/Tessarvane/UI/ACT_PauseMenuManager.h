#pragma once
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "UObject/WeakObjectPtr.h"
#include "ACT_PauseMenuManager.generated.h"

// Drives the full-screen pause effect: at begin play it loads the pause material, makes a
// dynamic instance of it and installs that as the only blendable of the level's
// post-process volume tagged "PP_Pause". Once opened, every frame (also while the game is
// paused, and at real-time speed whatever the time dilation) it moves the fill toward
// full or empty and writes the material's "FillFactor" (smoothstep of the fill) and
// "LineDirection" (1 opening, 0 closing). Before the first open it writes nothing.
UCLASS()
class AACT_PauseMenuManager : public AActor
{
	GENERATED_BODY()

public:
	AACT_PauseMenuManager();
	~AACT_PauseMenuManager() override;

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;

	// Fills over PAUSE_DURATION from where the fill stands.
	void OpenPauseEffect();
	// Empties over UNPAUSE_DURATION; the fill carries over, at most UNPAUSE_DURATION.
	void ClosePauseEffect();

	// Read by tests and the host.
	UMaterialInstanceDynamic* GetPauseMaterialInstance() const { return PauseMaterialInstance.Get(); }
	float GetFillProgress() const { return FillProgress; }
	int32 GetFillDirection() const { return FillDirection; }
	float GetFillDuration() const { return FillDuration; }

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	UMaterialInterface* PauseMenuMaterial = nullptr;

	// Seconds to fill when opening.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float PAUSE_DURATION = 2.0f;

	// Seconds to empty when closing.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float UNPAUSE_DURATION = 2.0f;

private:
	// Installs a new dynamic instance on the tagged volume; true when the instance exists.
	bool SetupPauseMaterial();

	// Held strongly: without a tagged volume nothing else refers to the instance, and the
	// effect still runs on it.
	TStrongObjectPtr<UMaterialInstanceDynamic> PauseMaterialInstance;
	// Seconds, within 0 and FillDuration after a tick.
	float FillProgress = 0.0f;
	// +1 opening, -1 closing.
	int32 FillDirection = 1;
	// 0 until the effect is first opened.
	float FillDuration = 0.0f;
};
