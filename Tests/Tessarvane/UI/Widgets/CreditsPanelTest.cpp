// The credits: the lines and how each kind is shown, the frame's place, the roll, wheel
// and navigation bursts, the hold and fade at the end, closing, and the scroll lock.
#include "Fonts/FontMeasure.h"
#include "MenuWidgetsTestSupport.h"
#include "Testing/SlateTestKit.h"
#include "UI/Widgets/STessarvaneCreditsPanel.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

using namespace MenuWidgetsTesting;

namespace
{
// Puts the real panel into a Slate test kit and steps frame times by hand, so offsets, opacities
// and remaining times can be compared with worked numbers. The first tests take the credits list
// and the column built from it; the later ones run the panel through the roll, the bursts, the
// hold and the fade to the close callback. Order matters: one tick lays the panel out, the next
// starts the roll, and the hold begins only once the end offset is reached. Positions are read
// after a tick, because they come from laid-out geometry.
const FVector2D Screen(1920.0, 1080.0);
constexpr float Frame60 = 1.0f / 60.0f;

// Member order matters: Panel is built last, when Kit and Closes already exist. Its close lambda
// captures this, so a fixture must stay where it was made while the panel lives.
struct FCreditsOnScreen
{
	FSlateTestKit Kit{Screen};
	int32 Closes = 0;
	TSharedRef<STessarvaneCreditsPanel> Panel;

	// A TSharedRef cannot start out null, so the panel has to be made in the initializer list; the
	// comma operator gets the fonts registered before it. With bBindClose false the delegate stays
	// unbound.
	explicit FCreditsOnScreen(bool bBindClose = true)
		: Panel((RegisterMenuFonts(), SNew(STessarvaneCreditsPanel)
		                                  .OnClose(bBindClose ? FSimpleDelegate::CreateLambda([this] { ++Closes; })
		                                                      : FSimpleDelegate())))
	{
		// No tick is run here, so a test decides the length of the very first frame itself.
		Kit.SetContent(Panel);
	}
	float End() const { return Panel->GetScrollBox()->GetScrollOffsetOfEnd(); }
	// Frames of Dt until the roll has reached its end.
	void RollToTheEnd(float Dt = 0.5f)
	{
		// The cap keeps a roll that never arrives from hanging the run. At the default 0.5 s a
		// frame moves 70 * 0.5 = 35 units.
		for (int32 i = 0; i < 100000 && !Panel->IsAtEnd(); ++i) Kit.Tick(Dt);
		// A failed ASSERT returns from this helper only; the calling test runs on.
		ASSERT_TRUE(Panel->IsAtEnd());
	}
	// The frame starts near x = 1030.9 and y = 260 on this screen, so the point lies outside it on
	// both axes.
	FVector2D Outside() const { return FVector2D(100.0, 100.0); }
};
}

