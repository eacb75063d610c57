/*
 * Translates keys, sticks and mouse activity into menu commands and tracks whether the gamepad or
 * the mouse is in use. Key events act at once, while stick positions are only stored on arrival
 * and acted on in Tick. Both routes go through Navigate and Adjust, whose timers pace a held
 * stick. A handler that returns true claims the event; mouse and analog events are observed and
 * passed on.
 */
#include "UI/TessarvaneMenuInputProcessor.h"

#include "Math/UnrealMathUtility.h"

namespace
{
bool IsAnyOf(const FKey& Key, std::initializer_list<const FKey*> Keys)
{
	for (const FKey* K : Keys)
		if (Key == *K) return true;
	return false;
}
}

// The early return makes the delegate fire on a change of mode only, not on every key. The flag is
// set first, so a listener already sees the new mode.
void FTessarvaneMenuInputProcessor::EnterGamepadMode()
{
	if (bGamepadMode) return;
	bGamepadMode = true;
	OnSwitchToGamepad.ExecuteIfBound();
}

void FTessarvaneMenuInputProcessor::LeaveGamepadMode()
{
	if (!bGamepadMode) return;
	bGamepadMode = false;
	LeftStickY = 0.0f;
	LeftStickX = 0.0f;
	OnSwitchToMouse.ExecuteIfBound();
}

bool FTessarvaneMenuInputProcessor::Navigate(int32 Direction)
{
	OnNavigate.ExecuteIfBound(Direction);
	// Key events restart this timer too. One push of a stick can arrive both as a key and as an
	// analog value, and the timer keeps Tick from adding a second step right away.
	VerticalRepeatTimer = VerticalRepeatSeconds;
	return true;
}

bool FTessarvaneMenuInputProcessor::Adjust(int32 Direction)
{
	OnAdjust.ExecuteIfBound(Direction);
	HorizontalRepeatTimer = HorizontalRepeatSeconds;
	return true;
}

// Several accept keys arriving before the next Tick, say Enter and the gamepad's button, run the
// command once, yet all of them are claimed.
bool FTessarvaneMenuInputProcessor::FireOncePerFrame(bool& bLatched, const FTessarvaneMenuInputCommand& Command)
{
	if (!bLatched)
	{
		bLatched = true;
		Command.ExecuteIfBound();
	}
	return true;
}

bool FTessarvaneMenuInputProcessor::HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& InKeyEvent)
{
	const FKey& Key = InKeyEvent.GetKey();
	const bool bRepeat = InKeyEvent.IsRepeat();
	// The device decides the mode even while the menu takes no input.
	if (Key.IsGamepadKey()) EnterGamepadMode();
	if (!bMenuActive) return false;
	if (IsAnyOf(Key, {&EKeys::Up, &EKeys::Down, &EKeys::Left, &EKeys::Right, &EKeys::Enter, &EKeys::BackSpace}))
		EnterGamepadMode();

	if (Key == EKeys::Up) return Navigate(-1);
	if (Key == EKeys::Down) return Navigate(+1);
	if (Key == EKeys::Left) return Adjust(-1);
	if (Key == EKeys::Right) return Adjust(+1);
	// A held Enter or BackSpace acts once and keeps its repeats from everyone else.
	if (Key == EKeys::Enter) return bRepeat || FireOncePerFrame(bConfirmLatched, OnConfirm);
	if (Key == EKeys::BackSpace) return bRepeat || FireOncePerFrame(bBackLatched, OnBack);
	// Repeats of the gamepad's accept and back go on to the rows below.
	if (!bRepeat && IsAnyOf(Key, {&EKeys::Gamepad_FaceButton_Bottom, &EKeys::Virtual_Accept}))
		return FireOncePerFrame(bConfirmLatched, OnConfirm);
	if (!bRepeat && IsAnyOf(Key, {&EKeys::Gamepad_FaceButton_Right, &EKeys::Virtual_Back}))
		return FireOncePerFrame(bBackLatched, OnBack);
	// A gamepad key has already switched the mode on above, so this mostly turns away other keys.
	if (!bGamepadMode) return false;

	if (IsAnyOf(Key, {&EKeys::Gamepad_DPad_Up, &EKeys::Gamepad_LeftStick_Up, &EKeys::Gamepad_RightStick_Up}))
		return Navigate(-1);
	if (IsAnyOf(Key, {&EKeys::Gamepad_DPad_Down, &EKeys::Gamepad_LeftStick_Down, &EKeys::Gamepad_RightStick_Down}))
		return Navigate(+1);
	if (IsAnyOf(Key, {&EKeys::Gamepad_DPad_Left, &EKeys::Gamepad_LeftStick_Left, &EKeys::Gamepad_RightStick_Left}))
		return Adjust(-1);
	if (IsAnyOf(Key, {&EKeys::Gamepad_DPad_Right, &EKeys::Gamepad_LeftStick_Right, &EKeys::Gamepad_RightStick_Right}))
		return Adjust(+1);
	// Directions and first presses of accept or back have returned by now. Their held repeats do
	// get here, so the credits can close on them once the guard time has run out.
	if (Key.IsGamepadKey() && bCreditsOpen && CreditsGuardTimer <= 0.0f)
	{
		OnCloseCredits.ExecuteIfBound();
		return true;
	}
	return false;
}

