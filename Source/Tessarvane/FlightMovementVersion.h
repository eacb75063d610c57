#pragma once
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "FlightMovementVersion.generated.h"

// Which generation of the flight model the player Blueprint runs.
UENUM(BlueprintType)
enum class EFlightMovementVersion : uint8
{
	V1_OCTOBER_14 = 0,
	V2_OCTOBER_20 = 1,
	CLAMPED_FLIGHT = 2,
};
