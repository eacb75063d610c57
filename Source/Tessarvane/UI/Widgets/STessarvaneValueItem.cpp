/*
 * Implements a row that shows a setting and lets the player step through its values. Arrow clicks,
 * left and right keys, Adjust and the activation of a toggle all lead to ChangeValue, which stores
 * the new value, reports it and has UpdateValueText show it. Looks are handled apart from the
 * value: the setters and pointer events change flags, then RefreshVisuals picks font and colour
 * and RefreshArrows shows or hides the arrows. The width methods let a caller measure several rows
 * first and then give them common column widths.
 */
#include "UI/Widgets/STessarvaneValueItem.h"

#include "Framework/Application/SlateApplication.h"
#include "UI/Widgets/MenuWidgetPlumbing.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
// The gap the two arrow slots leave beside the value (4 units each).
constexpr float ArrowSlotPadding = 8.0f;

// Used both for showing and for measuring, so the column width fits the words that really appear.
FText ToggleText(bool bEnabled)
{
	return bEnabled ? NSLOCTEXT("TessarvaneMenu", "Toggle_Enabled", "Enabled")
	                : NSLOCTEXT("TessarvaneMenu", "Toggle_Disabled", "Disabled");
}

// Rounds for display only: a value of 69.6 reads "70", while the callback still receives 69.6. The
// text is culture invariant, so digits and grouping do not change with the language.
FText SliderText(float Value)
{
	return FText::AsCultureInvariant(FString::Printf(TEXT("%.0f"), static_cast<double>(Value)));
}

// Falls back to 1 when Slate is not running, where Get() could not be used.
float LayoutScale() { return FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetApplicationScale() : 1.0f; }
}

void STessarvaneValueItem::Construct(const FArguments& InArgs)
{
	ValueKind = InArgs._ValueKind;
	Min = InArgs._Min;
	Max = InArgs._Max;
	Value = InArgs._Value;
	Step = InArgs._Step;
	Options = InArgs._Options;
	OnValueChanged = InArgs._OnValueChanged;
	OnOptionChanged = InArgs._OnOptionChanged;
	OnActivate = InArgs._OnActivate;
	if (!Options.IsEmpty())
	{
		// Truncated toward zero and kept inside the list (limiting first keeps any float
		// convertible; NaN counts as the first entry).
		const float Start = Value == Value ? Value : 0.0f;
		// With three options, 1.9 starts at index 1, 7 at index 2 and -1 at index 0.
		OptionIndex = static_cast<int32>(FMath::Clamp(Start, 0.0f, static_cast<float>(Options.Num() - 1)));
	}
	// Both fonts are made once and kept, so a row built before a language change keeps its old
	// face and has to be built anew.
	NormalFont = MakeMenuFont(InArgs._FontSize);
	LockedFont = MakeMenuFontDisabled(InArgs._FontSize);

	// The arrows draw nothing but their text.
	ArrowButtonStyle = FButtonStyle::GetDefault();
	ArrowButtonStyle.SetNormal(FSlateNoResource()).SetHovered(FSlateNoResource()).SetPressed(FSlateNoResource());
	// Equal padding in both states keeps the glyph from shifting while the button is pressed.
	ArrowButtonStyle.SetNormalPadding(FMargin(0.0f)).SetPressedPadding(FMargin(0.0f));

	using namespace TessarvaneMenuWidgets;
	// Creates a text block in the row's normal look and stores it in Out, so later refreshes can
	// reach it. NormalFont must be set before this is used.
	auto MenuText = [this](TSharedPtr<STextBlock>& Out, const FText& Text) -> TSharedRef<STextBlock> {
		return SAssignNew(Out, STextBlock)
		       .Text(Text)
		       .Font(NormalFont)
		       .ColorAndOpacity(NormalTextColor)
		       .ShadowOffset(FVector2D::ZeroVector)
		       .ShadowColorAndOpacity(TextShadowColor);
	};
	auto Arrow = [this, &MenuText](TSharedPtr<SButton>& Out, TSharedPtr<STextBlock>& OutText, const TCHAR* Glyph,
	                               int32 Delta) -> TSharedRef<SButton> {
		// The button keeps a pointer to the style and not a copy, which is why the style is a
		// member of the row and is filled in before the arrows are made.
		return SAssignNew(Out, SButton)
		       .ButtonStyle(&ArrowButtonStyle)
		       .Visibility(EVisibility::Hidden)
		       .OnClicked_Lambda([this, Delta] {
			       ChangeValue(Delta);
			       return FReply::Handled();
		       })
		       [MenuText(OutText, FText::AsCultureInvariant(FString(Glyph)))];
	};

	ChildSlot
	[
		SNew(SBox).Padding(FMargin(0.0f, 4.0f, 0.0f, 4.0f))
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top)
			[SAssignNew(LabelBox, SBox).HAlign(HAlign_Right)[MenuText(LabelText, InArgs._Label)]]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(16.0f, 0.0f, 16.0f, 0.0f)
			[SNew(STextBlock).Text(FText::AsCultureInvariant(FString(TEXT("\u00B7")))).Font(NormalFont).ColorAndOpacity(ValueDotColor)]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
			[
				SAssignNew(ValueBox, SBox)
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0.0f, 0.0f, 4.0f, 0.0f)
					[Arrow(LeftArrow, LeftArrowText, TEXT("<"), -1)]
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
					[MenuText(ValueTextBlock, FText::GetEmpty())]
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(4.0f, 0.0f, 0.0f, 0.0f)
					[Arrow(RightArrow, RightArrowText, TEXT(">"), 1)]
				]
			]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SAssignNew(ValuePadBox, SBox)]
		]
	];

	// The value text was created empty and gets its first content here. A display-only row stays
	// empty until SetValueText is called.
	UpdateValueText();
	SetRenderOpacity(Pose.Opacity);
}

