/*
 * Simulates a keyboard and a gamepad for an application without real devices. Presses, releases
 * and stick moves send their events at once, while Poll advances the clock and sends what time
 * brings: key repeats and the values of sticks held off centre. Held lists the keys that are down,
 * Released keeps the repeat counts of those let go, and Sticks holds the last axis values. Event
 * handlers may call back into this object, so state is changed before an event is sent and looked
 * up again afterwards.
 */
#include "Framework/Application/HeadlessPlatformInput.h"

#include "Framework/Application/SlateApplication.h"
#include "Input/Events.h"
#include "Math/UnrealMathUtility.h"

#include <cmath>

namespace
{
// Frame times are floats summed into a double clock: due times that land on a frame's end
// by arithmetic must not slip into the frame before it.
constexpr double DueSlack = 1e-6;
constexpr uint32 PlatformUser = 0;
}

FHeadlessPlatformInput::FHeadlessPlatformInput(FSlateApplication& InApplication) : Application(InApplication)
{
	SetGamepadConnected(true);
}

bool FHeadlessPlatformInput::IsStickDirectionKey(const FKey& Key)
{
	for (const EHeadlessStick Stick : {EHeadlessStick::Left, EHeadlessStick::Right})
		for (int32 Axis = 0; Axis < 2; ++Axis)
			if (Key == DirectionKey(Stick, Axis, true) || Key == DirectionKey(Stick, Axis, false)) return true;
	return false;
}

bool FHeadlessPlatformInput::IsPressableKey(const FKey& Key)
{
	// Stick directions are refused because SetAxis derives their key events from the axis values.
	return Key.IsValid() && Key != EKeys::AnyKey && !Key.IsMouseButton() && !Key.IsAnalog() && Key != EKeys::MouseScrollUp &&
	       Key != EKeys::MouseScrollDown && !IsStickDirectionKey(Key);
}

bool FHeadlessPlatformInput::Accepts(const FKey& Key) const
{
	return IsPressableKey(Key) && (bGamepadConnected || !Key.IsGamepadKey());
}

bool FHeadlessPlatformInput::PressKey(const FKey& Key)
{
	if (!Accepts(Key) || IsKeyDown(Key)) return false;
	// A key stands in at most one of the two lists, and a new press counts its repeats from zero.
	Released.RemoveAll([&](const FHeldKey& H) { return H.Key == Key; });
	// The reference is good only until the event below, whose handler may change Held.
	FHeldKey& Entry = Held.AddDefaulted_GetRef();
	Entry.Key = Key;
	Entry.NextRepeat = Clock + InitialKeyRepeatDelay;
	Application.ProcessKeyDownEvent(FKeyEvent(Key, false, PlatformUser));
	return true;
}

bool FHeadlessPlatformInput::ReleaseKey(const FKey& InKey)
{
	// A copy: the caller's key may live in the list it leaves.
	const FKey Key = InKey;
	const int32 Index = Held.IndexOfByPredicate([&](const FHeldKey& H) { return H.Key == Key; });
	if (Index == INDEX_NONE) return false;
	// Kept so that GetRepeatCount still answers after the release. The key leaves Held before the
	// event, so a handler that releases it again just gets false.
	Released.Add(Held[Index]);
	Held.RemoveAt(Index);
	Application.ProcessKeyUpEvent(FKeyEvent(Key, false, PlatformUser));
	return true;
}

bool FHeadlessPlatformInput::IsKeyDown(const FKey& Key) const
{
	return Held.ContainsByPredicate([&](const FHeldKey& H) { return H.Key == Key; });
}

int32 FHeadlessPlatformInput::GetRepeatCount(const FKey& Key) const
{
	for (const TArray<FHeldKey>* List : {&Held, &Released})
		for (const FHeldKey& H : *List)
			if (H.Key == Key) return H.Repeats;
	return 0;
}

// Takes the newest key first and looks at Held again each time, so keys that a handler presses
// meanwhile are released too.
void FHeadlessPlatformInput::ReleaseAll()
{
	while (!Held.IsEmpty()) ReleaseKey(Held.Last().Key);
	for (const EHeadlessStick Stick : {EHeadlessStick::Left, EHeadlessStick::Right})
		for (int32 Axis = 0; Axis < 2; ++Axis) SetAxis(Stick, Axis, 0.0f);
}

const FKey& FHeadlessPlatformInput::AxisKey(EHeadlessStick Stick, int32 Axis)
{
	if (Stick == EHeadlessStick::Left) return Axis == 0 ? EKeys::Gamepad_LeftX : EKeys::Gamepad_LeftY;
	return Axis == 0 ? EKeys::Gamepad_RightX : EKeys::Gamepad_RightY;
}

const FKey& FHeadlessPlatformInput::DirectionKey(EHeadlessStick Stick, int32 Axis, bool bPositive)
{
	if (Stick == EHeadlessStick::Left)
	{
		if (Axis == 0) return bPositive ? EKeys::Gamepad_LeftStick_Right : EKeys::Gamepad_LeftStick_Left;
		return bPositive ? EKeys::Gamepad_LeftStick_Up : EKeys::Gamepad_LeftStick_Down;
	}
	if (Axis == 0) return bPositive ? EKeys::Gamepad_RightStick_Right : EKeys::Gamepad_RightStick_Left;
	return bPositive ? EKeys::Gamepad_RightStick_Up : EKeys::Gamepad_RightStick_Down;
}

