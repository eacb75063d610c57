#pragma once
// Shows a widget without keeping it alive: once nothing else holds the content, the
// wrapper shows nothing. The content's parent is the wrapper.
#include "Widgets/SWidget.h"

class SWeakWidget : public SWidget
{
public:
	SLATE_BEGIN_ARGS(SWeakWidget) {}
		SLATE_ARGUMENT(TSharedPtr<SWidget>, PossiblyNullContent)
	SLATE_END_ARGS()

	SWeakWidget();
	void Construct(const FArguments& InArgs);
	void SetContent(const TSharedRef<SWidget>& InWidget);
	bool ChildWidgetIsValid() const { return WeakChild.GetWidget() != nullptr; }
	TWeakPtr<SWidget> GetChildWidget() const { return WeakChild.GetWidget(); }
	FChildren* GetChildren() override { return &WeakChild; }

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	FWeakChild WeakChild;
};
