#pragma once
// One line of shaped text: glyphs of one or more faces (the fallback chain) placed along
// a baseline, in pixels at the size the text was shaped at.
#include "Containers/Array.h"
#include "CoreTypes.h"

class FFontFace;

struct FShapedGlyph
{
	const FFontFace* Face = nullptr;
	uint32 GlyphIndex = 0;
	// Pen position of the glyph from the start of the line, offsets applied (pixels; Y
	// grows downwards).
	float X = 0.0f;
	float Y = 0.0f;
	float Advance = 0.0f;
	// Byte offset in the UTF-8 text of the first character the glyph stands for.
	int32 Cluster = 0;
};

struct FShapedText
{
	TArray<FShapedGlyph> Glyphs;
	// Sum of the advances (pixels), without the outline.
	float Width = 0.0f;
	// Of the primary face, at PixelSize.
	float Ascender = 0.0f;
	float Descender = 0.0f;
	float LineHeight = 0.0f;
	float PixelSize = 0.0f;
	// Outline thickness in pixels (the font's outline size times the layout scale).
	float OutlinePixels = 0.0f;
	// Layout units to pixels at which the text was shaped.
	float LayoutScale = 1.0f;

	// Size in layout units, the outline included (twice its size on each axis).
	float GetMeasuredWidth() const { return (Width + 2.0f * OutlinePixels) / LayoutScale; }
	float GetMeasuredHeight() const { return (LineHeight + 2.0f * OutlinePixels) / LayoutScale; }
};
