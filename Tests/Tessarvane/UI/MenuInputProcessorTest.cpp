// The menu's input pre-processor: modes, navigation, confirm and back latches, stick
// repeats and the credits, on its own and registered with the widget application.
#include "Framework/Application/HeadlessPlatformInput.h"
#include "Framework/Application/SlateApplication.h"
#include "Testing/SlateTestKit.h"
#include "UI/TessarvaneMenuInputProcessor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace
{
// Default step for the direct tests. Waits are counted in these frames, so 0.22 s is 13.2 of them
// and ends on the 14th.
constexpr float Frame = 1.0f / 60.0f;

// A processor whose seven callbacks write what they were told to one list.
struct FMenuInput
{
	// Members are destroyed in reverse order, so the application kit outlives the processor that
	// is handed to it.
	FSlateTestKit Kit{FVector2D(100, 100)};
	TSharedRef<FTessarvaneMenuInputProcessor> P = MakeShared<FTessarvaneMenuInputProcessor>();
	std::vector<std::string> Calls;

	// The lambdas hold this object's address, so an instance must stay where it was built and not
	// be copied or moved. The menu is switched on here because most behaviour depends on it; tests
	// of the inactive menu turn it off again.
	FMenuInput()
	{
		P->OnSwitchToMouse.BindLambda([this] { Calls.push_back("mouse"); });
		P->OnSwitchToGamepad.BindLambda([this] { Calls.push_back("gamepad"); });
		P->OnNavigate.BindLambda([this](int32 D) { Calls.push_back("navigate " + std::to_string(D)); });
		P->OnConfirm.BindLambda([this] { Calls.push_back("confirm"); });
		P->OnBack.BindLambda([this] { Calls.push_back("back"); });
		P->OnAdjust.BindLambda([this](int32 D) { Calls.push_back("adjust " + std::to_string(D)); });
		P->OnCloseCredits.BindLambda([this] { Calls.push_back("close credits"); });
		P->bMenuActive = true;
	}
	FSlateApplication& App() { return Kit.App(); }
	// Calls the handler directly, past the application's routing, so the result is the processor's
	// own answer: true means the key is consumed.
	bool Down(const FKey& Key, bool bRepeat = false) { return P->HandleKeyDownEvent(App(), FKeyEvent(Key, bRepeat, 0)); }
	bool Analog(const FKey& Key, float Value) { return P->HandleAnalogInputEvent(App(), FAnalogInputEvent(Key, Value)); }
	void Tick(float Delta = Frame) { P->Tick(Delta, App(), App().GetPlatformCursor().ToSharedRef()); }
	// Swapping empties the log, so each expectation sees just the calls made since the last Take.
	std::vector<std::string> Take()
	{
		std::vector<std::string> Out;
		Out.swap(Calls);
		return Out;
	}
};

FPointerEvent Pointer()
{
	return FPointerEvent(FVector2D(5, 5), FVector2D(4, 4), TSet<FKey>(), EKeys::LeftMouseButton, 0.0f);
}
}

