#pragma once
// Compares a picture with a reference PNG committed beside the tests.
//
// A picture matches when at most 0.2% of its pixels differ from the reference by more
// than 40 in a channel (anti-aliased edges move a little between library versions). On a
// mismatch the picture and a difference image (red where it differs) are written to
// SlateScreenshots/ in the working directory. TESSARVANE_UPDATE_REFERENCES=1 rewrites
// the reference instead.
#include "Containers/UnrealString.h"
#include "Rendering/SlateRasterImage.h"

namespace TvSlateTesting
{
// Empty when the picture matches "<ReferenceDir>/<Name>.png"; otherwise why not.
FString CompareWithReference(const FSlateRasterImage& Actual, const FString& ReferenceDir, const FString& Name);
}
