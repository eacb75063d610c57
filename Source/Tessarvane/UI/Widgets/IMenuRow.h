#pragma once
// What the menu controller and the action queue ask of a row widget. Both row widgets
// derive from it beside their widget base, and shared pointers to it share the widget's
// own reference count, so a row held through this interface keeps the whole widget.
#include "CoreMinimal.h"
#include "Math/Vector2D.h"

class IMenuRow
{
public:
	virtual ~IMenuRow() = default;

	// The render translation: moves what is drawn, not the layout.
	virtual void SetTranslation(const FVector2D& Translation) = 0;
	virtual FVector2D GetTranslation() const = 0;
	virtual void SetOpacity(float Opacity) = 0;
	virtual float GetOpacity() const = 0;
	// Uniform render scale.
	virtual void SetScale(float Scale) = 0;
	virtual float GetScale() const = 0;
	// The focus highlight, on for the focused row only.
	virtual void SetHighlighted(bool bHighlighted) = 0;
	// Activation by keyboard or gamepad.
	virtual void Activate() = 0;
	// Changes a value by one step; Direction is -1 or +1.
	virtual void Adjust(int32 Direction) = 0;
	// Drops the highlight and, unless the pointer is over the row, the hover look.
	virtual void ClearHighlight() = 0;
	virtual bool IsLocked() const = 0;
	// Whether the pointer is over the row.
	virtual bool IsHovered() const = 0;
};
