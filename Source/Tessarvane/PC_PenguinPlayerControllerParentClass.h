#pragma once
#include "CoreMinimal.h"
#include "GameFramework/PlayerController.h"
#include "PC_PenguinPlayerControllerParentClass.generated.h"

// Native base of the player controller Blueprint, which answers the camera's queries by
// name ("IsPrimaryMappingContext", "GetWaddleState", "IsPreCutscene4").
UCLASS(Config = Game, NotPlaceable)
class APC_PenguinPlayerControllerParentClass : public APlayerController
{
	GENERATED_BODY()

public:
	APC_PenguinPlayerControllerParentClass();

	virtual void BeginPlay() override;
	virtual void Tick(float DeltaSeconds) override;

	// Advanced and read by the camera's pre-cutscene pivot rule.
	float PreCutsceneTimer = 0.0f;
};
