/*
 * Paints one tinted white box over the allotted geometry and keeps the given size for layout.
 */
#include "Widgets/Colors/SColorBlock.h"

void SColorBlock::Construct(const FArguments& InArgs)
{
	Color = InArgs._Color;
	Size = InArgs._Size;
}

void SColorBlock::SetColor(TAttribute<FLinearColor> InColor)
{
	Color = InColor;
	// The colour does not affect the desired size, so a repaint is enough.
	Invalidate(EInvalidateWidgetReason::Paint);
}

int32 SColorBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                           FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                           bool) const
{
	static const FSlateColorBrush* White = new FSlateColorBrush(FLinearColor::White);
	// Tints multiply per channel: alpha 0.5 under an inherited 0.5 is passed on as 0.25.
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), White,
	                           ESlateDrawEffect::None, Color.Get() * InWidgetStyle.GetColorAndOpacityTint());
	return LayerId;
}