TEST(CreditsPanel, TheLinesKeepTheirOrderKindsAndHeadings)
{
	const TArray<FCreditsLine>& Lines = GetCreditsLines();
	int32 Counts[4] = {0, 0, 0, 0};
	// The kind is used directly as an index, so the four enum values must stay within 0 to 3.
	for (const FCreditsLine& Line : Lines) ++Counts[static_cast<int32>(Line.Kind)];
	// The four counts below add up to this total: 53 + 9 + 29 + 7 = 98. A line added to the
	// credits changes the total and the count of its kind.
	EXPECT_EQ(Lines.Num(), 98);
	EXPECT_EQ(Counts[static_cast<int32>(ECreditsLineKind::RoleRow)], 53);
	EXPECT_EQ(Counts[static_cast<int32>(ECreditsLineKind::CenteredLine)], 9);
	EXPECT_EQ(Counts[static_cast<int32>(ECreditsLineKind::SmallGap)], 29);
	EXPECT_EQ(Counts[static_cast<int32>(ECreditsLineKind::LargeGap)], 7);
	EXPECT_STREQ(Lines[0].First, "Tessarvane CREATED BY");
	EXPECT_EQ(Lines[1].Kind, ECreditsLineKind::SmallGap);
	EXPECT_EQ(Lines[6].Kind, ECreditsLineKind::LargeGap);
	EXPECT_STREQ(Lines[7].First, "STAFF");
	// Every role of the fixed list appears, in this order.
	const char* Roles[] = {"TECHNICAL ADVOCATE", "QUALITY ADVOCATE", "DESIGN ADVOCATE", "CINEMATIC ADVOCATE",
	                       "ART ADVOCATE", "AUDIO ADVOCATE", "GAMEPLAY ENGINEERING", "AI ENGINEERING",
	                       "CAMERA ENGINEERING", "LIGHTING ENGINEERING", "CINEMATIC ENGINEERING",
	                       "ANIMATION ENGINEERING", "AUDIO ENGINEERING", "MENU UI ENGINEERING", "HUD UI ENGINEERING",
	                       "VFX ENGINEERING", "TOOL ENGINEERING", "NARRATIVE DESIGN", "MACRO LEVEL DESIGN",
	                       "MICRO LEVEL DESIGN", "ENVIRONMENTAL ART", "LANDSCAPE ART", "UI ART", "PROPS MODELING",
	                       "CHARACTER MODELING", "LANDSCAPE MODELING", "CINEMATIC ANIMATION", "GAMEPLAY ANIMATION",
	                       "COMPOSER", "SOUND DESIGN", "VOICE TALENT", "PRODUCER"};
	// Next is both the number of roles found and the index of the one awaited. Rows with an empty
	// role or another one are passed over, while a missing or misplaced role stalls Next below 32.
	int32 Next = 0;
	// Next < 32 is tested before Roles[Next] is read, which keeps rows after the last match from
	// reading past the array.
	for (const FCreditsLine& Line : Lines)
		if (Line.Kind == ECreditsLineKind::RoleRow && Line.First && Line.First[0] && Next < 32 &&
		    FString(Line.First) == Roles[Next])
			++Next;
	EXPECT_EQ(Next, 32);
	// Every row names someone; the list ends on four centred lines.
	for (const FCreditsLine& Line : Lines)
	{
		if (Line.Kind == ECreditsLineKind::RoleRow) { EXPECT_TRUE(Line.Second && Line.Second[0]); }
	}
	// With 98 lines this checks indices 94 to 97.
	for (int32 i = Lines.Num() - 4; i < Lines.Num(); ++i) EXPECT_EQ(Lines[i].Kind, ECreditsLineKind::CenteredLine);
}

TEST(CreditsPanel, EveryLineFitsTheFrame)
{
	RegisterMenuFonts();
	// A name has what the 380-unit role column and the 90-unit gap leave of the 700 (the
	// roles are fixed; the longest run a little into the gap).
	for (const FCreditsLine& Line : GetCreditsLines())
	{
		if (Line.Kind == ECreditsLineKind::RoleRow)
		{
			// The name's share is 700 - (380 + 90) = 230 units, measured in the size 22 font that
			// the rows use.
			EXPECT_LE(FSlateFontMeasure::Get().Measure(Line.Second, MakeMenuFont(22)).X, 700.0 - 470.0) << Line.Second;
		}
		else if (Line.Kind == ECreditsLineKind::CenteredLine)
		{
			// A centred line has no columns beside it, so it may use the full 700 units, at size
			// 24.
			EXPECT_LE(FSlateFontMeasure::Get().Measure(Line.First, MakeMenuFont(24)).X, 700.0) << Line.First;
		}
	}
}

