#pragma once
// A widget application with one window, for tests: put content in the window, run frames,
// move and click the mouse, look at the draw list or a picture of the window.
//
//   FSlateTestKit Kit(FVector2D(400, 300));
//   Kit.SetContent(SNew(SButton).OnClicked_Lambda([&] { ++Clicks; return FReply::Handled(); }));
//   Kit.Tick();
//   Kit.Click(Kit.CenterOf(*Button));
//
// The kit makes the application when there is none and shuts it down again when it goes.
#include "CoreTypes.h"
#include "Framework/Application/SlateApplication.h"
#include "InputCoreTypes.h"
#include "Layout/SlateRect.h"
#include "Math/Vector2D.h"
#include "Rendering/SlateRasterImage.h"
#include "Templates/SharedPointer.h"

class SWidget;
class SWindow;

class FSlateTestKit
{
public:
	explicit FSlateTestKit(const FVector2D& WindowSize = FVector2D(800.0, 600.0));
	~FSlateTestKit();
	FSlateTestKit(const FSlateTestKit&) = delete;
	FSlateTestKit& operator=(const FSlateTestKit&) = delete;

	FSlateApplication& App() const { return FSlateApplication::Get(); }
	const TSharedRef<SWindow>& Window() const { return GameWindow; }
	void SetContent(const TSharedRef<SWidget>& Content);

	void Tick(float DeltaSeconds = 1.0f / 60.0f);
	void TickFrames(int32 Count, float DeltaSeconds = 1.0f / 60.0f);

	bool MoveMouse(const FVector2D& ScreenPosition);
	// Press and release at the point.
	bool Click(const FVector2D& ScreenPosition, const FKey& Button = EKeys::LeftMouseButton);
	bool Press(const FVector2D& ScreenPosition, const FKey& Button = EKeys::LeftMouseButton);
	bool Release(const FVector2D& ScreenPosition, const FKey& Button = EKeys::LeftMouseButton);
	bool Wheel(float WheelDelta, const FVector2D& ScreenPosition);

	// Where the widget was drawn in the last paint (window pixels).
	FSlateRect BoundsOf(const SWidget& Widget) const;
	FVector2D CenterOf(const SWidget& Widget) const;

	const FSlateWindowElementList* DrawList() const;
	FSlateRasterImage Screenshot() const;

private:
	bool bOwnsApplication = false;
	TSharedRef<SWindow> GameWindow;
};
