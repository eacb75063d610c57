/*
 * Declares a leaf widget whose colour is an attribute, read again at each paint, while its size is
 * a plain value that serves as the desired size.
 */
#pragma once
// A rectangle of one colour filling its geometry.
#include "Widgets/SLeafWidget.h"

class SColorBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SColorBlock) : _Color(FLinearColor::White), _Size(FVector2D(16.0, 16.0)) {}
		SLATE_ATTRIBUTE(FLinearColor, Color)
		SLATE_ARGUMENT(FVector2D, Size)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FLinearColor GetColor() const { return Color.Get(); }
	// Replaces the whole attribute, so a colour bound earlier is no longer followed.
	void SetColor(TAttribute<FLinearColor> InColor);

protected:
	// Only a request: painting covers whatever geometry the parent allots.
	FVector2D ComputeDesiredSize(float) const override { return Size; }
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	TAttribute<FLinearColor> Color;
	FVector2D Size = FVector2D(16.0, 16.0);
};
