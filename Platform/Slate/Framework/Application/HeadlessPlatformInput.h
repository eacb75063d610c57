#pragma once
// The keyboard and the gamepad of the headless platform: what a host's input script or a
// test presses and moves, turned into the widget application's key and analog events as
// the operating system and the gamepad driver would send them.
//
// - PressKey sends a key-down at once, ReleaseKey a key-up. A held key repeats: the first
//   repeat (a key-down with the repeat flag) comes 0.5 s after the press, the next ones
//   every 1/30 s, for keyboard keys and every gamepad button (face buttons, D-pad,
//   shoulders, triggers, Start and Back, stick clicks).
// - SetStick sends an analog event for each axis that changed. Crossing 0.5 (inclusive)
//   in a direction sends that stick direction key's key-down, once per push and without
//   repeats; coming back below sends its key-up. Y is up, X is right.
// - A stick held beyond the dead zone (0.25) is reported again every frame, as gamepad
//   drivers do.
// - Poll runs once at the start of each frame with the frame's time (the engine calls it
//   through FSlateApplication::PollGameDeviceState): whatever falls due before the frame
//   ends is sent at its start, as timed input is. The platform's clock is the sum of the
//   polled frame times; a press is stamped with the clock of the frame it happens in.
// - The gamepad (device 1) is connected when the application starts. Disconnecting it
//   releases its held buttons and centres its sticks (with their events), then reports
//   the change to IPlatformInputDeviceMapper; a disconnected gamepad sends nothing.
// Mouse input goes through the application's own mouse calls (OnMouseMove...).
//
// Game thread only.
#include "Containers/Array.h"
#include "CoreTypes.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "InputCoreTypes.h"
#include "Math/Vector2D.h"

class FSlateApplication;

enum class EHeadlessStick : uint8
{
	Left,
	Right,
};

class FHeadlessPlatformInput
{
public:
	static constexpr double InitialKeyRepeatDelay = 0.5;
	static constexpr double KeyRepeatInterval = 1.0 / 30.0;
	static constexpr float StickDirectionThreshold = 0.5f;
	static constexpr float StickDeadZone = 0.25f;

	explicit FHeadlessPlatformInput(FSlateApplication& InApplication);
	FHeadlessPlatformInput(const FHeadlessPlatformInput&) = delete;
	FHeadlessPlatformInput& operator=(const FHeadlessPlatformInput&) = delete;

	// Keyboard keys and gamepad buttons; not mouse buttons, axes or stick direction keys
	// (those come from the sticks).
	static bool IsPressableKey(const FKey& Key);
	static bool IsStickDirectionKey(const FKey& Key);

	// False when nothing was sent: not a pressable key, already held (press) or not held
	// (release), or a gamepad key while the gamepad is disconnected.
	bool PressKey(const FKey& Key);
	bool ReleaseKey(const FKey& InKey);
	bool IsKeyDown(const FKey& Key) const;
	// Repeats sent for the key since its last press.
	int32 GetRepeatCount(const FKey& Key) const;
	// Every held key and stick let go, with their events.
	void ReleaseAll();

	// Values are limited to [-1, 1]. False (nothing sent) while the gamepad is disconnected.
	bool SetStick(EHeadlessStick Stick, float X, float Y);
	FVector2D GetStick(EHeadlessStick Stick) const;

	void SetGamepadConnected(bool bConnected);
	bool IsGamepadConnected() const { return bGamepadConnected; }
	static FInputDeviceId GetGamepadDeviceId() { return FInputDeviceId::CreateFromInternalId(1); }

	void Poll(float DeltaTime);
	// The start of the current frame on the platform's clock.
	double GetTime() const { return Clock; }

private:
	struct FHeldKey
	{
		FKey Key;
		double NextRepeat = 0.0;
		int32 Repeats = 0;
	};
	struct FStickState
	{
		float Value[2] = {0.0f, 0.0f};
		bool bSentThisFrame[2] = {false, false};
	};

	bool Accepts(const FKey& Key) const;
	void SetAxis(EHeadlessStick Stick, int32 Axis, float Value);
	void SendAxis(EHeadlessStick Stick, int32 Axis);
	static const FKey& AxisKey(EHeadlessStick Stick, int32 Axis);
	// The direction key of the axis on the positive (Up, Right) or negative side.
	static const FKey& DirectionKey(EHeadlessStick Stick, int32 Axis, bool bPositive);

	FSlateApplication& Application;
	TArray<FHeldKey> Held;
	// Repeat counts of released keys, until they are pressed again.
	TArray<FHeldKey> Released;
	FStickState Sticks[2];
	double Clock = 0.0;
	bool bGamepadConnected = false;
};
