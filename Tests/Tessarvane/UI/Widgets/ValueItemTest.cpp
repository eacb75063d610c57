// The value row: steps, clamps, flips and wrap-around by kind, the sound and callbacks of
// every change, the texts it shows, its arrows by pointer, highlight and mode, mouse and
// key handling, and the column widths the controller lines rows up with.
#include "AkAudioLog.h"
#include "Fonts/FontMeasure.h"
#include "MenuWidgetsTestSupport.h"
#include "Testing/SlateTestKit.h"
#include "UI/Widgets/MenuWidgetPlumbing.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "UI/Widgets/STessarvaneValueItem.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

#include <limits>

using namespace MenuWidgetsTesting;

namespace
{
// Six entries, so the valid indices run from 0 to 5. The tests below rely on this order (English
// at 0, Russian at 5) and on "Bahasa Melayu" being the widest name in the menu font, so a change
// here has to be carried through to them.
TArray<FText> Languages()
{
	TArray<FText> Out;
	for (const char* Name : {"English", "Chinese", "Japanese", "Bahasa Melayu", "Latviesu", "Russian"})
		Out.Add(FText::FromString(Name));
	return Out;
}

// A row whose callbacks are recorded, interactive unless said otherwise.
struct FValueRow
{
	// The callbacks bound in MakeRow write into these members through a captured this, so an
	// FValueRow has to stay where it was built: a copy or a move would leave the row reporting to
	// the old object.
	TArray<float> Values;
	TArray<int32> Indices;
	int32 Activations = 0;
	// Declared last because its initialiser runs MakeRow, which binds callbacks to the recorders
	// above; members are built in declaration order, so the recorders already exist by then.
	TSharedRef<STessarvaneValueItem> Row;

	// The defaults give a 0 to 100 range in steps of 5, unlike the widget's own 0 to 1 in steps of
	// 0.1. Cases that want the small range pass it explicitly.
	explicit FValueRow(EMenuValueKind Kind, float Value, float Min = 0.0f, float Max = 100.0f, float Step = 5.0f,
	                   TArray<FText> Options = TArray<FText>(), bool bBindActivate = false)
		: Row(MakeRow(Kind, Value, Min, Max, Step, std::move(Options), bBindActivate))
	{
		// A row starts out non-interactive and would ignore every change, so it is switched on
		// here; tests of the other state switch it back off.
		Row->SetInteractive(true);
		// The audio log is one shared object, so it is emptied to let Sounds() count from this
		// row's creation onwards.
		FAkAudioLog::Get().Clear();
	}

	// Runs while the FValueRow is still being constructed. Fonts and sounds are registered before
	// SNew so that they are in place when the widget is built. With bBindActivate false the row
	// gets an unbound delegate, which lets a test see what Activate does on its own.
	TSharedRef<STessarvaneValueItem> MakeRow(EMenuValueKind Kind, float Value, float Min, float Max, float Step,
	                                         TArray<FText> Options, bool bBindActivate)
	{
		RegisterMenuFonts();
		RegisterMenuSounds();
		return SNew(STessarvaneValueItem)
		       .Label(FText::FromString("Master Volume"))
		       .ValueKind(Kind)
		       .Value(Value)
		       .Min(Min)
		       .Max(Max)
		       .Step(Step)
		       .Options(std::move(Options))
		       .OnValueChanged_Lambda([this](float V) { Values.Add(V); })
		       .OnOptionChanged_Lambda([this](int32 I) { Indices.Add(I); })
		       .OnActivate(bBindActivate ? FSimpleDelegate::CreateLambda([this] { ++Activations; }) : FSimpleDelegate());
	}
	FString Shown() const { return Row->GetValueTextBlock()->GetText().ToString(); }
	// Reads the shared log, which the next FValueRow clears, so take the count before making
	// another row.
	int32 Sounds() const { return Posts(TEXT("Play_UI_Menu")); }
};
}