void STessarvaneValueItem::ChangeValue(int32 Delta)
{
	if (!bInteractive || bLocked) return;
	if (ValueKind != EMenuValueKind::DisplayOnly)
		TessarvaneMenuWidgets::PostSoundEventByPath(
			TessarvaneMenuWidgets::MakeSoundEventPath(TessarvaneMenuWidgets::MenuSoundEvent));
	switch (ValueKind)
	{
	case EMenuValueKind::Slider:
	{
		// With Value 95, Step 10 and Max 100, a step up gives 105 and is cut to 100. Min is
		// applied last, so it wins if the two limits ever cross.
		float V = Value + static_cast<float>(Delta) * Step;
		V = FMath::Min(V, Max);
		V = FMath::Max(V, Min);
		Value = V;
		// The value is stored before the callback runs, so GetValue already returns the new one
		// inside it.
		OnValueChanged.ExecuteIfBound(V);
		break;
	}
	// Exactly 0.5 counts as off, here and in UpdateValueText, so the first flip always changes the
	// shown word. After a flip the value is exactly 0 or 1.
	case EMenuValueKind::Toggle:
		// Either direction flips it.
		Value = Value <= 0.5f ? 1.0f : 0.0f;
		OnValueChanged.ExecuteIfBound(Value);
		break;
	case EMenuValueKind::OptionList:
	{
		const int32 N = Options.Num();
		// An empty list has nothing to choose, and the modulo below would divide by zero.
		if (N <= 0) break;
		// In C++ the remainder of a negative number is negative, so N is added again before the
		// last modulo. With N = 3, going left from 0 gives 2 and going right from 2 gives 0; a
		// Delta of -5 from 0 gives -2, then 1.
		OptionIndex = ((OptionIndex + N + Delta) % N + N) % N;
		OnOptionChanged.ExecuteIfBound(OptionIndex);
		break;
	}
	case EMenuValueKind::DisplayOnly:
		break;
	}
	UpdateValueText();
}

