/*
 * Resolves a brush's tint against the painting widget's style and supplies one shared, never freed
 * empty brush.
 */
#include "Styling/SlateBrush.h"

#include "Styling/WidgetStyle.h"

FLinearColor FSlateBrush::GetTint(const FWidgetStyle& InWidgetStyle) const
{
	return TintColor.GetColor(InWidgetStyle);
}

const FSlateBrush* FSlateBrush::GetNoBrush()
{
	static const FSlateNoResource* NoBrush = new FSlateNoResource();
	return NoBrush;
}
