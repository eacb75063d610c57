#pragma once
// A material made from a parent material with some parameters set: a parameter it does not
// set itself is the parent's.
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "Materials/MaterialInterface.h"
#include "MaterialInstance.generated.h"

USTRUCT(BlueprintType)
struct FScalarParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FName ParameterName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float ParameterValue = 0.0f;

	bool operator==(const FScalarParameterValue&) const = default;
};

UCLASS(Abstract)
class UMaterialInstance : public UMaterialInterface
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	UMaterialInterface* Parent = nullptr;

	UPROPERTY(EditAnywhere)
	TArray<FScalarParameterValue> ScalarParameterValues;

	bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;

protected:
	// The entry of the parameter, made when missing.
	FScalarParameterValue& FindOrAddScalarParameter(FName ParameterName);
};
