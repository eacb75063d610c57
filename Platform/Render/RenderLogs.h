#pragma once
// Log categories of the render layer.
#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogRHI, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogShaders, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogRDG, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogRenderCore, Log, All);
