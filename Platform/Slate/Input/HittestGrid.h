#pragma once
// Where each painted widget lies, recorded while a window paints, to find the widget
// under a point: the one painted last on the highest layer among those that take hits
// there (hit-testable by their visibility and their ancestors', under the point as drawn
// with every render transform, and inside the clipping in force when it was painted).
#include "Containers/Array.h"
#include "Input/WidgetPath.h"
#include "Layout/Geometry.h"
#include "Templates/SharedPointer.h"

class SWidget;
class FSlateWindowElementList;

class FHittestGrid
{
public:
	// ClipSource holds the clipping states the entries refer to.
	void Clear(const FSlateWindowElementList* InClipSource);
	int32 AddWidget(const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, int32 ParentIndex, int32 LayerId,
	                bool bHitTestable, int32 ClippingIndex);

	// The path from the window to the widget under the point; empty when none.
	FWidgetPath FindPathUnder(const FVector2D& ScreenPosition) const;
	// The path to a painted widget; empty when it was not painted.
	FWidgetPath FindPathTo(const SWidget* Widget) const;
	int32 Num() const { return Entries.Num(); }

private:
	struct FEntry
	{
		TWeakPtr<SWidget> Widget;
		FGeometry Geometry;
		int32 Parent = -1;
		int32 Layer = 0;
		int32 ClippingIndex = -1;
		bool bHitTestable = false;
	};
	FWidgetPath PathFrom(int32 Index) const;

	TArray<FEntry> Entries;
	const FSlateWindowElementList* ClipSource = nullptr;
};
