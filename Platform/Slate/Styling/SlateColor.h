#pragma once
// A colour that is either given (linear RGBA) or taken from the painting widget's
// foreground colour.
#include "Math/Color.h"

class FWidgetStyle;

class FSlateColor
{
public:
	FSlateColor() = default;
	FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor), bUseForeground(false) {}
	static FSlateColor UseForeground()
	{
		FSlateColor C;
		C.bUseForeground = true;
		return C;
	}

	bool IsColorSpecified() const { return !bUseForeground; }
	const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
	// The given colour, or the style's foreground colour.
	FLinearColor GetColor(const FWidgetStyle& InWidgetStyle) const;

	bool operator==(const FSlateColor& O) const
	{
		return bUseForeground == O.bUseForeground && (bUseForeground || SpecifiedColor == O.SpecifiedColor);
	}
	bool operator!=(const FSlateColor& O) const { return !(*this == O); }

private:
	FLinearColor SpecifiedColor = FLinearColor::White;
	bool bUseForeground = false;
};
