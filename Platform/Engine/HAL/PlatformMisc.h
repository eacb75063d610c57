/*
 * Gives the generic platform functions the name FPlatformMisc and adds nothing.
 */
#pragma once
#include "GenericPlatform/GenericPlatformMisc.h"

struct FPlatformMisc : public FGenericPlatformMisc
{
};