TEST(ValueItem, StartsFromTheArgumentDefaultsAndShowsItsValue)
{
	RegisterMenuFonts();
	const STessarvaneValueItem::FArguments Defaults;
	EXPECT_EQ(Defaults._ValueKind, EMenuValueKind::Slider);
	EXPECT_EQ(Defaults._Min, 0.0f);
	EXPECT_EQ(Defaults._Max, 1.0f);
	EXPECT_EQ(Defaults._Value, 0.5f);
	EXPECT_EQ(Defaults._Step, 0.1f);
	EXPECT_EQ(Defaults._FontSize, 22);
	EXPECT_TRUE(Defaults._Options.IsEmpty());
	EXPECT_FALSE(Defaults._OnValueChanged.IsBound());

	TSharedRef<STessarvaneValueItem> Row = SNew(STessarvaneValueItem).Label(FText::FromString("Fullscreen"));
	// No range, value or kind is given, so the row runs on the defaults checked above: a slider at
	// 0.5 that does not react until it is made interactive.
	EXPECT_FALSE(Row->IsInteractive());
	// 0.5 printed as a whole number: the tie goes to the even "0".
	EXPECT_EQ(Row->GetValueTextBlock()->GetText().ToString(), "0");
	EXPECT_EQ(Row->GetLabelText()->GetFont(), MakeMenuFont(22));
	EXPECT_EQ(ColorOf(*Row->GetLabelText()), TessarvaneMenuWidgets::NormalTextColor);
	// Hidden, not Collapsed: in Slate a hidden widget keeps its space in the layout, so the value
	// does not shift when the arrows appear.
	EXPECT_EQ(Row->GetLeftArrow()->GetVisibility(), EVisibility::Hidden);
	EXPECT_EQ(Row->GetRightArrow()->GetVisibility(), EVisibility::Hidden);
	// The arrow buttons draw only their text, inside the buttons' own default padding.
	const FButtonStyle& Style = Row->GetLeftArrow()->GetButtonStyle();
	EXPECT_EQ(Style.Normal.GetDrawType(), ESlateBrushDrawType::NoDrawType);
	EXPECT_EQ(Style.Hovered.GetDrawType(), ESlateBrushDrawType::NoDrawType);
	EXPECT_EQ(Style.Pressed.GetDrawType(), ESlateBrushDrawType::NoDrawType);
	EXPECT_EQ(Style.NormalPadding, FMargin(0.0f));
	EXPECT_EQ(Style.PressedPadding, FMargin(0.0f));
}

// The new value is the start plus Delta times the step, held inside the range: 98 + 5 = 103
// becomes 100, and 0 - 5 becomes 0.
TEST(ValueItem, ASliderStepsClampsAndReportsEveryChangeWithTheSound)
{
	struct FCase
	{
		float Start;
		int32 Delta;
		float Expected;
	};
	// Volume: 0 to 100 in steps of 5.
	const FCase Cases[] = {{50.0f, 1, 55.0f}, {50.0f, -1, 45.0f}, {100.0f, 1, 100.0f}, {0.0f, -1, 0.0f}, {98.0f, 1, 100.0f}};
	for (const FCase& C : Cases)
	{
		// A fresh row for each case, so the recorded values and the sound count hold exactly one
		// change.
		FValueRow R(EMenuValueKind::Slider, C.Start);
		R.Row->ChangeValue(C.Delta);
		EXPECT_EQ(R.Row->GetValue(), C.Expected) << C.Start << " " << C.Delta;
		// Also when the clamp keeps the value where it was.
		EXPECT_EQ(R.Values, (TArray<float>{C.Expected}));
		EXPECT_EQ(R.Sounds(), 1);
		EXPECT_EQ(R.Shown(), FString::Printf("%.0f", C.Expected));
	}
}

TEST(ValueItem, SliderTextsAreWholeNumbers)
{
	for (const auto& [Value, Text] : {std::pair<float, const char*>{52.6f, "53"}, {0.4f, "0"}, {1234.0f, "1234"}})
	{
		// The maximum is raised to 5000 so that 1234 lies inside the range; it is shown without a
		// thousands separator.
		FValueRow R(EMenuValueKind::Slider, Value, 0.0f, 5000.0f);
		EXPECT_EQ(R.Shown(), Text);
	}
}