TEST(MenuInputProcessor, EachKeyOfTheTableActsAndIsConsumedInGamepadMode)
{
	struct FCase
	{
		FKey Key;
		const char* Call;
	};
	const FCase Cases[] = {
	    {EKeys::Up, "navigate -1"},
	    {EKeys::Down, "navigate 1"},
	    {EKeys::Left, "adjust -1"},
	    {EKeys::Right, "adjust 1"},
	    {EKeys::Enter, "confirm"},
	    {EKeys::BackSpace, "back"},
	    {EKeys::Gamepad_FaceButton_Bottom, "confirm"},
	    {EKeys::Virtual_Accept, "confirm"},
	    {EKeys::Gamepad_FaceButton_Right, "back"},
	    {EKeys::Virtual_Back, "back"},
	    {EKeys::Gamepad_DPad_Up, "navigate -1"},
	    {EKeys::Gamepad_LeftStick_Up, "navigate -1"},
	    {EKeys::Gamepad_RightStick_Up, "navigate -1"},
	    {EKeys::Gamepad_DPad_Down, "navigate 1"},
	    {EKeys::Gamepad_LeftStick_Down, "navigate 1"},
	    {EKeys::Gamepad_RightStick_Down, "navigate 1"},
	    {EKeys::Gamepad_DPad_Left, "adjust -1"},
	    {EKeys::Gamepad_LeftStick_Left, "adjust -1"},
	    {EKeys::Gamepad_RightStick_Left, "adjust -1"},
	    {EKeys::Gamepad_DPad_Right, "adjust 1"},
	    {EKeys::Gamepad_LeftStick_Right, "adjust 1"},
	    {EKeys::Gamepad_RightStick_Right, "adjust 1"},
	};
	for (const FCase& C : Cases)
	{
		// A new processor for each key keeps the confirm or back latch of one case from swallowing
		// the next. Setting the mode by hand keeps a "gamepad" entry out of the log.
		FMenuInput M;
		M.P->bGamepadMode = true;
		EXPECT_TRUE(M.Down(C.Key)) << *C.Key.ToString();
		EXPECT_THAT(M.Take(), ElementsAre(C.Call)) << *C.Key.ToString();
	}
	// Keys the menu has no use for go on, in either mode.
	for (const bool bGamepad : {false, true})
		for (const FKey& Key : {EKeys::Escape, EKeys::A, EKeys::SpaceBar})
		{
			FMenuInput M;
			M.P->bGamepadMode = bGamepad;
			EXPECT_FALSE(M.Down(Key)) << *Key.ToString();
			EXPECT_TRUE(M.Take().empty()) << *Key.ToString();
		}
}

TEST(MenuInputProcessor, KeyboardNavigationAndAnyGamepadKeyEnterGamepadModeOnce)
{
	FMenuInput M;
	// The first key does two things, switching the mode and then navigating, in that order. The
	// second finds the mode already set and only navigates.
	EXPECT_TRUE(M.Down(EKeys::Down));
	EXPECT_TRUE(M.Down(EKeys::Up));
	EXPECT_THAT(M.Take(), ElementsAre("gamepad", "navigate 1", "navigate -1"));
	EXPECT_TRUE(M.P->bGamepadMode);

	// A key the menu does not use leaves mouse mode alone; a gamepad key does not.
	FMenuInput N;
	EXPECT_FALSE(N.Down(EKeys::Escape));
	EXPECT_FALSE(N.P->bGamepadMode);
	// The shoulder button changes the mode but has no action in the menu, so it is still passed
	// on.
	EXPECT_FALSE(N.Down(EKeys::Gamepad_LeftShoulder));
	EXPECT_THAT(N.Take(), ElementsAre("gamepad"));
}

TEST(MenuInputProcessor, WithTheMenuInactiveNoKeyIsConsumedButAGamepadKeyStillSwitchesMode)
{
	FMenuInput M;
	M.P->bMenuActive = false;
	EXPECT_FALSE(M.Down(EKeys::Enter));
	EXPECT_FALSE(M.Down(EKeys::Down));
	EXPECT_FALSE(M.P->bGamepadMode) << "keyboard navigation switches only while the menu is active";
	// The first gamepad key reports the switch and the second finds it done. Neither confirms nor
	// navigates, and both are passed on.
	EXPECT_FALSE(M.Down(EKeys::Gamepad_FaceButton_Bottom));
	EXPECT_FALSE(M.Down(EKeys::Gamepad_DPad_Up));
	EXPECT_THAT(M.Take(), ElementsAre("gamepad"));
	// The sticks do not navigate either.
	M.Analog(EKeys::Gamepad_LeftY, 1.0f);
	M.Tick();
	EXPECT_TRUE(M.Take().empty());
}

