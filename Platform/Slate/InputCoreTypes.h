/*
 * Defines the key type that input events carry and the constants to compare it with. FKey wraps a
 * name, and equality, hashing and the gamepad and mouse tests all derive from that name, so a key
 * built from text matches the constant with the same name.
 */
#pragma once
// Keys and buttons of the keyboard, mouse and gamepad, by name.
//
// Gamepad keys are those whose names start with "Gamepad_", plus the two virtual keys
// (Virtual_Accept, Virtual_Back), which a gamepad's face buttons stand for.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "UObject/NameTypes.h"

struct FKey
{
	FKey() = default;
	// Implicit, so a string literal can be passed where an FKey is expected; the FName constructor
	// below needs an explicit conversion.
	FKey(const TCHAR* InName) : KeyName(InName) {}
	explicit FKey(FName InName) : KeyName(InName) {}

	// False for a default-constructed key, whose name is None. It does not check that the name is
	// one of the EKeys constants.
	bool IsValid() const { return !KeyName.IsNone(); }
	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }
	bool IsGamepadKey() const;
	bool IsMouseButton() const;
	// Constant, as no touch keys are defined here.
	bool IsTouch() const { return false; }

	friend bool operator==(const FKey& A, const FKey& B) { return A.KeyName == B.KeyName; }
	friend bool operator!=(const FKey& A, const FKey& B) { return !(A == B); }
	// Must use the same field as operator==, or sets of keys such as the pressed buttons of
	// FPointerEvent would miss equal keys.
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	// The only state, so copying a key is copying its name.
	FName KeyName;
};

// Serves only as a scope for constants; each one declared here needs its definition with the name
// string in the source file.
struct EKeys
{
	// Has no wildcard meaning in operator==: it equals only a key of the same name, so code that
	// wants to match any key must test for it explicitly.
	static const FKey AnyKey;

	static const FKey LeftMouseButton;
	static const FKey RightMouseButton;
	static const FKey MiddleMouseButton;
	static const FKey ThumbMouseButton;
	static const FKey ThumbMouseButton2;
	static const FKey MouseX;
	static const FKey MouseY;
	// An axis, unlike the two scroll keys that follow, which name a direction each.
	static const FKey MouseWheelAxis;
	static const FKey MouseScrollUp;
	static const FKey MouseScrollDown;

	static const FKey BackSpace;
	static const FKey Tab;
	static const FKey Enter;
	static const FKey Escape;
	static const FKey SpaceBar;
	static const FKey Left;
	static const FKey Up;
	static const FKey Right;
	static const FKey Down;
	static const FKey A;
	static const FKey D;
	static const FKey S;
	static const FKey W;

	static const FKey Gamepad_LeftX;
	static const FKey Gamepad_LeftY;
	static const FKey Gamepad_RightX;
	static const FKey Gamepad_RightY;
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

	// Gamepad keys by explicit comparison in IsGamepadKey, not by their name. They are not equal
	// to any face button constant.
	static const FKey Virtual_Accept;
	static const FKey Virtual_Back;
};