TEST(CreditsPanel, EachKindBecomesItsWidget)
{
	RegisterMenuFonts();
	// The panel is a temporary that goes away after this statement; the column lives on through
	// its own reference and is never put in a window.
	TSharedRef<SVerticalBox> Column = (SNew(STessarvaneCreditsPanel))->BuildCreditsContent();
	const TArray<FCreditsLine>& Lines = GetCreditsLines();
	// An ASSERT, because the loop below uses one index for both the slots and the lines.
	ASSERT_EQ(Column->NumSlots(), Lines.Num());
	// Desired sizes are computed by the prepass. No window lays this column out, so it has to be
	// run by hand before the sizes are read.
	Column->SlatePrepass(1.0f);
	for (int32 i = 0; i < Lines.Num(); ++i)
	{
		SBoxPanel::FSlot& Slot = Column->GetSlot(i);
		EXPECT_TRUE(Slot.IsAutoSize());
		const TSharedRef<SWidget> Widget = Slot.GetWidget();
		switch (Lines[i].Kind)
		{
		case ECreditsLineKind::SmallGap:
			EXPECT_EQ(Widget->GetDesiredSize(), FVector2D(1.0, 14.0));
			break;
		case ECreditsLineKind::LargeGap:
			EXPECT_EQ(Widget->GetDesiredSize(), FVector2D(1.0, 112.0));
			break;
		case ECreditsLineKind::CenteredLine:
		{
			EXPECT_EQ(Slot.GetHorizontalAlignment(), HAlign_Center);
			EXPECT_EQ(Slot.GetPadding(), FMargin(0.0f, 2.0f, 0.0f, 2.0f));
			// The cast is unchecked: it relies on a centred line's text block sitting directly in
			// the slot, with no wrapper around it.
			const STextBlock& Text = static_cast<const STextBlock&>(*Widget);
			EXPECT_EQ(Text.GetFont(), MakeMenuFont(24));
			EXPECT_EQ(ColorOf(Text), FLinearColor(1.0f, 0.715693f, 0.127438f, 1.0f));
			EXPECT_EQ(Text.GetJustification(), ETextJustify::Center);
			break;
		}
		case ECreditsLineKind::RoleRow:
		{
			EXPECT_EQ(Slot.GetPadding(), FMargin(0.0f, 2.0f, 0.0f, 2.0f));
			SHorizontalBox& Row = static_cast<SHorizontalBox&>(*Widget);
			ASSERT_EQ(Row.NumSlots(), 3);
			// Slot 0 is the role column of fixed width, slot 1 the gap and slot 2 the name, so
			// names start 380 + 90 = 470 units into the row.
			const SBox& RoleBox = static_cast<const SBox&>(*Row.GetSlot(0).GetWidget());
			EXPECT_EQ(RoleBox.GetWidthOverride().Get(), 380.0f);
			EXPECT_EQ(Row.GetSlot(1).GetWidget()->GetDesiredSize(), FVector2D(90.0, 1.0));
			const STextBlock& Name = static_cast<const STextBlock&>(*Row.GetSlot(2).GetWidget());
			EXPECT_EQ(Name.GetText().ToString(), Lines[i].Second);
			EXPECT_EQ(Name.GetFont(), MakeMenuFont(22));
			EXPECT_EQ(ColorOf(Name), FLinearColor(0.982251f, 0.991102f, 1.0f, 1.0f));
			break;
		}
		}
	}
}

TEST(CreditsPanel, ARoleRowShowsItsRoleInGreyAndOnlyANameThatIsThere)
{
	RegisterMenuFonts();
	// A hand-made list reaches cases that the real credits must not contain, such as a row with a
	// null or empty name.
	const TArray<FCreditsLine> Lines = {{ECreditsLineKind::RoleRow, TEXT("PRODUCER"), nullptr},
	                                    {ECreditsLineKind::RoleRow, TEXT("COMPOSER"), TEXT("")},
	                                    {ECreditsLineKind::RoleRow, nullptr, TEXT("A. Person")},
	                                    {ECreditsLineKind::CenteredLine, nullptr, TEXT("ignored")}};
	const TSharedRef<SVerticalBox> Column = STessarvaneCreditsPanel::BuildCreditsColumn(Lines);
	ASSERT_EQ(Column->NumSlots(), 4);
	auto RowOf = [&](int32 i) -> SHorizontalBox& { return static_cast<SHorizontalBox&>(*Column->GetSlot(i).GetWidget()); };
	// The role text is one level deeper than the name: it is the child of the width box in slot 0.
	auto RoleOf = [&](int32 i) -> const STextBlock& {
		return static_cast<const STextBlock&>(*RowOf(i).GetSlot(0).GetWidget()->GetChildren()->GetChildAt(0));
	};
	// A null name and an empty one are treated alike: the third slot is left out, not filled with
	// an empty text.
	EXPECT_EQ(RowOf(0).NumSlots(), 2);
	EXPECT_EQ(RowOf(1).NumSlots(), 2);
	EXPECT_EQ(RowOf(2).NumSlots(), 3);
	EXPECT_EQ(RoleOf(0).GetText().ToString(), "PRODUCER");
	EXPECT_EQ(RoleOf(0).GetFont(), MakeMenuFontDisabled(22));
	EXPECT_EQ(ColorOf(RoleOf(0)), GetMenuDisabledColor());
	// A null text shows as empty: a row without a role continues the names above it.
	EXPECT_EQ(RoleOf(2).GetText().ToString(), "");
	// A centred line takes its text from First alone, so the text given as Second does not show up
	// in its place.
	EXPECT_EQ(static_cast<const STextBlock&>(*Column->GetSlot(3).GetWidget()).GetText().ToString(), "");
}

