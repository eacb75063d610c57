#pragma once
// The base of materials. Nothing is drawn: a material is its identity (a reference held by
// actors and post-process volumes) and its named scalar parameters.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

UCLASS(Abstract)
class UMaterialInterface : public UObject
{
	GENERATED_BODY()

public:
	// The value the material gives the parameter; false when it has no such parameter.
	virtual bool GetScalarParameterValue(FName ParameterName, float& OutValue) const;
};
