#pragma once
// A widget with any number of children in slots. Children are painted in slot order on
// the panel's layer; later children are hit first.
#include "Widgets/SWidget.h"

class SPanel : public SWidget
{
public:
	// Removes every slot (their children lose this parent).
	virtual void ClearChildren() {}

protected:
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;
};
