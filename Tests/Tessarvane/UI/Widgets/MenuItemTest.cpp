// The plain menu row: its look by state, hover and highlight, locking, activation through
// the start manager with its sounds, transforms and opacity, and ownership through IMenuRow.
#include "AkAudioLog.h"
#include "MenuWidgetsTestSupport.h"
#include "Testing/SlateTestKit.h"
#include "UI/Widgets/MenuWidgetPlumbing.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

using namespace MenuWidgetsTesting;

namespace
{
// Tests one menu row in two settings: alone in a small window without a start manager, and inside
// a running game whose manager can refuse it. Pointer input goes through the kit to the row, which
// asks the manager before it accepts a hover or an activation, then posts its sounds and calls its
// delegate. The gate flag, the query counter and the audio log are shared between tests, so a
// fixture or test resets them before relying on them. The row's colour is read from its label
// text.
const FLinearColor Normal = TessarvaneMenuWidgets::NormalTextColor;
const FLinearColor Lit = TessarvaneMenuWidgets::LitTextColor;

// A row across the top of a small window, the pointer far away.
struct FRowOnScreen
{
	FSlateTestKit Kit{FVector2D(400.0, 200.0)};
	int32 Activations = 0;
	int32 Hovers = 0;
	TSharedRef<STessarvaneMenuItem> Row;

	// The lambda captures this and counts into Activations, which is declared before Row and so
	// exists when the row is built.
	explicit FRowOnScreen(int32 FontSize = 24)
		: Row(SNew(STessarvaneMenuItem).Label(FText::FromString("Options")).FontSize(FontSize)
		          .OnActivate_Lambda([this] { ++Activations; }))
	{
		RegisterMenuFonts();
		Row->OnHovered = [this] { ++Hovers; };
		Kit.SetContent(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Row]);
		// One tick lays the row out; CenterOf needs that geometry to aim the pointer.
		Kit.Tick();
	}
	void Hover() { Kit.MoveMouse(Kit.CenterOf(*Row)); }
	// Near the bottom right corner of the 400 by 200 window, away from the row at the top.
	void Leave() { Kit.MoveMouse(FVector2D(390.0, 190.0)); }
	FLinearColor Color() const { return ColorOf(*Row->GetLabelText()); }
};
}

TEST(MenuItem, IsMadeWithItsArgumentsAndTheMenuLook)
{
	RegisterMenuFonts();
	TSharedRef<STessarvaneMenuItem> Defaults = SNew(STessarvaneMenuItem);
	EXPECT_EQ(Defaults->GetFontSize(), 24);
	EXPECT_EQ(Defaults->GetSoundSwitch(), FName("Set_Switch_UI_Confirm"));
	// A new row takes no clicks until its owner sets bInteractive.
	EXPECT_FALSE(Defaults->bInteractive);
	EXPECT_FALSE(Defaults->IsLocked());
	EXPECT_EQ(Defaults->GetOpacity(), 1.0f);
	EXPECT_EQ(Defaults->GetScale(), 1.0f);
	EXPECT_EQ(Defaults->GetTranslation(), FVector2D::ZeroVector);
	EXPECT_EQ(Defaults->GetType(), FName("STessarvaneMenuItem"));
	// Made outside a game: no start manager.
	EXPECT_EQ(Defaults->GetGameStartManager(), nullptr);

	TSharedRef<STessarvaneMenuItem> Row =
		SNew(STessarvaneMenuItem).Label(FText::FromString("Quit")).FontSize(30).SoundSwitch("Set_Switch_UI_Cancel");
	// A reference to the row's own label, so the justification set further down shows through it.
	const STextBlock& Text = *Row->GetLabelText();
	EXPECT_EQ(Text.GetText().ToString(), "Quit");
	EXPECT_EQ(Text.GetFont(), MakeMenuFont(30));
	EXPECT_EQ(ColorOf(Text), Normal);
	EXPECT_EQ(Text.GetShadowOffset(), FVector2D::ZeroVector);
	EXPECT_EQ(Text.GetShadowColorAndOpacity(), TessarvaneMenuWidgets::TextShadowColor);
	EXPECT_TRUE(Text.GetAutoWrapText());
	EXPECT_EQ(Text.GetJustification(), ETextJustify::Center);
	EXPECT_EQ(Row->GetSoundSwitch(), FName("Set_Switch_UI_Cancel"));

	// 4 units of padding above and below the label.
	Row->SlatePrepass(1.0f);
	// The label's own height plus 4 + 4 = 8 units.
	EXPECT_NEAR(Row->GetDesiredSize().Y, Text.GetDesiredSize().Y + 8.0, 1e-4);
	Row->SetTextJustification(ETextJustify::Right);
	EXPECT_EQ(Text.GetJustification(), ETextJustify::Right);
}

