/*
 * Wraps one weakly held child and gives it the wrapper's whole area, with no padding or alignment.
 * Sizing and arranging each look the child up afresh, so its disappearance between two passes
 * simply yields zero size and nothing to paint.
 */
#include "Widgets/SWeakWidget.h"

#include "Layout/LayoutUtils.h"

SWeakWidget::SWeakWidget() : WeakChild(this) {}

void SWeakWidget::Construct(const FArguments& InArgs) { WeakChild.AttachWidget(InArgs._PossiblyNullContent); }

void SWeakWidget::SetContent(const TSharedRef<SWidget>& InWidget)
{
	WeakChild.AttachWidget(InWidget);
	// New content can want a different size; this reason counts in the layout group of Invalidate.
	Invalidate(EInvalidateWidgetReason::ChildOrder);
}

FVector2D SWeakWidget::ComputeDesiredSize(float) const
{
	// The strong pointer keeps the child alive to the end of the call; it must be tested, as the
	// content may already be gone.
	const TSharedPtr<SWidget> Child = WeakChild.GetWidget();
	if (!Child || Child->GetVisibility() == EVisibility::Collapsed) return FVector2D::ZeroVector;
	return Child->GetDesiredSize();
}

void SWeakWidget::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedPtr<SWidget> Child = WeakChild.GetWidget();
	if (!Child) return;
	const EVisibility Visibility = Child->GetVisibility();
	if (!ArrangedChildren.Accepts(Visibility) || Visibility == EVisibility::Collapsed) return;
	ArrangedChildren.AddWidget(Visibility, FArrangedWidget(Child.ToSharedRef(),
	                                                       TvSlate::MakeChildGeometry(AllottedGeometry, *Child, FVector2D::ZeroVector,
	                                                                                  AllottedGeometry.GetLocalSize())));
}

int32 SWeakWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                           FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                           bool bParentEnabled) const
{
	return PaintVisibleChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}
