/*
 * Places a child in the space its parent allots, in the parent's local units. ArrangeSingleChild
 * runs AlignChild once per axis on the desired size and padding, then passes the offsets and sizes
 * to MakeChildGeometry, which adds the child's render transform if one is set.
 */
#include "Layout/LayoutUtils.h"

#include "Math/UnrealMathUtility.h"
#include "Widgets/SWidget.h"

namespace TvSlate
{
FAlignmentArrangeResult AlignChild(float AllottedSize, float ChildDesiredSize, float PaddingBefore, float PaddingAfter,
                                   int32 Alignment)
{
	// Padding larger than the space leaves zero, not a negative size.
	const float Available = FMath::Max(AllottedSize - PaddingBefore - PaddingAfter, 0.0f);
	FAlignmentArrangeResult R;
	switch (Alignment)
	{
	case 1: // left / top
		R.Size = FMath::Min(ChildDesiredSize, Available);
		R.Offset = PaddingBefore;
		break;
	case 2: // centre
		R.Size = FMath::Min(ChildDesiredSize, Available);
		// Allotted 100 with padding 10 and 20 leaves 70; a child wanting 30 gets offset 10 + 40 *
		// 0.5 = 30.
		R.Offset = PaddingBefore + (Available - R.Size) * 0.5f;
		break;
	case 3: // right / bottom
		R.Size = FMath::Min(ChildDesiredSize, Available);
		R.Offset = PaddingBefore + Available - R.Size;
		break;
	// Any value outside 1 to 3 lands here, and the desired size is ignored, so the child may be
	// stretched or squeezed.
	default: // fill
		R.Size = Available;
		R.Offset = PaddingBefore;
		break;
	}
	return R;
}

FGeometry MakeChildGeometry(const FGeometry& Parent, const SWidget& Child, const FVector2D& LocalOffset,
                            const FVector2D& LocalSize)
{
	const TOptional<FSlateRenderTransform>& Transform = Child.GetRenderTransform();
	if (Transform.IsSet()) return Parent.MakeChild(LocalOffset, LocalSize, Transform.GetValue(), Child.GetRenderTransformPivot());
	return Parent.MakeChild(LocalOffset, LocalSize);
}

FArrangedWidget ArrangeSingleChild(const FGeometry& AllottedGeometry, const TSharedRef<SWidget>& Child,
                                   EHorizontalAlignment HAlign, EVerticalAlignment VAlign, const FMargin& Padding)
{
	const FVector2D Allotted = AllottedGeometry.GetLocalSize();
	const FVector2D Desired = Child->GetDesiredSize();
	// The alignment enums convert implicitly to the int32 that AlignChild switches on, so their
	// values must keep matching its cases.
	const FAlignmentArrangeResult X = AlignChild(static_cast<float>(Allotted.X), static_cast<float>(Desired.X),
	                                             Padding.Left, Padding.Right, HAlign);
	const FAlignmentArrangeResult Y = AlignChild(static_cast<float>(Allotted.Y), static_cast<float>(Desired.Y),
	                                             Padding.Top, Padding.Bottom, VAlign);
	return FArrangedWidget(Child, MakeChildGeometry(AllottedGeometry, *Child, FVector2D(X.Offset, Y.Offset),
	                                                FVector2D(X.Size, Y.Size)));
}
}
