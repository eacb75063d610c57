#pragma once
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "LookAtTargets.generated.h"

// What a look-at rule aims at. Every value but PLAYER is found through an actor tag.
UENUM(BlueprintType)
enum class LookAtTargets : uint8
{
	I1_PETREL_FLYOVER1,
	I1_PETREL_FLYOVER2,
	PAPA_PENGUIN,
	MAMA_PENGUIN,
	WATCH_PARENTS_SLIDE_FIRST,
	PLAYER,
	BALLET_GATE,
	TIME_SAND,
	BALLET_TARGET,
	ENDING_FLIGHT_LOOK_AT_BIRDS,
	ENDING_FLIGHT_LOOK_AT_ROCKET
};