// On means strictly above 0.5, so 0.5 itself counts as off and flips to 1. The sign of Delta plays
// no part: 0.7 goes to 0 with +1 and with -1. The result is exactly 0 or 1, whatever fraction the
// row started from.
TEST(ValueItem, AToggleFlipsEitherWay)
{
	struct FCase
	{
		float Start;
		int32 Delta;
		float Expected;
		const char* Text;
	};
	const FCase Cases[] = {{0.5f, 1, 1.0f, "Enabled"}, {0.7f, 1, 0.0f, "Disabled"}, {0.7f, -1, 0.0f, "Disabled"},
	                       {0.0f, -1, 1.0f, "Enabled"}};
	for (const FCase& C : Cases)
	{
		FValueRow R(EMenuValueKind::Toggle, C.Start);
		EXPECT_EQ(R.Shown(), C.Start > 0.5f ? "Enabled" : "Disabled");
		R.Row->ChangeValue(C.Delta);
		EXPECT_EQ(R.Row->GetValue(), C.Expected);
		EXPECT_EQ(R.Values, (TArray<float>{C.Expected}));
		EXPECT_EQ(R.Shown(), C.Text);
	}
	// Activation flips a toggle too.
	FValueRow R(EMenuValueKind::Toggle, 1.0f);
	// No activation callback is bound here, so the flip and its one sound come from Activate
	// itself.
	R.Row->Activate();
	EXPECT_EQ(R.Row->GetValue(), 0.0f);
	EXPECT_EQ(R.Sounds(), 1);
}

// Stepping back from index 0 lands on 5, and stepping forward from 5 returns to 0. The change is
// reported through OnOptionChanged alone; the float value, which only picked the starting entry,
// stays at 0.
TEST(ValueItem, AnOptionListWrapsAroundAndLeavesTheValueAlone)
{
	FValueRow R(EMenuValueKind::OptionList, 0.0f, 0.0f, 1.0f, 0.1f, Languages());
	EXPECT_EQ(R.Shown(), "English");
	R.Row->ChangeValue(-1);
	EXPECT_EQ(R.Row->GetOptionIndex(), 5);
	EXPECT_EQ(R.Shown(), "Russian");
	R.Row->ChangeValue(1);
	EXPECT_EQ(R.Row->GetOptionIndex(), 0);
	EXPECT_EQ(R.Indices, (TArray<int32>{5, 0}));
	EXPECT_TRUE(R.Values.IsEmpty());
	EXPECT_EQ(R.Row->GetValue(), 0.0f);
	EXPECT_EQ(R.Sounds(), 2);
}

TEST(ValueItem, AnOptionListStartsAtItsValueKeptInsideTheList)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	struct FCase
	{
		float Value;
		int32 Index;
	};
	// The fraction is cut off, not rounded (2.9 gives 2), and the result is kept between 0 and 5.
	// 1e30 does not fit an int32 and NaN is no number at all; converting either straight to an
	// integer is undefined in C++, so they need handling before the cast.
	const FCase Cases[] = {{9.7f, 5}, {-3.0f, 0}, {2.9f, 2}, {1e30f, 5}, {NaN, 0}};
	for (const FCase& C : Cases)
	{
		FValueRow R(EMenuValueKind::OptionList, C.Value, 0.0f, 1.0f, 0.1f, Languages());
		EXPECT_EQ(R.Row->GetOptionIndex(), C.Index) << C.Value;
	}
	// Without options the index stays 0, changes only sound, and the text stays empty.
	FValueRow Empty(EMenuValueKind::OptionList, 3.0f);
	EXPECT_EQ(Empty.Row->GetOptionIndex(), 0);
	// With no entries there is no index to wrap to, so no option is reported, yet the step still
	// makes its sound.
	Empty.Row->ChangeValue(1);
	EXPECT_TRUE(Empty.Indices.IsEmpty());
	EXPECT_EQ(Empty.Sounds(), 1);
	EXPECT_EQ(Empty.Shown(), "");
}

