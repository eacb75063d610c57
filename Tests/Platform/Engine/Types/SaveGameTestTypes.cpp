#include "SaveGameTestTypes.h"

// The save-game test types have no behaviour; their registration is generated.
