#pragma once
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "WaddlingState.generated.h"

// Where the penguin is in its waddle, as the animation Blueprint tracks it.
UENUM(BlueprintType)
enum class WaddlingState : uint8
{
	IDLE = 0,
	LEFT = 1,
	RIGHT = 2,
	ROTATING = 3,
	WAIT = 4,
};
