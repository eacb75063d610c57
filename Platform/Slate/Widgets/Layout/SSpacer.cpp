/*
 * Stores the spacer's size and requests a new layout when it changes.
 */
#include "Widgets/Layout/SSpacer.h"

void SSpacer::Construct(const FArguments& InArgs) { SpacerSize = InArgs._Size; }

void SSpacer::SetSize(TAttribute<FVector2D> InSpacerSize)
{
	SpacerSize = InSpacerSize;
	Invalidate(EInvalidateWidgetReason::Layout);
}
