#pragma once
// Children of a widget and the slots that hold them. A slot owns its child and carries
// how the parent lays it out; when a slot takes a widget, the widget's parent becomes the
// slot's owner.
#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Layout/Margin.h"
#include "Templates/SharedPointer.h"
#include "Types/SlateEnums.h"
#include "Widgets/SNullWidget.h"

#include <utility>

class SWidget;

namespace TvSlate
{
// Tells the owner of a list of slots that its children changed.
void InvalidateChildOrder(SWidget* Owner);
}

class FChildren
{
public:
	explicit FChildren(SWidget* InOwner) : Owner(InOwner) {}
	virtual ~FChildren() = default;
	virtual int32 Num() const = 0;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) = 0;
	SWidget* GetOwner() const { return Owner; }

protected:
	SWidget* Owner;
};

class FNoChildren : public FChildren
{
public:
	FNoChildren() : FChildren(nullptr) {}
	explicit FNoChildren(SWidget* InOwner) : FChildren(InOwner) {}
	int32 Num() const override { return 0; }
	TSharedRef<SWidget> GetChildAt(int32) override { return SNullWidget::NullWidget; }
};

// One child held by a slot.
class FSlotBase
{
public:
	FSlotBase() = default;
	explicit FSlotBase(const TSharedRef<SWidget>& InWidget) : Widget(InWidget) {}
	FSlotBase(FSlotBase&& Other) noexcept;
	FSlotBase& operator=(FSlotBase&& Other) noexcept;
	FSlotBase(const FSlotBase&) = delete;
	FSlotBase& operator=(const FSlotBase&) = delete;
	virtual ~FSlotBase();

	// Replaces the child (the old one is detached from this slot's owner).
	void AttachWidget(const TSharedRef<SWidget>& InWidget);
	// Takes the child out, leaving the empty widget.
	TSharedPtr<SWidget> DetachWidget();
	const TSharedRef<SWidget>& GetWidget() const { return Widget; }
	SWidget* GetOwnerWidget() const { return Owner; }
	// Makes the slot belong to a panel; its child's parent becomes that panel.
	void SetOwner(SWidget* InOwner);

private:
	SWidget* Owner = nullptr;
	TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
};

// A slot that is filled with slot[ SNew(...) ].
template <typename SlotType>
class TSlotBase : public FSlotBase
{
public:
	using FSlotBase::FSlotBase;
	SlotType& operator[](const TSharedRef<SWidget>& InChildWidget)
	{
		AttachWidget(InChildWidget);
		return static_cast<SlotType&>(*this);
	}
	SlotType& Expose(SlotType*& OutVarToInit)
	{
		OutVarToInit = static_cast<SlotType*>(this);
		return static_cast<SlotType&>(*this);
	}
};

// A slot with padding and alignment within its cell.
template <typename SlotType>
class TBasicLayoutSlot : public TSlotBase<SlotType>
{
public:
	SlotType& HAlign(EHorizontalAlignment InAlignment)
	{
		HAlignment = InAlignment;
		return static_cast<SlotType&>(*this);
	}
	SlotType& VAlign(EVerticalAlignment InAlignment)
	{
		VAlignment = InAlignment;
		return static_cast<SlotType&>(*this);
	}
	SlotType& Padding(const FMargin& InPadding)
	{
		SlotPadding = InPadding;
		return static_cast<SlotType&>(*this);
	}
	SlotType& Padding(float Uniform) { return Padding(FMargin(Uniform)); }
	SlotType& Padding(float Horizontal, float Vertical) { return Padding(FMargin(Horizontal, Vertical)); }
	SlotType& Padding(float Left, float Top, float Right, float Bottom) { return Padding(FMargin(Left, Top, Right, Bottom)); }

	void SetHorizontalAlignment(EHorizontalAlignment InAlignment) { HAlignment = InAlignment; }
	void SetVerticalAlignment(EVerticalAlignment InAlignment) { VAlignment = InAlignment; }
	void SetPadding(const FMargin& InPadding) { SlotPadding = InPadding; }
	EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
	EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }
	const FMargin& GetPadding() const { return SlotPadding; }

private:
	EHorizontalAlignment HAlignment = HAlign_Fill;
	EVerticalAlignment VAlignment = VAlign_Fill;
	FMargin SlotPadding;
};

// The slots of a panel, in order. Slots keep their address while they are in the list.
// Every change of the list invalidates the owner's child order.
template <typename SlotType>
class TPanelChildren : public FChildren
{
public:
	explicit TPanelChildren(SWidget* InOwner) : FChildren(InOwner) {}

	int32 Num() const override { return Slots.Num(); }
	TSharedRef<SWidget> GetChildAt(int32 Index) override { return Slots[Index]->GetWidget(); }

	SlotType& Add(SlotType&& InSlot) { return Insert(std::move(InSlot), Slots.Num()); }
	SlotType& Insert(SlotType&& InSlot, int32 Index)
	{
		auto Owned = MakeUnique<SlotType>(std::move(InSlot));
		SlotType& Ref = *Owned;
		Ref.SetOwner(Owner);
		Slots.Insert(std::move(Owned), Index);
		TvSlate::InvalidateChildOrder(Owner);
		return Ref;
	}
	void RemoveAt(int32 Index)
	{
		Slots.RemoveAt(Index);
		TvSlate::InvalidateChildOrder(Owner);
	}
	// Removes the slot holding the widget; its index, or INDEX_NONE.
	int32 RemoveWidget(const SWidget* Widget)
	{
		for (int32 i = 0; i < Slots.Num(); ++i)
			if (Slots[i]->GetWidget().Get() == Widget)
			{
				RemoveAt(i);
				return i;
			}
		return INDEX_NONE;
	}
	void Empty()
	{
		if (Slots.IsEmpty()) return;
		Slots.Empty();
		TvSlate::InvalidateChildOrder(Owner);
	}
	SlotType& operator[](int32 Index) { return *Slots[Index]; }
	const SlotType& operator[](int32 Index) const { return *Slots[Index]; }

private:
	TArray<TUniquePtr<SlotType>> Slots;
};

// The single slot of a compound widget (ChildSlot), with padding and alignment.
class FSimpleSlot : public TBasicLayoutSlot<FSimpleSlot>, public FChildren
{
public:
	explicit FSimpleSlot(SWidget* InOwner) : FChildren(InOwner) { SetOwner(InOwner); }
	int32 Num() const override { return 1; }
	TSharedRef<SWidget> GetChildAt(int32) override { return GetWidget(); }
};

// A child held weakly: it reads as the empty widget once nothing else keeps it.
class FWeakChild : public FChildren
{
public:
	explicit FWeakChild(SWidget* InOwner) : FChildren(InOwner) {}
	int32 Num() const override { return Widget.IsValid() ? 1 : 0; }
	TSharedRef<SWidget> GetChildAt(int32) override;
	void AttachWidget(const TSharedPtr<SWidget>& InWidget);
	TSharedPtr<SWidget> GetWidget() const { return Widget.Pin(); }

private:
	TWeakPtr<SWidget> Widget;
};
