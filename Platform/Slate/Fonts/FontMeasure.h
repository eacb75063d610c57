#pragma once
// Measures text in a font without laying out a widget.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Fonts/SlateFontInfo.h"
#include "Math/Vector2D.h"

class FSlateFontMeasure
{
public:
	static FSlateFontMeasure& Get();

	// Width of the widest line and the lines' total height, in layout units at the scale
	// (the outline included). Line breaks in the text start new lines.
	FVector2D Measure(const FString& Text, const FSlateFontInfo& Font, float LayoutScale = 1.0f) const;
	// The height of one line of the font (outline included), in layout units.
	float GetMaxCharacterHeight(const FSlateFontInfo& Font, float LayoutScale = 1.0f) const;
	// Ascender of the font's face (distance from a line's top to its baseline, outline
	// included), in layout units.
	float GetBaseline(const FSlateFontInfo& Font, float LayoutScale = 1.0f) const;
};
