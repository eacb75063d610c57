#pragma once
// Enumerations shared by the widgets. The alignment and justification enums are four
// bytes with the engine's values, since game records store them.
#include "CoreTypes.h"

enum EHorizontalAlignment : int32
{
	HAlign_Fill = 0,
	HAlign_Left = 1,
	HAlign_Center = 2,
	HAlign_Right = 3,
};

enum EVerticalAlignment : int32
{
	VAlign_Fill = 0,
	VAlign_Top = 1,
	VAlign_Center = 2,
	VAlign_Bottom = 3,
};

enum EOrientation : int32
{
	Orient_Horizontal,
	Orient_Vertical,
};

namespace ETextJustify
{
enum Type : int32
{
	Left = 0,
	Center = 1,
	Right = 2,
};
}

// Whether a scroll box may be pulled past its ends.
enum class EAllowOverscroll : uint8
{
	Yes,
	No,
};

// When a scroll box takes the mouse wheel for itself.
enum class EConsumeMouseWheel : uint8
{
	// Only when it can scroll in the wheel's direction.
	WhenScrollingPossible,
	Always,
	// Never: the wheel always travels on to the widgets under the box.
	Never,
};

enum class EFocusCause : uint8
{
	Mouse,
	Navigation,
	SetDirectly,
	Cleared,
	OtherWidgetLostFocus,
	WindowActivate,
};

enum class EActiveTimerReturnType : uint8
{
	Stop,
	Continue,
};

// How a selection in a list or combo box was made.
namespace ESelectInfo
{
enum Type : int32
{
	OnKeyPress,
	OnNavigation,
	OnMouseClick,
	Direct,
};
}

enum class EButtonClickMethod : uint8
{
	// Press and release over the button.
	DownAndUp,
	MouseDown,
	MouseUp,
	PreciseClick,
};
