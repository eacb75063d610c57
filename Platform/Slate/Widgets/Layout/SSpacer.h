/*
 * Takes up room in a layout without drawing: the size attribute is reported as the desired size.
 */
#pragma once
// Empty space of a given desired size.
#include "Widgets/SLeafWidget.h"

class SSpacer : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SSpacer) : _Size(FVector2D::ZeroVector) {}
		SLATE_ATTRIBUTE(FVector2D, Size)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FVector2D GetSize() const { return SpacerSize.Get(); }
	void SetSize(TAttribute<FVector2D> InSpacerSize);

protected:
	FVector2D ComputeDesiredSize(float) const override { return SpacerSize.Get(); }
	int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
	              const FWidgetStyle&, bool) const override
	{
		// Nothing is drawn, so the incoming layer is returned unchanged and later widgets lose no
		// layer to it.
		return LayerId;
	}

private:
	TAttribute<FVector2D> SpacerSize;
};
