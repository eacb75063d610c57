#include "InputCoreTypes.h"

// Every key of EKeys but AnyKey, in declaration order.
#define TV_FOR_EACH_KEY(KEY)                                                                                \
	KEY(LeftMouseButton) KEY(RightMouseButton) KEY(MiddleMouseButton) KEY(ThumbMouseButton)        \
	KEY(ThumbMouseButton2) KEY(MouseX) KEY(MouseY) KEY(MouseWheelAxis) KEY(MouseScrollUp)                   \
	KEY(MouseScrollDown) KEY(BackSpace) KEY(Tab) KEY(Enter) KEY(Pause) KEY(Escape) KEY(SpaceBar)            \
	KEY(PageUp) KEY(PageDown) KEY(End) KEY(Home) KEY(Left) KEY(Up) KEY(Right) KEY(Down) KEY(Insert)         \
	KEY(Delete) KEY(Zero) KEY(One) KEY(Two) KEY(Three) KEY(Four) KEY(Five) KEY(Six) KEY(Seven)              \
	KEY(Eight) KEY(Nine) KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K)       \
	KEY(L) KEY(M) KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y)       \
	KEY(Z) KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11)        \
	KEY(F12) KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt)                 \
	KEY(RightAlt) KEY(Gamepad_LeftX) KEY(Gamepad_LeftY) KEY(Gamepad_RightX) KEY(Gamepad_RightY)             \
	KEY(Gamepad_LeftThumbstick) KEY(Gamepad_RightThumbstick) KEY(Gamepad_FaceButton_Bottom)                 \
	KEY(Gamepad_FaceButton_Right) KEY(Gamepad_FaceButton_Left) KEY(Gamepad_FaceButton_Top)                  \
	KEY(Gamepad_LeftShoulder) KEY(Gamepad_RightShoulder) KEY(Gamepad_LeftTrigger)                           \
	KEY(Gamepad_RightTrigger) KEY(Gamepad_Special_Left) KEY(Gamepad_Special_Right) KEY(Gamepad_DPad_Up)     \
	KEY(Gamepad_DPad_Down) KEY(Gamepad_DPad_Left) KEY(Gamepad_DPad_Right) KEY(Gamepad_LeftStick_Up)         \
	KEY(Gamepad_LeftStick_Down) KEY(Gamepad_LeftStick_Left) KEY(Gamepad_LeftStick_Right)                    \
	KEY(Gamepad_RightStick_Up) KEY(Gamepad_RightStick_Down) KEY(Gamepad_RightStick_Left)                    \
	KEY(Gamepad_RightStick_Right) KEY(Virtual_Accept) KEY(Virtual_Back)

const FKey EKeys::AnyKey("AnyKey");
#define TV_DEFINE_KEY(Name) const FKey EKeys::Name(#Name);
TV_FOR_EACH_KEY(TV_DEFINE_KEY)
#undef TV_DEFINE_KEY

bool FKey::IsGamepadKey() const
{
	const FString Name = KeyName.ToString();
	return Name.StartsWith("Gamepad_", ESearchCase::CaseSensitive) || *this == EKeys::Virtual_Accept || *this == EKeys::Virtual_Back;
}

bool FKey::IsMouseButton() const
{
	return *this == EKeys::LeftMouseButton || *this == EKeys::RightMouseButton || *this == EKeys::MiddleMouseButton ||
	       *this == EKeys::ThumbMouseButton || *this == EKeys::ThumbMouseButton2;
}

bool FKey::IsAnalog() const
{
	return *this == EKeys::Gamepad_LeftX || *this == EKeys::Gamepad_LeftY || *this == EKeys::Gamepad_RightX ||
	       *this == EKeys::Gamepad_RightY || *this == EKeys::MouseX || *this == EKeys::MouseY ||
	       *this == EKeys::MouseWheelAxis;
}

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	OutKeys.Reset();
#define TV_LIST_KEY(Name) OutKeys.Add(EKeys::Name);
	TV_FOR_EACH_KEY(TV_LIST_KEY)
#undef TV_LIST_KEY
}

FKey EKeys::FindKey(const FString& Name)
{
	TArray<FKey> All;
	GetAllKeys(All);
	for (const FKey& Key : All)
		if (Key.ToString().Equals(Name, ESearchCase::IgnoreCase)) return Key;
	return FKey();
}
