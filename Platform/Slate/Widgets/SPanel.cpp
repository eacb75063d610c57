/*
 * Passes painting straight to PaintVisibleChildren, adding no drawing, layer or style change of
 * its own; SOverlay overrides it for its stacking.
 */
#include "Widgets/SPanel.h"

int32 SPanel::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                      bool bParentEnabled) const
{
	return PaintVisibleChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}