TEST(MenuInputProcessor, EnterAndAcceptInOneFrameConfirmOnceAndAgainTheNextFrame)
{
	const FKey Accepts[] = {EKeys::Gamepad_FaceButton_Bottom, EKeys::Virtual_Accept};
	for (const FKey& Accept : Accepts)
	{
		FMenuInput M;
		M.P->bGamepadMode = true;
		EXPECT_TRUE(M.Down(EKeys::Enter));
		EXPECT_TRUE(M.Down(Accept)) << "consumed although latched";
		EXPECT_THAT(M.Take(), ElementsAre("confirm"));
		// The tick opens the latch again. The second round presses the keys in the opposite order,
		// showing that both share one latch whichever comes first.
		M.Tick();
		EXPECT_TRUE(M.Down(Accept));
		EXPECT_TRUE(M.Down(EKeys::Enter));
		EXPECT_THAT(M.Take(), ElementsAre("confirm"));
	}
	// Back has its own latch.
	FMenuInput M;
	M.P->bGamepadMode = true;
	// Two back keys in one frame give one "back", and the Enter after them still confirms, which
	// it could not do with a common latch.
	M.Down(EKeys::BackSpace);
	M.Down(EKeys::Gamepad_FaceButton_Right);
	M.Down(EKeys::Enter);
	EXPECT_THAT(M.Take(), ElementsAre("back", "confirm"));
}

TEST(MenuInputProcessor, AHeldEnterConfirmsOnceAndKeepsConsumingItsRepeats)
{
	FMenuInput M;
	EXPECT_TRUE(M.Down(EKeys::Enter));
	for (int32 i = 0; i < 5; ++i)
	{
		// Ticking in each round clears the latch, so it is the repeat flag alone that holds back
		// further confirms.
		M.Tick();
		EXPECT_TRUE(M.Down(EKeys::Enter, true));
		EXPECT_TRUE(M.Down(EKeys::BackSpace, true));
	}
	EXPECT_THAT(M.Take(), ElementsAre("gamepad", "confirm"));

	// A held accept button's repeats go on past the menu.
	M.Tick();
	EXPECT_FALSE(M.Down(EKeys::Gamepad_FaceButton_Bottom, true));
	EXPECT_FALSE(M.Down(EKeys::Gamepad_FaceButton_Right, true));
	EXPECT_TRUE(M.Take().empty());
}

TEST(MenuInputProcessor, TheStickPushedFurtherNavigatesTheLeftOneOnATie)
{
	struct FCase
	{
		float LeftY, RightY;
		const char* Call;
	};
	// The larger deflection wins regardless of sign: 0.2 against -0.7 picks the right stick. Stick
	// Y is positive upwards while navigating up is -1, so the sign turns over on the way.
	const FCase Cases[] = {
	    {0.6f, -0.4f, "navigate -1"}, // the left stick wins: up
	    {0.7f, -0.7f, "navigate -1"}, // equal: the left one
	    {0.2f, -0.7f, "navigate 1"},  // the right stick, down
	    {-0.5f, 0.0f, "navigate 1"},  // the threshold counts
	};
	for (const FCase& C : Cases)
	{
		FMenuInput M;
		M.P->bGamepadMode = true;
		M.Analog(EKeys::Gamepad_LeftY, C.LeftY);
		M.Analog(EKeys::Gamepad_RightY, C.RightY);
		// One tick is enough, because a new processor's repeat timers have nothing left to wait
		// for.
		M.Tick();
		EXPECT_THAT(M.Take(), ElementsAre(C.Call)) << C.LeftY << " " << C.RightY;
	}
	FMenuInput M;
	M.P->bGamepadMode = true;
	// Both axes are tried just under 0.5, one with each sign, so neither direction may act early.
	M.Analog(EKeys::Gamepad_LeftY, 0.49f);
	M.Analog(EKeys::Gamepad_RightX, -0.49f);
	M.Tick();
	EXPECT_TRUE(M.Take().empty()) << "below the threshold";
}

