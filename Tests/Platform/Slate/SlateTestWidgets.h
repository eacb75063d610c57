#pragma once
// Small widgets for the toolkit's tests: a leaf of a fixed size that records what reaches
// it, and a row with an interface base as the menu rows have.
#include "Widgets/SCompoundWidget.h"
#include "Widgets/SLeafWidget.h"

#include <functional>

// A leaf of a desired size that paints a white box (tinted) and counts its events.
class STestLeaf : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STestLeaf) : _Size(FVector2D(10.0, 10.0)), _Color(FLinearColor::White), _bHandleMouse(false) {}
		SLATE_ARGUMENT(FVector2D, Size)
		SLATE_ARGUMENT(FLinearColor, Color)
		SLATE_ARGUMENT(bool, bHandleMouse)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		Size = InArgs._Size;
		Color = InArgs._Color;
		bHandleMouse = InArgs._bHandleMouse;
	}

	FReply OnMouseButtonDown(const FGeometry& G, const FPointerEvent& E) override
	{
		++Downs;
		LastLocalHit = G.AbsoluteToLocal(E.GetScreenSpacePosition());
		return bHandleMouse ? FReply::Handled() : FReply::Unhandled();
	}
	FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent&) override
	{
		++Ups;
		return bHandleMouse ? FReply::Handled() : FReply::Unhandled();
	}
	FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override
	{
		++Wheels;
		return bHandleMouse ? FReply::Handled() : FReply::Unhandled();
	}
	void OnMouseEnter(const FGeometry&, const FPointerEvent&) override { ++Enters; }
	void OnMouseLeave(const FPointerEvent&) override { ++Leaves; }
	void Tick(const FGeometry&, const double, const float) override { ++Ticks; }

	FVector2D Size;
	FLinearColor Color;
	bool bHandleMouse = false;
	int32 Downs = 0, Ups = 0, Wheels = 0, Enters = 0, Leaves = 0, Ticks = 0;
	FVector2D LastLocalHit = FVector2D::ZeroVector;

protected:
	FVector2D ComputeDesiredSize(float) const override { return Size; }
	int32 OnPaint(const FPaintArgs&, const FGeometry& G, const FSlateRect&, FSlateWindowElementList& Out, int32 LayerId,
	              const FWidgetStyle& Style, bool) const override
	{
		static const FSlateColorBrush* White = new FSlateColorBrush(FLinearColor::White);
		FSlateDrawElement::MakeBox(Out, LayerId, G.ToPaintGeometry(), White, ESlateDrawEffect::None,
		                           Color * Style.GetColorAndOpacityTint());
		return LayerId;
	}
};

class ITestRow
{
public:
	virtual ~ITestRow() = default;
	virtual int32 GetRowNumber() const = 0;
};

// A compound widget that is also a row; it reports its destruction.
class STestRow : public SCompoundWidget, public ITestRow
{
public:
	SLATE_BEGIN_ARGS(STestRow) : _RowNumber(7) {}
		SLATE_ARGUMENT(int32, RowNumber)
		SLATE_EVENT(FSimpleDelegate, OnActivate)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	~STestRow() override
	{
		if (OnDestroyed) OnDestroyed();
	}
	void Construct(const FArguments& InArgs, int32 InExtra = 0)
	{
		RowNumber = InArgs._RowNumber + InExtra;
		OnActivate = InArgs._OnActivate;
		ChildSlot[InArgs._Content.Widget];
	}
	int32 GetRowNumber() const override { return RowNumber; }
	void HandleActivate() { ++Activations; }
	// Takes every wheel turn that bubbles up to it.
	FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override
	{
		++Wheels;
		return FReply::Handled();
	}

	int32 RowNumber = 0;
	int32 Activations = 0;
	int32 Wheels = 0;
	FSimpleDelegate OnActivate;
	std::function<void()> OnDestroyed;
};
