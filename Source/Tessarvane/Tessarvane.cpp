#include "Tessarvane.h"

#include "Misc/App.h"
#include "Modules/ModuleManager.h"

// The primary game module: no start-up code of its own; it names the project and the
// build target.
IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, Tessarvane, "Tessarvane");
IMPLEMENT_TARGET_NAME_REGISTRATION("Tessarvane");
