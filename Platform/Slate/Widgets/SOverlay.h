#pragma once
// Layers on top of each other, each aligned in the whole overlay within its padding.
// Slots are kept in Z-order (equal Z-orders in the order added); later layers are painted
// on higher layers and hit first.
//
//   SNew(SOverlay)
//   + SOverlay::Slot().HAlign(HAlign_Fill).VAlign(VAlign_Fill)[ Background ]
//   + SOverlay::Slot()[ Foreground ];
#include "Widgets/SPanel.h"

class SOverlay : public SPanel
{
public:
	class FOverlaySlot : public TBasicLayoutSlot<FOverlaySlot>
	{
	public:
		int32 GetZOrder() const { return ZOrder; }

	private:
		friend class SOverlay;
		int32 ZOrder = 0;
	};

	SLATE_BEGIN_ARGS(SOverlay) {}
		SLATE_SLOT_ARGUMENT(FOverlaySlot, Slots)
	SLATE_END_ARGS()

	SOverlay();
	void Construct(const FArguments& InArgs);
	static FOverlaySlot Slot() { return FOverlaySlot(); }

	FChildren* GetChildren() override { return &Children; }
	// A new layer at the Z-order (INDEX_NONE: above every layer), after the layers of
	// the same Z-order.
	FOverlaySlot& AddSlot(int32 ZOrder = INDEX_NONE);
	// Removes the layer holding the widget; false when there is none.
	bool RemoveSlot(const TSharedRef<SWidget>& Widget);
	// Removes the first layer of the Z-order (INDEX_NONE: the top layer).
	void RemoveSlot(int32 ZOrder = INDEX_NONE);
	void ClearChildren() override;
	int32 GetNumWidgets() const { return Children.Num(); }
	const FOverlaySlot& GetSlot(int32 Index) const { return Children[Index]; }

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	TPanelChildren<FOverlaySlot> Children;
};
