#pragma once
// One input event as the player controller receives it from the game viewport, and what
// the controller keeps of the player's input between events.
#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "InputCoreTypes.h"

struct FInputKeyParams
{
	FInputKeyParams() = default;
	FInputKeyParams(FKey InKey, EInputEvent InEvent, double InDelta, bool bInIsGamepad = false,
	                FInputDeviceId InInputDevice = INPUTDEVICEID_NONE)
	    : Key(InKey), InputDevice(InInputDevice), Event(InEvent), Delta(FVector(InDelta, 0.0, 0.0)),
	      bIsGamepadOverride(bInIsGamepad)
	{
	}

	bool IsGamepad() const { return Key.IsGamepadKey() || bIsGamepadOverride; }
	// The key's value: 1 or 0 for a button, the axis value (or the movement) for an axis.
	float GetAnalogValue() const { return static_cast<float>(Delta.X); }

	FKey Key;
	FInputDeviceId InputDevice = INPUTDEVICEID_NONE;
	EInputEvent Event = IE_Pressed;
	int32 NumSamples = 0;
	float DeltaTime = 1.0f / 60.0f;
	FVector Delta = FVector::ZeroVector;
	bool bIsGamepadOverride = false;
};

// The state of every key the controller has heard of. "Just pressed" and "just released"
// hold for the engine frame in which the event arrived (input comes at the start of the
// frame, so the actors ticking in it see them); mouse movement adds up over the frame.
class FPlayerInputState
{
public:
	void InputKey(const FInputKeyParams& Params, uint64 Frame);

	bool IsPressed(const FKey& Key) const;
	bool WasJustPressed(const FKey& Key, uint64 Frame) const;
	bool WasJustReleased(const FKey& Key, uint64 Frame) const;
	// The last value of an axis; for the mouse axes, the movement within the frame.
	float GetAnalogValue(const FKey& Key, uint64 Frame) const;
	void Reset() { Keys.Reset(); }

private:
	struct FKeyState
	{
		bool bDown = false;
		uint64 PressedFrame = 0;
		uint64 ReleasedFrame = 0;
		float Value = 0.0f;
		uint64 ValueFrame = 0;
	};
	TMap<FKey, FKeyState> Keys;
};
