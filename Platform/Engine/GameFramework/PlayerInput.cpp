/*
 * Folds input events into one record per key and answers queries from it. InputKey stamps presses,
 * releases and axis values with the caller's frame number, and the timed queries compare a stamp
 * with the frame they are given, so nothing has to be cleared between frames. A key that has had
 * no event has no record and reads as up, with value 0.
 */
#include "GameFramework/PlayerInput.h"

namespace
{
bool IsMouseMovement(const FKey& Key) { return Key == EKeys::MouseX || Key == EKeys::MouseY || Key == EKeys::MouseWheelAxis; }
}

void FPlayerInputState::InputKey(const FInputKeyParams& Params, uint64 Frame)
{
	FKeyState& State = Keys.FindOrAdd(Params.Key);
	switch (Params.Event)
	{
	case IE_Pressed:
	case IE_DoubleClick:
		State.bDown = true;
		State.PressedFrame = Frame;
		State.Value = 1.0f;
		break;
	case IE_Released:
		State.bDown = false;
		State.ReleasedFrame = Frame;
		State.Value = 0.0f;
		break;
	// Mouse movements of 2 and 3 in frame 7 give 5; a movement of 1 in frame 8 then replaces that
	// with 1.
	case IE_Axis:
		// Mouse movement adds up within a frame; other axes hold their last value.
		State.Value = IsMouseMovement(Params.Key) && State.ValueFrame == Frame ? State.Value + Params.GetAnalogValue()
		                                                                       : Params.GetAnalogValue();
		State.ValueFrame = Frame;
		break;
	case IE_Repeat:
	case IE_MAX:
		break;
	}
}

bool FPlayerInputState::IsPressed(const FKey& Key) const
{
	const FKeyState* State = Keys.Find(Key);
	return State && State->bDown;
}

bool FPlayerInputState::WasJustPressed(const FKey& Key, uint64 Frame) const
{
	const FKeyState* State = Keys.Find(Key);
	// Stamps start at 0, so without the frame test a query for frame 0 would match keys never
	// pressed.
	return State && State->PressedFrame == Frame && Frame != 0;
}

bool FPlayerInputState::WasJustReleased(const FKey& Key, uint64 Frame) const
{
	const FKeyState* State = Keys.Find(Key);
	return State && State->ReleasedFrame == Frame && Frame != 0;
}

float FPlayerInputState::GetAnalogValue(const FKey& Key, uint64 Frame) const
{
	const FKeyState* State = Keys.Find(Key);
	if (!State) return 0.0f;
	// An older stamp means the mouse has not moved in this frame, though Value still holds the
	// last movement.
	if (IsMouseMovement(Key)) return State->ValueFrame == Frame ? State->Value : 0.0f;
	return State->Value;
}
