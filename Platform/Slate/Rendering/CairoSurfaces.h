#pragma once
// Moving pixels between our colour arrays and Cairo's image surfaces, whose ARGB32 format
// is premultiplied, native-endian and padded to Cairo's stride.
#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Math/Color.h"

#include <cairo.h>

namespace TvSlate
{
// A new ARGB32 surface holding the colours (straight alpha) multiplied by Tint (applied
// to the sRGB values); the caller destroys it.
cairo_surface_t* MakeCairoSurface(int32 Width, int32 Height, const TArray<FColor>& Pixels,
                                  const FLinearColor& Tint = FLinearColor::White);
// The surface's pixels as straight-alpha colours.
TArray<FColor> ReadCairoSurface(cairo_surface_t* Surface);
// Linear channel to sRGB-encoded in [0, 1].
double LinearToSRGB(float Linear);
}
