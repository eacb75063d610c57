#pragma once
// The invisible full-size layer over the menu that swallows mouse presses, releases and
// double-clicks while menu input is blocked (page transitions, the start-game fade). It
// is made visible to block and collapsed otherwise: collapsed it takes neither space nor
// hits. The wheel, pointer movement and keys are left to the widgets underneath and the
// input pre-processor.
#include "Widgets/SLeafWidget.h"

class SInputBlocker : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SInputBlocker) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	// Nothing: the blocker takes the size of the slot it fills.
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;
};
