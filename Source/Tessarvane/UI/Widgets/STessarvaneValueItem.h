#pragma once
// A menu row that shows and changes a setting ("Master Volume", "Fullscreen", "Language"):
// a right-aligned label, a grey dot, then the value between small "<" and ">" buttons that
// show while the row is pointed at (or, in gamepad mode, highlighted).
//
// By kind: a slider steps its value by Step and clamps it to [Min, Max]; a toggle flips
// between 1 and 0; an option list steps its index with wrap-around; a display-only row
// shows the text it is given and never changes. Every change posts the menu sound and
// reports the new value through the page's callback, then refreshes the value text; the
// callback and the sound run on every change, also when a clamped slider stays put.
//
// The controller lines the value rows of a page up: each gets the same label column width
// and value widths, so the dots stand one under the other.
#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Framework/SlateDelegates.h"
#include "Internationalization/Text.h"
#include "Styling/ButtonStyle.h"
#include "UI/MenuController/MenuEntry.h"
#include "UI/Widgets/IMenuRow.h"
#include "UI/Widgets/MenuWidgetPlumbing.h"
#include "Widgets/SCompoundWidget.h"

class SBox;
class SButton;
class STextBlock;

DECLARE_DELEGATE_OneParam(FOnMenuValueChanged, float);
DECLARE_DELEGATE_OneParam(FOnMenuOptionChanged, int32);

class STessarvaneValueItem : public SCompoundWidget, public IMenuRow
{
public:
	SLATE_BEGIN_ARGS(STessarvaneValueItem)
		: _Label(FText::GetEmpty()), _ValueKind(EMenuValueKind::Slider), _Min(0.0f), _Max(1.0f), _Value(0.5f),
		  _Step(0.1f), _FontSize(22)
	{
	}
		SLATE_ARGUMENT(FText, Label)
		SLATE_ARGUMENT(EMenuValueKind, ValueKind)
		SLATE_ARGUMENT(float, Min)
		SLATE_ARGUMENT(float, Max)
		SLATE_ARGUMENT(float, Value)
		SLATE_ARGUMENT(float, Step)
		SLATE_ARGUMENT(TArray<FText>, Options)
		SLATE_ARGUMENT(int32, FontSize)
		SLATE_EVENT(FOnMenuValueChanged, OnValueChanged)
		SLATE_EVENT(FOnMenuOptionChanged, OnOptionChanged)
		SLATE_EVENT(FSimpleDelegate, OnActivate)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// IMenuRow
	void SetTranslation(const FVector2D& InTranslation) override { Pose.SetTranslation(*this, InTranslation); }
	FVector2D GetTranslation() const override { return Pose.Translation; }
	void SetOpacity(float InOpacity) override { Pose.SetOpacity(*this, InOpacity); }
	float GetOpacity() const override { return Pose.Opacity; }
	void SetScale(float InScale) override { Pose.SetScale(*this, InScale); }
	float GetScale() const override { return Pose.Scale; }
	void SetHighlighted(bool bInHighlighted) override;
	// A toggle flips; any other kind runs OnActivate. Only while interactive.
	void Activate() override;
	void Adjust(int32 Direction) override { ChangeValue(Direction); }
	void ClearHighlight() override;
	bool IsLocked() const override { return bLocked; }
	// The pointer is over the row (not the widget base's hover).
	bool IsHovered() const override { return bMouseOver; }

	// The one way the value changes (Delta -1 or +1); ignored unless interactive and
	// unlocked.
	void ChangeValue(int32 Delta);
	// The shown text of a display-only row.
	void SetValueText(const FText& InText);
	void SetLocked(bool bInLocked);
	void SetGamepadMode(bool bInGamepadMode);
	void SetInteractive(bool bInInteractive);

	// The width the value part needs for its widest possible value, arrows included.
	float GetValueColumnWidth() const;
	// The label column's width; longer labels wrap inside it.
	void SetLabelColumnWidth(float Width);
	// The value part's width, and the pad after it that fills the rest up to PadTo.
	void SetValueColumnWidths(float ValueWidth, float PadTo);

	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;

	EMenuValueKind GetValueKind() const { return ValueKind; }
	float GetValue() const { return Value; }
	int32 GetOptionIndex() const { return OptionIndex; }
	bool IsInteractive() const { return bInteractive; }
	bool IsMouseOver() const { return bMouseOver; }
	bool IsHoverLookOn() const { return bHovered; }
	bool IsHighlighted() const { return bHighlighted; }
	bool IsGamepadMode() const { return bGamepadMode; }
	const TSharedPtr<STextBlock>& GetLabelText() const { return LabelText; }
	const TSharedPtr<STextBlock>& GetValueTextBlock() const { return ValueTextBlock; }
	const TSharedPtr<SButton>& GetLeftArrow() const { return LeftArrow; }
	const TSharedPtr<SButton>& GetRightArrow() const { return RightArrow; }
	const TSharedPtr<SBox>& GetLabelBox() const { return LabelBox; }
	const TSharedPtr<SBox>& GetValueBox() const { return ValueBox; }
	const TSharedPtr<SBox>& GetValuePadBox() const { return ValuePadBox; }

	// Called on a pointer hover outside gamepad mode; set by the controller.
	TFunction<void()> OnHovered;

private:
	void UpdateValueText();
	void RefreshVisuals();
	void RefreshArrows();
	// The desired width of a text in the row's font.
	float MeasureText(const FText& Text) const;

	TSharedPtr<SBox> LabelBox;
	TSharedPtr<SBox> ValueBox;
	TSharedPtr<SBox> ValuePadBox;
	TSharedPtr<STextBlock> LabelText;
	TSharedPtr<STextBlock> ValueTextBlock;
	FSlateFontInfo NormalFont;
	FSlateFontInfo LockedFont;
	TSharedPtr<SButton> LeftArrow;
	TSharedPtr<SButton> RightArrow;
	TSharedPtr<STextBlock> LeftArrowText;
	TSharedPtr<STextBlock> RightArrowText;
	EMenuValueKind ValueKind = EMenuValueKind::Slider;
	float Min = 0.0f;
	float Max = 1.0f;
	float Value = 0.5f;
	float Step = 0.1f;
	int32 OptionIndex = 0;
	TArray<FText> Options;
	FOnMenuValueChanged OnValueChanged;
	FOnMenuOptionChanged OnOptionChanged;
	FSimpleDelegate OnActivate;
	FMenuRowPose Pose;
	bool bInteractive = false;
	bool bLocked = false;
	bool bMouseOver = false;
	bool bHovered = false;
	bool bHighlighted = false;
	bool bGamepadMode = false;
	FButtonStyle ArrowButtonStyle;
};