TEST(MenuInputProcessor, AHeldStickRepeatsEveryTwentyTwoHundredthsVerticallyAndEighteenHorizontally)
{
	FMenuInput M;
	M.P->bGamepadMode = true;
	// The push's own key event navigates first and starts the repeat timer.
	EXPECT_TRUE(M.Down(EKeys::Gamepad_LeftStick_Up));
	M.Analog(EKeys::Gamepad_LeftY, 1.0f);
	std::vector<int32> Frames;
	// Drops the navigation made by the key event, leaving only the stick's repeats to be counted.
	// After 13 ticks about 0.003 s of the 0.22 s remain and the 14th uses them up. The timer then
	// restarts at the full 0.22 s without carrying the overshoot, which keeps every gap at 14
	// frames.
	M.Take();
	for (int32 F = 1; F <= 60; ++F)
	{
		M.Tick();
		if (!M.Take().empty()) Frames.push_back(F);
	}
	// 0.22 s is 13.2 frames: the timer runs out on the 14th tick after each navigation
	// (the key's navigation came before the first tick).
	EXPECT_THAT(Frames, ElementsAre(14, 28, 42, 56));

	FMenuInput H;
	H.P->bGamepadMode = true;
	// No key event comes first here, so the timer is idle and the first tick adjusts at once. The
	// wait of 10.8 frames rounds up to 11, giving 1, 12, 23 and 34.
	H.Analog(EKeys::Gamepad_RightX, -0.8f);
	Frames.clear();
	for (int32 F = 1; F <= 40; ++F)
	{
		H.Tick();
		const std::vector<std::string> Calls = H.Take();
		if (!Calls.empty())
		{
			EXPECT_THAT(Calls, ElementsAre("adjust -1"));
			Frames.push_back(F);
		}
	}
	EXPECT_THAT(Frames, ElementsAre(1, 12, 23, 34)) << "0.18 s is 10.8 frames";
}

TEST(MenuInputProcessor, NavigationRestartsTheTimerEvenWithoutACallback)
{
	FMenuInput M;
	// With nothing bound there is no log entry to look for, so the timers are read directly. Each
	// axis has its own timer and its own length.
	M.P->OnNavigate.Unbind();
	M.P->bGamepadMode = true;
	EXPECT_TRUE(M.Down(EKeys::Gamepad_DPad_Down));
	EXPECT_FLOAT_EQ(M.P->VerticalRepeatTimer, 0.22f);
	EXPECT_TRUE(M.Down(EKeys::Gamepad_DPad_Right));
	EXPECT_FLOAT_EQ(M.P->HorizontalRepeatTimer, 0.18f);
}

TEST(MenuInputProcessor, InTheCreditsTheSidewaysInputDoesNothingAndOtherGamepadKeysCloseThemAfterTheGuard)
{
	FMenuInput M;
	M.P->bCreditsOpen = true;
	// The guard is set by hand to the time during which gamepad keys must not close the credits
	// yet.
	M.P->CreditsGuardTimer = 0.2f;
	// Left and Right are still consumed and reported; the UI subsystem ignores them there.
	EXPECT_TRUE(M.Down(EKeys::Left));
	EXPECT_THAT(M.Take(), ElementsAre("gamepad", "adjust -1"));
	M.Analog(EKeys::Gamepad_LeftX, 1.0f);
	// This tick also takes the first 1/60 s off the guard, which matters for the count below.
	M.Tick();
	EXPECT_TRUE(M.Take().empty()) << "the horizontal stick does nothing in the credits";

	EXPECT_FALSE(M.Down(EKeys::Gamepad_LeftShoulder));
	EXPECT_TRUE(M.Take().empty()) << "within the guard time";
	// With the tick above this makes twelve, nominally the whole 0.2 s. The test expects float
	// rounding to leave a tiny positive rest, so the guard still holds here and ends on the
	// thirteenth tick. Changing the frame length or the guard time moves this boundary.
	for (int32 i = 0; i < 11; ++i) M.Tick();
	EXPECT_GT(M.P->CreditsGuardTimer, 0.0f);
	EXPECT_FALSE(M.Down(EKeys::Gamepad_RightTrigger));
	M.Tick();
	EXPECT_LE(M.P->CreditsGuardTimer, 0.0f);
	// The processor reports the close but leaves bCreditsOpen set, so the next gamepad key reports
	// it again. Clearing the flag is left to whoever handles the callback.
	EXPECT_TRUE(M.Down(EKeys::Gamepad_LeftShoulder));
	EXPECT_TRUE(M.Down(EKeys::Gamepad_FaceButton_Bottom, true)) << "a held accept's repeat closes them too";
	EXPECT_FALSE(M.Down(EKeys::Escape)) << "keyboard keys do not";
	EXPECT_THAT(M.Take(), ElementsAre("close credits", "close credits"));
}

