/*
 * Stacks children along one axis and shifts them by a scroll offset. ComputeDesiredSize reports
 * the full content length, which GetContentExtent reads back, while GetViewportExtent reads the
 * size from the last layout; their difference limits scrolling. ScrollOffset may hold a value out
 * of range, so arranging, painting and the wheel all pass it through ClampOffset. The wheel and
 * SetScrollOffset change the offset and invalidate layout, and painting adds edge shadows and the
 * thumb over the children.
 */
#include "Widgets/Layout/SScrollBox.h"

#include "Layout/LayoutUtils.h"
#include "Math/UnrealMathUtility.h"

SScrollBox::SScrollBox() : Children(this) {}

void SScrollBox::Construct(const FArguments& InArgs)
{
	SetStyle(InArgs._Style);
	Orientation = InArgs._Orientation;
	ScrollBarVisibility = InArgs._ScrollBarVisibility;
	ConsumeMouseWheel = InArgs._ConsumeMouseWheel;
	AllowOverscroll = InArgs._AllowOverscroll;
	WheelScrollMultiplier = InArgs._WheelScrollMultiplier;
	OnUserScrolled = InArgs._OnUserScrolled;
	// Slots are moved, not copied, into the panel, which is why the const is cast away. The
	// arguments are left without slots and cannot build a second box.
	TArray<FSlot>& Slots = const_cast<FArguments&>(InArgs)._Slots;
	for (FSlot& S : Slots) Children.Add(std::move(S));
	Slots.Empty();
	// The content shows only through the box.
	SetClipping(EWidgetClipping::ClipToBounds);
}

void SScrollBox::SetStyle(const FScrollBoxStyle* InStyle)
{
	Style = InStyle ? *InStyle : FScrollBoxStyle::GetDefault();
	Invalidate(EInvalidateWidgetReason::Paint);
}

SScrollBox::FSlot& SScrollBox::AddSlot() { return Children.Add(FSlot()); }

int32 SScrollBox::RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove)
{
	return Children.RemoveWidget(WidgetToRemove.Get());
}

void SScrollBox::ClearChildren()
{
	Children.Empty();
	// Without the reset, content added later would start out scrolled to the old position.
	ScrollOffset = 0.0f;
}

float SScrollBox::GetContentExtent() const
{
	// This box's own desired size is the summed length of its children, so it stands for the
	// content and not for the visible part.
	const FVector2D D = GetDesiredSize();
	return static_cast<float>(Orientation == Orient_Vertical ? D.Y : D.X);
}

float SScrollBox::GetViewportExtent() const
{
	const FVector2D S = GetCachedGeometry().GetLocalSize();
	return static_cast<float>(Orientation == Orient_Vertical ? S.Y : S.X);
}

float SScrollBox::GetScrollOffsetOfEnd() const { return FMath::Max(GetContentExtent() - GetViewportExtent(), 0.0f); }

float SScrollBox::GetViewFraction() const
{
	const float Content = GetContentExtent();
	// An empty box has no length to divide by and counts as fully visible. Content 400 in a box of
	// 100 gives 0.25.
	return Content > 0.0f ? FMath::Clamp(GetViewportExtent() / Content, 0.0f, 1.0f) : 1.0f;
}

float SScrollBox::ClampOffset(float Offset) const
{
	// Before the first layout the box's extent is unknown, so only the lower bound can be applied;
	// an offset set early is kept and limited once there is a size.
	if (!HasBeenLaidOut()) return FMath::Max(Offset, 0.0f);
	return FMath::Clamp(Offset, 0.0f, GetScrollOffsetOfEnd());
}

// Clamped on reading, as the content may have shrunk since the offset was stored: 300 stored with
// an end of 200 reads as 200.
float SScrollBox::GetScrollOffset() const { return ClampOffset(ScrollOffset); }

void SScrollBox::SetScrollOffset(float NewScrollOffset)
{
	// Compares with the stored value, which is kept as given, without clamping.
	if (NewScrollOffset == ScrollOffset) return;
	ScrollOffset = NewScrollOffset;
	Invalidate(EInvalidateWidgetReason::Layout);
}