TEST(MenuItem, LightsUpByHoverOrHighlightOnlyWhileInteractiveAndNotByHoverInGamepadMode)
{
	struct FCase
	{
		bool bInteractive;
		bool bGamepad;
		bool bHover;
		bool bHighlight;
		bool bLit;
	};
	const FCase Cases[] = {
		{true, false, true, false, true},   {true, false, false, true, true},  {true, true, true, false, false},
		{true, true, false, true, true},    {false, false, true, false, false}, {false, false, false, true, false},
		{true, false, false, false, false},
	};
	for (const FCase& C : Cases)
	{
		// A new row for each case, because the hover look outlasts the pointer and would leak into
		// the next one.
		FRowOnScreen S;
		S.Row->bInteractive = C.bInteractive;
		// The mode is set before the pointer moves, since it decides whether the hover is reported
		// and lights the row.
		S.Row->SetGamepadMode(C.bGamepad);
		if (C.bHover) S.Hover();
		if (C.bHighlight) S.Row->SetHighlighted(true);
		EXPECT_EQ(S.Color(), C.bLit ? Lit : Normal)
			<< C.bInteractive << C.bGamepad << C.bHover << C.bHighlight;
		// The hover itself is recorded in gamepad mode and on a row that is not interactive; only
		// the look differs.
		EXPECT_EQ(S.Row->IsHovered(), C.bHover);
		// The controller hears of pointer hovers only outside gamepad mode.
		EXPECT_EQ(S.Hovers, C.bHover && !C.bGamepad ? 1 : 0);
	}
}

TEST(MenuItem, TheHoverLookStaysAfterTheLeaveUntilTheHighlightIsCleared)
{
	FRowOnScreen S;
	S.Row->bInteractive = true;
	S.Hover();
	EXPECT_TRUE(S.Row->IsHovered());
	// A cleared highlight keeps the look while the pointer rests on the row.
	S.Row->ClearHighlight();
	EXPECT_EQ(S.Color(), Lit);
	EXPECT_TRUE(S.Row->IsHoverLookOn());
	S.Leave();
	EXPECT_FALSE(S.Row->IsHovered());
	// The pointer has gone but the look stays, so IsHovered and IsHoverLookOn can disagree; the
	// owner ends the look with ClearHighlight.
	EXPECT_EQ(S.Color(), Lit);
	S.Row->ClearHighlight();
	EXPECT_EQ(S.Color(), Normal);
	EXPECT_FALSE(S.Row->IsHoverLookOn());
}