TEST(MenuInputProcessor, TheVerticalStickScrollsTheCreditsAlsoInMouseMode)
{
	FMenuInput M;
	M.P->bCreditsOpen = true;
	// Written straight to the field, because sending -0.9 through the analog handler would switch
	// to gamepad mode and defeat the test.
	M.P->RightStickY = -0.9f;
	M.Tick();
	EXPECT_THAT(M.Take(), ElementsAre("navigate 1"));
	EXPECT_FALSE(M.P->bGamepadMode);
}

TEST(MenuInputProcessor, TheMouseReturnsToMouseModeOnceAndZeroesOnlyTheLeftStick)
{
	FMenuInput M;
	// This first value passes the half-way mark and causes the switch. The small ones after it are
	// stored all the same.
	M.Analog(EKeys::Gamepad_LeftY, 0.9f);
	M.Analog(EKeys::Gamepad_LeftX, -0.3f);
	M.Analog(EKeys::Gamepad_RightY, 0.6f);
	M.Analog(EKeys::Gamepad_RightX, 0.2f);
	ASSERT_TRUE(M.P->bGamepadMode);
	EXPECT_FALSE(M.P->HandleMouseMoveEvent(M.App(), Pointer()));
	EXPECT_FALSE(M.P->HandleMouseMoveEvent(M.App(), Pointer()));
	EXPECT_THAT(M.Take(), ElementsAre("gamepad", "mouse"));
	// Only the left stick is cleared by the return to mouse mode; the right one keeps both of its
	// last values.
	EXPECT_EQ(M.P->LeftStickY, 0.0f);
	EXPECT_EQ(M.P->LeftStickX, 0.0f);
	EXPECT_EQ(M.P->RightStickY, 0.6f);
	EXPECT_EQ(M.P->RightStickX, 0.2f);

	// Setting the mode by hand adds no log entry, so the two "mouse" entries below come from the
	// button press and from the first LeaveGamepadMode call. The second call finds mouse mode and
	// reports nothing.
	M.P->bGamepadMode = true;
	EXPECT_FALSE(M.P->HandleMouseButtonDownEvent(M.App(), Pointer()));
	M.P->bGamepadMode = true;
	M.P->LeaveGamepadMode();
	M.P->LeaveGamepadMode();
	EXPECT_THAT(M.Take(), ElementsAre("mouse", "mouse"));
	// Wheel, button-up and key-up events are passed on and leave no trace in the log.
	EXPECT_FALSE(M.P->HandleMouseWheelOrGestureEvent(M.App(), Pointer(), nullptr));
	EXPECT_FALSE(M.P->HandleMouseButtonUpEvent(M.App(), Pointer()));
	EXPECT_FALSE(M.P->HandleKeyUpEvent(M.App(), FKeyEvent(EKeys::Enter)));
	EXPECT_TRUE(M.Take().empty());
}

TEST(MenuInputProcessor, AnalogInputSwitchesFromHalfADeflectionAndIsNeverConsumed)
{
	FMenuInput M;
	EXPECT_FALSE(M.Analog(EKeys::Gamepad_RightX, -0.49f));
	EXPECT_FALSE(M.P->bGamepadMode);
	// The value is far over the threshold, so only the kind of key can keep the mode unchanged.
	EXPECT_FALSE(M.Analog(EKeys::MouseX, 5.0f)) << "not a gamepad key";
	EXPECT_FALSE(M.P->bGamepadMode);
	EXPECT_FALSE(M.Analog(EKeys::Gamepad_RightX, -0.5f));
	EXPECT_TRUE(M.P->bGamepadMode);
	EXPECT_EQ(M.P->RightStickX, -0.5f);
	M.P->bMenuActive = false;
	EXPECT_FALSE(M.Analog(EKeys::Gamepad_LeftY, 0.25f));
	EXPECT_EQ(M.P->LeftStickY, 0.25f) << "kept while the menu is inactive";
}

TEST(MenuInputProcessor, TheDebugNameIsTheEnginesDefault)
{
	FMenuInput M;
	EXPECT_STREQ(M.P->GetDebugName(), "");
}

// ---- Registered with the widget application ---------------------------------------------------

