/*
 * Records asset swaps, activations and float parameters set on a particle component. The counters
 * and history only grow, while an asset swap may empty the overrides.
 */
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"

UNiagaraSystem::UNiagaraSystem() = default;

UNiagaraComponent::UNiagaraComponent() = default;

void UNiagaraComponent::SetAsset(UNiagaraSystem* InAsset, bool bResetExistingOverrideParameters)
{
	if (InAsset == Asset) return;
	Asset = InAsset;
	++AssetChangeCount;
	if (bResetExistingOverrideParameters) FloatParameters.Empty();
}

void UNiagaraComponent::Activate(bool bReset)
{
	++ActivateCount;
	if (bReset) ++ResetActivateCount;
	Super::Activate(bReset);
}

void UNiagaraComponent::Deactivate() { Super::Deactivate(); }

void UNiagaraComponent::SetFloatParameter(FName ParameterName, float Param)
{
	// Setting one name to 1 and then 2 leaves a single override of 2 but two history entries.
	FloatParameters.Add(ParameterName, Param);
	FloatParameterHistory.Add(FNiagaraFloatParameterSet{ParameterName, Param});
}

bool UNiagaraComponent::GetFloatParameter(FName ParameterName, float& OutValue) const
{
	const float* Found = FloatParameters.Find(ParameterName);
	if (!Found) return false;
	OutValue = *Found;
	return true;
}
