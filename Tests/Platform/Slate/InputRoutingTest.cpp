// Where input goes: pre-processors, then widgets (focus path for keys, hit path for the
// mouse, bubbling), then the game; focus and the routing of the input modes.
#include "InputRoutingTestSupport.h"
#include "Framework/Application/HeadlessPlatformInput.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace
{
FKeyEvent Key(const FKey& K, bool bRepeat = false) { return FKeyEvent(K, bRepeat, 0); }
}

TEST(InputRouting, AKeyGoesToThePreProcessorsThenUpTheFocusPathThenToTheGame)
{
	FRoutingRig R;
	// The leaf is not focusable, so the focus lands on the panel. That is why the log below names
	// the panel and not the leaf.
	R.Kit.App().SetUserFocus(0, R.Leaf);
	// Take empties the log of anything the setup caused, so that each expectation covers only the
	// events after it.
	R.Take();
	// Nobody takes it: everyone sees it, the deepest focused widget first.
	EXPECT_TRUE(R.Kit.App().ProcessKeyDownEvent(Key(EKeys::Escape)));
	EXPECT_THAT(R.Take(), ElementsAre("pre: down Escape", "panel: down Escape", "game: down Escape"));
	// The game handles everything it is given, so an event that no widget takes still counts as
	// handled when it reaches the game.
	EXPECT_EQ(R.Kit.App().GetLastInputOutcome().Taker, ESlateInputTaker::Game);

	// Once the panel handles the key, bubbling ends there and the viewport above it never passes
	// the key to the game.
	R.Panel->bHandle = true;
	EXPECT_TRUE(R.Kit.App().ProcessKeyDownEvent(Key(EKeys::Escape)));
	EXPECT_THAT(R.Take(), ElementsAre("pre: down Escape", "panel: down Escape"));
	EXPECT_EQ(R.Kit.App().GetLastInputOutcome().Describe(), FString("handled by SInputRecorder"));

	R.Processor->bConsume = true;
	// The result is true although no widget and no game saw the key: consuming counts as taking
	// it.
	EXPECT_TRUE(R.Kit.App().ProcessKeyUpEvent(Key(EKeys::Escape)));
	EXPECT_THAT(R.Take(), ElementsAre("pre: up Escape"));
	EXPECT_EQ(R.Kit.App().GetLastInputOutcome().Describe(), FString("consumed by the input pre-processor pre"));
}

TEST(InputRouting, KeysBubbleFromTheFocusedWidgetAndPassOverDisabledOnes)
{
	FRoutingRig R;
	TSharedRef<SInputRecorder> Inner = SNew(SInputRecorder, &R.Log).Name("inner").bFocusable(true);
	TSharedRef<SInputRecorder> Outer = SNew(SInputRecorder, &R.Log).Name("outer").bFocusable(true)[Inner];
	// The chain is now inner, outer, panel, viewport; the frame that follows lays it out before
	// the focus moves.
	R.Panel->SetContent(Outer);
	R.Kit.Tick();
	ASSERT_TRUE(R.Kit.App().SetUserFocus(0, Inner));
	R.Take();
	R.Kit.App().ProcessKeyDownEvent(Key(EKeys::A));
	EXPECT_THAT(R.Take(), ElementsAre("pre: down A", "inner: down A", "outer: down A", "panel: down A", "game: down A"));

	// A disabled widget takes nothing, nor does anything inside it; the game still does.
	Outer->SetEnabled(false);
	// The focus was given to inner before outer was disabled. Both are skipped, and the key
	// carries on from the panel.
	R.Kit.App().ProcessKeyDownEvent(Key(EKeys::A));
	EXPECT_THAT(R.Take(), ElementsAre("pre: down A", "panel: down A", "game: down A"));
}

