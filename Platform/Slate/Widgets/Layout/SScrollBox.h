#pragma once
// Slots stacked along the orientation (each taking its desired size), shown through the
// box's own bounds (it clips), moved by the scroll offset.
//
// GetScrollOffsetOfEnd is the largest offset: the content's desired extent minus the
// box's extent as last laid out, at least 0. Offsets are kept within [0, end] once the
// box has been laid out. The wheel scrolls by 32 units a notch times the multiplier and
// is taken unless ConsumeMouseWheel is Never (then the box neither scrolls nor takes it)
// or, for WhenScrollingPossible, the box cannot move that way. A visible scroll bar is a
// thin thumb over the far edge, shown only while the content is longer than the box.
#include "Framework/SlateDelegates.h"
#include "Styling/ScrollBoxStyle.h"
#include "Widgets/SPanel.h"

class SScrollBox : public SPanel
{
public:
	class FSlot : public TBasicLayoutSlot<FSlot>
	{
	};

	SLATE_BEGIN_ARGS(SScrollBox)
		: _Orientation(Orient_Vertical), _ScrollBarVisibility(EVisibility::Visible),
		  _ConsumeMouseWheel(EConsumeMouseWheel::WhenScrollingPossible), _AllowOverscroll(EAllowOverscroll::Yes),
		  _AnimateWheelScrolling(false), _WheelScrollMultiplier(1.0f)
	{
	}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
		SLATE_STYLE_ARGUMENT(FScrollBoxStyle, Style)
		SLATE_ARGUMENT(EOrientation, Orientation)
		SLATE_ARGUMENT(EVisibility, ScrollBarVisibility)
		SLATE_ARGUMENT(EConsumeMouseWheel, ConsumeMouseWheel)
		SLATE_ARGUMENT(EAllowOverscroll, AllowOverscroll)
		SLATE_ARGUMENT(bool, AnimateWheelScrolling)
		SLATE_ARGUMENT(float, WheelScrollMultiplier)
		SLATE_EVENT(FOnUserScrolled, OnUserScrolled)
	SLATE_END_ARGS()

	// Units one wheel notch scrolls.
	static constexpr float WheelScrollAmount = 32.0f;

	SScrollBox();
	void Construct(const FArguments& InArgs);
	static FSlot Slot() { return FSlot(); }

	FChildren* GetChildren() override { return &Children; }
	FSlot& AddSlot();
	int32 RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove);
	void ClearChildren() override;
	int32 NumSlots() const { return Children.Num(); }

	float GetScrollOffset() const;
	void SetScrollOffset(float NewScrollOffset);
	float GetScrollOffsetOfEnd() const;
	// The box's extent over the content's (1 when everything shows).
	float GetViewFraction() const;
	void ScrollToStart() { SetScrollOffset(0.0f); }
	void ScrollToEnd() { SetScrollOffset(GetScrollOffsetOfEnd()); }

	void SetStyle(const FScrollBoxStyle* InStyle);
	void SetScrollBarVisibility(EVisibility InVisibility) { ScrollBarVisibility = InVisibility; }
	void SetConsumeMouseWheel(EConsumeMouseWheel InConsume) { ConsumeMouseWheel = InConsume; }
	void SetAllowOverscroll(EAllowOverscroll InAllow) { AllowOverscroll = InAllow; }
	void SetWheelScrollMultiplier(float InMultiplier) { WheelScrollMultiplier = InMultiplier; }
	EOrientation GetOrientation() const { return Orientation; }

	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	float GetContentExtent() const;
	float GetViewportExtent() const;
	float ClampOffset(float Offset) const;

	TPanelChildren<FSlot> Children;
	FScrollBoxStyle Style;
	EOrientation Orientation = Orient_Vertical;
	EVisibility ScrollBarVisibility = EVisibility::Visible;
	EConsumeMouseWheel ConsumeMouseWheel = EConsumeMouseWheel::WhenScrollingPossible;
	EAllowOverscroll AllowOverscroll = EAllowOverscroll::Yes;
	float WheelScrollMultiplier = 1.0f;
	float ScrollOffset = 0.0f;
	FOnUserScrolled OnUserScrolled;
};
