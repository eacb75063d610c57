#pragma once
// Turns raw keyboard, gamepad and mouse input into the menu's commands before any widget
// or the game sees it: switch to mouse or to gamepad, navigate, confirm, back, adjust and
// close the credits. The UI subsystem makes it, binds the callbacks and registers it with
// the widget application.
//
// Keyboard navigation counts as gamepad mode; mouse movement and presses return to mouse
// mode. While the menu is active the keys it handles are consumed (no widget and not the
// game sees them); analog and mouse events never are. Confirm and back fire at most once
// per frame each (so Enter and the accept button pressed together confirm once), a stick
// held past 0.5 navigates again every 0.22 s and adjusts every 0.18 s, and an otherwise
// unhandled gamepad key closes the credits only once their guard time is over.
//
// Game thread only.
#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"
#include "Framework/Application/IInputProcessor.h"

DECLARE_DELEGATE(FTessarvaneMenuInputCommand);
// Direction: -1 up (or left), +1 down (or right).
DECLARE_DELEGATE_OneParam(FTessarvaneMenuInputDirection, int32);

class FTessarvaneMenuInputProcessor : public IInputProcessor
{
public:
	static constexpr float VerticalRepeatSeconds = 0.22f;
	static constexpr float HorizontalRepeatSeconds = 0.18f;
	static constexpr float StickThreshold = 0.5f;

	FTessarvaneMenuInputCommand OnSwitchToMouse;
	FTessarvaneMenuInputCommand OnSwitchToGamepad;
	FTessarvaneMenuInputDirection OnNavigate;
	FTessarvaneMenuInputCommand OnConfirm;
	FTessarvaneMenuInputCommand OnBack;
	FTessarvaneMenuInputDirection OnAdjust;
	FTessarvaneMenuInputCommand OnCloseCredits;

	bool bMenuActive = false;
	bool bGamepadMode = false;
	bool bCreditsOpen = false;
	float LeftStickY = 0.0f;
	float LeftStickX = 0.0f;
	float RightStickY = 0.0f;
	float RightStickX = 0.0f;
	float VerticalRepeatTimer = 0.0f;
	float HorizontalRepeatTimer = 0.0f;
	bool bConfirmLatched = false;
	bool bBackLatched = false;
	// Set by the UI subsystem when the credits open.
	float CreditsGuardTimer = 0.0f;

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent) override;
	bool HandleMouseMoveEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;

	// An input device went away while the menu shows: back to mouse mode.
	void LeaveGamepadMode();

private:
	void EnterGamepadMode();
	// Both consume the key (answer true) and restart their stick repeat.
	bool Navigate(int32 Direction);
	bool Adjust(int32 Direction);
	// Confirm or back through its latch; the key is consumed either way.
	bool FireOncePerFrame(bool& bLatched, const FTessarvaneMenuInputCommand& Command);
};
