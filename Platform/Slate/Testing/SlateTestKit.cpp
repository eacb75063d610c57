/*
 * Drives a real widget application for tests through one window. The constructor makes the
 * application if needed, creates the window and registers it; input and ticks then go straight to
 * the application, and bounds come from geometry the widgets cached. The destructor removes the
 * window before shutting the application down.
 */
#include "Testing/SlateTestKit.h"

#include "Widgets/SWindow.h"

namespace
{
TSharedRef<SWindow> MakeKitWindow(const FVector2D& Size)
{
	if (!FSlateApplication::IsInitialized()) FSlateApplication::Create();
	return SNew(SWindow).ClientSize(Size);
}
}

// bOwnsApplication must be set before MakeKitWindow runs, since that may create the application;
// the declaration order of the members ensures it.
FSlateTestKit::FSlateTestKit(const FVector2D& WindowSize)
	: bOwnsApplication(!FSlateApplication::IsInitialized()), GameWindow(MakeKitWindow(WindowSize))
{
	FSlateApplication::Get().AddWindow(GameWindow);
}

FSlateTestKit::~FSlateTestKit()
{
	// The application may already have been shut down by the test, so this checks before using it.
	if (FSlateApplication::IsInitialized()) FSlateApplication::Get().DestroyWindowImmediately(GameWindow);
	if (bOwnsApplication) FSlateApplication::Shutdown();
}

void FSlateTestKit::SetContent(const TSharedRef<SWidget>& Content) { GameWindow->SetContent(Content); }

void FSlateTestKit::Tick(float DeltaSeconds) { App().Tick(DeltaSeconds); }

void FSlateTestKit::TickFrames(int32 Count, float DeltaSeconds)
{
	for (int32 i = 0; i < Count; ++i) Tick(DeltaSeconds);
}

bool FSlateTestKit::MoveMouse(const FVector2D& ScreenPosition) { return App().OnMouseMove(ScreenPosition); }

bool FSlateTestKit::Click(const FVector2D& ScreenPosition, const FKey& Button)
{
	// The release is sent even when the press went unhandled; either one being handled gives true.
	const bool bDown = Press(ScreenPosition, Button);
	const bool bUp = Release(ScreenPosition, Button);
	return bDown || bUp;
}

bool FSlateTestKit::Press(const FVector2D& ScreenPosition, const FKey& Button)
{
	return App().OnMouseDown(Button, ScreenPosition);
}

bool FSlateTestKit::Release(const FVector2D& ScreenPosition, const FKey& Button)
{
	return App().OnMouseUp(Button, ScreenPosition);
}

bool FSlateTestKit::Wheel(float WheelDelta, const FVector2D& ScreenPosition)
{
	return App().OnMouseWheel(WheelDelta, ScreenPosition);
}

FSlateRect FSlateTestKit::BoundsOf(const SWidget& Widget) const { return Widget.GetCachedGeometry().GetRenderBoundingRect(); }

FVector2D FSlateTestKit::CenterOf(const SWidget& Widget) const
{
	const FSlateRect R = BoundsOf(Widget);
	return FVector2D((R.Left + R.Right) * 0.5f, (R.Top + R.Bottom) * 0.5f);
}

const FSlateWindowElementList* FSlateTestKit::DrawList() const { return App().GetWindowDrawElements(*GameWindow); }

FSlateRasterImage FSlateTestKit::Screenshot() const
{
	FSlateRasterImage Image;
	App().RasterizeWindow(GameWindow, Image);
	return Image;
}
