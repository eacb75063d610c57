/*
 * Measures, wraps and paints a block of text through one shared text layout. The pre-pass shapes
 * the text in ComputeDesiredSize with the wrap width remembered from the last arrangement.
 * OnLayoutGeometry then stores the width really given and asks for another layout pass if it
 * changed. OnPaint updates the same layout for the painted width, justifies it and emits one or
 * two draw elements for each line that has glyphs.
 */
#include "Widgets/Text/STextBlock.h"

#include "Framework/Application/SlateApplication.h"
#include "Math/UnrealMathUtility.h"

void STextBlock::Construct(const FArguments& InArgs)
{
	BoundText = InArgs._Text;
	Font = InArgs._Font;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	ShadowOffset = InArgs._ShadowOffset;
	ShadowColorAndOpacity = InArgs._ShadowColorAndOpacity;
	AutoWrapText = InArgs._AutoWrapText;
	WrapTextAt = InArgs._WrapTextAt;
	Justification = InArgs._Justification;
	Margin = InArgs._Margin;
	MinDesiredWidth = InArgs._MinDesiredWidth;
}

// Each setter swaps the attribute and reports what it affects: Layout where the desired size can
// change, Paint where only the drawing does.
#define TV_TEXTBLOCK_SETTER(Name, Type, Member, Reason) \
	void STextBlock::Name(TAttribute<Type> InValue)     \
	{                                                   \
		Member = InValue;                               \
		Invalidate(Reason);                             \
	}
TV_TEXTBLOCK_SETTER(SetText, FText, BoundText, EInvalidateWidgetReason::Layout)
TV_TEXTBLOCK_SETTER(SetFont, FSlateFontInfo, Font, EInvalidateWidgetReason::Layout)
TV_TEXTBLOCK_SETTER(SetColorAndOpacity, FSlateColor, ColorAndOpacity, EInvalidateWidgetReason::Paint)
TV_TEXTBLOCK_SETTER(SetShadowOffset, FVector2D, ShadowOffset, EInvalidateWidgetReason::Paint)
TV_TEXTBLOCK_SETTER(SetShadowColorAndOpacity, FLinearColor, ShadowColorAndOpacity, EInvalidateWidgetReason::Paint)
TV_TEXTBLOCK_SETTER(SetJustification, ETextJustify::Type, Justification, EInvalidateWidgetReason::Paint)
TV_TEXTBLOCK_SETTER(SetWrapTextAt, float, WrapTextAt, EInvalidateWidgetReason::Layout)
TV_TEXTBLOCK_SETTER(SetAutoWrapText, bool, AutoWrapText, EInvalidateWidgetReason::Layout)
TV_TEXTBLOCK_SETTER(SetMargin, FMargin, Margin, EInvalidateWidgetReason::Layout)
TV_TEXTBLOCK_SETTER(SetMinDesiredWidth, float, MinDesiredWidth, EInvalidateWidgetReason::Layout)
#undef TV_TEXTBLOCK_SETTER

float STextBlock::GetEffectiveWrapWidth(float AllottedWidth) const
{
	float Wrap = FMath::Max(WrapTextAt.Get(), 0.0f);
	// A WrapTextAt of 0 counts as unset. With automatic wrapping and 200 allotted, a WrapTextAt of
	// 300 gives 200, and so does 0; with nothing allotted yet, 300 stays 300.
	if (AutoWrapText.Get() && AllottedWidth > 0.0f) Wrap = Wrap > 0.0f ? FMath::Min(Wrap, AllottedWidth) : AllottedWidth;
	return Wrap;
}

FVector2D STextBlock::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	// Kept for OnPaint, which is not passed the layout scale and must shape the text as it was
	// measured here.
	LastLayoutScale = LayoutScaleMultiplier > 0.0f ? LayoutScaleMultiplier : 1.0f;
	// Before the first arrangement the cached width is 0, so the first measurement of
	// automatically wrapped text is limited by WrapTextAt alone.
	Layout.Update(BoundText.Get().ToString(), Font.Get(), GetEffectiveWrapWidth(CachedAutoWrapWidth), LastLayoutScale);
	const FVector2D Text = Layout.GetSize();
	const FMargin M = Margin.Get();
	return FVector2D(FMath::Max(static_cast<double>(MinDesiredWidth.Get()), Text.X + M.Left + M.Right),
	                 Text.Y + M.Top + M.Bottom);
}

void STextBlock::OnLayoutGeometry(const FGeometry& AllottedGeometry)
{
	if (!AutoWrapText.Get()) return;
	const FMargin M = Margin.Get();
	const float Inner = FMath::Max(static_cast<float>(AllottedGeometry.GetLocalSize().X) - M.Left - M.Right, 0.0f);
	// Asking only on a change lets layout settle; an unconditional request would ask for another
	// pass after every arrangement.
	if (Inner != CachedAutoWrapWidth)
	{
		CachedAutoWrapWidth = Inner;
		// Wrapped at the new width, the text may want another height: lay out again.
		if (FSlateApplication::IsInitialized()) FSlateApplication::Get().RequestLayoutPass();
	}
}

int32 STextBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool) const
{
	const FMargin M = Margin.Get();
	const float InnerWidth = FMath::Max(static_cast<float>(AllottedGeometry.GetLocalSize().X) - M.Left - M.Right, 0.0f);
	const FSlateFontInfo FontInfo = Font.Get();
	// Wraps at the width being painted rather than the cached one. Justify has to follow, as it
	// places the lines this call produces.
	Layout.Update(BoundText.Get().ToString(), FontInfo, GetEffectiveWrapWidth(AutoWrapText.Get() ? InnerWidth : 0.0f),
	              LastLayoutScale);
	Layout.Justify(Justification.Get(), InnerWidth);

	const FLinearColor Color = ColorAndOpacity.Get().GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint();
	const FVector2D Shadow = ShadowOffset.Get();
	const FLinearColor ShadowColor = ShadowColorAndOpacity.Get() * InWidgetStyle.GetColorAndOpacityTint();
	// The tint is already in ShadowColor, so a style faded to zero alpha drops the shadow too.
	const bool bShadow = (Shadow.X != 0.0 || Shadow.Y != 0.0) && ShadowColor.A > 0.0f;
	FSlateFontInfo ShadowFont = FontInfo;
	// Only the shadow's copy of the font loses its outline; the text itself keeps it.
	if (!FontInfo.OutlineSettings.bApplyOutlineToDropShadows) ShadowFont.OutlineSettings.OutlineSize = 0;

	for (const FTextLayoutLine& Line : Layout.GetLines())
	{
		if (!Line.Shaped || Line.Shaped->Glyphs.IsEmpty()) continue;
		const FVector2D Origin = FVector2D(M.Left, M.Top) + Line.Offset;
		const TSharedRef<const FShapedText> Shaped = Line.Shaped.ToSharedRef();
		if (bShadow)
			FSlateDrawElement::MakeShapedText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(Origin + Shadow, Line.Size),
			                                  Shaped, ShadowFont, ESlateDrawEffect::None, ShadowColor);
		// With a shadow the text goes one layer higher, so the shadow of a later line cannot cover
		// the glyphs of an earlier one.
		FSlateDrawElement::MakeShapedText(OutDrawElements, LayerId + (bShadow ? 1 : 0),
		                                  AllottedGeometry.ToPaintGeometry(Origin, Line.Size), Shaped, FontInfo,
		                                  ESlateDrawEffect::None, Color);
	}
	// The highest layer used: from layer 5, 6 with a shadow and 5 without.
	return LayerId + (bShadow ? 1 : 0);
}