TEST(ValueItem, ADisplayOnlyRowShowsWhatItIsGivenAndNeverChangesOrSounds)
{
	// The row is interactive and unlocked, so it is its kind alone that stops the changes. The 0.5
	// is not shown either: the text is empty until SetValueText supplies one.
	FValueRow R(EMenuValueKind::DisplayOnly, 0.5f, 0.0f, 1.0f, 0.1f, {}, true);
	EXPECT_EQ(R.Shown(), "");
	R.Row->SetValueText(FText::FromString("W / Up"));
	R.Row->ChangeValue(1);
	R.Row->Adjust(-1);
	EXPECT_EQ(R.Shown(), "W / Up");
	EXPECT_EQ(R.Sounds(), 0);
	EXPECT_TRUE(R.Values.IsEmpty());
	// Activation is separate from changing the value, so a display-only row can still run a bound
	// action.
	R.Row->Activate();
	EXPECT_EQ(R.Activations, 1);
}

TEST(ValueItem, ChangesAreIgnoredSilentlyUnlessInteractiveAndUnlocked)
{
	// Each pass breaks one condition only: the locked row stays interactive from the constructor,
	// and the non-interactive one stays unlocked. Either is enough to block ChangeValue and
	// Adjust.
	for (const bool bLocked : {false, true})
	{
		FValueRow R(EMenuValueKind::Slider, 50.0f, 0.0f, 100.0f, 5.0f, {}, true);
		if (bLocked)
			R.Row->SetLocked(true);
		else
			R.Row->SetInteractive(false);
		R.Row->ChangeValue(1);
		R.Row->Adjust(1);
		EXPECT_EQ(R.Row->GetValue(), 50.0f);
		EXPECT_TRUE(R.Values.IsEmpty());
		EXPECT_EQ(R.Sounds(), 0);
		R.Row->Activate();
		// Activation asks only for interactivity.
		EXPECT_EQ(R.Activations, bLocked ? 1 : 0);
	}
}

TEST(ValueItem, UnboundCallbacksAreSkippedAndTheTextStillFollows)
{
	RegisterMenuFonts();
	// Built directly, because FValueRow binds the change callbacks every time. The value goes from
	// 3 to 4, and activating a slider with nothing bound leaves it there.
	TSharedRef<STessarvaneValueItem> Row =
		SNew(STessarvaneValueItem).ValueKind(EMenuValueKind::Slider).Min(0).Max(10).Value(3).Step(1);
	Row->SetInteractive(true);
	Row->ChangeValue(1);
	Row->Activate();
	EXPECT_EQ(Row->GetValueTextBlock()->GetText().ToString(), "4");
}

TEST(ValueItem, KeysStepTheValueOnlyWhileInteractive)
{
	FValueRow R(EMenuValueKind::Slider, 50.0f);
	const FGeometry Geometry;
	struct FCase
	{
		FKey Key;
		bool bHandled;
		float After;
	};
	// One row runs through all the cases, so each After builds on the one before: 50, 45, 40, 45,
	// 50, and then unchanged for the two keys the row does not handle. Reordering the cases
	// changes the expected values.
	const FCase Cases[] = {{EKeys::Left, true, 45.0f}, {EKeys::A, true, 40.0f}, {EKeys::Right, true, 45.0f},
	                       {EKeys::D, true, 50.0f},    {EKeys::Up, false, 50.0f}, {EKeys::Enter, false, 50.0f}};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(R.Row->OnKeyDown(Geometry, FKeyEvent(C.Key)).IsEventHandled(), C.bHandled) << *C.Key.ToString();
		EXPECT_EQ(R.Row->GetValue(), C.After) << *C.Key.ToString();
	}
	R.Row->SetInteractive(false);
	// An unhandled reply lets Slate pass the key on to the parent widgets.
	EXPECT_FALSE(R.Row->OnKeyDown(Geometry, FKeyEvent(EKeys::Left)).IsEventHandled());
	EXPECT_EQ(R.Row->GetValue(), 50.0f);
	// The row asks for no keyboard focus of its own; keys reach it when it is given focus.
	EXPECT_FALSE(R.Row->SupportsKeyboardFocus());
}

// ---- On screen ------------------------------------------------------------------------------

