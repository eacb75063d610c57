/*
 * Fades a post-process material in and out over real seconds. Opening and closing only set a
 * duration and a direction; Tick moves the fill from those, so a call shows on the next tick.
 * BeginPlay installs the material instance, and a tick that finds none tries the setup again
 * instead of writing parameters.
 */
#include "UI/ACT_PauseMenuManager.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "Engine/PostProcessVolume.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UI/MenuController/MenuActionQueue.h"

namespace
{
const TCHAR* const PauseMaterialPath =
	TEXT("/Game/Art/Materials/PostProcess/PauseMenuPostProcess_Inst.PauseMenuPostProcess_Inst");
const FName PauseVolumeTag(TEXT("PP_Pause"));
const FName FillFactorParameter(TEXT("FillFactor"));
const FName LineDirectionParameter(TEXT("LineDirection"));
}

AACT_PauseMenuManager::AACT_PauseMenuManager()
{
	PrimaryActorTick.bCanEverTick = true;
	// Actors stop ticking under pause by default, which is just when this effect has to move.
	PrimaryActorTick.bTickEvenWhenPaused = true;
}

AACT_PauseMenuManager::~AACT_PauseMenuManager() = default;

void AACT_PauseMenuManager::BeginPlay()
{
	Super::BeginPlay();
	UObject* Asset = FAssetRegistryModule::GetRegistry().GetAssetByObjectPath(FSoftObjectPath(PauseMaterialPath)).GetAsset();
	PauseMenuMaterial = Cast<UMaterialInterface>(Asset);
	if (!PauseMenuMaterial || PauseMenuMaterial->IsGarbage())
		UE_LOG(LogTemp, Warning, TEXT("[PauseMenuManager] Could not find pause material instance!"));
	SetupPauseMaterial();
}

bool AACT_PauseMenuManager::SetupPauseMaterial()
{
	TArray<AActor*> Tagged;
	UGameplayStatics::GetAllActorsWithTag(this, PauseVolumeTag, Tagged);
	PauseMaterialInstance.Reset(PauseMenuMaterial ? UMaterialInstanceDynamic::Create(PauseMenuMaterial, nullptr) : nullptr);
	FPostProcessSettings Settings;
	Settings.WeightedBlendables.Array.Add(FWeightedBlendable(1.0f, PauseMaterialInstance.Get()));
	// Whole: every other setting of the volume returns to its default, also without an instance.
	if (APostProcessVolume* Volume = Tagged.IsEmpty() ? nullptr : Cast<APostProcessVolume>(Tagged[0]))
		Volume->Settings = Settings;
	return IsValid(PauseMaterialInstance.Get());
}

void AACT_PauseMenuManager::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// Also keeps the division by FillDuration further down away from zero.
	if (FillDuration <= 0.0f) return;
	// Real time: the world's delta carries the dilation, also while paused.
	const float Dilation = UGameplayStatics::GetGlobalTimeDilation(this);
	// At dilation 0.5 a real frame of 0.02 seconds arrives as 0.01, and dividing gives 0.02 back.
	// A dilation of zero cannot be divided by, so the delta is then used as it comes.
	const float RealDelta = Dilation > 0.0f ? DeltaSeconds / Dilation : DeltaSeconds;
	float Progress = FillProgress + static_cast<float>(FillDirection) * RealDelta;
	if (Progress > FillDuration) Progress = FillDuration;
	if (Progress < 0.0f) Progress = 0.0f;
	FillProgress = Progress;
	if (UMaterialInstanceDynamic* Instance = PauseMaterialInstance.Get(); IsValid(Instance))
	{
		// The fill is in seconds and becomes a share here: 0.5 of 2.0 seconds is 0.25, which the
		// curve turns into 0.15625.
		Instance->SetScalarParameterValue(FillFactorParameter, EaseSmoothStep(FillProgress / FillDuration));
		Instance->SetScalarParameterValue(LineDirectionParameter, static_cast<float>(FillDirection > 0 ? FillDirection : 0));
	}
	else if (!SetupPauseMaterial())
	{
		UE_LOG(LogTemp, Warning, TEXT("[TessarvaneUI] Could not properly set up pause material in scene!"));
	}
}

void AACT_PauseMenuManager::OpenPauseEffect()
{
	FillDuration = PAUSE_DURATION;
	FillDirection = 1;
}

void AACT_PauseMenuManager::ClosePauseEffect()
{
	FillDuration = UNPAUSE_DURATION;
	FillDirection = -1;
	// The fill carries over in seconds, not as a share. With 3 seconds to open and 1 to close, a
	// fill of 2.5 is cut to 1 and starts closing from full, while 0.4 stays and counts as 40
	// percent.
	if (UNPAUSE_DURATION < FillProgress) FillProgress = UNPAUSE_DURATION;
}
