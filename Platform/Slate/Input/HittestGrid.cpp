/*
 * Records widgets in paint order and answers which one lies under a point. Entries link to their
 * parents by index, and a found entry is turned into a path by following those links up to the
 * root. Indices hold only until the next Clear.
 */
#include "Input/HittestGrid.h"

#include "Rendering/DrawElements.h"
#include "Widgets/SWidget.h"

// Only the pointer is kept, so the element list must outlive the queries made against it.
void FHittestGrid::Clear(const FSlateWindowElementList* InClipSource)
{
	Entries.Reset();
	ClipSource = InClipSource;
}

// The returned index is what children pass as ParentIndex, so a parent is added before them; a
// root passes -1.
int32 FHittestGrid::AddWidget(const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, int32 ParentIndex,
                              int32 LayerId, bool bHitTestable, int32 ClippingIndex)
{
	FEntry E;
	E.Widget = Widget;
	E.Geometry = Geometry;
	E.Parent = ParentIndex;
	E.Layer = LayerId;
	E.ClippingIndex = ClippingIndex;
	E.bHitTestable = bHitTestable;
	return Entries.Add(E);
}

FWidgetPath FHittestGrid::FindPathUnder(const FVector2D& ScreenPosition) const
{
	int32 Best = -1;
	// Goes backwards and replaces the best only for a strictly higher layer, so with layers 3, 5,
	// 5 the last entry wins.
	for (int32 i = Entries.Num() - 1; i >= 0; --i)
	{
		const FEntry& E = Entries[i];
		if (!E.bHitTestable || (Best >= 0 && E.Layer <= Entries[Best].Layer)) continue;
		if (!E.Geometry.IsUnderLocation(ScreenPosition)) continue;
		// Without a clip source or a state for the index, the entry counts as unclipped.
		if (ClipSource)
			if (const FSlateClippingState* Clip = ClipSource->GetClippingState(E.ClippingIndex))
				if (!Clip->IsPointInside(ScreenPosition)) continue;
		Best = i;
	}
	return Best >= 0 ? PathFrom(Best) : FWidgetPath();
}

FWidgetPath FHittestGrid::FindPathTo(const SWidget* Widget) const
{
	for (int32 i = Entries.Num() - 1; i >= 0; --i)
		if (Entries[i].Widget.Pin().Get() == Widget) return PathFrom(i);
	return FWidgetPath();
}

FWidgetPath FHittestGrid::PathFrom(int32 Index) const
{
	FWidgetPath Path;
	TArray<FArrangedWidget> Reversed;
	for (int32 i = Index; i >= 0; i = Entries[i].Parent)
	{
		const TSharedPtr<SWidget> W = Entries[i].Widget.Pin();
		// One destroyed widget voids the whole path, so callers never get a path with a gap.
		if (!W) return FWidgetPath();
		Reversed.Add(FArrangedWidget(W.ToSharedRef(), Entries[i].Geometry));
	}
	for (int32 i = Reversed.Num() - 1; i >= 0; --i) Path.Widgets.Add(Reversed[i]);
	return Path;
}
