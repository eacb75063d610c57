#pragma once
// What a parent passes down while painting: a colour tint that widgets multiply into
// their colours, and the foreground colour for texts that ask for it.
//
// Render opacity is not part of it: the draw list multiplies every element drawn under a
// widget by the widget's render opacity (and its ancestors'), so widgets never do.
#include "Math/Color.h"
#include "Styling/SlateColor.h"

class FWidgetStyle
{
public:
	FWidgetStyle() = default;

	FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& InTint)
	{
		ColorAndOpacityTint = ColorAndOpacityTint * InTint;
		return *this;
	}
	FWidgetStyle& SetColorAndOpacityTint(const FLinearColor& InTint)
	{
		ColorAndOpacityTint = InTint;
		return *this;
	}
	FWidgetStyle& SetForegroundColor(const FSlateColor& InForeground)
	{
		ForegroundColor = InForeground.IsColorSpecified() ? InForeground.GetSpecifiedColor() : ForegroundColor;
		return *this;
	}
	const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }
	const FLinearColor& GetForegroundColor() const { return ForegroundColor; }

private:
	FLinearColor ColorAndOpacityTint = FLinearColor::White;
	FLinearColor ForegroundColor = FLinearColor::White;
};

inline FLinearColor FSlateColor::GetColor(const FWidgetStyle& InWidgetStyle) const
{
	return bUseForeground ? InWidgetStyle.GetForegroundColor() : SpecifiedColor;
}