TEST(CreditsPanel, TheFrameSitsRightOfCentreAndTheRollStartsEmptyAndEndsOnTheLastLine)
{
	FCreditsOnScreen C;
	C.Kit.Tick();
	const FSlateRect Frame = C.Panel->GetScrollFrame()->GetCachedGeometry().GetLayoutBoundingRect();
	// The free width is 1920 - 700 = 1220, which gives 1220 * 1.69 / 2 = 1030.9; exact centring
	// would give 610.
	EXPECT_NEAR(Frame.Left, (Screen.X - 700.0) * 1.69 / 2.0, 1e-3);
	EXPECT_NEAR(Frame.Top, (Screen.Y - 560.0) / 2.0, 1e-3);
	EXPECT_NEAR(Frame.Right - Frame.Left, 700.0, 1e-3);
	EXPECT_NEAR(Frame.Bottom - Frame.Top, 560.0, 1e-3);
	EXPECT_EQ(C.Panel->GetScrollFrame()->GetClipping(), EWidgetClipping::ClipToBounds);

	// The leading spacer is as tall as the frame, so the end offset is the column's height.
	const TSharedRef<SWidget> Column = C.Panel->GetScrollBox()->GetChildren()->GetChildAt(1);
	EXPECT_NEAR(C.End(), Column->GetDesiredSize().Y, 1e-3);
	// A floor that catches a column without real sizes. At 70 units a second, 2000 units alone
	// take over 28 s.
	EXPECT_GT(C.End(), 2000.0f);
	// Nothing drawn inside the frame yet: the first line waits below its bottom edge.
	EXPECT_NEAR(Column->GetCachedGeometry().GetLayoutBoundingRect().Top, Frame.Bottom, 1e-3);
}

TEST(CreditsPanel, TheRollMovesSeventyUnitsASecondFromTheFirstFrameAfterLayout)
{
	FCreditsOnScreen C;
	// The timer's first run comes in the frame after the panel was first laid out.
	C.Kit.Tick(Frame60);
	EXPECT_EQ(C.Panel->GetScrollOffset(), 0.0f);
	C.Kit.Tick(Frame60);
	EXPECT_NEAR(C.Panel->GetScrollOffset(), 70.0f / 60.0f, 1e-4);
	// With the frame above this makes 60 rolled frames, one second in all, hence 70 units.
	C.Kit.TickFrames(59, Frame60);
	EXPECT_NEAR(C.Panel->GetScrollOffset(), 70.0f, 1e-3);
	// The panel keeps its own offset, and the scroll box has to follow it.
	EXPECT_NEAR(C.Panel->GetScrollBox()->GetScrollOffset(), C.Panel->GetScrollOffset(), 1e-4);
	EXPECT_FALSE(C.Panel->IsAtEnd());
}

TEST(CreditsPanel, AtTheEndItHoldsThreeSecondsFadesForOneAndThenClosesOnce)
{
	FCreditsOnScreen C;
	C.RollToTheEnd();
	EXPECT_EQ(C.Panel->GetScrollOffset(), C.End());
	// The frame that arrives at the end takes nothing off the hold.
	EXPECT_EQ(C.Panel->GetEndHoldLeft(), 3.0f);
	// Five frames use 2.5 s of the 3 s, so the panel is still fully opaque and the fade has not
	// been set.
	C.Kit.TickFrames(5, 0.5f);
	EXPECT_EQ(C.Panel->GetRenderOpacity(), 1.0f);
	EXPECT_EQ(C.Panel->GetFadeLeft(), 0.0f);
	// The sixth frame empties the hold and sets the fade to a full second, but does not yet use
	// any of it.
	C.Kit.Tick(0.5f);
	EXPECT_EQ(C.Panel->GetEndHoldLeft(), 0.0f);
	EXPECT_EQ(C.Panel->GetFadeLeft(), 1.0f);
	C.Kit.Tick(0.25f);
	EXPECT_FLOAT_EQ(C.Panel->GetRenderOpacity(), 0.75f);
	EXPECT_EQ(C.Closes, 0);
	C.Kit.Tick(0.5f);
	EXPECT_FLOAT_EQ(C.Panel->GetRenderOpacity(), 0.25f);
	// Only 0.25 s of fade is left for this 0.5 s frame; opacity stops at exactly 0 instead of
	// going negative.
	C.Kit.Tick(0.5f);
	EXPECT_EQ(C.Panel->GetRenderOpacity(), 0.0f);
	EXPECT_TRUE(C.Panel->bFadeOutDone);
	EXPECT_EQ(C.Closes, 1);
	// Five more seconds at the end must neither start another hold nor call the close callback
	// again.
	C.Kit.TickFrames(10, 0.5f);
	EXPECT_EQ(C.Closes, 1);
	EXPECT_TRUE(C.Panel->bFadeOutDone);
	EXPECT_EQ(C.Panel->GetScrollOffset(), C.End());
}

