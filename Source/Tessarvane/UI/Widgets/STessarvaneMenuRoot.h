#pragma once
// The one widget that holds a whole menu on screen, in three full-size layers: the title
// logo in the upper left part, a centred column on the right that receives the rows, and
// on top the input blocker, shown while menu input is blocked.
//
// The controller fills the column (AddMenuItem, AddValueItem) and empties it on every
// rebuild (ClearRows); the root keeps the rows it made until then, as widgets and as
// IMenuRow. The root's render opacity is the menu's overall opacity: everything in it,
// the logo included, fades with it. The root handles no input itself.
#include "CoreMinimal.h"
#include "Framework/SlateDelegates.h"
#include "Internationalization/Text.h"
#include "Types/SlateEnums.h"
#include "UI/MenuController/MenuEntry.h"
#include "UI/Widgets/STessarvaneValueItem.h"
#include "Widgets/SCompoundWidget.h"

class IMenuRow;
class SInputBlocker;
class SLogoWidget;
class STessarvaneMenuItem;
class SVerticalBox;

// What a value row is made from.
struct FMenuValueRowDesc
{
	FText Label;
	EMenuValueKind ValueKind = EMenuValueKind::Slider;
	float Min = 0.0f;
	float Max = 1.0f;
	float Value = 0.5f;
	float Step = 0.1f;
	TArray<FText> Options;
	// Not used by the row itself: display-only rows get their text through SetValueText.
	FText ValueText;
	int32 FontSize = 22;
	FOnMenuValueChanged OnValueChanged;
	FOnMenuOptionChanged OnOptionChanged;
	FSimpleDelegate OnActivate;

	// The value fields and callbacks of an entry (callbacks bound only when set).
	static FMenuValueRowDesc FromEntry(const FMenuEntry& Entry, int32 InFontSize = 22);
};

class STessarvaneMenuRoot : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(STessarvaneMenuRoot) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// A plain row at the bottom of the column, in a slot of the alignment with 2 units
	// above and below.
	TSharedRef<STessarvaneMenuItem> AddMenuItem(const FText& Label, const FSimpleDelegate& OnActivate, int32 FontSize,
	                                            FName SoundSwitch, EHorizontalAlignment HAlign);
	// A value row at the bottom of the column, always centred.
	TSharedRef<STessarvaneValueItem> AddValueItem(const FMenuValueRowDesc& Desc);
	// Takes every row off the column; rows the controller still holds stay alive.
	void ClearRows();
	// Shows (true) or collapses the blocker; no counting.
	void SetInputBlocked(bool bBlocked);
	// The menu's overall opacity, clamped to [0, 1].
	void SetOpacity(float Value);
	// Fades the logo to the target opacity over the duration.
	void FadeLogo(float TargetOpacity, float Duration);

	const TSharedPtr<SVerticalBox>& GetRowContainer() const { return RowContainer; }
	const TSharedPtr<SInputBlocker>& GetInputBlocker() const { return InputBlocker; }
	const TSharedPtr<SLogoWidget>& GetLogoWidget() const { return LogoWidget; }
	const TArray<TSharedPtr<IMenuRow>>& GetRowInterfaces() const { return RowInterfaces; }
	const TArray<TSharedPtr<SWidget>>& GetRowWidgets() const { return RowWidgets; }

private:
	void KeepRow(const TSharedRef<SWidget>& Widget, const TSharedRef<IMenuRow>& Row);

	TSharedPtr<SVerticalBox> RowContainer;
	TSharedPtr<SInputBlocker> InputBlocker;
	TSharedPtr<SLogoWidget> LogoWidget;
	TArray<TSharedPtr<IMenuRow>> RowInterfaces;
	TArray<TSharedPtr<SWidget>> RowWidgets;
};
