#include "GameFramework/SaveGame.h"

// USaveGame has no behaviour of its own; its registration is generated from the header.