TEST(CreditsPanel, WithTheScrollLockedTheFadeEndsWithoutClosing)
{
	FCreditsOnScreen C;
	C.RollToTheEnd();
	C.Panel->bScrollInputLocked = true;
	// Six frames spend the hold and the seventh half of the fade, so the 1 s tick after them
	// overshoots its end. The lock holds back only the close, not the timing.
	C.Kit.TickFrames(7, 0.5f);
	C.Kit.Tick(1.0f);
	EXPECT_TRUE(C.Panel->bFadeOutDone);
	EXPECT_EQ(C.Panel->GetRenderOpacity(), 0.0f);
	EXPECT_EQ(C.Closes, 0);
}

TEST(CreditsPanel, AWheelNotchPushesTheRollForAThirdOfASecondEitherWay)
{
	FCreditsOnScreen C;
	C.Kit.TickFrames(2, Frame60);
	const FVector2D InFrame = C.Kit.CenterOf(*C.Panel->GetScrollFrame());
	// Toward the user: down, toward the end.
	EXPECT_TRUE(C.Kit.Wheel(-1.0f, InFrame));
	// The signs are opposite: a wheel delta of -1 gives direction 1, which increases the offset.
	EXPECT_EQ(C.Panel->GetWheelDirection(), 1);
	EXPECT_FLOAT_EQ(C.Panel->GetWheelTimeLeft(), 0.35f);
	const float Before = C.Panel->GetScrollOffset();
	C.Kit.Tick(0.1f);
	// A burst moves 480 units a second and replaces the 70-unit roll meanwhile; added together
	// they would give 55 here.
	EXPECT_NEAR(C.Panel->GetScrollOffset(), Before + 48.0f, 1e-3);
	// Notches do not add up: each restarts the 0.35 s.
	C.Kit.Wheel(-1.0f, InFrame);
	EXPECT_FLOAT_EQ(C.Panel->GetWheelTimeLeft(), 0.35f);
	// The time left goes 0.35, 0.25, 0.15, 0.05 and then runs out. The last frame still moves its
	// full 48 units, because a burst is not cut short within a frame.
	C.Kit.TickFrames(4, 0.1f);
	EXPECT_NEAR(C.Panel->GetScrollOffset(), Before + 48.0f + 4 * 48.0f, 1e-3);
	EXPECT_LE(C.Panel->GetWheelTimeLeft(), 0.0f);
	// Away from the user: back up by 168 a notch, and never above the top.
	const float Down = C.Panel->GetScrollOffset();
	// The pointer is outside the frame here, so the wheel works over the rest of the panel too.
	C.Kit.Wheel(1.0f, C.Outside());
	EXPECT_EQ(C.Panel->GetWheelDirection(), -1);
	C.Kit.Tick(0.35f);
	EXPECT_NEAR(C.Panel->GetScrollOffset(), Down - 168.0f, 1e-3);
	// About 73 units are left by now, less than the 168 of a full burst, so the offset is held at
	// 0.
	C.Kit.Wheel(1.0f, C.Outside());
	C.Kit.Tick(0.35f);
	EXPECT_EQ(C.Panel->GetScrollOffset(), 0.0f);
	// The navigation input does the same.
	C.Panel->ScrollByDirection(1);
	EXPECT_EQ(C.Panel->GetWheelDirection(), 1);
	EXPECT_FLOAT_EQ(C.Panel->GetWheelTimeLeft(), 0.35f);
}

