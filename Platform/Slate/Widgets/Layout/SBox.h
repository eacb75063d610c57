/*
 * Declares a panel that holds exactly one child slot and a set of size attributes. The attributes
 * are read when size or arrangement is computed, so a bound one gives its current value at that
 * time.
 */
#pragma once
// One child inside padding, with optional fixed width and height. A width or height
// override replaces the desired size on that axis; otherwise the child's desired size
// plus the padding, limited by the minimum and maximum when given.
#include "Types/SlateStructs.h"
#include "Widgets/SPanel.h"

class SBox : public SPanel
{
public:
	// The child fills the box with no padding by default. The size attributes get no default here,
	// so a caller names only the limits it wants.
	SLATE_BEGIN_ARGS(SBox) : _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _Padding(FMargin(0.0f)) {}
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(FOptionalSize, WidthOverride)
		SLATE_ATTRIBUTE(FOptionalSize, HeightOverride)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredHeight)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredHeight)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	SBox();
	void Construct(const FArguments& InArgs);
	// The slot itself serves as the child list. The pointer refers to a member, so it is valid
	// only as long as the box and must not be deleted.
	FChildren* GetChildren() override { return &ChildSlot; }

	void SetContent(const TSharedRef<SWidget>& InContent);
	void SetHAlign(EHorizontalAlignment HAlign);
	void SetVAlign(EVerticalAlignment VAlign);
	void SetPadding(TAttribute<FMargin> InPadding);
	void SetWidthOverride(TAttribute<FOptionalSize> InWidthOverride);
	void SetHeightOverride(TAttribute<FOptionalSize> InHeightOverride);
	void SetMinDesiredWidth(TAttribute<FOptionalSize> InMinDesiredWidth);
	void SetMinDesiredHeight(TAttribute<FOptionalSize> InMinDesiredHeight);
	void SetMaxDesiredWidth(TAttribute<FOptionalSize> InMaxDesiredWidth);
	void SetMaxDesiredHeight(TAttribute<FOptionalSize> InMaxDesiredHeight);
	// Evaluates the attribute now and returns the requested override, which may be unset; it is
	// not the width the box was laid out with.
	FOptionalSize GetWidthOverride() const { return WidthOverride.Get(); }
	FOptionalSize GetHeightOverride() const { return HeightOverride.Get(); }
	// Empties the slot but keeps the slot object, along with the box's padding and size settings.
	void ClearChildren() override { ChildSlot.DetachWidget(); }

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	// Built with this box as its owner, in the constructor.
	FSimpleSlot ChildSlot;
	TAttribute<FMargin> Padding;
	TAttribute<FOptionalSize> WidthOverride;
	TAttribute<FOptionalSize> HeightOverride;
	TAttribute<FOptionalSize> MinDesiredWidth;
	TAttribute<FOptionalSize> MinDesiredHeight;
	TAttribute<FOptionalSize> MaxDesiredWidth;
	TAttribute<FOptionalSize> MaxDesiredHeight;
};
