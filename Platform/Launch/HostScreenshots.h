#pragma once
// The host's pictures of the game window: --screenshot TIME:FILE.png and --resolution WxH.
#include "CoreMinimal.h"
#include "Math/IntPoint.h"

struct FHostScreenshotRequest
{
	// Game seconds: the picture is taken after the first frame at or past this time.
	double Time = 0.0;
	FString Filename;
	bool bTaken = false;
};

namespace TvHost
{
// "TIME:FILE.png". False, with the reason, for a missing colon, a time that is not a
// number of 0 or more, a name not ending in ".png", or a file that cannot be written (its
// folder missing or not writable, or the file there but not writable); nothing is created.
bool ParseScreenshotOption(const FString& Value, FHostScreenshotRequest& OutRequest, FString& OutError);
// "WxH", each from 1 to 16384 pixels.
bool ParseResolutionOption(const FString& Value, FIntPoint& OutResolution, FString& OutError);
// Writes the game window as last painted; false with the reason.
bool WriteGameWindowScreenshot(const FString& Filename, FIntPoint& OutSize, FString& OutError);
}
