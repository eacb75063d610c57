#pragma once
// The menus' content: the pause effect's material, the menu sound events, and the level's
// start manager, which lets menu rows act once the relevant island is loaded (here at
// once: every level loads whole).
#include "CoreMinimal.h"

class UClass;

namespace UIScripts
{
// "/Game/Blueprints/UI/BP_GameStartManager.BP_GameStartManager_C"; levels that show menus
// place one, tagged "GameStartManager".
extern const TCHAR* const GameStartManagerPath;
UClass* GameStartManagerClass();
}
