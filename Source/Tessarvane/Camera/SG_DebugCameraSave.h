#pragma once
#include "Camera/ST_DebugCameraSettings.h"
#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "SG_DebugCameraSave.generated.h"

// A save-game object holding one set of camera tuning values, for content that keeps
// them in a slot. The game's own code uses the JSON files instead.
UCLASS()
class USG_DebugCameraSave : public USaveGame
{
	GENERATED_BODY()

public:
	USG_DebugCameraSave() = default;

	UPROPERTY()
	FST_DebugCameraSettings Settings;
};