FReply SScrollBox::OnMouseWheel(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (ConsumeMouseWheel == EConsumeMouseWheel::Never) return FReply::Unhandled();
	const float Old = GetScrollOffset();
	// A positive delta moves toward the start. From offset 100, one notch up at multiplier 1 gives
	// 68; from 10 it stops at 0.
	const float New = ClampOffset(Old - MouseEvent.GetWheelDelta() * WheelScrollAmount * WheelScrollMultiplier);
	const bool bScrolled = New != Old;
	if (bScrolled)
	{
		// Stored before the delegate runs, so a handler that reads the offset sees the new one.
		// Only the wheel reports to OnUserScrolled; SetScrollOffset does not.
		ScrollOffset = New;
		Invalidate(EInvalidateWidgetReason::Layout);
		OnUserScrolled.ExecuteIfBound(New);
	}
	// At either end nothing moves, and unless the mode is Always the event is left unhandled so
	// that an enclosing widget can scroll instead.
	return bScrolled || ConsumeMouseWheel == EConsumeMouseWheel::Always ? FReply::Handled() : FReply::Unhandled();
}

FVector2D SScrollBox::ComputeDesiredSize(float) const
{
	const bool bVertical = Orientation == Orient_Vertical;
	double Along = 0.0, Across = 0.0;
	for (int32 i = 0; i < Children.Num(); ++i)
	{
		const FSlot& S = Children[i];
		// Collapsed children take neither size nor padding. OnArrangeChildren skips them too,
		// which keeps the reported length equal to the arranged one.
		if (S.GetWidget()->GetVisibility() == EVisibility::Collapsed) continue;
		const FVector2D D = S.GetWidget()->GetDesiredSize() + S.GetPadding().GetDesiredSize();
		Along += bVertical ? D.Y : D.X;
		// Lengths add up along the axis, while across it the largest child counts. Vertical
		// children of 100 by 30 and 80 by 50 without padding give 100 by 80.
		Across = FMath::Max(Across, bVertical ? D.X : D.Y);
	}
	return bVertical ? FVector2D(Across, Along) : FVector2D(Along, Across);
}

void SScrollBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const bool bVertical = Orientation == Orient_Vertical;
	const FVector2D Allotted = AllottedGeometry.GetLocalSize();
	const float Across = static_cast<float>(bVertical ? Allotted.X : Allotted.Y);
	// Starting at minus the offset shifts the whole stack. At offset 20, with two children 50 long
	// and padding 5 on each side, the first lands at -15 and the second at 45.
	float Position = -ClampOffset(ScrollOffset);
	for (int32 i = 0; i < Children.Num(); ++i)
	{
		const FSlot& S = Children[i];
		const TSharedRef<SWidget>& W = S.GetWidget();
		const EVisibility Visibility = W->GetVisibility();
		if (Visibility == EVisibility::Collapsed) continue;
		const FMargin& P = S.GetPadding();
		const FVector2D D = W->GetDesiredSize();
		const float AlongSize = static_cast<float>(bVertical ? D.Y : D.X);
		// Alignment applies only across the axis; along it each child gets its desired size,
		// whatever its alignment there.
		const TvSlate::FAlignmentArrangeResult A =
			bVertical ? TvSlate::AlignChild(Across, static_cast<float>(D.X), P.Left, P.Right, S.GetHorizontalAlignment())
		              : TvSlate::AlignChild(Across, static_cast<float>(D.Y), P.Top, P.Bottom, S.GetVerticalAlignment());
		const float Before = bVertical ? P.Top : P.Left;
		const float After = bVertical ? P.Bottom : P.Right;
		const FVector2D Offset = bVertical ? FVector2D(A.Offset, Position + Before) : FVector2D(Position + Before, A.Offset);
		const FVector2D Size = bVertical ? FVector2D(A.Size, AlongSize) : FVector2D(AlongSize, A.Size);
		if (ArrangedChildren.Accepts(Visibility))
			ArrangedChildren.AddWidget(Visibility, FArrangedWidget(W, TvSlate::MakeChildGeometry(AllottedGeometry, *W, Offset, Size)));
		// Advances even when the list did not accept the child, so a hidden child still keeps its
		// place.
		Position += Before + AlongSize + After;
	}
}

