#pragma once
// A camera: its view is the component's world transform with a field of view.
#include "CoreMinimal.h"
#include "Camera/CameraTypes.h"
#include "Components/SceneComponent.h"
#include "CameraComponent.generated.h"

UCLASS()
class UCameraComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UCameraComponent();

	// Horizontal field of view in degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float FieldOfView = 90.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	float AspectRatio = 1.777778f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bConstrainAspectRatio = false;

	virtual void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
	void SetAspectRatio(float InAspectRatio) { AspectRatio = InAspectRatio; }
	void SetConstraintAspectRatio(bool bInConstrainAspectRatio) { bConstrainAspectRatio = bInConstrainAspectRatio; }
	virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);
};