TEST(CreditsPanel, DownAtTheEndStaysThereAndUpDuringTheFadeRollsOnAtTheReachedOpacity)
{
	FCreditsOnScreen C;
	C.RollToTheEnd();
	C.Panel->ScrollByDirection(1);
	C.Kit.Tick(0.2f);
	EXPECT_EQ(C.Panel->GetScrollOffset(), C.End());
	EXPECT_TRUE(C.Panel->IsAtEnd());
	// The hold waited for the burst.
	EXPECT_EQ(C.Panel->GetEndHoldLeft(), 3.0f);
	C.Kit.Tick(0.2f);
	// The burst is over after 0.4 s, and six frames of 0.5 s then use up the hold.
	C.Kit.TickFrames(6, 0.5f);
	ASSERT_EQ(C.Panel->GetFadeLeft(), 1.0f);
	C.Kit.Tick(0.5f);
	EXPECT_FLOAT_EQ(C.Panel->GetRenderOpacity(), 0.5f);

	// The upward burst covers 0.35 * 480 = 168 units and takes the panel off its end, which stops
	// the fade without resetting the opacity.
	C.Panel->ScrollByDirection(-1);
	C.Kit.Tick(0.35f);
	EXPECT_FALSE(C.Panel->IsAtEnd());
	EXPECT_NEAR(C.Panel->GetScrollOffset(), C.End() - 168.0f, 1e-2);
	// Rolling again at 70 a second, still half faded.
	C.Kit.Tick(1.0f);
	EXPECT_NEAR(C.Panel->GetScrollOffset(), C.End() - 98.0f, 1e-2);
	EXPECT_FLOAT_EQ(C.Panel->GetRenderOpacity(), 0.5f);
	EXPECT_FLOAT_EQ(C.Panel->GetFadeLeft(), 0.5f);
	// Back at the end: a new 3 s hold, then a fade from full.
	C.RollToTheEnd(0.5f);
	EXPECT_EQ(C.Panel->GetEndHoldLeft(), 3.0f);
	C.Kit.TickFrames(6, 0.5f);
	EXPECT_EQ(C.Panel->GetFadeLeft(), 1.0f);
	C.Kit.Tick(0.1f);
	EXPECT_FLOAT_EQ(C.Panel->GetRenderOpacity(), 0.9f);
}

TEST(CreditsPanel, WhileLockedTheWheelAndNavigationScrollNothingButTheWheelIsStillTaken)
{
	FCreditsOnScreen C;
	C.Kit.Tick();
	C.Panel->bScrollInputLocked = true;
	EXPECT_TRUE(C.Kit.Wheel(1.0f, C.Kit.CenterOf(*C.Panel->GetScrollFrame())));
	C.Panel->ScrollByDirection(-1);
	EXPECT_EQ(C.Panel->GetWheelTimeLeft(), 0.0f);
	// Both attempts point up and would have set -1, so a direction of 1 shows that neither was
	// recorded.
	EXPECT_EQ(C.Panel->GetWheelDirection(), 1);
}

TEST(CreditsPanel, ALeftClickOutsideTheFrameClosesEvenWhenLockedAndOneInsideOrOnTheEdgeDoesNothing)
{
	FCreditsOnScreen C;
	C.Kit.Tick();
	const FSlateRect Frame = C.Panel->GetScrollFrame()->GetCachedGeometry().GetLayoutBoundingRect();
	// The two corners check that the frame's bounds are inclusive: a click exactly on the edge
	// counts as inside.
	for (const FVector2D& Inside : {C.Kit.CenterOf(*C.Panel->GetScrollFrame()), FVector2D(Frame.Left, Frame.Top),
	                                FVector2D(Frame.Right, Frame.Bottom)})
		EXPECT_TRUE(C.Kit.Click(Inside));
	EXPECT_EQ(C.Closes, 0);
	// A right click anywhere is left to other widgets.
	EXPECT_FALSE(C.Kit.Press(C.Outside(), EKeys::RightMouseButton));
	// Pairs with the press above, so that no button is still held when the next click comes.
	C.Kit.Release(C.Outside(), EKeys::RightMouseButton);
	C.Panel->bScrollInputLocked = true;
	// One unit left of the edge is already outside, and the lock does not stop this way of
	// closing.
	EXPECT_TRUE(C.Kit.Click(FVector2D(Frame.Left - 1.0, Frame.Top)));
	EXPECT_EQ(C.Closes, 1);

	// Without a close callback the click is swallowed all the same.
	FCreditsOnScreen Unbound(false);
	Unbound.Kit.Tick();
	EXPECT_TRUE(Unbound.Kit.Click(Unbound.Outside()));
}

TEST(CreditsPanel, TheTimerStopsWithThePanel)
{
	RegisterMenuFonts();
	FSlateTestKit Kit(Screen);
	// A weak pointer watches the panel without keeping it alive.
	TWeakPtr<STessarvaneCreditsPanel> Weak;
	{
		TSharedRef<STessarvaneCreditsPanel> Panel = SNew(STessarvaneCreditsPanel);
		Weak = Panel;
		Kit.SetContent(Panel);
		Kit.TickFrames(3);
	}
	// Replacing the content drops the kit's reference. If the active timer held the panel
	// strongly, the weak pointer would still be valid after the ticks.
	Kit.SetContent(SNew(SBox));
	Kit.TickFrames(3);
	EXPECT_FALSE(Weak.IsValid());
}
