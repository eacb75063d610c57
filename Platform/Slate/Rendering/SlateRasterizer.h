#pragma once
// Draws a window's draw list into a picture with Cairo: elements by layer (in the order
// they were added within a layer), each inside its clipping, through its transform.
// Colours are linear and written sRGB-encoded; images are taken as sRGB already.
// Glyphs are filled (and outlined, under the fill) from one glyph path per text, so the
// outline always fits the fill; nothing is hinted or snapped to whole pixels.
#include "CoreTypes.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"
#include "Rendering/SlateRasterImage.h"

class FSlateWindowElementList;

class FSlateRasterizer
{
public:
	// Width x Height pixels whose top left is the window-space point Origin.
	static FSlateRasterImage Rasterize(const FSlateWindowElementList& Elements, int32 Width, int32 Height,
	                                   const FVector2D& Origin = FVector2D::ZeroVector,
	                                   const FLinearColor& Background = FLinearColor::Black);
};
