#pragma once
// A placeable camera: an actor whose root is a camera component.
#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "GameFramework/Actor.h"
#include "CameraActor.generated.h"

UCLASS()
class ACameraActor : public AActor
{
	GENERATED_BODY()

public:
	ACameraActor();

	UCameraComponent* GetCameraComponent() const { return CameraComponent; }

private:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	UCameraComponent* CameraComponent = nullptr;

	UPROPERTY()
	USceneComponent* SceneComponent = nullptr;
};
