/*
 * Value types that carry one input event to a widget. Key, analog and pointer events share a base
 * with the repeat flag, user index and handled flag, while focus events stand apart. Their own
 * data is fixed at construction and read through getters, so a changed event means building a new
 * one.
 */
#pragma once
// Input events as widgets receive them.
#include "Containers/Set.h"
#include "CoreTypes.h"
#include "InputCoreTypes.h"
#include "Math/Vector2D.h"
#include "Types/SlateEnums.h"

// The virtual destructor lets derived events be destroyed through this base; passing one by value
// as FInputEvent would slice off its key or pointer data.
class FInputEvent
{
public:
	FInputEvent() = default;
	FInputEvent(bool bInIsRepeat, uint32 InUserIndex) : bIsRepeat(bInIsRepeat), UserIndex(InUserIndex) {}
	virtual ~FInputEvent() = default;

	bool IsRepeat() const { return bIsRepeat; }
	uint32 GetUserIndex() const { return UserIndex; }
	// Set by the application while it routes the event; whether a handler already took it.
	bool IsHandled() const { return bHandled; }

protected:
	// These defaults describe a first press by user 0 that nobody has handled.
	bool bIsRepeat = false;
	uint32 UserIndex = 0;
	bool bHandled = false;
};

class FKeyEvent : public FInputEvent
{
public:
	FKeyEvent() = default;
	// Not explicit, so a lone FKey converts to a non-repeating event of user 0 with character code
	// 0.
	FKeyEvent(const FKey& InKey, bool bInIsRepeat = false, uint32 InUserIndex = 0, uint32 InCharacterCode = 0)
		: FInputEvent(bInIsRepeat, InUserIndex), Key(InKey), CharacterCode(InCharacterCode)
	{
	}
	const FKey& GetKey() const { return Key; }
	uint32 GetCharacter() const { return CharacterCode; }

private:
	FKey Key;
	uint32 CharacterCode = 0;
};

// A stick or trigger axis ("Gamepad_LeftX"...) with its value in [-1, 1].
class FAnalogInputEvent : public FKeyEvent
{
public:
	FAnalogInputEvent() = default;
	// The value comes before the repeat flag, unlike in FKeyEvent, where the flag directly follows
	// the key. The character code stays 0. The value is stored as given, without clamping.
	FAnalogInputEvent(const FKey& InKey, float InAnalogValue, bool bInIsRepeat = false, uint32 InUserIndex = 0)
		: FKeyEvent(InKey, bInIsRepeat, InUserIndex), AnalogValue(InAnalogValue)
	{
	}
	float GetAnalogValue() const { return AnalogValue; }

private:
	float AnalogValue = 0.0f;
};

// A mouse event: where the pointer is (window pixels), which button the event is about,
// which buttons are down, and the wheel's turn (positive away from the user).
class FPointerEvent : public FInputEvent
{
public:
	FPointerEvent() = default;
	// CursorDelta is derived here once: moving from (100, 50) to (110, 45) gives (10, -5). Pointer
	// events are never repeats, so the base gets false.
	FPointerEvent(const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition,
	              const TSet<FKey>& InPressedButtons, const FKey& InEffectingButton, float InWheelDelta,
	              uint32 InUserIndex = 0)
		: FInputEvent(false, InUserIndex), ScreenSpacePosition(InScreenSpacePosition),
		  LastScreenSpacePosition(InLastScreenSpacePosition), CursorDelta(InScreenSpacePosition - InLastScreenSpacePosition),
		  PressedButtons(InPressedButtons), EffectingButton(InEffectingButton), WheelDelta(InWheelDelta)
	{
	}

	const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
	const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
	const FVector2D& GetCursorDelta() const { return CursorDelta; }
	const FKey& GetEffectingButton() const { return EffectingButton; }
	// Looks only in the set the creator passed in; the effecting button is not added to it
	// automatically.
	bool IsMouseButtonDown(const FKey& Button) const { return PressedButtons.Contains(Button); }
	const TSet<FKey>& GetPressedButtons() const { return PressedButtons; }
	float GetWheelDelta() const { return WheelDelta; }
	// There is a single pointer, so its index is constant.
	uint32 GetPointerIndex() const { return 0; }

private:
	FVector2D ScreenSpacePosition = FVector2D::ZeroVector;
	FVector2D LastScreenSpacePosition = FVector2D::ZeroVector;
	FVector2D CursorDelta = FVector2D::ZeroVector;
	TSet<FKey> PressedButtons;
	// Stays an invalid key in a default-constructed event, so check IsValid before treating it as
	// a button.
	FKey EffectingButton;
	float WheelDelta = 0.0f;
};

// Not an FInputEvent: it has no repeat or handled flag, and its user is read with GetUser rather
// than GetUserIndex.
class FFocusEvent
{
public:
	FFocusEvent() = default;
	FFocusEvent(EFocusCause InCause, uint32 InUserIndex = 0) : Cause(InCause), UserIndex(InUserIndex) {}
	EFocusCause GetCause() const { return Cause; }
	uint32 GetUser() const { return UserIndex; }

private:
	EFocusCause Cause = EFocusCause::SetDirectly;
	uint32 UserIndex = 0;
};
