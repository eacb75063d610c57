/*
 * Answers mouse button events as handled so that they stop at this layer, while asking for no
 * space and drawing nothing; the overrides keep no state, so blocking depends on the widget's
 * visibility alone.
 */
#include "UI/Widgets/SInputBlocker.h"

void SInputBlocker::Construct(const FArguments&) {}

FReply SInputBlocker::OnMouseButtonDown(const FGeometry&, const FPointerEvent&) { return FReply::Handled(); }

FReply SInputBlocker::OnMouseButtonUp(const FGeometry&, const FPointerEvent&) { return FReply::Handled(); }

FReply SInputBlocker::OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent&) { return FReply::Handled(); }

FVector2D SInputBlocker::ComputeDesiredSize(float) const { return FVector2D::ZeroVector; }

int32 SInputBlocker::OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&,
                             int32 LayerId, const FWidgetStyle&, bool) const
{
	return LayerId;
}
