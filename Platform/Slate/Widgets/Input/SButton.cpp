/*
 * Draws a button and turns mouse presses into clicks. The mouse handlers share bIsPressed, which
 * painting and padding also read, so a press changes brush, foreground color and content offset
 * together. A press sets the flag and captures the mouse; the release or a lost capture clears it.
 * Clicks go through ExecuteOnClick whatever the click method. Sizing and arranging both take their
 * padding from GetCombinedPadding, so they agree on the space around the content.
 */
#include "Widgets/Input/SButton.h"

#include "Layout/LayoutUtils.h"
#include "Widgets/Text/STextBlock.h"

void SButton::Construct(const FArguments& InArgs)
{
	SetButtonStyle(InArgs._ButtonStyle);
	ContentPadding = InArgs._ContentPadding;
	ButtonColorAndOpacity = InArgs._ButtonColorAndOpacity;
	ClickMethod = InArgs._ClickMethod;
	bIsFocusable = InArgs._IsFocusable;
	OnClicked = InArgs._OnClicked;
	OnPressed = InArgs._OnPressed;
	OnReleased = InArgs._OnReleased;
	OnHovered = InArgs._OnHovered;
	OnUnhovered = InArgs._OnUnhovered;

	TSharedRef<SWidget> Content = InArgs._Content.Widget;
	// Text is only a fallback: explicit content wins, and a label is built only while the content
	// is still the shared null widget.
	if (InArgs._Text.IsSet() && Content.Get() == SNullWidget::NullWidget.Get())
		Content = SNew(STextBlock).Text(InArgs._Text);
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign)[Content];
}

void SButton::SetButtonStyle(const FButtonStyle* InStyle)
{
	// Null falls back to the default style. The style is held by value, so the brush pointers and
	// color references handed out below point into this widget.
	Style = InStyle ? *InStyle : FButtonStyle::GetDefault();
	// Layout rather than Paint, because the style's paddings feed the desired size.
	Invalidate(EInvalidateWidgetReason::Layout);
}

FMargin SButton::GetCombinedPadding() const
{
	// The pressed padding replaces the normal one instead of adding to it. With content padding 4
	// and a left padding of 2 normal and 3 pressed, content starts at 6 and moves to 7 while held.
	return ContentPadding.Get() + (bIsPressed ? Style.PressedPadding : Style.NormalPadding);
}

const FSlateBrush* SButton::GetBorderImage() const
{
	// The order sets priority: disabled beats pressed, and pressed beats hovered. GetForeground
	// tests in the same order so that brush and text color match.
	if (!IsEnabled()) return &Style.Disabled;
	if (bIsPressed) return &Style.Pressed;
	if (IsHovered()) return &Style.Hovered;
	return &Style.Normal;
}

const FSlateColor& SButton::GetForeground() const
{
	if (!IsEnabled()) return Style.DisabledForeground;
	if (bIsPressed) return Style.PressedForeground;
	if (IsHovered()) return Style.HoveredForeground;
	return Style.NormalForeground;
}

FVector2D SButton::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const FVector2D Padding = GetCombinedPadding().GetDesiredSize();
	// A collapsed child adds no size, but the button keeps its padding.
	if (Child->GetVisibility() == EVisibility::Collapsed) return Padding;
	return Child->GetDesiredSize() + Padding;
}

void SButton::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const EVisibility Visibility = Child->GetVisibility();
	if (!ArrangedChildren.Accepts(Visibility) || Visibility == EVisibility::Collapsed) return;
	ArrangedChildren.AddWidget(Visibility, TvSlate::ArrangeSingleChild(AllottedGeometry, Child, ChildSlot.GetHorizontalAlignment(),
	                                                                   ChildSlot.GetVerticalAlignment(), GetCombinedPadding()));
}

int32 SButton::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       bool bParentEnabled) const
{
	const FSlateBrush* Brush = GetBorderImage();
	const FLinearColor Tint = Brush->GetTint(InWidgetStyle) * ButtonColorAndOpacity.Get().GetColor(InWidgetStyle) *
	                          InWidgetStyle.GetColorAndOpacityTint();
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush, ESlateDrawEffect::None,
	                           Tint);
	FWidgetStyle ContentStyle = InWidgetStyle;
	// The foreground is set on a copy, so only the content inherits it; the button's own brush was
	// tinted from the incoming style.
	ContentStyle.SetForegroundColor(GetForeground());
	// One layer up, so the content draws over the background.
	return PaintVisibleChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, ContentStyle,
	                            bParentEnabled);
}

FReply SButton::ExecuteOnClick()
{
	if (OnClicked.IsBound()) return OnClicked.Execute();
	// With no handler bound the click still counts as handled.
	return FReply::Handled();
}

FReply SButton::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (!IsEnabled() || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
	// Set before OnPressed runs, so a handler that asks IsPressed gets true.
	bIsPressed = true;
	OnPressed.ExecuteIfBound();
	if (ClickMethod == EButtonClickMethod::MouseDown)
	{
		// Cleared before the click, so the matching release finds no press and does not click a
		// second time.
		bIsPressed = false;
		return ExecuteOnClick();
	}
	// Capture brings the release here even when the pointer has left the button, so the pressed
	// state can end.
	return FReply::Handled().CaptureMouse(SharedThis(this));
}

FReply SButton::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// The second press of a quick pair arrives as a double click; treating it as a press lets
	// rapid clicking count each one.
	return OnMouseButtonDown(MyGeometry, MouseEvent);
}

FReply SButton::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
	const bool bWasPressed = bIsPressed;
	bIsPressed = false;
	if (bWasPressed) OnReleased.ExecuteIfBound();
	FReply Reply = FReply::Handled();
	// MouseUp accepts a release whose press began elsewhere; the other methods need a press that
	// is still pending.
	const bool bClickMethodAllows = ClickMethod == EButtonClickMethod::MouseUp || bWasPressed;
	if (IsEnabled() && bClickMethodAllows && MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
		Reply = ExecuteOnClick();
	return Reply.ReleaseMouseCapture();
}

void SButton::OnMouseEnter(const FGeometry&, const FPointerEvent&) { OnHovered.ExecuteIfBound(); }

void SButton::OnMouseLeave(const FPointerEvent&) { OnUnhovered.ExecuteIfBound(); }

// Drops the pending press, so under DownAndUp a later release does not click.
void SButton::OnMouseCaptureLost() { bIsPressed = false; }
