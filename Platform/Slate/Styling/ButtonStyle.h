#pragma once
// How a button looks in each state, and the extra padding around its content (the
// pressed padding usually moves the content down a little).
#include "Layout/Margin.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"

struct FButtonStyle
{
	FButtonStyle();

	FSlateBrush Normal;
	FSlateBrush Hovered;
	FSlateBrush Pressed;
	FSlateBrush Disabled;
	FSlateColor NormalForeground = FLinearColor::White;
	FSlateColor HoveredForeground = FLinearColor::White;
	FSlateColor PressedForeground = FLinearColor::White;
	FSlateColor DisabledForeground = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
	FMargin NormalPadding;
	FMargin PressedPadding;

	FButtonStyle& SetNormal(const FSlateBrush& InBrush) { Normal = InBrush; return *this; }
	FButtonStyle& SetHovered(const FSlateBrush& InBrush) { Hovered = InBrush; return *this; }
	FButtonStyle& SetPressed(const FSlateBrush& InBrush) { Pressed = InBrush; return *this; }
	FButtonStyle& SetDisabled(const FSlateBrush& InBrush) { Disabled = InBrush; return *this; }
	FButtonStyle& SetNormalForeground(const FSlateColor& C) { NormalForeground = C; return *this; }
	FButtonStyle& SetHoveredForeground(const FSlateColor& C) { HoveredForeground = C; return *this; }
	FButtonStyle& SetPressedForeground(const FSlateColor& C) { PressedForeground = C; return *this; }
	FButtonStyle& SetDisabledForeground(const FSlateColor& C) { DisabledForeground = C; return *this; }
	FButtonStyle& SetNormalPadding(const FMargin& InPadding) { NormalPadding = InPadding; return *this; }
	FButtonStyle& SetPressedPadding(const FMargin& InPadding) { PressedPadding = InPadding; return *this; }

	// The toolkit's default button: grey rounded boxes, lighter when hovered, darker when
	// pressed, an empty disabled brush; padding 2 (pressed: 2, 3, 2, 1).
	static const FButtonStyle& GetDefault();
};
