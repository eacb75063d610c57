/*
 * Pairs a widget with the geometry computed for it; the shared reference keeps the widget alive as
 * long as the pair exists.
 */
#pragma once
// A widget and the geometry it was given.
#include "Layout/Geometry.h"
#include "Templates/SharedPointer.h"

class SWidget;

struct FArrangedWidget
{
	FArrangedWidget(const TSharedRef<SWidget>& InWidget, const FGeometry& InGeometry) : Geometry(InGeometry), Widget(InWidget) {}

	const FGeometry& GetGeometry() const { return Geometry; }
	SWidget* GetWidgetPtr() const { return Widget.Get(); }

	FGeometry Geometry;
	TSharedRef<SWidget> Widget;
};
