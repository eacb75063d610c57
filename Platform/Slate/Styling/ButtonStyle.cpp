/*
 * Supplies the built-in button look, created once on first use and shared afterwards.
 */
#include "Styling/ButtonStyle.h"

// Both paddings total 4 vertically, so pressing shifts content down by 1 without resizing.
FButtonStyle::FButtonStyle()
	: Normal(FSlateRoundedBoxBrush(FLinearColor(0.05f, 0.05f, 0.05f, 1.0f), 4.0f)),
	  Hovered(FSlateRoundedBoxBrush(FLinearColor(0.12f, 0.12f, 0.12f, 1.0f), 4.0f)),
	  Pressed(FSlateRoundedBoxBrush(FLinearColor(0.02f, 0.02f, 0.02f, 1.0f), 4.0f)), Disabled(FSlateNoResource()),
	  NormalPadding(2.0f, 2.0f, 2.0f, 2.0f), PressedPadding(2.0f, 3.0f, 2.0f, 1.0f)
{
}

const FButtonStyle& FButtonStyle::GetDefault()
{
	static const FButtonStyle* Default = new FButtonStyle();
	return *Default;
}
