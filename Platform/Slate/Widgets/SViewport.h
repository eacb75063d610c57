#pragma once
// The game viewport's widget: it holds the viewport's layers and takes keyboard focus
// when the game has it. The game's side of it is its viewport interface, which the
// widget application hands the input that no widget handled (see FSlateApplication).
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/Geometry.h"
#include "Widgets/SCompoundWidget.h"

// What the game does with input: every hook answers handled when the game took it.
class ISlateViewport
{
public:
	virtual ~ISlateViewport() = default;
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) = 0;
	virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) = 0;
	virtual FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent) = 0;
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) = 0;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) = 0;
	virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) = 0;
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) = 0;
	virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) = 0;
};

class SViewport : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SViewport) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { ChildSlot[InArgs._Content.Widget]; }
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	bool SupportsKeyboardFocus() const override { return true; }

	// Held weakly: the game owns its side.
	void SetViewportInterface(TSharedRef<ISlateViewport> InViewportInterface) { ViewportInterface = InViewportInterface; }
	TSharedPtr<ISlateViewport> GetViewportInterface() const { return ViewportInterface.Pin(); }

private:
	TWeakPtr<ISlateViewport> ViewportInterface;
};
