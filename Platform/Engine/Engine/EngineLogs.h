#pragma once
// Log categories of the engine layer.
#include "CoreMinimal.h"

DECLARE_LOG_CATEGORY_EXTERN(LogEngine, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogActor, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogSpawn, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogLoad, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogWorld, Log, All);
