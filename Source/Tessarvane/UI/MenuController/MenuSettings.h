#pragma once
// What the option pages edit. Kept in memory only: every start of the game begins with
// these defaults; the graphics choices persist through the engine's user settings alone.
#include "CoreMinimal.h"
#include "Math/IntPoint.h"

struct FMenuSettings
{
	// Into the language table (0: English).
	int32 LanguageIndex = 0;
	// The four sound-engine volumes, 0 to 100.
	float MasterVolume = 100.0f;
	float SfxVolume = 100.0f;
	float MusicVolume = 100.0f;
	float AmbienceVolume = 100.0f;
	// Slider value 1 to 100; the camera runs at value x 0.02.
	float CameraSensitivity = 50.0f;
	bool bInvertControls = false;
	bool bLookAroundCamera = false;
	// Until the Graphics page is first built the graphics fields below are these defaults,
	// not the real window; that build reads the engine's state once and sets this.
	bool bGraphicsStateRead = false;
	bool bFullscreen = false;
	bool bBorderless = false;
	bool bVSync = false;
	// Into Resolutions.
	int32 ResolutionIndex = 1;
	TArray<FIntPoint> Resolutions;
};
