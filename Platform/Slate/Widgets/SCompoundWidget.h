#pragma once
// A widget with one child in ChildSlot (padding and alignment), painted with the
// widget's colour tint blended into the style.
//
//   ChildSlot.Padding(0, 4)[ SNew(STextBlock) ];
#include "Math/Color.h"
#include "Widgets/SWidget.h"

class SCompoundWidget : public SWidget
{
public:
	FChildren* GetChildren() override { return &ChildSlot; }

	const FLinearColor& GetColorAndOpacity() const { return ColorAndOpacity; }
	void SetColorAndOpacity(const FLinearColor& InColor) { ColorAndOpacity = InColor; }
	void SetForegroundColor(const FSlateColor& InColor) { ForegroundColor = InColor; }

protected:
	SCompoundWidget();

	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

	FSimpleSlot ChildSlot;
	FLinearColor ColorAndOpacity = FLinearColor::White;
	FSlateColor ForegroundColor = FSlateColor::UseForeground();
};
