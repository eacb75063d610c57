#pragma once
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "ST_LightingSettings.generated.h"

// One lighting preset: everything the lighting manager puts on the level's directional
// light, sky light, sky atmosphere and clouds. Presets are stored as JSON files whose keys
// are these field names, misspellings included, so the names must not change.
USTRUCT(BlueprintType)
struct FST_LightingSettings
{
	GENERATED_BODY()

public:
	// Set when the preset came from a file; never written to one.
	bool _loaded = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FRotator _lightDirection = FRotator(0.0, 0.0, 0.0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float d_intensityScale = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FColor d_lightColor = FColor(0, 0, 0, 0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool d_useTemperature = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float d_temperature = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float a_atmosphereHeight = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float a_multiScattering = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float a_rayleighScale = 0.0f;

	// The atmosphere's own default, so a preset that leaves it out keeps a usable sky.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float a_rayleighExp = 8.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FColor a_rayleighColor = FColor(0, 0, 0, 0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float a_mieScale = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FColor a_mieColor = FColor(0, 0, 0, 0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float a_mieAbsorptionScale = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FColor a_mieAbsorptionColor = FColor(0, 0, 0, 0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float a_mieAnistropy = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float a_mieExponentialDistribution = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float a_absorptionScale = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FColor a_absorptionColor = FColor(0, 0, 0, 0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FColor a_luminenceFactor = FColor(0, 0, 0, 0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float a_heightFogContribution = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float a_arialPerspectiveStartDistance = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float s_intensityScale = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FColor s_lightColor = FColor(0, 0, 0, 0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FColor s_lowerHemisphereColor = FColor(0, 0, 0, 0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FColor c_cloudAlbedo = FColor(0, 0, 0, 0);
};
