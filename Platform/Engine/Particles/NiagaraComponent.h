#pragma once
// Runs a particle system asset. Simulation and drawing are not modelled; the component
// records what game code asks of it so that tests and the host can read it back:
// - the system asset it holds (SetAsset; a change drops the override parameters when
//   asked to);
// - activation: Activate/Deactivate as for every component, plus a count of the calls
//   and of the ones that reset the system;
// - float parameters: the current override per name and every set in order.
#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "Particles/NiagaraSystem.h"
#include "NiagaraComponent.generated.h"

struct FNiagaraFloatParameterSet
{
	FName Name;
	float Value = 0.0f;
};

UCLASS(EditInlineNew)
class UNiagaraComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UNiagaraComponent();

	UNiagaraSystem* GetAsset() const { return Asset; }
	// Same asset: nothing happens. Otherwise the asset is swapped (null takes the system
	// off the component) and, when bResetExistingOverrideParameters is set, the float
	// overrides are dropped.
	void SetAsset(UNiagaraSystem* InAsset, bool bResetExistingOverrideParameters = true);

	void Activate(bool bReset = false) override;
	void Deactivate() override;

	void SetFloatParameter(FName ParameterName, float Param);
	void SetVariableFloat(FName InVariableName, float InValue) { SetFloatParameter(InVariableName, InValue); }

	// ---- Read back --------------------------------------------------------------------------
	// The override for the name, if one is set.
	bool GetFloatParameter(FName ParameterName, float& OutValue) const;
	const TMap<FName, float>& GetFloatParameters() const { return FloatParameters; }
	const TArray<FNiagaraFloatParameterSet>& GetFloatParameterHistory() const { return FloatParameterHistory; }
	int32 GetActivateCount() const { return ActivateCount; }
	int32 GetResetActivateCount() const { return ResetActivateCount; }
	int32 GetAssetChangeCount() const { return AssetChangeCount; }

private:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	UNiagaraSystem* Asset = nullptr;

	TMap<FName, float> FloatParameters;
	TArray<FNiagaraFloatParameterSet> FloatParameterHistory;
	int32 ActivateCount = 0;
	int32 ResetActivateCount = 0;
	int32 AssetChangeCount = 0;
};