TEST(InputRouting, PreProcessorsAreAskedInRegistrationOrderAndTheFirstThatConsumesEndsIt)
{
	FRoutingRig R;
	FSlateApplication& App = R.Kit.App();
	auto First = MakeShared<FRecordingProcessor>(R.Log, "first");
	auto Last = MakeShared<FRecordingProcessor>(R.Log, "last");
	App.SetUserFocus(0, R.Panel);
	// An index of -1 appends, and index 0 below inserts at the front. With the rig's own processor
	// in between, the order is first, pre, last.
	EXPECT_TRUE(App.RegisterInputPreProcessor(Last, -1));
	EXPECT_TRUE(App.RegisterInputPreProcessor(First, 0));
	EXPECT_FALSE(App.RegisterInputPreProcessor(Last)) << "registered twice";
	EXPECT_FALSE(App.RegisterInputPreProcessor(nullptr));
	// The rig's processor and the two added here make three; the refused registrations have
	// changed nothing.
	EXPECT_EQ(App.GetNumInputPreProcessors(), 3);
	EXPECT_EQ(App.FindInputPreProcessor(First), 0);
	EXPECT_EQ(App.FindInputPreProcessor(Last), 2);
	R.Take();

	App.ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_LeftX, 0.3f));
	EXPECT_THAT(R.Take(),
	            ElementsAre("first: analog Gamepad_LeftX", "pre: analog Gamepad_LeftX", "last: analog Gamepad_LeftX",
	                        "panel: analog Gamepad_LeftX", "game: analog Gamepad_LeftX"));
	R.Processor->bConsume = true;
	App.ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_LeftX, 0.3f));
	// The consuming processor is the middle one, so the one before it has already logged the event
	// and the one after it is not asked.
	EXPECT_THAT(R.Take(), ElementsAre("first: analog Gamepad_LeftX", "pre: analog Gamepad_LeftX"));

	App.UnregisterInputPreProcessor(First);
	App.UnregisterInputPreProcessor(Last);
	EXPECT_EQ(App.GetNumInputPreProcessors(), 1);
	App.ProcessKeyDownEvent(Key(EKeys::B));
	// The rig's processor still has bConsume set, so the key ends there and the panel logs
	// nothing.
	EXPECT_THAT(R.Take(), ElementsAre("pre: down B"));
}

TEST(InputRouting, APreProcessorUnregisteredDuringAnEventIsNotAskedAfterwards)
{
	struct FUnregistering : public FRecordingProcessor
	{
		using FRecordingProcessor::FRecordingProcessor;
		bool HandleKeyDownEvent(FSlateApplication& App, const FKeyEvent& E) override
		{
			// This changes the list of processors while the application is in the middle of asking
			// them.
			App.UnregisterInputPreProcessor(Victim);
			return FRecordingProcessor::HandleKeyDownEvent(App, E);
		}
		TSharedPtr<IInputProcessor> Victim;
	};
	FRoutingRig R;
	auto Killer = MakeShared<FUnregistering>(R.Log, "killer");
	R.Kit.App().RegisterInputPreProcessor(Killer, 0);
	// Victim and the rig both keep the processor alive, so its missing log entry comes from being
	// unregistered and not from being destroyed.
	Killer->Victim = R.Processor;
	R.Kit.App().SetUserFocus(0, R.Panel);
	R.Take();
	R.Kit.App().ProcessKeyDownEvent(Key(EKeys::C));
	EXPECT_THAT(R.Take(), ElementsAre("killer: down C", "panel: down C", "game: down C"));
	// The rig's destructor takes out only its own processor, so the test removes the one it added.
	R.Kit.App().UnregisterInputPreProcessor(Killer);
}

TEST(InputRouting, PreProcessorsTickOncePerFrameWithTheFrameTimeAndThePointer)
{
	FRoutingRig R;
	// The rig's constructor has already run a frame, whose tick would otherwise be the first
	// entry.
	R.Processor->Ticks.clear();
	R.Kit.MoveMouse(FVector2D(30, 40));
	R.Kit.Tick(0.25f);
	R.Kit.Tick(0.5f);
	EXPECT_THAT(R.Processor->Ticks, ElementsAre(0.25f, 0.5f));
	EXPECT_EQ(R.Processor->LastCursor, FVector2D(30, 40));
}

