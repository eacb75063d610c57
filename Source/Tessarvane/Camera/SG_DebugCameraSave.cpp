#include "Camera/SG_DebugCameraSave.h"

// Data only: content reads and writes Settings through the save-slot functions.