TEST(MenuItem, ALockedRowIsGreyWithTheGreyOutlineWhateverElseIsSet)
{
	FRowOnScreen S(22);
	S.Row->bInteractive = true;
	S.Hover();
	S.Row->SetHighlighted(true);
	S.Row->SetLocked(true);
	const STextBlock& Text = *S.Row->GetLabelText();
	EXPECT_EQ(S.Color(), GetMenuDisabledColor());
	EXPECT_EQ(GetMenuDisabledColor(), FLinearColor(0.55f, 0.74f, 0.74f, 1.0f));
	EXPECT_EQ(Text.GetFont(), MakeMenuFontDisabled(22));
	EXPECT_EQ(Text.GetFont().OutlineSettings.OutlineSize, 3);
	S.Row->SetGamepadMode(true);
	EXPECT_EQ(S.Color(), GetMenuDisabledColor());
	S.Row->SetLocked(false);
	EXPECT_EQ(Text.GetFont(), MakeMenuFont(22));
	// Gamepad mode is still on, where a hover does not light the row; the highlight set before the
	// lock does, having survived it.
	EXPECT_EQ(S.Color(), Lit);
}

TEST(MenuItem, WithoutAStartManagerHoverIsAllowedButActivationIsRefusedSilently)
{
	// With the sounds registered, an empty log means that nothing was posted, not that the events
	// failed to load.
	RegisterMenuSounds();
	FAkAudioLog::Get().Clear();
	FRowOnScreen S;
	S.Row->bInteractive = true;
	S.Hover();
	EXPECT_TRUE(S.Row->IsHovered());
	// Still answered handled, but nothing happens.
	EXPECT_TRUE(S.Kit.Press(S.Kit.CenterOf(*S.Row)));
	S.Row->Activate();
	EXPECT_EQ(S.Activations, 0);
	EXPECT_TRUE(PostedEvents().IsEmpty());
	// A refused activation leaves the row interactive, so it can be tried again.
	EXPECT_TRUE(S.Row->bInteractive);
}

TEST(MenuItem, OnlyALeftPressOnAnInteractiveRowIsTaken)
{
	FRowOnScreen S;
	const FVector2D Centre = S.Kit.CenterOf(*S.Row);
	// The row is not interactive yet, so the press is left unhandled.
	EXPECT_FALSE(S.Kit.Press(Centre));
	S.Kit.Release(Centre);
	S.Row->bInteractive = true;
	EXPECT_FALSE(S.Kit.Press(Centre, EKeys::RightMouseButton));
	S.Kit.Release(Centre, EKeys::RightMouseButton);
	EXPECT_TRUE(S.Kit.Press(Centre));
}

TEST(MenuItem, TransformAndOpacityAreClampedAndMoveTheDrawingNotTheLayout)
{
	FRowOnScreen S;
	const FSlateRect Layout = S.Row->GetCachedGeometry().GetLayoutBoundingRect();
	S.Row->SetScale(0.0f);
	// Scale has a lower limit of 0.01, so a request for 0 does not collapse the row entirely.
	EXPECT_EQ(S.Row->GetScale(), 0.01f);
	S.Row->SetScale(2.0f);
	S.Row->SetTranslation(FVector2D(30.0, -5.0));
	S.Row->SetOpacity(2.0f);
	// Opacity is clamped to the range 0 to 1 on both sides: 2 becomes 1 and -1 becomes 0.
	EXPECT_EQ(S.Row->GetOpacity(), 1.0f);
	S.Row->SetOpacity(-1.0f);
	EXPECT_EQ(S.Row->GetOpacity(), 0.0f);
	EXPECT_EQ(S.Row->GetRenderOpacity(), 0.0f);
	S.Row->SetOpacity(0.25f);
	EXPECT_EQ(S.Row->GetRenderOpacity(), 0.25f);
	EXPECT_EQ(S.Row->GetRenderTransformPivot(), FVector2D(0.5, 0.5));
	// The cached geometry picks up the new transform only when a frame is run.
	S.Kit.Tick();

	EXPECT_EQ(S.Row->GetCachedGeometry().GetLayoutBoundingRect(), Layout);
	// Scaled 2 about its centre, then moved by (30, -5).
	const FSlateRect Drawn = S.Row->GetCachedGeometry().GetRenderBoundingRect();
	const double W = Layout.Right - Layout.Left, H = Layout.Bottom - Layout.Top;
	// Doubling about the centre moves the left edge out by half the width. For a row from 0 to 400
	// that gives 0 - 200 + 30 = -170, with a drawn width of 800.
	EXPECT_NEAR(Drawn.Left, Layout.Left - W / 2 + 30.0, 1e-3);
	EXPECT_NEAR(Drawn.Top, Layout.Top - H / 2 - 5.0, 1e-3);
	EXPECT_NEAR(Drawn.Right - Drawn.Left, 2 * W, 1e-3);

	// Setting the same opacity again asks for no new paint.
	const int32 Paints = S.Row->GetInvalidationCount(EInvalidateWidgetReason::Paint);
	S.Row->SetOpacity(0.25f);
	EXPECT_EQ(S.Row->GetInvalidationCount(EInvalidateWidgetReason::Paint), Paints);
}

