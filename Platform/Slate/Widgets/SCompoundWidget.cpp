/*
 * Sizes, places and paints a widget around its single child slot. The child's desired size plus
 * the slot's padding becomes this widget's own, and the same padding, with the slot's alignment,
 * later places the child in the geometry given. Painting adjusts the style and passes it down to
 * the child.
 */
#include "Widgets/SCompoundWidget.h"

#include "Layout/LayoutUtils.h"

SCompoundWidget::SCompoundWidget() : ChildSlot(this) {}

FVector2D SCompoundWidget::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	// A collapsed child drops its padding too, so the widget shrinks to nothing.
	if (Child->GetVisibility() == EVisibility::Collapsed) return FVector2D::ZeroVector;
	return Child->GetDesiredSize() + ChildSlot.GetPadding().GetDesiredSize();
}

void SCompoundWidget::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const EVisibility ChildVisibility = Child->GetVisibility();
	if (!ArrangedChildren.Accepts(ChildVisibility)) return;
	ArrangedChildren.AddWidget(ChildVisibility, TvSlate::ArrangeSingleChild(AllottedGeometry, Child,
	                                                                        ChildSlot.GetHorizontalAlignment(),
	                                                                        ChildSlot.GetVerticalAlignment(),
	                                                                        ChildSlot.GetPadding()));
}

int32 SCompoundWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                               FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                               bool bParentEnabled) const
{
	// The tint and foreground go into a copy, so they reach the child while the caller's style
	// stays as it was. An unspecified ForegroundColor leaves the inherited one in place.
	FWidgetStyle Style = InWidgetStyle;
	Style.BlendColorAndOpacityTint(ColorAndOpacity);
	if (ForegroundColor.IsColorSpecified()) Style.SetForegroundColor(ForegroundColor);
	return PaintVisibleChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, Style, bParentEnabled);
}
