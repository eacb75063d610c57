#pragma once
// The platform's mouse cursor: where it is and whether it shows. Headless, nothing is
// drawn; the widget application keeps the position and the visibility.
#include "CoreTypes.h"
#include "Math/Vector2D.h"

namespace EMouseCursor
{
enum Type : uint8
{
	None,
	Default,
	TextEditBeam,
	ResizeLeftRight,
	ResizeUpDown,
	Hand,
	GrabHand,
	Crosshairs,
};
}

class ICursor
{
public:
	virtual ~ICursor() = default;
	// Screen pixels.
	virtual FVector2D GetPosition() const = 0;
	virtual void SetPosition(const int32 X, const int32 Y) = 0;
	virtual void SetType(const EMouseCursor::Type InNewCursor) = 0;
	virtual EMouseCursor::Type GetType() const = 0;
	virtual void Show(bool bShow) = 0;
	virtual bool IsShown() const = 0;
};
