/*
 * Holds the single definition of the shared default outline settings, whose size is 0.
 */
#include "Fonts/SlateFontInfo.h"

const FFontOutlineSettings FFontOutlineSettings::NoOutline;