bool FTessarvaneMenuInputProcessor::HandleAnalogInputEvent(FSlateApplication&, const FAnalogInputEvent& InAnalogInputEvent)
{
	const FKey& Key = InAnalogInputEvent.GetKey();
	const float Value = InAnalogInputEvent.GetAnalogValue();
	// The threshold only decides the mode. Smaller values are still stored below, because a stick
	// coming back to rest must overwrite its old tilt or Tick would keep stepping.
	if (Key.IsGamepadKey() && FMath::Abs(Value) >= StickThreshold) EnterGamepadMode();
	if (Key == EKeys::Gamepad_LeftY)
		LeftStickY = Value;
	else if (Key == EKeys::Gamepad_LeftX)
		LeftStickX = Value;
	else if (Key == EKeys::Gamepad_RightY)
		RightStickY = Value;
	else if (Key == EKeys::Gamepad_RightX)
		RightStickX = Value;
	return false;
}

bool FTessarvaneMenuInputProcessor::HandleMouseMoveEvent(FSlateApplication&, const FPointerEvent&)
{
	LeaveGamepadMode();
	return false;
}

bool FTessarvaneMenuInputProcessor::HandleMouseButtonDownEvent(FSlateApplication&, const FPointerEvent&)
{
	LeaveGamepadMode();
	return false;
}

void FTessarvaneMenuInputProcessor::Tick(const float DeltaTime, FSlateApplication&, TSharedRef<ICursor>)
{
	// The timers run down before the early return, so they also expire while the menu is inactive.
	if (VerticalRepeatTimer > 0.0f) VerticalRepeatTimer -= DeltaTime;
	if (HorizontalRepeatTimer > 0.0f) HorizontalRepeatTimer -= DeltaTime;
	bConfirmLatched = false;
	bBackLatched = false;
	if (CreditsGuardTimer > 0.0f) CreditsGuardTimer -= DeltaTime;
	// Open credits react to the sticks even in mouse mode.
	if (!bMenuActive || !(bGamepadMode || bCreditsOpen)) return;

	// The stick pushed further wins; on a tie the left one.
	const float Vertical = FMath::Abs(RightStickY) > FMath::Abs(LeftStickY) ? RightStickY : LeftStickY;
	// Up is positive on a stick but -1 in the menu, hence the flipped sign. With the left stick at
	// 0.6 and the right at -0.9, the right one wins and, if it reaches the threshold, moves down
	// by one.
	if (FMath::Abs(Vertical) >= StickThreshold && VerticalRepeatTimer <= 0.0f) Navigate(Vertical > 0.0f ? -1 : +1);
	// Sideways tilt adjusts nothing while the credits are open.
	if (bCreditsOpen) return;
	const float Horizontal = FMath::Abs(RightStickX) > FMath::Abs(LeftStickX) ? RightStickX : LeftStickX;
	if (FMath::Abs(Horizontal) >= StickThreshold && HorizontalRepeatTimer <= 0.0f) Adjust(Horizontal > 0.0f ? +1 : -1);
}
