/*
 * Measures text by laying it out or shaping it, then reads the sizes back in layout units.
 */
#include "Fonts/FontMeasure.h"

#include "Fonts/TextShaper.h"
#include "Framework/Text/TextLayout.h"

FSlateFontMeasure& FSlateFontMeasure::Get()
{
	static FSlateFontMeasure Measure;
	return Measure;
}

FVector2D FSlateFontMeasure::Measure(const FString& Text, const FSlateFontInfo& Font, float LayoutScale) const
{
	FSlateTextLayout Layout;
	Layout.Update(Text, Font, 0.0f, LayoutScale);
	return Layout.GetSize();
}

float FSlateFontMeasure::GetMaxCharacterHeight(const FSlateFontInfo& Font, float LayoutScale) const
{
	// An empty line still carries the primary face's metrics.
	return FTextShaper::Get().ShapeLine("", Font, LayoutScale)->GetMeasuredHeight();
}

float FSlateFontMeasure::GetBaseline(const FSlateFontInfo& Font, float LayoutScale) const
{
	const TSharedRef<const FShapedText> S = FTextShaper::Get().ShapeLine("", Font, LayoutScale);
	// Ascender 20 and outline 2 pixels at scale 2 give a baseline of 11.
	return (S->Ascender + S->OutlinePixels) / S->LayoutScale;
}
