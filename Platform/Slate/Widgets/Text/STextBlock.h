#pragma once
// Text in one font and colour, optionally wrapped, placed by its justification.
//
// Desired size: the laid-out text plus the margin. With AutoWrapText the text wraps at
// the width the block was given (the layout pass repeats once within the frame when that
// width changes); WrapTextAt wraps at a fixed width; with both, the smaller wins.
// A shadow is drawn only when its offset is not zero and its colour not transparent.
#include "Fonts/SlateFontInfo.h"
#include "Framework/Text/TextLayout.h"
#include "Internationalization/Text.h"
#include "Styling/SlateColor.h"
#include "Widgets/SLeafWidget.h"

class STextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STextBlock)
		: _Font(FSlateFontInfo(nullptr, 10.0f)), _ColorAndOpacity(FSlateColor::UseForeground()),
		  _ShadowOffset(FVector2D::ZeroVector), _ShadowColorAndOpacity(FLinearColor::Black), _AutoWrapText(false),
		  _WrapTextAt(0.0f), _Justification(ETextJustify::Left), _Margin(FMargin(0.0f)), _MinDesiredWidth(0.0f)
	{
	}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(FVector2D, ShadowOffset)
		SLATE_ATTRIBUTE(FLinearColor, ShadowColorAndOpacity)
		SLATE_ATTRIBUTE(bool, AutoWrapText)
		SLATE_ATTRIBUTE(float, WrapTextAt)
		SLATE_ATTRIBUTE(ETextJustify::Type, Justification)
		SLATE_ATTRIBUTE(FMargin, Margin)
		SLATE_ATTRIBUTE(float, MinDesiredWidth)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	const FText& GetText() const { return BoundText.Get(); }
	void SetText(TAttribute<FText> InText);
	void SetText(const FText& InText) { SetText(TAttribute<FText>(InText)); }
	FSlateFontInfo GetFont() const { return Font.Get(); }
	void SetFont(TAttribute<FSlateFontInfo> InFont);
	FSlateColor GetColorAndOpacity() const { return ColorAndOpacity.Get(); }
	void SetColorAndOpacity(TAttribute<FSlateColor> InColorAndOpacity);
	FVector2D GetShadowOffset() const { return ShadowOffset.Get(); }
	void SetShadowOffset(TAttribute<FVector2D> InShadowOffset);
	FLinearColor GetShadowColorAndOpacity() const { return ShadowColorAndOpacity.Get(); }
	void SetShadowColorAndOpacity(TAttribute<FLinearColor> InShadowColorAndOpacity);
	ETextJustify::Type GetJustification() const { return Justification.Get(); }
	void SetJustification(TAttribute<ETextJustify::Type> InJustification);
	float GetWrapTextAt() const { return WrapTextAt.Get(); }
	void SetWrapTextAt(TAttribute<float> InWrapTextAt);
	bool GetAutoWrapText() const { return AutoWrapText.Get(); }
	void SetAutoWrapText(TAttribute<bool> InAutoWrapText);
	void SetMargin(TAttribute<FMargin> InMargin);
	void SetMinDesiredWidth(TAttribute<float> InMinDesiredWidth);

	// The lines as last laid out (layout units, relative to the text's top left inside
	// the margin).
	const FSlateTextLayout& GetTextLayout() const { return Layout; }

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;
	void OnLayoutGeometry(const FGeometry& AllottedGeometry) override;

private:
	float GetEffectiveWrapWidth(float AllottedWidth) const;

	TAttribute<FText> BoundText;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<FSlateColor> ColorAndOpacity;
	TAttribute<FVector2D> ShadowOffset;
	TAttribute<FLinearColor> ShadowColorAndOpacity;
	TAttribute<bool> AutoWrapText;
	TAttribute<float> WrapTextAt;
	TAttribute<ETextJustify::Type> Justification;
	TAttribute<FMargin> Margin;
	TAttribute<float> MinDesiredWidth;

	mutable FSlateTextLayout Layout;
	// Inner width (without the margin) of the last layout, for automatic wrapping; 0 before.
	float CachedAutoWrapWidth = 0.0f;
	mutable float LastLayoutScale = 1.0f;
};