TEST(InputRouting, TheMouseGoesToThePreProcessorsThenUpTheHitPathThenToTheGame)
{
	FRoutingRig R;
	const FVector2D Point(100, 50);
	R.Take();
	R.Kit.MoveMouse(Point);
	EXPECT_THAT(R.Take(), ElementsAre("pre: move", "leaf: move", "panel: move", "game: move"));
	R.Kit.Press(Point);
	EXPECT_THAT(R.Take(), ElementsAre("pre: press", "leaf: press", "panel: press", "game: press"));
	// This has no effect on the release that follows, since SInputRecorder does not override the
	// button-up handler. It matters from the next press on.
	R.Leaf->bHandle = true;
	R.Kit.Release(Point);
	// The recorders log neither releases nor wheel turns, so in both cases only the processor and
	// the game appear.
	EXPECT_THAT(R.Take(), ElementsAre("pre: release", "game: release"));
	R.Kit.Press(Point);
	EXPECT_THAT(R.Take(), ElementsAre("pre: press", "leaf: press"));
	R.Kit.Wheel(1.0f, Point);
	EXPECT_THAT(R.Take(), ElementsAre("pre: wheel", "game: wheel"));

	R.Processor->bConsume = true;
	R.Kit.Press(Point);
	EXPECT_THAT(R.Take(), ElementsAre("pre: press"));
	EXPECT_TRUE(R.Kit.App().IsMouseButtonDown(EKeys::LeftMouseButton)) << "the platform still knows the button is down";
}

TEST(InputRouting, TheFramesOwnPointerMovesOnlyRefreshHover)
{
	FRoutingRig R;
	// This one real move puts the pointer over the leaf, and its entries are then discarded.
	R.Kit.MoveMouse(FVector2D(100, 50));
	R.Take();
	R.Kit.TickFrames(3);
	EXPECT_TRUE(R.Take().empty()) << "no pre-processor, widget or game hears of a pointer that did not move";
	EXPECT_TRUE(R.Leaf->IsHovered());
}

TEST(InputRouting, GameOnlyRoutingKeepsThePreProcessorsAndGivesTheRestToTheGame)
{
	FRoutingRig R;
	FSlateApplication& App = R.Kit.App();
	const FVector2D Point(100, 50);
	// The hover is set up first so that losing it can be seen when the routing changes.
	R.Kit.MoveMouse(Point);
	ASSERT_TRUE(R.Leaf->IsHovered());
	App.SetUserFocus(0, R.Leaf);

	App.SetInputRouting(ESlateInputRouting::GameOnly);
	// The hover goes with the switch itself, before any frame has run.
	EXPECT_FALSE(R.Leaf->IsHovered()) << "nothing stays hovered while the game has the mouse";
	R.Take();
	App.ProcessKeyDownEvent(Key(EKeys::Enter));
	R.Kit.Press(Point);
	R.Kit.MoveMouse(Point + FVector2D(1, 0));
	// The frame's own hover refresh must not bring the hover back while the game has the mouse,
	// and it adds nothing to the log.
	R.Kit.Tick();
	EXPECT_THAT(R.Take(),
	            ElementsAre("pre: down Enter", "game: down Enter", "pre: press", "game: press", "pre: move", "game: move"));
	EXPECT_FALSE(R.Leaf->IsHovered());

	App.SetInputRouting(ESlateInputRouting::UIOnly);
	// Here the refresh does restore the hover, although the mouse has not moved since the switch.
	R.Kit.Tick();
	EXPECT_TRUE(R.Leaf->IsHovered());
	R.Take();
	// The panel leaves the key unhandled and UIOnly does not offer it to the game, so the result
	// is false. The panel kept the focus all through GameOnly.
	EXPECT_FALSE(App.ProcessKeyDownEvent(Key(EKeys::Enter)));
	EXPECT_THAT(R.Take(), ElementsAre("pre: down Enter", "panel: down Enter"));
	EXPECT_EQ(App.GetLastInputOutcome().Taker, ESlateInputTaker::Nobody);
}

