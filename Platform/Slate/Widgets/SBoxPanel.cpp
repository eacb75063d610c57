/*
 * Lays out a row or a column with one set of code, swapping X and Y by Orientation. Both box types
 * hand their declared slots to AddSlots; later edits go through the insert, remove and clear calls
 * on the same Children list. ComputeDesiredSize reports how much room the slots want, and
 * OnArrangeChildren then splits the room actually given. Both read the children's desired sizes,
 * so those must be up to date first.
 */
#include "Widgets/SBoxPanel.h"

#include "Layout/LayoutUtils.h"
#include "Math/UnrealMathUtility.h"

SBoxPanel::SBoxPanel(EOrientation InOrientation) : Children(this), Orientation(InOrientation) {}

void SBoxPanel::AddSlots(TArray<FSlot>& InSlots)
{
	// The slots are moved out of the argument array, which is then emptied, so a set of arguments
	// can fill one panel only.
	for (FSlot& S : InSlots) Children.Add(std::move(S));
	InSlots.Empty();
}

void SHorizontalBox::Construct(const FArguments& InArgs) { AddSlots(const_cast<FArguments&>(InArgs)._Slots); }
void SVerticalBox::Construct(const FArguments& InArgs) { AddSlots(const_cast<FArguments&>(InArgs)._Slots); }

SBoxPanel::FSlot& SBoxPanel::InsertSlot(int32 Index)
{
	// INDEX_NONE is negative, so it takes the same path as an index past the end and appends.
	if (Index < 0 || Index > Children.Num()) Index = Children.Num();
	return Children.Insert(FSlot(), Index);
}

int32 SBoxPanel::RemoveSlot(const TSharedRef<SWidget>& SlotWidget) { return Children.RemoveWidget(SlotWidget.Get()); }

void SBoxPanel::ClearChildren() { Children.Empty(); }

FVector2D SBoxPanel::ComputeDesiredSize(float) const
{
	const bool bHorizontal = Orientation == Orient_Horizontal;
	double Along = 0.0, Across = 0.0;
	for (int32 i = 0; i < Children.Num(); ++i)
	{
		const FSlot& S = Children[i];
		const TSharedRef<SWidget>& W = S.GetWidget();
		if (W->GetVisibility() == EVisibility::Collapsed) continue;
		const FVector2D D = W->GetDesiredSize() + S.GetPadding().GetDesiredSize();
		double DAlong = bHorizontal ? D.X : D.Y;
		// The limit applies to the content alone, so padding is added back before comparing:
		// content 50 with padding 5 + 5 and a limit of 30 gives min(60, 40) = 40.
		if (S.GetMaxSize() > 0.0f)
		{
			const FMargin& P = S.GetPadding();
			const double Pad = bHorizontal ? P.Left + P.Right : P.Top + P.Bottom;
			DAlong = FMath::Min(DAlong, S.GetMaxSize() + Pad);
		}
		Along += DAlong;
		Across = FMath::Max(Across, bHorizontal ? D.Y : D.X);
	}
	return bHorizontal ? FVector2D(Along, Across) : FVector2D(Across, Along);
}

void SBoxPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const bool bHorizontal = Orientation == Orient_Horizontal;
	const FVector2D Allotted = AllottedGeometry.GetLocalSize();
	const float AllottedAlong = static_cast<float>(bHorizontal ? Allotted.X : Allotted.Y);
	const float AllottedAcross = static_cast<float>(bHorizontal ? Allotted.Y : Allotted.X);

	auto AlongOf = [bHorizontal](const FVector2D& V) { return static_cast<float>(bHorizontal ? V.X : V.Y); };
	auto AcrossOf = [bHorizontal](const FVector2D& V) { return static_cast<float>(bHorizontal ? V.Y : V.X); };
	auto AutoSize = [&](const FSlot& S)
	{
		const float D = AlongOf(S.GetWidget()->GetDesiredSize());
		return S.GetMaxSize() > 0.0f ? FMath::Min(D, S.GetMaxSize()) : D;
	};

	// Padding and auto sizes are summed before any cell is sized, because a stretch share depends
	// on all the slots. With 300 allotted, no padding, an auto slot of 100 and weights 1 and 3,
	// Free is 200 and the stretch cells are 50 and 150.
	float Fixed = 0.0f, StretchTotal = 0.0f;
	for (int32 i = 0; i < Children.Num(); ++i)
	{
		const FSlot& S = Children[i];
		if (S.GetWidget()->GetVisibility() == EVisibility::Collapsed) continue;
		const FMargin& P = S.GetPadding();
		Fixed += bHorizontal ? P.Left + P.Right : P.Top + P.Bottom;
		if (S.IsAutoSize())
			Fixed += AutoSize(S);
		else
			StretchTotal += FMath::Max(S.GetFillCoefficient(), 0.0f);
	}
	const float Free = FMath::Max(AllottedAlong - Fixed, 0.0f);

	float Position = 0.0f;
	for (int32 i = 0; i < Children.Num(); ++i)
	{
		const FSlot& S = Children[i];
		const TSharedRef<SWidget>& W = S.GetWidget();
		const EVisibility Visibility = W->GetVisibility();
		if (Visibility == EVisibility::Collapsed) continue;
		const FMargin& P = S.GetPadding();
		float Cell = 0.0f;
		// With no positive weight StretchTotal is 0 and a stretch cell stays 0, which also avoids
		// dividing by zero.
		if (S.IsAutoSize())
			Cell = AutoSize(S);
		else if (StretchTotal > 0.0f)
			Cell = Free * FMath::Max(S.GetFillCoefficient(), 0.0f) / StretchTotal;
		if (!S.IsAutoSize() && S.GetMaxSize() > 0.0f) Cell = FMath::Min(Cell, S.GetMaxSize());

		const float PadBefore = bHorizontal ? P.Left : P.Top;
		const float PadAfter = bHorizontal ? P.Right : P.Bottom;
		const int32 AlongAlign = bHorizontal ? static_cast<int32>(S.GetHorizontalAlignment())
		                                     : static_cast<int32>(S.GetVerticalAlignment());
		const int32 AcrossAlign = bHorizontal ? static_cast<int32>(S.GetVerticalAlignment())
		                                      : static_cast<int32>(S.GetHorizontalAlignment());
		const FVector2D Desired = W->GetDesiredSize();
		// Zero padding is passed along the axis because PadBefore and PadAfter are added around
		// the cell separately; across the axis AlignChild gets the real padding.
		const TvSlate::FAlignmentArrangeResult InCell = TvSlate::AlignChild(Cell, AlongOf(Desired), 0.0f, 0.0f, AlongAlign);
		const TvSlate::FAlignmentArrangeResult Across = TvSlate::AlignChild(
			AllottedAcross, AcrossOf(Desired), bHorizontal ? P.Top : P.Left, bHorizontal ? P.Bottom : P.Right, AcrossAlign);

		const float AlongOffset = Position + PadBefore + InCell.Offset;
		const FVector2D Offset = bHorizontal ? FVector2D(AlongOffset, Across.Offset) : FVector2D(Across.Offset, AlongOffset);
		const FVector2D Size = bHorizontal ? FVector2D(InCell.Size, Across.Size) : FVector2D(Across.Size, InCell.Size);
		// Only the adding is filtered: Position still advances, so a child the filter turns away
		// keeps its gap.
		if (ArrangedChildren.Accepts(Visibility))
			ArrangedChildren.AddWidget(Visibility, FArrangedWidget(W, TvSlate::MakeChildGeometry(AllottedGeometry, *W, Offset, Size)));
		Position += PadBefore + Cell + PadAfter;
	}
}
