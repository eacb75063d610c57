/*
 * Gives the light components their starting values and builds the light and sky actors. Each actor
 * that makes a component here also takes it as its root, so placing or turning the actor places or
 * turns that component.
 */
#include "Components/DirectionalLightComponent.h"
#include "Components/LightComponent.h"
#include "Components/LightComponentBase.h"
#include "Components/SkyAtmosphereComponent.h"
#include "Components/SkyLightComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/Light.h"
#include "Engine/SkyLight.h"

ULightComponentBase::ULightComponentBase() = default;
ULightComponent::ULightComponent() = default;

UDirectionalLightComponent::UDirectionalLightComponent()
{
	// The base constructor has already run, so 10 replaces the shared default of 3.1415926.
	Intensity = 10.0f;
}

USkyLightComponent::USkyLightComponent()
{
	Intensity = 1.0f;
}

USkyAtmosphereComponent::USkyAtmosphereComponent() = default;

ALight::ALight() = default;

ADirectionalLight::ADirectionalLight()
{
	LightComponent = CreateDefaultSubobject<UDirectionalLightComponent>(TEXT("LightComponent0"));
	RootComponent = LightComponent;
}

ASkyLight::ASkyLight()
{
	LightComponent = CreateDefaultSubobject<USkyLightComponent>(TEXT("SkyLightComponent0"));
	RootComponent = LightComponent;
}

ASkyAtmosphere::ASkyAtmosphere()
{
	SkyAtmosphereComponent = CreateDefaultSubobject<USkyAtmosphereComponent>(TEXT("SkyAtmosphereComponent"));
	RootComponent = SkyAtmosphereComponent;
}