int32 SScrollBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled) const
{
	int32 MaxLayer = SPanel::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
	                                 bParentEnabled);
	const bool bVertical = Orientation == Orient_Vertical;
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const float Offset = GetScrollOffset();
	const float End = GetScrollOffsetOfEnd();
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
	// Shadows fade in over the first 32 units of hidden content on their side.
	auto Shadow = [&](const FSlateBrush& Brush, bool bAtStart, float Hidden)
	{
		// Nothing is hidden on this side, or the style has no brush for it.
		if (Hidden <= 0.0f || Brush.DrawAs == ESlateBrushDrawType::NoDrawType) return;
		const float Depth = static_cast<float>(bVertical ? Brush.ImageSize.Y : Brush.ImageSize.X);
		const FVector2D ShadowSize = bVertical ? FVector2D(Size.X, Depth) : FVector2D(Depth, Size.Y);
		const FVector2D At = bAtStart ? FVector2D::ZeroVector
		                              : (bVertical ? FVector2D(0.0, Size.Y - Depth) : FVector2D(Size.X - Depth, 0.0));
		FLinearColor ShadowTint = Tint;
		// Hidden content of 16 units gives half strength.
		ShadowTint.A *= FMath::Clamp(Hidden / 32.0f, 0.0f, 1.0f);
		FSlateDrawElement::MakeBox(OutDrawElements, MaxLayer + 1, AllottedGeometry.ToPaintGeometry(At, ShadowSize), &Brush,
		                           ESlateDrawEffect::None, Brush.GetTint(InWidgetStyle) * ShadowTint);
	};
	Shadow(bVertical ? Style.TopShadowBrush : Style.LeftShadowBrush, true, Offset);
	// The content still hidden past the far edge is the end minus the offset, so this shadow
	// disappears when fully scrolled.
	Shadow(bVertical ? Style.BottomShadowBrush : Style.RightShadowBrush, false, End - Offset);
	// Raised only after both calls, so the two shadows share one layer. It goes up even if neither
	// was drawn.
	MaxLayer += 1;

	// A positive end also guards the division by it below.
	if (ScrollBarVisibility.IsVisible() && End > 0.0f)
	{
		// Created on first use, shared by every scroll box and never deleted.
		static const FSlateRoundedBoxBrush* Thumb = new FSlateRoundedBoxBrush(FLinearColor(1.0f, 1.0f, 1.0f, 0.35f), 2.0f);
		const float Extent = static_cast<float>(bVertical ? Size.Y : Size.X);
		// The minimum of 8 keeps the thumb visible for very long content.
		const float ThumbLength = FMath::Max(Extent * GetViewFraction(), 8.0f);
		// The thumb travels over the length it does not fill. With extent 100, content 400 and
		// offset 150 of 300, a thumb of 25 starts at 37.5.
		const float ThumbStart = (Extent - ThumbLength) * (Offset / End);
		// Starting 6 units in with a thickness of 4 leaves a gap of 2 at the edge.
		const FVector2D At = bVertical ? FVector2D(Size.X - 6.0, ThumbStart) : FVector2D(ThumbStart, Size.Y - 6.0);
		const FVector2D ThumbSize = bVertical ? FVector2D(4.0, ThumbLength) : FVector2D(ThumbLength, 4.0);
		FSlateDrawElement::MakeBox(OutDrawElements, MaxLayer + 1, AllottedGeometry.ToPaintGeometry(At, ThumbSize), Thumb,
		                           ESlateDrawEffect::None, Tint);
		MaxLayer += 1;
	}
	return MaxLayer;
}
