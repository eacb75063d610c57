#pragma once
// A top-level window: a client area of a size at a position on the screen, holding one
// widget. The application lays out and paints each window it knows; its root is the
// client area at the application scale.
#include "Internationalization/Text.h"
#include "Widgets/SCompoundWidget.h"

namespace EWindowMode
{
enum Type : int32
{
	Fullscreen,
	WindowedFullscreen,
	Windowed,
};
}

class SWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SWindow)
		: _Title(), _ClientSize(FVector2D(1920.0, 1080.0)), _ScreenPosition(FVector2D::ZeroVector)
	{
	}
		SLATE_ARGUMENT(FText, Title)
		SLATE_ARGUMENT(FVector2D, ClientSize)
		SLATE_ARGUMENT(FVector2D, ScreenPosition)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FVector2D GetPositionInScreen() const { return ScreenPosition; }
	FVector2D GetSizeInScreen() const { return Size; }
	FVector2D GetClientSizeInScreen() const { return Size; }
	// Client size in pixels.
	void Resize(FVector2D NewClientSize);
	void MoveWindowTo(FVector2D NewPosition) { ScreenPosition = NewPosition; }
	void ReshapeWindow(FVector2D NewPosition, FVector2D NewSize)
	{
		MoveWindowTo(NewPosition);
		Resize(NewSize);
	}
	const FText& GetTitle() const { return Title; }
	void SetTitle(const FText& InTitle) { Title = InTitle; }
	EWindowMode::Type GetWindowMode() const { return WindowMode; }
	void SetWindowMode(EWindowMode::Type InMode) { WindowMode = InMode; }

	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	TSharedRef<SWidget> GetContent() const { return ChildSlot.GetWidget(); }

	// The client area's geometry in screen pixels at the layout scale.
	FGeometry GetWindowGeometryInScreen(float ApplicationScale) const;

private:
	FText Title;
	FVector2D Size = FVector2D(1920.0, 1080.0);
	FVector2D ScreenPosition = FVector2D::ZeroVector;
	EWindowMode::Type WindowMode = EWindowMode::Windowed;
};
