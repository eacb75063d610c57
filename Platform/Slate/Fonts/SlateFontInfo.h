#pragma once
// A font description: the font asset (none: the toolkit's default font), the size in
// points (pixels at 96 dpi = points * 96 / 72) and the outline drawn under the glyphs.
#include "CoreTypes.h"
#include "Math/Color.h"
#include "Styling/SlateHeldObject.h"
#include "UObject/NameTypes.h"

class UObject;

struct FFontOutlineSettings
{
	// Thickness in layout units; the outline adds twice its size to a text's width and
	// height.
	int32 OutlineSize = 0;
	// Sharp corners instead of round ones.
	bool bMiteredCorners = false;
	// The outline stops at the glyphs' edge, so a translucent fill does not show the
	// outline through it.
	bool bSeparateFillAlpha = false;
	bool bApplyOutlineToDropShadows = false;
	FSlateHeldObject OutlineMaterial;
	FLinearColor OutlineColor = FLinearColor::Black;

	FFontOutlineSettings() = default;
	FFontOutlineSettings(int32 InOutlineSize, const FLinearColor& InColor = FLinearColor::Black)
		: OutlineSize(InOutlineSize), OutlineColor(InColor)
	{
	}

	static const FFontOutlineSettings NoOutline;

	bool operator==(const FFontOutlineSettings& O) const
	{
		return OutlineSize == O.OutlineSize && bMiteredCorners == O.bMiteredCorners &&
		       bSeparateFillAlpha == O.bSeparateFillAlpha && bApplyOutlineToDropShadows == O.bApplyOutlineToDropShadows &&
		       OutlineMaterial.Get() == O.OutlineMaterial.Get() && OutlineColor == O.OutlineColor;
	}
	bool operator!=(const FFontOutlineSettings& O) const { return !(*this == O); }
};

struct FSlateFontInfo
{
	FSlateFontInfo() = default;
	FSlateFontInfo(const UObject* InFontObject, float InSize, const FName& InTypefaceFontName = NAME_None,
	               const FFontOutlineSettings& InOutlineSettings = FFontOutlineSettings())
		: FontObject(InFontObject), OutlineSettings(InOutlineSettings), TypefaceFontName(InTypefaceFontName), Size(InSize)
	{
	}

	// The font asset; null uses the toolkit's default font.
	FSlateHeldObject FontObject;
	FSlateHeldObject FontMaterial;
	FFontOutlineSettings OutlineSettings;
	FName TypefaceFontName;
	// Points.
	float Size = 24.0f;
	int32 LetterSpacing = 0;

	bool HasValidFont() const { return FontObject.IsValid(); }
	bool HasOutline() const { return OutlineSettings.OutlineSize > 0; }

	bool operator==(const FSlateFontInfo& O) const
	{
		return FontObject.Get() == O.FontObject.Get() && FontMaterial.Get() == O.FontMaterial.Get() &&
		       OutlineSettings == O.OutlineSettings && TypefaceFontName == O.TypefaceFontName && Size == O.Size &&
		       LetterSpacing == O.LetterSpacing;
	}
	bool operator!=(const FSlateFontInfo& O) const { return !(*this == O); }
};
