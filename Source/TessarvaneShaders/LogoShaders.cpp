/*
 * Binds the logo's pixel shader class to its source and entry point.
 */
#include "LogoShaders.h"

IMPLEMENT_GLOBAL_SHADER(FTessarvaneLogoPS, "/TessarvaneShaders/Private/TessarvaneLogoEffect.usf", "MainPS", SF_Pixel);