TEST(MenuItem, ARowHeldOnlyAsIMenuRowLivesAndIsDestroyedWhole)
{
	RegisterMenuFonts();
	TWeakPtr<STessarvaneMenuItem> Weak;
	TSharedPtr<IMenuRow> Row;
	{
		TSharedRef<STessarvaneMenuItem> Item = SNew(STessarvaneMenuItem).Label(FText::FromString("Back"));
		Weak = Item;
		// The interface pointer shares the reference count of the item, so it keeps the whole
		// widget alive after Item goes out of scope.
		Row = Item;
	}
	ASSERT_TRUE(Weak.IsValid());
	Row->SetOpacity(0.5f);
	// Pin makes a strong reference for this statement only, so it does not keep the row alive past
	// the Reset below.
	EXPECT_EQ(Weak.Pin()->GetRenderOpacity(), 0.5f);
	Row.Reset();
	EXPECT_FALSE(Weak.IsValid());
}

// ---- With a start manager in the level ------------------------------------------------------

namespace
{
// Runs a row inside a game started with the given manager class. Row is a nullable pointer because
// it can be made only in the constructor body, after Game has started and the shared state has
// been reset.
struct FGatedRow
{
	FMenuGame Game;
	int32 Activations = 0;
	int32 HoverCalls = 0;
	TSharedPtr<STessarvaneMenuItem> Row;

	explicit FGatedRow(UClass* Manager) : Game(Manager)
	{
		RegisterMenuFonts();
		RegisterMenuSounds();
		bIslandLoaded = true;
		GateQueries = 0;
		FAkAudioLog::Get().Clear();
		// Made after the game is running, so that the row can find the start manager.
		Row = SNew(STessarvaneMenuItem).Label(FText::FromString("Start")).OnActivate_Lambda([this] { ++Activations; });
		Row->bInteractive = true;
		Row->OnHovered = [this] { ++HoverCalls; };
		Game.Show(SNew(SBox).HAlign(HAlign_Center).VAlign(VAlign_Center)[Row.ToSharedRef()]);
		Game.Tick();
	}
	// Opens the gate again, because a test may have closed it and the flag outlives the fixture.
	~FGatedRow() { bIslandLoaded = true; }
};
}

