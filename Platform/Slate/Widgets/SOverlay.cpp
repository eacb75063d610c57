/*
 * Stacks child layers in the same area and keeps Children sorted by ZOrder, which adding, removing
 * the top layer and painting all rely on. The desired size is the largest width and the largest
 * height among the layers, taken separately. Each layer is arranged against the whole overlay, and
 * painting walks the slots in order, starting each above the highest layer used so far.
 */
#include "Widgets/SOverlay.h"

#include "Layout/LayoutUtils.h"
#include "Math/UnrealMathUtility.h"

SOverlay::SOverlay() : Children(this) {}

void SOverlay::Construct(const FArguments& InArgs)
{
	TArray<FOverlaySlot>& Slots = const_cast<FArguments&>(InArgs)._Slots;
	for (int32 i = 0; i < Slots.Num(); ++i)
	{
		// Declared slots get their position as ZOrder, so the order written is the stacking order.
		FOverlaySlot& S = Children.Add(std::move(Slots[i]));
		S.ZOrder = i;
	}
	Slots.Empty();
}

SOverlay::FOverlaySlot& SOverlay::AddSlot(int32 ZOrder)
{
	int32 Index = Children.Num();
	if (ZOrder == INDEX_NONE)
	{
		// The list is sorted, so the last slot has the highest ZOrder: after 0, 1 and 5 the new
		// layer gets 6.
		ZOrder = Children.Num() > 0 ? Children[Children.Num() - 1].ZOrder + 1 : 0;
	}
	else
	{
		// The search steps past equal ZOrders: adding 1 to layers 0, 1, 2 lands at index 2, after
		// the existing 1 and before the 2.
		Index = 0;
		while (Index < Children.Num() && Children[Index].ZOrder <= ZOrder) ++Index;
	}
	FOverlaySlot& S = Children.Insert(FOverlaySlot(), Index);
	S.ZOrder = ZOrder;
	return S;
}

bool SOverlay::RemoveSlot(const TSharedRef<SWidget>& Widget) { return Children.RemoveWidget(Widget.Get()) != INDEX_NONE; }

void SOverlay::RemoveSlot(int32 ZOrder)
{
	if (Children.Num() == 0) return;
	// Picking the last slot here makes the search below end at once; an unknown ZOrder leaves
	// INDEX_NONE and nothing is removed.
	int32 Index = ZOrder == INDEX_NONE ? Children.Num() - 1 : INDEX_NONE;
	for (int32 i = 0; i < Children.Num() && Index == INDEX_NONE; ++i)
		if (Children[i].ZOrder == ZOrder) Index = i;
	if (Index != INDEX_NONE) Children.RemoveAt(Index);
}

void SOverlay::ClearChildren() { Children.Empty(); }

FVector2D SOverlay::ComputeDesiredSize(float) const
{
	FVector2D Max = FVector2D::ZeroVector;
	for (int32 i = 0; i < Children.Num(); ++i)
	{
		const FOverlaySlot& S = Children[i];
		if (S.GetWidget()->GetVisibility() == EVisibility::Collapsed) continue;
		const FVector2D D = S.GetWidget()->GetDesiredSize() + S.GetPadding().GetDesiredSize();
		Max = FVector2D(FMath::Max(Max.X, D.X), FMath::Max(Max.Y, D.Y));
	}
	return Max;
}

void SOverlay::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	for (int32 i = 0; i < Children.Num(); ++i)
	{
		const FOverlaySlot& S = Children[i];
		const EVisibility Visibility = S.GetWidget()->GetVisibility();
		if (!ArrangedChildren.Accepts(Visibility) || Visibility == EVisibility::Collapsed) continue;
		ArrangedChildren.AddWidget(Visibility, TvSlate::ArrangeSingleChild(AllottedGeometry, S.GetWidget(),
		                                                                   S.GetHorizontalAlignment(),
		                                                                   S.GetVerticalAlignment(), S.GetPadding()));
	}
}

int32 SOverlay::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                        FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                        bool bParentEnabled) const
{
	FArrangedChildren Arranged(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, Arranged);
	// Each layer above everything the layers below it drew.
	int32 MaxLayerId = LayerId;
	for (const FArrangedWidget& Child : Arranged)
	{
		// With LayerId 10 the first child paints at 11; if it returns 13, the next starts at 14.
		const int32 ChildMax = Child.Widget->Paint(Args.WithNewParent(this), Child.Geometry, MyCullingRect, OutDrawElements,
		                                           MaxLayerId + 1, InWidgetStyle, bParentEnabled);
		MaxLayerId = FMath::Max(MaxLayerId, ChildMax);
	}
	return MaxLayerId;
}
