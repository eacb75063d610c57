/*
 * Keeps a widget's parent link in step with the slot or weak child that holds it. A slot calls
 * Release before it drops a widget or changes owner, and Adopt once the new pairing is stored.
 * Both skip a missing owner and the shared null widget, which fills empty slots and belongs to no
 * parent.
 */
#include "Layout/Children.h"

#include "Layout/ArrangedChildren.h"
#include "Widgets/SWidget.h"

void TvSlate::InvalidateChildOrder(SWidget* Owner)
{
	if (Owner) Owner->Invalidate(EInvalidateWidgetReason::ChildOrder);
}

namespace
{
bool IsNullWidget(const TSharedRef<SWidget>& Widget) { return Widget.Get() == SNullWidget::NullWidget.Get(); }

void Adopt(SWidget* Owner, const TSharedRef<SWidget>& Widget)
{
	if (!Owner || IsNullWidget(Widget)) return;
	Widget->AssignParentWidget(Owner->weak_from_this().lock());
}

void Release(SWidget* Owner, const TSharedRef<SWidget>& Widget)
{
	if (!Owner || IsNullWidget(Widget)) return;
	Widget->ConditionallyDetatchParentWidget(Owner);
}
}

// The child's parent link stays as it is because the owner moves along with the widget; clearing
// the source makes its destructor release nothing.
FSlotBase::FSlotBase(FSlotBase&& Other) noexcept : Owner(Other.Owner), Widget(Other.Widget)
{
	Other.Owner = nullptr;
	Other.Widget = SNullWidget::NullWidget;
}

FSlotBase& FSlotBase::operator=(FSlotBase&& Other) noexcept
{
	if (this != &Other)
	{
		// Must run while Owner and Widget still describe the old pairing.
		Release(Owner, Widget);
		Owner = Other.Owner;
		Widget = Other.Widget;
		Other.Owner = nullptr;
		Other.Widget = SNullWidget::NullWidget;
	}
	return *this;
}

FSlotBase::~FSlotBase() { Release(Owner, Widget); }

void FSlotBase::AttachWidget(const TSharedRef<SWidget>& InWidget)
{
	if (InWidget.Get() == Widget.Get()) return;
	Release(Owner, Widget);
	Widget = InWidget;
	Adopt(Owner, Widget);
}

TSharedPtr<SWidget> FSlotBase::DetachWidget()
{
	if (IsNullWidget(Widget)) return nullptr;
	// This reference lets the widget outlive the slot's own one.
	TSharedPtr<SWidget> Old = Widget;
	Release(Owner, Widget);
	Widget = SNullWidget::NullWidget;
	return Old;
}

void FSlotBase::SetOwner(SWidget* InOwner)
{
	if (Owner == InOwner) return;
	Release(Owner, Widget);
	Owner = InOwner;
	Adopt(Owner, Widget);
}

TSharedRef<SWidget> FWeakChild::GetChildAt(int32)
{
	const TSharedPtr<SWidget> Pinned = Widget.Pin();
	return Pinned ? Pinned.ToSharedRef() : SNullWidget::NullWidget;
}

void FWeakChild::AttachWidget(const TSharedPtr<SWidget>& InWidget)
{
	// The old child may already be gone, so it is pinned before use.
	if (const TSharedPtr<SWidget> Old = Widget.Pin()) Old->ConditionallyDetatchParentWidget(Owner);
	Widget = InWidget;
	if (InWidget && Owner && InWidget.Get() != SNullWidget::NullWidget.Get())
		InWidget->AssignParentWidget(Owner->weak_from_this().lock());
}

void FArrangedChildren::AddWidget(const FArrangedWidget& InWidgetGeometry)
{
	AddWidget(InWidgetGeometry.Widget->GetVisibility(), InWidgetGeometry);
}
