#pragma once
// A clickable area: draws its style's brush for its state (normal, hovered, pressed,
// disabled) and its content inside the content padding (4 left and right, 2 top and
// bottom by default) plus the style's normal or pressed padding.
//
// By default a click is a left press and release over the button: the press captures
// the mouse, the release runs OnClicked when the pointer is still over the button.
#include "Framework/SlateDelegates.h"
#include "Internationalization/Text.h"
#include "Styling/ButtonStyle.h"
#include "Widgets/SCompoundWidget.h"

class SButton : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SButton)
		: _ContentPadding(FMargin(4.0f, 2.0f)), _HAlign(HAlign_Fill), _VAlign(VAlign_Fill),
		  _ClickMethod(EButtonClickMethod::DownAndUp), _IsFocusable(true), _ButtonColorAndOpacity(FLinearColor::White)
	{
	}
		SLATE_STYLE_ARGUMENT(FButtonStyle, ButtonStyle)
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ATTRIBUTE(FMargin, ContentPadding)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ARGUMENT(EButtonClickMethod, ClickMethod)
		SLATE_ARGUMENT(bool, IsFocusable)
		SLATE_ATTRIBUTE(FSlateColor, ButtonColorAndOpacity)
		SLATE_EVENT(FOnClicked, OnClicked)
		SLATE_EVENT(FSimpleDelegate, OnPressed)
		SLATE_EVENT(FSimpleDelegate, OnReleased)
		SLATE_EVENT(FSimpleDelegate, OnHovered)
		SLATE_EVENT(FSimpleDelegate, OnUnhovered)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	bool IsPressed() const { return bIsPressed; }
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	void SetButtonStyle(const FButtonStyle* InStyle);
	const FButtonStyle& GetButtonStyle() const { return Style; }
	void SetContentPadding(TAttribute<FMargin> InPadding) { ContentPadding = InPadding; }
	void SetOnClicked(FOnClicked InOnClicked) { OnClicked = std::move(InOnClicked); }
	// Runs the click as a release over the button would.
	FReply SimulateClick() { return ExecuteOnClick(); }

	bool SupportsKeyboardFocus() const override { return bIsFocusable; }
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;
	void OnMouseCaptureLost() override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	FReply ExecuteOnClick();
	FMargin GetCombinedPadding() const;
	const FSlateBrush* GetBorderImage() const;
	const FSlateColor& GetForeground() const;

	FButtonStyle Style;
	TAttribute<FMargin> ContentPadding;
	TAttribute<FSlateColor> ButtonColorAndOpacity;
	EButtonClickMethod ClickMethod = EButtonClickMethod::DownAndUp;
	bool bIsFocusable = true;
	bool bIsPressed = false;
	FOnClicked OnClicked;
	FSimpleDelegate OnPressed;
	FSimpleDelegate OnReleased;
	FSimpleDelegate OnHovered;
	FSimpleDelegate OnUnhovered;
};
