/*
 * Sizes and places a single child inside padding. ComputeDesiredSize takes the child's size plus
 * padding and passes each axis through ResolveAxis, which applies the override or the limits.
 * OnArrangeChildren then places the child in whatever space the parent allotted, using the same
 * padding. The setters store a value and invalidate, so that both steps run again.
 */
#include "Widgets/Layout/SBox.h"

#include "Layout/LayoutUtils.h"
#include "Math/UnrealMathUtility.h"

SBox::SBox() : ChildSlot(this) {}

void SBox::Construct(const FArguments& InArgs)
{
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign)[InArgs._Content.Widget];
	Padding = InArgs._Padding;
	WidthOverride = InArgs._WidthOverride;
	HeightOverride = InArgs._HeightOverride;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	MinDesiredHeight = InArgs._MinDesiredHeight;
	MaxDesiredWidth = InArgs._MaxDesiredWidth;
	MaxDesiredHeight = InArgs._MaxDesiredHeight;
}

void SBox::SetContent(const TSharedRef<SWidget>& InContent)
{
	ChildSlot[InContent];
	Invalidate(EInvalidateWidgetReason::ChildOrder);
}

void SBox::SetHAlign(EHorizontalAlignment HAlign)
{
	ChildSlot.SetHorizontalAlignment(HAlign);
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SBox::SetVAlign(EVerticalAlignment VAlign)
{
	ChildSlot.SetVerticalAlignment(VAlign);
	Invalidate(EInvalidateWidgetReason::Layout);
}

// Generates the six size setters, which differ only in the member they store to. Each invalidates
// layout because its value feeds ComputeDesiredSize.
#define TV_SBOX_SETTER(Name, Member)                        \
	void SBox::Name(TAttribute<FOptionalSize> InValue)      \
	{                                                       \
		Member = InValue;                                   \
		Invalidate(EInvalidateWidgetReason::Layout);        \
	}
TV_SBOX_SETTER(SetWidthOverride, WidthOverride)
TV_SBOX_SETTER(SetHeightOverride, HeightOverride)
TV_SBOX_SETTER(SetMinDesiredWidth, MinDesiredWidth)
TV_SBOX_SETTER(SetMinDesiredHeight, MinDesiredHeight)
TV_SBOX_SETTER(SetMaxDesiredWidth, MaxDesiredWidth)
TV_SBOX_SETTER(SetMaxDesiredHeight, MaxDesiredHeight)
#undef TV_SBOX_SETTER

void SBox::SetPadding(TAttribute<FMargin> InPadding)
{
	Padding = InPadding;
	Invalidate(EInvalidateWidgetReason::Layout);
}

namespace
{
// Works out one axis. An override returns at once, skipping both limits. The maximum is applied
// after the minimum, so it wins when they conflict: content 80 with minimum 100 and maximum 50
// goes to 100, then to 50.
float ResolveAxis(const FOptionalSize& Override, const FOptionalSize& Min, const FOptionalSize& Max, float Content)
{
	if (Override.IsSet()) return Override.Get();
	float Size = Content;
	if (Min.IsSet()) Size = FMath::Max(Size, Min.Get());
	if (Max.IsSet()) Size = FMath::Min(Size, Max.Get());
	return Size;
}
}

FVector2D SBox::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	// A collapsed child leaves this at zero, dropping the padding as well, but an override or
	// minimum can still give the box a size.
	FVector2D Content = FVector2D::ZeroVector;
	if (Child->GetVisibility() != EVisibility::Collapsed)
		Content = Child->GetDesiredSize() + Padding.Get().GetDesiredSize();
	return FVector2D(
		ResolveAxis(WidthOverride.Get(), MinDesiredWidth.Get(), MaxDesiredWidth.Get(), static_cast<float>(Content.X)),
		ResolveAxis(HeightOverride.Get(), MinDesiredHeight.Get(), MaxDesiredHeight.Get(), static_cast<float>(Content.Y)));
}

void SBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const EVisibility Visibility = Child->GetVisibility();
	// Collapsed is tested separately, so a collapsed child is left out whatever the filter of the
	// list accepts.
	if (!ArrangedChildren.Accepts(Visibility) || Visibility == EVisibility::Collapsed) return;
	ArrangedChildren.AddWidget(Visibility,
	                           TvSlate::ArrangeSingleChild(AllottedGeometry, Child, ChildSlot.GetHorizontalAlignment(),
	                                                       ChildSlot.GetVerticalAlignment(), Padding.Get()));
}
