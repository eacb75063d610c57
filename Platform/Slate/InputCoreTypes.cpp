/*
 * Defines the named key constants and the two tests that sort keys into gamepad keys and mouse
 * buttons. A key is nothing but its name, so the strings below are its identity: the gamepad test
 * reads the name's prefix, the mouse test compares against a fixed list.
 */
#include "InputCoreTypes.h"

// The prefix match is case-sensitive and includes the underscore. The virtual keys lack the prefix
// and have to be compared one by one.
bool FKey::IsGamepadKey() const
{
	const FString Name = KeyName.ToString();
	return Name.StartsWith("Gamepad_", ESearchCase::CaseSensitive) || *this == EKeys::Virtual_Accept || *this == EKeys::Virtual_Back;
}

// Pointer axes and wheel keys are not buttons, so MouseX or MouseScrollUp gives false. A new
// button constant has to be added to this list as well.
bool FKey::IsMouseButton() const
{
	return *this == EKeys::LeftMouseButton || *this == EKeys::RightMouseButton || *this == EKeys::MiddleMouseButton ||
	       *this == EKeys::ThumbMouseButton || *this == EKeys::ThumbMouseButton2;
}

// These are constructed during static initialisation, whose order between source files is not
// fixed, so another file's static initialiser must not rely on them. Changing a string changes
// which keys compare equal to the constant, for instance one built elsewhere from the same text.
const FKey EKeys::AnyKey("AnyKey");
const FKey EKeys::LeftMouseButton("LeftMouseButton");
const FKey EKeys::RightMouseButton("RightMouseButton");
const FKey EKeys::MiddleMouseButton("MiddleMouseButton");
const FKey EKeys::ThumbMouseButton("ThumbMouseButton");
const FKey EKeys::ThumbMouseButton2("ThumbMouseButton2");
const FKey EKeys::MouseX("MouseX");
const FKey EKeys::MouseY("MouseY");
// The wheel has three separate names, one axis and two directions; none compares equal to another.
const FKey EKeys::MouseWheelAxis("MouseWheelAxis");
const FKey EKeys::MouseScrollUp("MouseScrollUp");
const FKey EKeys::MouseScrollDown("MouseScrollDown");
const FKey EKeys::BackSpace("BackSpace");
const FKey EKeys::Tab("Tab");
const FKey EKeys::Enter("Enter");
const FKey EKeys::Escape("Escape");
const FKey EKeys::SpaceBar("SpaceBar");
const FKey EKeys::Left("Left");
const FKey EKeys::Up("Up");
const FKey EKeys::Right("Right");
const FKey EKeys::Down("Down");
const FKey EKeys::A("A");
const FKey EKeys::D("D");
const FKey EKeys::S("S");
const FKey EKeys::W("W");
// The prefix alone makes this and the following Gamepad_ constants pass IsGamepadKey, so a new one
// needs no change there.
const FKey EKeys::Gamepad_LeftX("Gamepad_LeftX");
const FKey EKeys::Gamepad_LeftY("Gamepad_LeftY");
const FKey EKeys::Gamepad_RightX("Gamepad_RightX");
const FKey EKeys::Gamepad_RightY("Gamepad_RightY");
const FKey EKeys::Gamepad_FaceButton_Bottom("Gamepad_FaceButton_Bottom");
const FKey EKeys::Gamepad_FaceButton_Right("Gamepad_FaceButton_Right");
const FKey EKeys::Gamepad_FaceButton_Left("Gamepad_FaceButton_Left");
const FKey EKeys::Gamepad_FaceButton_Top("Gamepad_FaceButton_Top");
const FKey EKeys::Gamepad_LeftShoulder("Gamepad_LeftShoulder");
const FKey EKeys::Gamepad_RightShoulder("Gamepad_RightShoulder");
const FKey EKeys::Gamepad_LeftTrigger("Gamepad_LeftTrigger");
const FKey EKeys::Gamepad_RightTrigger("Gamepad_RightTrigger");
const FKey EKeys::Gamepad_Special_Left("Gamepad_Special_Left");
const FKey EKeys::Gamepad_Special_Right("Gamepad_Special_Right");
const FKey EKeys::Gamepad_DPad_Up("Gamepad_DPad_Up");
const FKey EKeys::Gamepad_DPad_Down("Gamepad_DPad_Down");
const FKey EKeys::Gamepad_DPad_Left("Gamepad_DPad_Left");
const FKey EKeys::Gamepad_DPad_Right("Gamepad_DPad_Right");
// Stick directions are keys of their own, distinct from the axes such as Gamepad_LeftY; nothing
// here converts one to the other.
const FKey EKeys::Gamepad_LeftStick_Up("Gamepad_LeftStick_Up");
const FKey EKeys::Gamepad_LeftStick_Down("Gamepad_LeftStick_Down");
const FKey EKeys::Gamepad_LeftStick_Left("Gamepad_LeftStick_Left");
const FKey EKeys::Gamepad_LeftStick_Right("Gamepad_LeftStick_Right");
const FKey EKeys::Gamepad_RightStick_Up("Gamepad_RightStick_Up");
const FKey EKeys::Gamepad_RightStick_Down("Gamepad_RightStick_Down");
const FKey EKeys::Gamepad_RightStick_Left("Gamepad_RightStick_Left");
const FKey EKeys::Gamepad_RightStick_Right("Gamepad_RightStick_Right");
// A further virtual key without the Gamepad_ prefix would also need its own comparison in
// IsGamepadKey.
const FKey EKeys::Virtual_Accept("Virtual_Accept");
const FKey EKeys::Virtual_Back("Virtual_Back");
