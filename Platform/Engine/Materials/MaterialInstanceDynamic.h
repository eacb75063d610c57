#pragma once
// A material instance whose parameters the game changes while it runs.
//
// Nothing is drawn, so setting a parameter only records it: GetScalarParameterValue
// answers the last value set, and the count of writes shows whether (and how often) the
// game wrote at all. Game thread only.
#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"
#include "MaterialInstanceDynamic.generated.h"

UCLASS()
class UMaterialInstanceDynamic : public UMaterialInstance
{
	GENERATED_BODY()

public:
	// A new instance of the parent, in the outer (none: the transient package); null
	// without a parent.
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter);
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name);

	void SetScalarParameterValue(FName ParameterName, float Value);

	// Every SetScalarParameterValue call so far, whatever the parameter.
	int32 GetNumScalarParameterWrites() const { return NumScalarParameterWrites; }

private:
	int32 NumScalarParameterWrites = 0;
};
