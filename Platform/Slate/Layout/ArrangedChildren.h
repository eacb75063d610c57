#pragma once
// The children a widget arranged, in paint order, filtered by visibility: painting asks
// only for visible ones, layout for all that take space.
#include "Containers/Array.h"
#include "Layout/ArrangedWidget.h"
#include "Layout/Visibility.h"

class FArrangedChildren
{
public:
	explicit FArrangedChildren(EVisibility InVisibilityFilter) : Filter(InVisibilityFilter) {}

	bool Accepts(EVisibility InVisibility) const { return EVisibility::DoesVisibilityPassFilter(InVisibility, Filter); }
	// Adds the widget when its visibility passes the filter.
	void AddWidget(EVisibility VisibilityOverride, const FArrangedWidget& InWidgetGeometry)
	{
		if (Accepts(VisibilityOverride)) Array.Add(InWidgetGeometry);
	}
	void AddWidget(const FArrangedWidget& InWidgetGeometry);

	int32 Num() const { return Array.Num(); }
	FArrangedWidget& operator[](int32 Index) { return Array[Index]; }
	const FArrangedWidget& operator[](int32 Index) const { return Array[Index]; }
	const TArray<FArrangedWidget>& GetInternalArray() const { return Array; }
	EVisibility GetFilter() const { return Filter; }
	auto begin() { return Array.begin(); }
	auto end() { return Array.end(); }
	auto begin() const { return Array.begin(); }
	auto end() const { return Array.end(); }

private:
	TArray<FArrangedWidget> Array;
	EVisibility Filter;
};