TEST(MenuItem, AnOpenGatePostsTheSwitchThenTheMenuSoundThenCallsTheRowAndStopsFurtherClicks)
{
	FGatedRow G(StartManagerClass());
	ASSERT_TRUE(G.Game.Kit.IsRunning()) << *G.Game.Kit.GetStartError();
	ASSERT_NE(G.Row->GetGameStartManager(), nullptr);

	G.Game.MoveMouse(G.Game.CenterOf(*G.Row));
	EXPECT_TRUE(G.Row->IsHovered());
	EXPECT_EQ(G.HoverCalls, 1);
	EXPECT_TRUE(G.Game.Click(G.Game.CenterOf(*G.Row)));
	EXPECT_EQ(G.Activations, 1);
	// The order is part of the check: the switch has to be set before the menu event that depends
	// on it.
	EXPECT_EQ(PostedEvents(), (TArray<FString>{"Set_Switch_UI_Confirm", "Play_UI_Menu"}));
	const TArray<FAkAudioLogEntry> Posts = FAkAudioLog::Get().GetEntries(EAkAudioLogKind::Event);
	ASSERT_EQ(Posts.Num(), 2);
	EXPECT_EQ(Posts[0].ObjectPath,
	          "/Game/WwiseAudio/Events/Default_Work_Unit/Switches/UI/Set_Switch_UI_Confirm.Set_Switch_UI_Confirm");
	EXPECT_FALSE(Posts[0].bHasActor);
	EXPECT_EQ(Posts[0].CallbackMask, 0);
	EXPECT_FALSE(Posts[1].bStopWhenAttachedToDestroyed);

	// The row ignores clicks now, but keeps its lit look until the next refresh.
	EXPECT_FALSE(G.Row->bInteractive);
	EXPECT_EQ(ColorOf(*G.Row->GetLabelText()), Lit);
	G.Game.Click(G.Game.CenterOf(*G.Row));
	EXPECT_EQ(G.Activations, 1);
	// The pointer still rests on the row, but a row that is not interactive is drawn in the normal
	// colour once refreshed.
	G.Row->UpdateItemVisual();
	EXPECT_EQ(ColorOf(*G.Row->GetLabelText()), Normal);

	// Keyboard activation does not look at bInteractive, only at the lock.
	G.Row->Activate();
	EXPECT_EQ(G.Activations, 2);
	G.Row->SetLocked(true);
	G.Row->Activate();
	EXPECT_EQ(G.Activations, 2);
}

TEST(MenuItem, AClosedGateOrOneWithoutTheFunctionRefusesHoverAndActivation)
{
	for (const bool bSilentManager : {false, true})
	{
		FGatedRow G(bSilentManager ? SilentStartManagerClass() : StartManagerClass());
		ASSERT_TRUE(G.Game.Kit.IsRunning()) << *G.Game.Kit.GetStartError();
		ASSERT_NE(G.Row->GetGameStartManager(), nullptr);
		// Closed only after the row was built, so the gate is asked at the time of the hover or
		// click and not remembered from construction.
		bIslandLoaded = false;
		G.Game.MoveMouse(G.Game.CenterOf(*G.Row));
		EXPECT_FALSE(G.Row->IsHovered());
		EXPECT_FALSE(G.Row->IsHoverLookOn());
		EXPECT_EQ(G.HoverCalls, 0);
		// A refused click is still answered as handled and does not fall through to widgets
		// behind.
		EXPECT_TRUE(G.Game.Click(G.Game.CenterOf(*G.Row)));
		G.Row->Activate();
		EXPECT_EQ(G.Activations, 0);
		EXPECT_TRUE(PostedEvents().IsEmpty());
		// Tells the two refusals apart: the normal manager was asked and said no, while the silent
		// one has no function that could count a query.
		EXPECT_EQ(GateQueries > 0, !bSilentManager);
	}
}

TEST(MenuItem, ASoundThatDoesNotLoadIsSkippedAndTheRestStillRuns)
{
	FGatedRow G(StartManagerClass());
	ASSERT_TRUE(G.Game.Kit.IsRunning()) << *G.Game.Kit.GetStartError();
	// This row is never shown or made interactive; it is activated directly and only needs the
	// running game to find its manager.
	TSharedRef<STessarvaneMenuItem> Odd = SNew(STessarvaneMenuItem).SoundSwitch("Set_Switch_UI_Nowhere")
	                                          .OnActivate_Lambda([&G] { ++G.Activations; });
	Odd->Activate();
	EXPECT_EQ(G.Activations, 1);
	// The unknown switch leaves no entry, yet the menu sound after it and the callback still go
	// through.
	EXPECT_EQ(PostedEvents(), (TArray<FString>{"Play_UI_Menu"}));
}