TEST(InputRouting, WithoutFocusKeysStillReachTheGame)
{
	FRoutingRig R;
	R.Kit.App().ClearUserFocus(0);
	R.Take();
	R.Kit.App().ProcessKeyDownEvent(Key(EKeys::Tab));
	EXPECT_THAT(R.Take(), ElementsAre("pre: down Tab", "game: down Tab"));
}

// ---- Focus ---------------------------------------------------------------------------------------

TEST(InputFocus, AWidgetThatCannotTakeFocusPassesItToItsNearestAncestorThatCan)
{
	FRoutingRig R;
	FSlateApplication& App = R.Kit.App();
	EXPECT_EQ(App.GetUserFocusedWidget(0), TSharedPtr<SWidget>(R.Viewport)) << "registering the game viewport focuses it";

	// True means that some widget took the focus, not that the leaf itself did.
	EXPECT_TRUE(App.SetUserFocus(0, R.Leaf));
	EXPECT_EQ(App.GetUserFocusedWidget(0), TSharedPtr<SWidget>(R.Panel));
	EXPECT_TRUE(R.Panel->HasKeyboardFocus());
	EXPECT_EQ(R.Panel->FocusReceived, 1);

	// Nothing focusable between the leaf and the window: the window takes it.
	FSlateTestKit Other(FVector2D(50, 50));
	// A null log makes the recorder silent, and bFocusable is false by default.
	TSharedRef<SInputRecorder> Lone = SNew(SInputRecorder, nullptr);
	Other.SetContent(Lone);
	EXPECT_TRUE(App.SetUserFocus(1, Lone));
	EXPECT_EQ(App.GetUserFocusedWidget(1), TSharedPtr<SWidget>(Other.Window()));
	EXPECT_EQ(App.GetUserFocusedWidget(0), TSharedPtr<SWidget>(R.Panel)) << "focus is kept per user";
}

TEST(InputFocus, WidgetsOutsideAWindowOrHiddenCannotTakeFocus)
{
	FRoutingRig R;
	FSlateApplication& App = R.Kit.App();
	App.SetUserFocus(0, R.Panel);
	// This widget would accept the focus, so the refusal can only come from its not being in a
	// window.
	TSharedRef<SInputRecorder> Loose = SNew(SInputRecorder, nullptr).bFocusable(true);
	EXPECT_FALSE(App.SetUserFocus(0, Loose));
	EXPECT_EQ(App.GetUserFocusedWidget(0), TSharedPtr<SWidget>(R.Panel)) << "a refused focus changes nothing";

	for (const EVisibility Hidden : {EVisibility::Hidden, EVisibility::Collapsed})
	{
		R.Panel->SetVisibility(Hidden);
		// The viewport gets the focus first, so an unchanged focus can be told from one that
		// moved.
		App.SetUserFocus(0, R.Viewport);
		// The hidden panel also hides the leaf inside it. The request is refused outright and not
		// passed up to the viewport.
		EXPECT_FALSE(App.SetUserFocus(0, R.Leaf)) << *Hidden.ToString();
		EXPECT_EQ(App.GetUserFocusedWidget(0), TSharedPtr<SWidget>(R.Viewport)) << *Hidden.ToString();
	}
}

TEST(InputFocus, ChangesAreBroadcastAndClearingLeavesNoFocus)
{
	FRoutingRig R;
	FSlateApplication& App = R.Kit.App();
	std::vector<std::string> Changes;
	// Widgets are logged by their type name, so the panel shows up as SInputRecorder; an empty
	// pointer gives "none".
	auto Name = [](const TSharedPtr<SWidget>& W) { return W ? std::string(*W->GetTypeAsString()) : std::string("none"); };
	const FDelegateHandle Handle = App.OnFocusChanged().AddLambda(
	    [&](const FFocusEvent& E, const TSharedPtr<SWidget>& Old, const TSharedPtr<SWidget>& New)
	    { Changes.push_back(std::to_string(E.GetUser()) + " " + Name(Old) + ">" + Name(New)); });
	App.SetUserFocus(0, R.Panel);
	App.SetUserFocus(0, R.Leaf); // the panel again: no change
	App.ClearUserFocus(0);
	App.OnFocusChanged().Remove(Handle);
	// Registering the viewport had already focused it, hence the first old value. Three calls give
	// two entries, because the second asks for the widget that already has the focus.
	EXPECT_THAT(Changes, ElementsAre("0 SViewport>SInputRecorder", "0 SInputRecorder>none"));
	EXPECT_EQ(R.Panel->FocusLost, 1);
	EXPECT_FALSE(App.GetUserFocusedWidget(0).IsValid());
}

