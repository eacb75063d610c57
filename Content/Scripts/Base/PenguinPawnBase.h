#pragma once
// The native part of the player pawn script: the body the pawn moves with (its physics
// root) and the camera the player camera manager picks up from the pawn.
#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "Components/SphereComponent.h"
#include "GameFramework/Pawn.h"
#include "PenguinPawnBase.generated.h"

UCLASS(Blueprintable)
class APenguinPawnBase : public APawn
{
	GENERATED_BODY()

public:
	APenguinPawnBase();

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Penguin")
	USphereComponent* Body = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Penguin")
	UCameraComponent* Camera = nullptr;
};
