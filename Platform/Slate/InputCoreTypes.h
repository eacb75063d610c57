#pragma once
// Keys and buttons of the keyboard, mouse and gamepad, by name.
//
// Gamepad keys are those whose names start with "Gamepad_", plus the two virtual keys
// (Virtual_Accept, Virtual_Back): they name "the platform's accept and back buttons" and
// count as gamepad keys, but no device of this platform sends them. Its gamepad sends
// the physical buttons (Gamepad_FaceButton_Bottom accepts, Gamepad_FaceButton_Right goes
// back), so a handler that answers both never sees one press twice; a script or a test
// may still send the virtual keys themselves.
//
// The gamepad's Start button is Gamepad_Special_Right, its Back/View button
// Gamepad_Special_Left. The stick direction keys (Gamepad_LeftStick_Up...) are key events
// the platform makes from the sticks (see FHeadlessPlatformInput); the axes
// (Gamepad_LeftX...) arrive as analog events.
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "UObject/NameTypes.h"

namespace EControllerAnalogStick
{
enum Type : int32
{
	CAS_LeftStick,
	CAS_RightStick,
	CAS_MAX,
};
}

struct FKey
{
	FKey() = default;
	FKey(const TCHAR* InName) : KeyName(InName) {}
	explicit FKey(FName InName) : KeyName(InName) {}

	bool IsValid() const { return !KeyName.IsNone(); }
	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }
	bool IsGamepadKey() const;
	bool IsMouseButton() const;
	// An axis that arrives as analog values (sticks, mouse movement, the wheel axis).
	bool IsAnalog() const;
	bool IsTouch() const { return false; }

	friend bool operator==(const FKey& A, const FKey& B) { return A.KeyName == B.KeyName; }
	friend bool operator!=(const FKey& A, const FKey& B) { return !(A == B); }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	FName KeyName;
};

struct EKeys
{
	static const FKey AnyKey;

	static const FKey LeftMouseButton;
	static const FKey RightMouseButton;
	static const FKey MiddleMouseButton;
	static const FKey ThumbMouseButton;
	static const FKey ThumbMouseButton2;
	static const FKey MouseX;
	static const FKey MouseY;
	static const FKey MouseWheelAxis;
	static const FKey MouseScrollUp;
	static const FKey MouseScrollDown;

	static const FKey BackSpace;
	static const FKey Tab;
	static const FKey Enter;
	static const FKey Pause;
	static const FKey Escape;
	static const FKey SpaceBar;
	static const FKey PageUp;
	static const FKey PageDown;
	static const FKey End;
	static const FKey Home;
	static const FKey Left;
	static const FKey Up;
	static const FKey Right;
	static const FKey Down;
	static const FKey Insert;
	static const FKey Delete;

	static const FKey Zero;
	static const FKey One;
	static const FKey Two;
	static const FKey Three;
	static const FKey Four;
	static const FKey Five;
	static const FKey Six;
	static const FKey Seven;
	static const FKey Eight;
	static const FKey Nine;

	static const FKey A;
	static const FKey B;
	static const FKey C;
	static const FKey D;
	static const FKey E;
	static const FKey F;
	static const FKey G;
	static const FKey H;
	static const FKey I;
	static const FKey J;
	static const FKey K;
	static const FKey L;
	static const FKey M;
	static const FKey N;
	static const FKey O;
	static const FKey P;
	static const FKey Q;
	static const FKey R;
	static const FKey S;
	static const FKey T;
	static const FKey U;
	static const FKey V;
	static const FKey W;
	static const FKey X;
	static const FKey Y;
	static const FKey Z;

	static const FKey F1;
	static const FKey F2;
	static const FKey F3;
	static const FKey F4;
	static const FKey F5;
	static const FKey F6;
	static const FKey F7;
	static const FKey F8;
	static const FKey F9;
	static const FKey F10;
	static const FKey F11;
	static const FKey F12;

	static const FKey LeftShift;
	static const FKey RightShift;
	static const FKey LeftControl;
	static const FKey RightControl;
	static const FKey LeftAlt;
	static const FKey RightAlt;

	static const FKey Gamepad_LeftX;
	static const FKey Gamepad_LeftY;
	static const FKey Gamepad_RightX;
	static const FKey Gamepad_RightY;
	static const FKey Gamepad_LeftThumbstick;
	static const FKey Gamepad_RightThumbstick;
	static const FKey Gamepad_FaceButton_Bottom;
	static const FKey Gamepad_FaceButton_Right;
	static const FKey Gamepad_FaceButton_Left;
	static const FKey Gamepad_FaceButton_Top;
	static const FKey Gamepad_LeftShoulder;
	static const FKey Gamepad_RightShoulder;
	static const FKey Gamepad_LeftTrigger;
	static const FKey Gamepad_RightTrigger;
	static const FKey Gamepad_Special_Left;
	static const FKey Gamepad_Special_Right;
	static const FKey Gamepad_DPad_Up;
	static const FKey Gamepad_DPad_Down;
	static const FKey Gamepad_DPad_Left;
	static const FKey Gamepad_DPad_Right;
	static const FKey Gamepad_LeftStick_Up;
	static const FKey Gamepad_LeftStick_Down;
	static const FKey Gamepad_LeftStick_Left;
	static const FKey Gamepad_LeftStick_Right;
	static const FKey Gamepad_RightStick_Up;
	static const FKey Gamepad_RightStick_Down;
	static const FKey Gamepad_RightStick_Left;
	static const FKey Gamepad_RightStick_Right;

	static const FKey Virtual_Accept;
	static const FKey Virtual_Back;

	// Every key above except AnyKey, in the order declared.
	static void GetAllKeys(TArray<FKey>& OutKeys);
	// The key of that name (compared without regard to case), or an invalid key.
	static FKey FindKey(const FString& Name);
};