namespace
{
// Puts a recorded row in the middle of a 500 by 120 test window so that pointer events reach it
// through Slate, not by direct calls. The hover callback captures this, so the object must not be
// copied or moved.
struct FRowOnScreen
{
	FSlateTestKit Kit{FVector2D(500.0, 120.0)};
	FValueRow R;
	int32 Hovers = 0;

	explicit FRowOnScreen(EMenuValueKind Kind = EMenuValueKind::Slider, bool bBindActivate = false)
		: R(Kind, 50.0f, 0.0f, 100.0f, 5.0f, {}, bBindActivate)
	{
		R.Row->OnHovered = [this] { ++Hovers; };
		Kit.SetContent(SNew(SBox).HAlign(HAlign_Center).VAlign(VAlign_Center)[R.Row]);
		// Lays the content out once, so that the widgets have positions before a test asks for
		// their centres.
		Kit.Tick();
	}
	// Also checks that both arrows agree, so reading the left one is enough for the answer.
	bool ArrowsShown() const
	{
		const bool bLeft = R.Row->GetLeftArrow()->GetVisibility() == EVisibility::Visible;
		EXPECT_EQ(bLeft, R.Row->GetRightArrow()->GetVisibility() == EVisibility::Visible);
		return bLeft;
	}
	void Point() { Kit.MoveMouse(Kit.CenterOf(*R.Row->GetLabelText())); }
	// The row is centred in the window, which leaves this corner outside it.
	void Away() { Kit.MoveMouse(FVector2D(2.0, 2.0)); }
	FLinearColor Color() const { return ColorOf(*R.Row->GetLabelText()); }
};
}

TEST(ValueItem, InMouseModeTheArrowsFollowThePointerAndTheLookStaysUntilCleared)
{
	FRowOnScreen S;
	EXPECT_FALSE(S.ArrowsShown());
	S.Point();
	EXPECT_TRUE(S.ArrowsShown());
	EXPECT_EQ(S.Hovers, 1);
	EXPECT_EQ(S.Color(), TessarvaneMenuWidgets::LitTextColor);
	EXPECT_EQ(ColorOf(*S.R.Row->GetValueTextBlock()), TessarvaneMenuWidgets::LitTextColor);
	// Leaving hides the arrows but keeps the lit colour; only the ClearHighlight below brings the
	// normal colour back.
	S.Away();
	EXPECT_FALSE(S.ArrowsShown());
	EXPECT_EQ(S.Color(), TessarvaneMenuWidgets::LitTextColor);
	S.R.Row->ClearHighlight();
	EXPECT_EQ(S.Color(), TessarvaneMenuWidgets::NormalTextColor);
	// Highlight alone does not show arrows in mouse mode.
	S.R.Row->SetHighlighted(true);
	EXPECT_FALSE(S.ArrowsShown());
	EXPECT_EQ(S.Color(), TessarvaneMenuWidgets::LitTextColor);
}

TEST(ValueItem, InGamepadModeTheArrowsFollowTheHighlightAndAPointerHoverLightsNothing)
{
	FRowOnScreen S;
	S.R.Row->SetGamepadMode(true);
	S.Point();
	EXPECT_FALSE(S.ArrowsShown());
	EXPECT_EQ(S.Hovers, 0);
	// Slate still counts the pointer as over the row; it is the row that, in gamepad mode, neither
	// calls OnHovered nor lights up.
	EXPECT_TRUE(S.R.Row->IsHovered());
	EXPECT_EQ(S.Color(), TessarvaneMenuWidgets::NormalTextColor);
	S.R.Row->SetHighlighted(true);
	EXPECT_TRUE(S.ArrowsShown());
	S.R.Row->ClearHighlight();
	EXPECT_FALSE(S.ArrowsShown());
}

