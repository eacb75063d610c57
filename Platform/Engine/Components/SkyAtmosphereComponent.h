/*
 * Holds the scattering and absorption settings of an atmosphere in a component, and pairs it with
 * an actor that hands that component out through GetComponent. No method here combines or
 * range-checks the values, so a reader gets them as they were set.
 */
#pragma once
// The planet's atmosphere as scattering settings, and the actor that places one. Nothing is
// drawn; the values are kept for whoever reads them.
#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"
#include "SkyAtmosphereComponent.generated.h"

UCLASS(EditInlineNew)
class USkyAtmosphereComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	USkyAtmosphereComponent();

	// Kilometres.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float AtmosphereHeight = 60.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float MultiScatteringFactor = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float RayleighScatteringScale = 0.0331f;

	// Blue is 1.0 against 0.409607 for green and 0.175287 for red, so short wavelengths scatter
	// most, as they do in clear air.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	FLinearColor RayleighScattering = FLinearColor(0.175287f, 0.409607f, 1.0f, 1.0f);

	// Kilometres.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float RayleighExponentialDistribution = 8.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float MieScatteringScale = 0.003996f;

	// Equal channels, so this scattering favours no colour.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	FLinearColor MieScattering = FLinearColor(0.577350f, 0.577350f, 0.577350f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float MieAbsorptionScale = 0.000444f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	FLinearColor MieAbsorption = FLinearColor(0.577350f, 0.577350f, 0.577350f, 1.0f);

	// Asymmetry of the scattering phase function: 0 spreads light evenly forward and back, values
	// towards 1 send it forward.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float MieAnisotropy = 0.8f;

	// Kilometres.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float MieExponentialDistribution = 1.2f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float OtherAbsorptionScale = 0.001881f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	FLinearColor OtherAbsorption = FLinearColor(0.345561f, 1.0f, 0.045189f, 1.0f);

	// White, the neutral value for a colour factor.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	FLinearColor SkyLuminanceFactor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float HeightFogContribution = 1.0f;

	// Kilometres.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float AerialPerspectiveStartDepth = 0.1f;
};

UCLASS()
class ASkyAtmosphere : public AActor
{
	GENERATED_BODY()

public:
	ASkyAtmosphere();

	USkyAtmosphereComponent* GetComponent() const { return SkyAtmosphereComponent; }

private:
	// Private, so other classes reach the component through GetComponent; being a reflected
	// property keeps the pointer visible to garbage collection.
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	USkyAtmosphereComponent* SkyAtmosphereComponent = nullptr;
};
