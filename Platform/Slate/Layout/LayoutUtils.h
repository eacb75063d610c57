#pragma once
// Placing a child inside the space a slot gives it.
#include "CoreTypes.h"
#include "Layout/ArrangedWidget.h"
#include "Layout/Geometry.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"

class SWidget;

namespace TvSlate
{
struct FAlignmentArrangeResult
{
	float Offset = 0.0f;
	float Size = 0.0f;
};

// Along one axis: the padding comes off the allotted size; a fill child takes the rest,
// other alignments take their desired size (at most the rest) at the start, centre or
// end. Alignment is an EHorizontalAlignment or EVerticalAlignment value (same numbers).
FAlignmentArrangeResult AlignChild(float AllottedSize, float ChildDesiredSize, float PaddingBefore, float PaddingAfter,
                                   int32 Alignment);

// The child's geometry at an offset and size in the parent, with its render transform
// about its pivot (which moves what is drawn and hit, not the layout).
FGeometry MakeChildGeometry(const FGeometry& Parent, const SWidget& Child, const FVector2D& LocalOffset,
                            const FVector2D& LocalSize);

// A single child aligned in the whole allotted geometry within the padding.
FArrangedWidget ArrangeSingleChild(const FGeometry& AllottedGeometry, const TSharedRef<SWidget>& Child,
                                   EHorizontalAlignment HAlign, EVerticalAlignment VAlign, const FMargin& Padding);
}
