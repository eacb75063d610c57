/*
 * Declares the log category that the font and shaping code shares.
 */
#pragma once
#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogSlateFonts, Log, All);