TEST(MenuInputProcessorRouting, EnterAndTheAcceptButtonPressedInOneFrameConfirmOnce)
{
	FMenuInput M;
	M.App().RegisterInputPreProcessor(M.P, -1);
	M.Kit.Tick();
	// Discards anything reported during the first frame, so the expectation covers just the taps.
	M.Take();
	// Enter switches the mode and confirms, and the accept button before the same tick meets the
	// closed latch. The tap after the tick gives the second confirm.
	M.Kit.TapKey(EKeys::Enter);
	M.Kit.TapKey(EKeys::Gamepad_FaceButton_Bottom);
	M.Kit.Tick();
	M.Kit.TapKey(EKeys::Gamepad_FaceButton_Bottom);
	M.Kit.Tick();
	EXPECT_THAT(M.Take(), ElementsAre("gamepad", "confirm", "confirm"));
	EXPECT_EQ(M.App().GetLastInputOutcome().Taker, ESlateInputTaker::Nobody) << "the last event was a key-up";
	// The callbacks point into this test's local object, so the processor is taken out of the
	// application before that object goes away.
	M.App().UnregisterInputPreProcessor(M.P);
}

TEST(MenuInputProcessorRouting, AHeldDPadNavigatesAtThePlatformsRepeatAndAHeldStickAtTheMenusOwn)
{
	FMenuInput M;
	// The loop counts every call, so the mode is set in advance to keep the switch from being
	// counted as a navigation.
	M.P->bGamepadMode = true;
	M.App().RegisterInputPreProcessor(M.P);
	M.Kit.PressKey(EKeys::Gamepad_DPad_Down);
	int32 Navigations = 0;
	for (int32 F = 0; F < 60; ++F)
	{
		M.Kit.Tick();
		Navigations += static_cast<int32>(M.Take().size());
	}
	// The press, then the repeats of frames 31, 33, ... 59 (from 0.5 s, every 1/30 s).
	EXPECT_EQ(Navigations, 1 + 15);
	// Released before the stick is pushed, so that no D-pad repeat can mix with the stick's
	// frames.
	M.Kit.ReleaseKey(EKeys::Gamepad_DPad_Down);

	// In frame 1 the key event comes before the processor's tick, so that frame already counts
	// against the timer and the 14th tick is frame 14. The navigation made there restarts the
	// timer after its own countdown, so the next needs 14 more frames and falls on 28.
	M.Kit.SetStick(true, 0.0f, -1.0f);
	std::vector<int32> Frames;
	for (int32 F = 1; F <= 30; ++F)
	{
		M.Kit.Tick();
		if (!M.Take().empty()) Frames.push_back(F);
	}
	EXPECT_THAT(Frames, ElementsAre(1, 14, 28)) << "the push's key at once, then the menu's 0.22 s repeat";
	M.App().UnregisterInputPreProcessor(M.P);
}

TEST(MenuInputProcessorRouting, ConsumedKeysReachNoWidgetAndNotTheGameWhileOthersDo)
{
	FMenuInput M;
	M.App().RegisterInputPreProcessor(M.P);
	// Goes through the application this time. Its result and the recorded taker must agree: the
	// processor keeps Down, while Escape passes it and finds nobody.
	EXPECT_TRUE(M.App().ProcessKeyDownEvent(FKeyEvent(EKeys::Down)));
	EXPECT_EQ(M.App().GetLastInputOutcome().Taker, ESlateInputTaker::PreProcessor);
	EXPECT_FALSE(M.App().ProcessKeyDownEvent(FKeyEvent(EKeys::Escape)));
	EXPECT_EQ(M.App().GetLastInputOutcome().Taker, ESlateInputTaker::Nobody);
	// Mouse movement switches to mouse mode and travels on.
	M.Kit.MoveMouse(FVector2D(10, 10));
	EXPECT_FALSE(M.P->bGamepadMode);
	EXPECT_THAT(M.Take(), ElementsAre("gamepad", "navigate 1", "mouse"));
	// The frame's own pointer refresh is no mouse movement.
	M.Kit.TapKey(EKeys::Up);
	M.Kit.TickFrames(3);
	EXPECT_TRUE(M.P->bGamepadMode);
	M.App().UnregisterInputPreProcessor(M.P);
}