TEST(InputFocus, FocusOnAWidgetThatLeftItsWindowGoesBackToTheGameViewport)
{
	FRoutingRig R;
	FSlateApplication& App = R.Kit.App();
	App.SetUserFocus(0, R.Panel);
	// The rig still holds the panel, so here the widget lives on and has merely left the window.
	R.Viewport->SetContent(SNew(SInputRecorder, nullptr));
	R.Kit.Tick();
	EXPECT_EQ(App.GetUserFocusedWidget(0), TSharedPtr<SWidget>(R.Viewport));

	// The same for a focused widget that is destroyed; a cleared focus stays cleared.
	{
		TSharedRef<SInputRecorder> Short = SNew(SInputRecorder, nullptr).bFocusable(true);
		R.Viewport->SetContent(Short);
		App.SetUserFocus(0, Short);
		// With the content replaced, the end of this scope drops the last reference the test holds
		// to Short.
		R.Viewport->SetContent(SNew(SInputRecorder, nullptr));
	}
	// No frame runs here: handling a key is enough to notice the lost focus and move it.
	App.ProcessKeyDownEvent(Key(EKeys::Q));
	EXPECT_EQ(App.GetUserFocusedWidget(0), TSharedPtr<SWidget>(R.Viewport));
	App.ClearUserFocus(0);
	R.Kit.Tick();
	EXPECT_FALSE(App.GetUserFocusedWidget(0).IsValid());
}

TEST(InputFocus, APressFocusesTheDeepestFocusableWidgetUnderThePointer)
{
	FRoutingRig R;
	FSlateApplication& App = R.Kit.App();
	App.SetUserFocus(0, R.Viewport);
	// The press hits the leaf, which is not focusable, so its parent panel is the deepest widget
	// that can take the focus.
	R.Kit.Click(FVector2D(100, 50));
	EXPECT_EQ(App.GetUserFocusedWidget(0), TSharedPtr<SWidget>(R.Panel));

	// Not while the game has the mouse.
	App.SetUserFocus(0, R.Viewport);
	App.SetInputRouting(ESlateInputRouting::GameOnly);
	R.Kit.Click(FVector2D(100, 50));
	EXPECT_EQ(App.GetUserFocusedWidget(0), TSharedPtr<SWidget>(R.Viewport));
}

TEST(InputFocus, AReplyThatPlacesTheFocusIsNotOverriddenByThePress)
{
	class SFocusElsewhere : public SInputRecorder
	{
	public:
		FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent&) override
		{
			// The handler asks for a focus target of its own in the same reply that handles the
			// press.
			return FReply::Handled().SetUserFocus(Target.ToSharedRef(), EFocusCause::SetDirectly);
		}
		TSharedPtr<SWidget> Target;
	};
	FRoutingRig R;
	// Clicked is focusable itself, so the usual focusing by a press would choose it. That makes
	// the two outcomes differ.
	TSharedRef<SFocusElsewhere> Clicked = SNew(SFocusElsewhere, nullptr).bFocusable(true);
	TSharedRef<SInputRecorder> Target = SNew(SInputRecorder, nullptr).bFocusable(true);
	Clicked->Target = Target;
	// Clicked lies in the upper slot and gets the press; Target is below it and can get the focus
	// only through the reply.
	R.Viewport->SetContent(SNew(SOverlay) + SOverlay::Slot()[Target] + SOverlay::Slot()[Clicked]);
	R.Kit.Tick();
	R.Kit.Click(FVector2D(100, 50));
	EXPECT_EQ(R.Kit.App().GetUserFocusedWidget(0), TSharedPtr<SWidget>(Target));
}
