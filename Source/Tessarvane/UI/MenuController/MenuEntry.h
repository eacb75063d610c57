#pragma once
// Rows and pages of the menus as plain records, built before any widget exists.
#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "Templates/Function.h"
#include "Types/SlateEnums.h"
#include "UObject/NameTypes.h"

// What a value row holds.
enum class EMenuValueKind : uint8
{
	// A number between Min and Max, stepped by Step, shown as a whole number.
	Slider = 0,
	// On (1.0) or off (0.0).
	Toggle = 1,
	// An index into Options, kept in Value as a float; stepping wraps around.
	OptionList = 2,
	// Shows ValueText and cannot be changed.
	DisplayOnly = 3,
};

// One row of a page. A plain row uses Label, bLocked, FontSize, SoundSwitch, the two
// alignments and OnActivate; a value row uses Label, the value fields, bLocked and the
// change callbacks (and OnActivate when set).
struct FMenuEntry
{
	FText Label;
	bool bIsValueRow = false;
	EMenuValueKind ValueKind = EMenuValueKind::Slider;
	float Min = 0.0f;
	float Max = 1.0f;
	// Slider value, toggle 1 or 0, or option index.
	float Value = 0.5f;
	float Step = 0.1f;
	TArray<FText> Options;
	FText ValueText;
	// Shown, but cannot take the focus or be activated or changed.
	bool bLocked = false;
	// Of a plain row's label; value rows use their own size.
	int32 FontSize = 24;
	// The sound-switch event a plain row posts when activated.
	FName SoundSwitch = FName(TEXT("Set_Switch_UI_Confirm"));
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	ETextJustify::Type TextJustification = ETextJustify::Center;
	TFunction<void()> OnActivate;
	TFunction<void(float)> OnValueChanged;
	TFunction<void(int32)> OnOptionChanged;
};

// One page: its rows in display order, whether a "Back" row follows them, and the row
// focused when the page opens without a saved focus.
struct FMenuPage
{
	FName Id;
	TArray<FMenuEntry> Rows;
	bool bHasBack = false;
	int32 DefaultFocus = 0;
};