void STessarvaneValueItem::UpdateValueText()
{
	if (!ValueTextBlock) return;
	switch (ValueKind)
	{
	case EMenuValueKind::Slider:
		ValueTextBlock->SetText(SliderText(Value));
		break;
	case EMenuValueKind::Toggle:
		ValueTextBlock->SetText(ToggleText(Value > 0.5f));
		break;
	case EMenuValueKind::OptionList:
		if (Options.IsValidIndex(OptionIndex)) ValueTextBlock->SetText(Options[OptionIndex]);
		break;
	// Left alone on purpose of the kind: the text set through SetValueText must survive a refresh.
	case EMenuValueKind::DisplayOnly:
		break;
	}
}

// Applies one font and colour to label and value, and the same colour to the arrows. The dot keeps
// the colour it was built with.
void STessarvaneValueItem::RefreshVisuals()
{
	const FSlateFontInfo* Font = &NormalFont;
	FLinearColor Color = GetMenuDisabledColor();
	if (!bLocked)
	{
		const bool bLit = bInteractive && ((bHovered && !bGamepadMode) || bHighlighted);
		Color = bLit ? TessarvaneMenuWidgets::LitTextColor : TessarvaneMenuWidgets::NormalTextColor;
	}
	else
	{
		Font = &LockedFont;
	}
	for (const TSharedPtr<STextBlock>& Text : {LabelText, ValueTextBlock})
	{
		if (!Text) continue;
		Text->SetFont(*Font);
		Text->SetColorAndOpacity(FSlateColor(Color));
	}
	// The arrows keep the normal font.
	for (const TSharedPtr<STextBlock>& Text : {LeftArrowText, RightArrowText})
		if (Text) Text->SetColorAndOpacity(FSlateColor(Color));
}

void STessarvaneValueItem::RefreshArrows()
{
	// In mouse mode this follows bMouseOver and not bHovered, so the arrows vanish when the
	// pointer leaves even while the text stays lit.
	const bool bPointedAt = bGamepadMode ? bHighlighted : bMouseOver;
	const bool bShown = bPointedAt && !bLocked && ValueKind != EMenuValueKind::DisplayOnly;
	// Hidden keeps their space, so the value text never moves.
	const EVisibility Visibility = bShown ? EVisibility::Visible : EVisibility::Hidden;
	for (const TSharedPtr<SButton>& Button : {LeftArrow, RightArrow})
		if (Button) Button->SetVisibility(Visibility);
}

void STessarvaneValueItem::SetValueText(const FText& InText)
{
	// For the other kinds the next UpdateValueText replaces this text with one made from the
	// value.
	if (ValueTextBlock) ValueTextBlock->SetText(InText);
}

void STessarvaneValueItem::SetLocked(bool bInLocked)
{
	bLocked = bInLocked;
	RefreshVisuals();
	RefreshArrows();
}

void STessarvaneValueItem::SetGamepadMode(bool bInGamepadMode)
{
	bGamepadMode = bInGamepadMode;
	RefreshVisuals();
	RefreshArrows();
}

void STessarvaneValueItem::SetInteractive(bool bInInteractive)
{
	bInteractive = bInInteractive;
	RefreshVisuals();
	RefreshArrows();
}

void STessarvaneValueItem::SetHighlighted(bool bInHighlighted)
{
	bHighlighted = bInHighlighted;
	RefreshVisuals();
	// In gamepad mode the arrows follow the highlight from row to row.
	RefreshArrows();
}

void STessarvaneValueItem::Activate()
{
	if (!bInteractive) return;
	if (ValueKind == EMenuValueKind::Toggle)
		ChangeValue(1);
	else
		OnActivate.ExecuteIfBound();
}

void STessarvaneValueItem::ClearHighlight()
{
	bHighlighted = false;
	if (!bMouseOver) bHovered = false;
	RefreshVisuals();
	RefreshArrows();
}

