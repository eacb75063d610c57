#pragma once
// The player's script classes of the default level. Other script folders add functions
// to them through these getters (each makes its class on first use).
#include "CoreMinimal.h"

class UClass;

namespace BaseScripts
{
// "/Game/Blueprints/PlayerControllers/PC_PenguinPlayerController.PC_PenguinPlayerController_C"
UClass* PlayerControllerClass();
// "/Game/Blueprints/Player/BP_PenguinPawn.BP_PenguinPawn_C"
UClass* PlayerPawnClass();

extern const TCHAR* const PlayerControllerPath;
extern const TCHAR* const PlayerPawnPath;
} // namespace BaseScripts