TEST(ValueItem, LockedAndDisplayOnlyRowsNeverShowArrows)
{
	for (const EMenuValueKind Kind : {EMenuValueKind::Slider, EMenuValueKind::DisplayOnly})
	{
		FRowOnScreen S(Kind);
		if (Kind == EMenuValueKind::Slider) S.R.Row->SetLocked(true);
		// The pointer stays on the row while the highlight and gamepad mode are added, so both
		// modes' reasons for showing arrows are present when the check runs.
		S.Point();
		S.R.Row->SetHighlighted(true);
		S.R.Row->SetGamepadMode(true);
		EXPECT_FALSE(S.ArrowsShown());
		if (Kind == EMenuValueKind::Slider)
		{
			// The row is highlighted at this point, so the disabled colour wins over the lit one.
			EXPECT_EQ(S.Color(), GetMenuDisabledColor());
			EXPECT_EQ(S.R.Row->GetLabelText()->GetFont(), MakeMenuFontDisabled(22));
			// The value takes the locked font too.
			EXPECT_EQ(S.R.Row->GetValueTextBlock()->GetFont(), MakeMenuFontDisabled(22));
		}
	}
}

TEST(ValueItem, TheArrowsStepTheValueAndShowingThemMovesNothing)
{
	FRowOnScreen S;
	const FSlateRect Before = S.R.Row->GetValueTextBlock()->GetCachedGeometry().GetLayoutBoundingRect();
	// The arrows have to be showing before they are clicked, since Slate does not hit-test hidden
	// widgets. The tick after this lays the row out again, so the comparison sees any shift they
	// cause.
	S.Point();
	S.Kit.Tick();
	EXPECT_EQ(S.R.Row->GetValueTextBlock()->GetCachedGeometry().GetLayoutBoundingRect(), Before);
	S.Kit.Click(S.Kit.CenterOf(*S.R.Row->GetRightArrow()));
	S.Kit.Click(S.Kit.CenterOf(*S.R.Row->GetRightArrow()));
	S.Kit.Click(S.Kit.CenterOf(*S.R.Row->GetLeftArrow()));
	// From 50 in steps of 5: two clicks on the right arrow give 55 and 60, one on the left gives
	// 55.
	EXPECT_EQ(S.R.Values, (TArray<float>{55.0f, 60.0f, 55.0f}));
	EXPECT_EQ(S.R.Shown(), "55");
}

TEST(ValueItem, AClickOnTheRowActivatesOrFlipsAndIsHandledWhenInteractive)
{
	{
		// A slider without an activation callback does nothing but takes the click.
		FRowOnScreen S;
		EXPECT_TRUE(S.Kit.Press(S.Kit.CenterOf(*S.R.Row->GetLabelText())));
		EXPECT_TRUE(S.R.Values.IsEmpty());
		// Lets go of the left button first, so that the right-button press is judged by itself.
		S.Kit.Release(S.Kit.CenterOf(*S.R.Row->GetLabelText()));
		EXPECT_FALSE(S.Kit.Press(S.Kit.CenterOf(*S.R.Row->GetLabelText()), EKeys::RightMouseButton));
	}
	{
		FRowOnScreen S(EMenuValueKind::Slider, true);
		S.Kit.Click(S.Kit.CenterOf(*S.R.Row->GetLabelText()));
		EXPECT_EQ(S.R.Activations, 1);
		S.R.Row->SetInteractive(false);
		EXPECT_FALSE(S.Kit.Press(S.Kit.CenterOf(*S.R.Row->GetLabelText())));
	}
	{
		// A toggle made with 50 is on; the click turns it off.
		FRowOnScreen S(EMenuValueKind::Toggle);
		S.Kit.Click(S.Kit.CenterOf(*S.R.Row->GetLabelText()));
		EXPECT_EQ(S.R.Values, (TArray<float>{0.0f}));
		EXPECT_EQ(S.R.Shown(), "Disabled");
	}
}