bool FHeadlessPlatformInput::SetStick(EHeadlessStick Stick, float X, float Y)
{
	if (!bGamepadConnected) return false;
	// The handlers of the X events run before Y is stored, so GetStick still gives them the old Y.
	SetAxis(Stick, 0, X);
	SetAxis(Stick, 1, Y);
	return true;
}

FVector2D FHeadlessPlatformInput::GetStick(EHeadlessStick Stick) const
{
	const FStickState& S = Sticks[static_cast<int32>(Stick)];
	return FVector2D(S.Value[0], S.Value[1]);
}

void FHeadlessPlatformInput::SendAxis(EHeadlessStick Stick, int32 Axis)
{
	FStickState& S = Sticks[static_cast<int32>(Stick)];
	// Tells Poll that this axis needs no further event this frame.
	S.bSentThisFrame[Axis] = true;
	Application.ProcessAnalogInputEvent(FAnalogInputEvent(AxisKey(Stick, Axis), S.Value[Axis], false, PlatformUser));
}

void FHeadlessPlatformInput::SetAxis(EHeadlessStick Stick, int32 Axis, float Value)
{
	FStickState& S = Sticks[static_cast<int32>(Stick)];
	// NaN and infinities centre the axis; a finite 1.5 becomes 1.
	const float New = std::isfinite(Value) ? FMath::Clamp(Value, -1.0f, 1.0f) : 0.0f;
	const float Old = S.Value[Axis];
	// An unchanged value sends nothing here; Poll repeats it while the stick is held.
	if (New == Old) return;
	S.Value[Axis] = New;
	SendAxis(Stick, Axis);
	// A value exactly at the threshold counts as pushed. When the left stick's X jumps from 1 to
	// -1, the axis event goes first, then Right is let go, then Left is pressed.
	auto Pushed = [](float V, bool bPositive)
	{ return bPositive ? V >= StickDirectionThreshold : V <= -StickDirectionThreshold; };
	// Let go of one side before pushing the other.
	for (const bool bPositive : {true, false})
		if (Pushed(Old, bPositive) && !Pushed(New, bPositive))
			Application.ProcessKeyUpEvent(FKeyEvent(DirectionKey(Stick, Axis, bPositive), false, PlatformUser));
	for (const bool bPositive : {true, false})
		if (!Pushed(Old, bPositive) && Pushed(New, bPositive))
			Application.ProcessKeyDownEvent(FKeyEvent(DirectionKey(Stick, Axis, bPositive), false, PlatformUser));
}

void FHeadlessPlatformInput::SetGamepadConnected(bool bConnected)
{
	if (bConnected == bGamepadConnected) return;
	if (!bConnected)
	{
		// Keys and sticks are let go before the disconnection is reported, so nothing of the
		// gamepad stays down. The index is checked again because a handler may have shortened
		// Held, and the key is copied because its entry is removed.
		for (int32 i = Held.Num() - 1; i >= 0; --i)
			if (i < Held.Num() && Held[i].Key.IsGamepadKey()) ReleaseKey(FKey(Held[i].Key));
		for (const EHeadlessStick Stick : {EHeadlessStick::Left, EHeadlessStick::Right})
			for (int32 Axis = 0; Axis < 2; ++Axis) SetAxis(Stick, Axis, 0.0f);
	}
	bGamepadConnected = bConnected;
	IPlatformInputDeviceMapper::Get().Internal_SetInputDeviceConnectionState(
	    GetGamepadDeviceId(),
	    bConnected ? EInputDeviceConnectionState::Connected : EInputDeviceConnectionState::Disconnected);
}

void FHeadlessPlatformInput::Poll(float DeltaTime)
{
	// A negative frame time counts as zero, so the clock can't run backwards.
	const double FrameEnd = Clock + static_cast<double>(FMath::Max(DeltaTime, 0.0f));
	// A copy: a handler may press or release keys.
	const TArray<FKey> Keys = [this]
	{
		TArray<FKey> Out;
		for (const FHeldKey& H : Held) Out.Add(H.Key);
		return Out;
	}();
	for (const FKey& Key : Keys)
	{
		for (;;)
		{
			// Found anew for each repeat, since the last handler may have released the key or
			// moved the array's entries.
			FHeldKey* Entry = Held.FindByPredicate([&](const FHeldKey& H) { return H.Key == Key; });
			// A repeat due right at the frame's end waits for the next frame: one due at 0.5 is
			// not sent in a frame that ends at 0.5000001.
			if (!Entry || Entry->NextRepeat >= FrameEnd - DueSlack) break;
			// Counts on from the due time and not from the frame's end, so repeats don't drift and
			// a long frame sends all that it covers.
			Entry->NextRepeat += KeyRepeatInterval;
			++Entry->Repeats;
			Application.ProcessKeyDownEvent(FKeyEvent(Key, true, PlatformUser));
		}
	}
	for (const EHeadlessStick Stick : {EHeadlessStick::Left, EHeadlessStick::Right})
	{
		FStickState& S = Sticks[static_cast<int32>(Stick)];
		for (int32 Axis = 0; Axis < 2; ++Axis)
		{
			if (bGamepadConnected && !S.bSentThisFrame[Axis] && FMath::Abs(S.Value[Axis]) > StickDeadZone)
				SendAxis(Stick, Axis);
			// Cleared after the check, so the mark covers stick moves made between this poll and
			// the next.
			S.bSentThisFrame[Axis] = false;
		}
	}
	// Moved last: a key pressed by a handler during this poll counts its first delay from the
	// frame's start.
	Clock = FrameEnd;
}
