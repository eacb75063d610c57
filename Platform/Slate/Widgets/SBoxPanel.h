#pragma once
// Panels that stack their slots along one axis: SHorizontalBox left to right,
// SVerticalBox top to bottom.
//
// An auto slot takes its content's desired size along the axis; stretch slots share
// what is left (after padding and auto slots) in proportion to their weights. Across the
// axis, and within its cell along it, each child is placed by its slot's alignment
// inside the slot's padding. Collapsed children take no space and their padding counts
// for nothing.
//
//   SNew(SVerticalBox)
//   + SVerticalBox::Slot().FillHeight(0.6f)
//   + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Fill)[ Row ];
//   Box->AddSlot().AutoHeight().Padding(0, 2)[ Another ];
#include "Widgets/SPanel.h"

class SBoxPanel : public SPanel
{
public:
	class FSlot : public TBasicLayoutSlot<FSlot>
	{
	public:
		FSlot& AutoWidth() { return Auto(); }
		FSlot& AutoHeight() { return Auto(); }
		FSlot& FillWidth(float StretchCoefficient) { return Fill(StretchCoefficient); }
		FSlot& FillHeight(float StretchCoefficient) { return Fill(StretchCoefficient); }
		// At most this size along the axis (0: no limit).
		FSlot& MaxWidth(float InMaxSize) { return Max(InMaxSize); }
		FSlot& MaxHeight(float InMaxSize) { return Max(InMaxSize); }

		bool IsAutoSize() const { return bAutoSize; }
		float GetFillCoefficient() const { return FillCoefficient; }
		float GetMaxSize() const { return MaxSize; }
		void SetAutoSize() { bAutoSize = true; }
		void SetFillCoefficient(float InCoefficient)
		{
			bAutoSize = false;
			FillCoefficient = InCoefficient;
		}

	private:
		FSlot& Auto()
		{
			bAutoSize = true;
			return *this;
		}
		FSlot& Fill(float StretchCoefficient)
		{
			bAutoSize = false;
			FillCoefficient = StretchCoefficient;
			return *this;
		}
		FSlot& Max(float InMaxSize)
		{
			MaxSize = InMaxSize;
			return *this;
		}
		bool bAutoSize = false;
		float FillCoefficient = 1.0f;
		float MaxSize = 0.0f;
	};

	FChildren* GetChildren() override { return &Children; }
	// Appends a slot to the live panel.
	FSlot& AddSlot() { return InsertSlot(INDEX_NONE); }
	// Inserts before Index (INDEX_NONE or past the end: at the end).
	FSlot& InsertSlot(int32 Index);
	// Removes the slot holding the widget; its index, or INDEX_NONE.
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
	void ClearChildren() override;
	int32 NumSlots() const { return Children.Num(); }
	FSlot& GetSlot(int32 Index) { return Children[Index]; }
	EOrientation GetOrientation() const { return Orientation; }

protected:
	explicit SBoxPanel(EOrientation InOrientation);
	void AddSlots(TArray<FSlot>& InSlots);
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

	TPanelChildren<FSlot> Children;
	EOrientation Orientation;
};

class SHorizontalBox : public SBoxPanel
{
public:
	using FSlot = SBoxPanel::FSlot;
	SLATE_BEGIN_ARGS(SHorizontalBox) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SHorizontalBox() : SBoxPanel(Orient_Horizontal) {}
	static FSlot Slot() { return FSlot(); }
	void Construct(const FArguments& InArgs);
};

class SVerticalBox : public SBoxPanel
{
public:
	using FSlot = SBoxPanel::FSlot;
	SLATE_BEGIN_ARGS(SVerticalBox) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SVerticalBox() : SBoxPanel(Orient_Vertical) {}
	static FSlot Slot() { return FSlot(); }
	void Construct(const FArguments& InArgs);
};