FReply STessarvaneValueItem::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	// Unhandled passes the key on to the parent widgets, so a row that is not interactive does not
	// swallow navigation.
	if (!bInteractive) return FReply::Unhandled();
	const FKey& Key = InKeyEvent.GetKey();
	if (Key == EKeys::Left || Key == EKeys::A)
	{
		ChangeValue(-1);
		return FReply::Handled();
	}
	if (Key == EKeys::Right || Key == EKeys::D)
	{
		ChangeValue(1);
		return FReply::Handled();
	}
	return FReply::Unhandled();
}

FReply STessarvaneValueItem::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (!bInteractive || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
	// The row itself, outside the arrows (they take their own clicks).
	Activate();
	return FReply::Handled();
}

void STessarvaneValueItem::OnMouseEnter(const FGeometry&, const FPointerEvent&)
{
	bMouseOver = true;
	// The callback runs after bMouseOver is set and before bHovered is, so a ClearHighlight made
	// from inside it cannot remove the hover look of this row.
	if (!bGamepadMode && OnHovered) OnHovered();
	bHovered = true;
	RefreshVisuals();
	RefreshArrows();
}

void STessarvaneValueItem::OnMouseLeave(const FPointerEvent&)
{
	// The arrows hide in mouse mode; the hover look stays until the highlight is cleared.
	bMouseOver = false;
	RefreshArrows();
}

float STessarvaneValueItem::MeasureText(const FText& Text) const
{
	TSharedRef<STextBlock> Probe = SNew(STextBlock).Text(FText::AsCultureInvariant(Text)).Font(NormalFont);
	// A text block that is not on screen has no desired size until a prepass computes it. The
	// probe is thrown away afterwards, so measuring does not disturb the shown texts.
	Probe->SlatePrepass(LayoutScale());
	return static_cast<float>(Probe->GetDesiredSize().X);
}

// Adds the two glyph widths, the gap and the widest text. If each glyph measured 10 and the widest
// value 30, the result would be 10 + 8 + 10 + 30 = 58.
float STessarvaneValueItem::GetValueColumnWidth() const
{
	const float Arrows = MeasureText(FText::AsCultureInvariant(FString(TEXT("<")))) + ArrowSlotPadding +
	                     MeasureText(FText::AsCultureInvariant(FString(TEXT(">"))));
	float Widest = 0.0f;
	switch (ValueKind)
	{
	case EMenuValueKind::Slider:
		// A negative Min with more digits is not considered.
		Widest = MeasureText(SliderText(Max));
		break;
	case EMenuValueKind::Toggle:
		Widest = FMath::Max(MeasureText(ToggleText(false)), MeasureText(ToggleText(true)));
		break;
	case EMenuValueKind::OptionList:
		// Measures all options and not just the current one, so stepping through them needs no new
		// column width. An empty list leaves 0.
		for (const FText& Option : Options) Widest = FMath::Max(Widest, MeasureText(Option));
		break;
	case EMenuValueKind::DisplayOnly:
		if (ValueTextBlock)
		{
			// There is no list of possible values here, so the shown text itself is measured.
			// SetValueText must come first, and the width has to be asked for again after the text
			// changes.
			ValueTextBlock->SlatePrepass(LayoutScale());
			Widest = static_cast<float>(ValueTextBlock->GetDesiredSize().X);
		}
		break;
	}
	return Arrows + Widest;
}

void STessarvaneValueItem::SetLabelColumnWidth(float Width)
{
	if (LabelBox) LabelBox->SetWidthOverride(Width);
	// The wrap width must equal the box width, so a long label breaks into lines that fit the
	// column.
	if (LabelText) LabelText->SetWrapTextAt(Width);
}

void STessarvaneValueItem::SetValueColumnWidths(float ValueWidth, float PadTo)
{
	if (ValueBox) ValueBox->SetWidthOverride(ValueWidth);
	// With PadTo 120, a value part of 90 gets a pad of 30, and one of 130 gets 0 and not a
	// negative width. Value and pad then add up to the same total in rows that fit, which keeps
	// the dots aligned although each row is centred by itself.
	if (ValuePadBox) ValuePadBox->SetWidthOverride(FMath::Max(PadTo - ValueWidth, 0.0f));
}
