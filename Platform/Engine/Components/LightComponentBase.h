#pragma once
// What every light shares: its brightness and its colour. Lights are not drawn; their
// values are kept for whoever reads them, and MarkRenderStateDirty counts the requests
// that would make the renderer take changed values up.
#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "LightComponentBase.generated.h"

UCLASS(Abstract)
class ULightComponentBase : public USceneComponent
{
	GENERATED_BODY()

public:
	ULightComponentBase();

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	float Intensity = 3.1415926f;

	// Stored as the bytes were given, sRGB.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Interp)
	FColor LightColor = FColor(255, 255, 255, 255);
};