// The expected width is both arrow texts, 8 units of space and the widest value text. It depends
// on the possible values and not on the current one, except for a display-only row, which has
// nothing but its given text to measure.
TEST(ValueItem, TheValuePartIsMeasuredForItsWidestValue)
{
	RegisterMenuFonts();
	const FSlateFontInfo Font = MakeMenuFont(22);
	// Measures in the same size 22 font that the rows use by default, so both sides of each
	// comparison come from the same glyph widths.
	auto W = [&Font](const char* S) { return static_cast<float>(FSlateFontMeasure::Get().Measure(S, Font).X); };
	const float Arrows = W("<") + 8.0f + W(">");

	FValueRow Slider(EMenuValueKind::Slider, 5.0f, -1000.0f, 100.0f);
	// The maximum's text, not the longer minimum's.
	EXPECT_NEAR(Slider.Row->GetValueColumnWidth(), Arrows + W("100"), 1e-3);
	FValueRow Toggle(EMenuValueKind::Toggle, 1.0f);
	EXPECT_NEAR(Toggle.Row->GetValueColumnWidth(), Arrows + FMath::Max(W("Enabled"), W("Disabled")), 1e-3);
	FValueRow Options(EMenuValueKind::OptionList, 0.0f, 0.0f, 1.0f, 0.1f, Languages());
	EXPECT_NEAR(Options.Row->GetValueColumnWidth(), Arrows + W("Bahasa Melayu"), 1e-3);
	// Without entries only the arrows and their spacing remain.
	FValueRow NoOptions(EMenuValueKind::OptionList, 0.0f);
	EXPECT_NEAR(NoOptions.Row->GetValueColumnWidth(), Arrows, 1e-3);
	FValueRow Display(EMenuValueKind::DisplayOnly, 0.0f);
	Display.Row->SetValueText(FText::FromString("Space"));
	EXPECT_NEAR(Display.Row->GetValueColumnWidth(), Arrows + W("Space"), 1e-3);
}

TEST(ValueItem, ColumnWidthsLineTheDotsUpAndALongLabelWraps)
{
	FSlateTestKit Kit(FVector2D(900.0, 300.0));
	FValueRow Short(EMenuValueKind::Slider, 50.0f);
	FValueRow Long(EMenuValueKind::Toggle, 1.0f);
	Long.Row->GetLabelText()->SetText(FText::FromString("Look Around Camera While Flying Over Water"));
	// Both rows must get the same B, the wider of the two measured widths; with its own width
	// each, their value parts would not line up.
	const float B = FMath::Max(Short.Row->GetValueColumnWidth(), Long.Row->GetValueColumnWidth());
	const float F = 200.0f;
	for (FValueRow* R : {&Short, &Long})
	{
		// The label column is F wide, and the value part plus its pad also add up to F (B + (F -
		// B)), so each row has equal columns on both sides of its middle. Two centred rows of
		// equal width then start at the same x.
		R->Row->SetLabelColumnWidth(F);
		R->Row->SetValueColumnWidths(B, F);
	}
	EXPECT_EQ(Short.Row->GetLabelBox()->GetWidthOverride().Get(), F);
	EXPECT_EQ(Short.Row->GetLabelText()->GetWrapTextAt(), F);
	EXPECT_EQ(Short.Row->GetValueBox()->GetWidthOverride().Get(), B);
	EXPECT_EQ(Short.Row->GetValuePadBox()->GetWidthOverride().Get(), F - B);
	Kit.SetContent(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)[Short.Row] +
	               SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)[Long.Row]);
	// The cached geometry and the wrapped lines read below come from this layout pass.
	Kit.Tick();
	// Both rows are as wide, their value parts start at the same x, and the long label
	// wraps onto more lines inside its column.
	const FSlateRect A = Short.Row->GetValueBox()->GetCachedGeometry().GetLayoutBoundingRect();
	const FSlateRect C = Long.Row->GetValueBox()->GetCachedGeometry().GetLayoutBoundingRect();
	EXPECT_NEAR(A.Left, C.Left, 1e-3);
	EXPECT_GT(Long.Row->GetLabelText()->GetTextLayout().GetLines().Num(), 1);
	EXPECT_LE(Long.Row->GetLabelText()->GetDesiredSize().X, F + 1e-3);

	// A pad never goes below 0.
	Short.Row->SetValueColumnWidths(120.0f, 100.0f);
	// 100 - 120 would be -20, which is held at 0.
	EXPECT_EQ(Short.Row->GetValuePadBox()->GetWidthOverride().Get(), 0.0f);
}
