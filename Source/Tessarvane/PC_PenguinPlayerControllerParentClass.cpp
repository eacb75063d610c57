/*
 * Turns ticking on and restarts the pre-cutscene timer at begin-play; the rest is left to the base
 * controller.
 */
#include "PC_PenguinPlayerControllerParentClass.h"

APC_PenguinPlayerControllerParentClass::APC_PenguinPlayerControllerParentClass()
{
	PrimaryActorTick.bCanEverTick = true;
}

void APC_PenguinPlayerControllerParentClass::BeginPlay()
{
	Super::BeginPlay();
	PreCutsceneTimer = 0.0f;
}

void APC_PenguinPlayerControllerParentClass::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
}
