#pragma once
// The widgets from a window down to one widget, each with its geometry as painted.
#include "Containers/Array.h"
#include "Layout/ArrangedWidget.h"

class SWidget;

class FWidgetPath
{
public:
	TArray<FArrangedWidget> Widgets;

	bool IsValid() const { return !Widgets.IsEmpty(); }
	const FArrangedWidget& GetLastWidget() const { return Widgets.Last(); }
	bool ContainsWidget(const SWidget* Widget) const
	{
		for (const FArrangedWidget& W : Widgets)
			if (W.Widget.Get() == Widget) return true;
		return false;
	}
	int32 Num() const { return Widgets.Num(); }
};
