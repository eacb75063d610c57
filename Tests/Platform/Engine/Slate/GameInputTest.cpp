// Input in a running game: what no pre-processor and no widget takes reaches the player
// controller; the input modes decide who gets it; focus and mode changes show on the
// timeline.
#include "../../Slate/InputRoutingTestSupport.h"
#include "../Framework/FrameworkTestSupport.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/HeadlessPlatformInput.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "Host/HostTimeline.h"
#include "Widgets/SViewport.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{
FLevelDescription InputLevel()
{
	FLevelDescription Level("InputMap");
	Level.AddActor("TestRecorderActor", "Recorder");
	return Level;
}
}

// Runs each test in a started level with a real player controller and a recording widget layered
// over the game. What the layer or a pre-processor sees goes into Log, and what the game sees is
// read from the controller, so a test can tell who got an event.
class GameInputTest : public FrameworkTest
{
protected:
	void SetUp() override
	{
		FrameworkTest::SetUp();
		// Kept events outlive a session, so earlier tests' events are dropped. This has to come
		// before the level starts, because the first focus change happens during the start and one
		// test expects it on the timeline.
		FHostTimelineSession::ClearKeptEvents();
		StartLevel(InputLevel());
		Controller = Kit.PlayerController();
		ASSERT_NE(Controller, nullptr);
		Viewport = Kit.Engine()->GameViewport;
		// A layer over the game that takes the clicks and keys that reach it.
		Layer = SNew(SInputRecorder, &Log).Name("layer").bFocusable(true).bHandle(true);
		Viewport->AddViewportWidgetContent(Layer, 10);
		// One frame lays the new layer out, so that pointer events can find it.
		Kit.Tick();
	}
	void TearDown() override
	{
		// Only some tests make a processor. It is taken out before the base class tears the engine
		// down, and only while the application still exists.
		if (FSlateApplication::IsInitialized() && Processor) FSlateApplication::Get().UnregisterInputPreProcessor(Processor);
		FrameworkTest::TearDown();
	}
	FSlateApplication& App() const { return FSlateApplication::Get(); }
	FHeadlessPlatformInput& Input() const { return App().GetPlatformInput(); }
	// Runs one frame with input given at its start, as a host's script does.
	void FrameWith(TFunction<void()> Input)
	{
		// The parameter hides the fixture's Input method, so this calls the test's function.
		// Everything is captured by reference, so the handler must be removed before this returns.
		const FDelegateHandle H = FEngineFrameDelegates::OnInput.AddLambda([&](float) { Input(); });
		Kit.Tick();
		FEngineFrameDelegates::OnInput.Remove(H);
	}
	// Keeps the order in which the events were recorded, so tests can compare the sequence.
	std::vector<std::string> TimelineOf(const char* Category) const
	{
		std::vector<std::string> Out;
		for (const FHostTimelineEvent& E : FHostTimelineSession::GetKeptEvents())
			if (E.Category == Category) Out.push_back(std::string(*E.Text));
		return Out;
	}

	// Shared by the layer and the processor, so entries from both stand in order of arrival.
	FInputLog Log;
	APlayerController* Controller = nullptr;
	UGameViewportClient* Viewport = nullptr;
	TSharedPtr<SInputRecorder> Layer;
	TSharedPtr<FRecordingProcessor> Processor;
};

TEST_F(GameInputTest, KeysNoWidgetTakesReachThePlayerControllerForTheFrameTheyCameIn)
{
	EXPECT_EQ(App().GetUserFocusedWidget(0), TSharedPtr<SWidget>(Viewport->GetGameViewportWidget()));
	FrameWith([&] { Input().PressKey(EKeys::SpaceBar); });
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::SpaceBar));
	EXPECT_TRUE(Controller->WasInputKeyJustPressed(EKeys::SpaceBar));
	// A frame without input separates the two questions: the key is still down, but it was just
	// pressed only in the frame that brought it.
	Kit.Tick();
	EXPECT_FALSE(Controller->WasInputKeyJustPressed(EKeys::SpaceBar));
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::SpaceBar));
	FrameWith([&] { Input().ReleaseKey(EKeys::SpaceBar); });
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::SpaceBar));
	EXPECT_TRUE(Controller->WasInputKeyJustReleased(EKeys::SpaceBar));

	FrameWith([&] { Input().SetStick(EHeadlessStick::Right, 0.25f, -0.75f); });
	float X = 0.0f, Y = 0.0f;
	Controller->GetInputAnalogStickState(EControllerAnalogStick::CAS_RightStick, X, Y);
	EXPECT_EQ(X, 0.25f);
	EXPECT_EQ(Y, -0.75f);
	// The same stick position also acts as a key: a Y of -0.75 counts as pushing down.
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::Gamepad_RightStick_Down)) << "the stick's direction key";
}

TEST_F(GameInputTest, AFocusedWidgetOrAPreProcessorThatTakesAKeyKeepsItFromTheGame)
{
	ASSERT_TRUE(App().SetUserFocus(0, Layer));
	FrameWith([&] { Input().PressKey(EKeys::Enter); });
	EXPECT_THAT(Log, ElementsAre("layer: down Enter"));
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::Enter));

	Processor = MakeShared<FRecordingProcessor>(Log, "pre");
	Processor->bConsume = true;
	App().RegisterInputPreProcessor(Processor);
	// With the focus on the game's viewport, Tab would reach the controller, so only the consuming
	// processor can have kept it away.
	App().SetUserFocus(0, Viewport->GetGameViewportWidget());
	FrameWith([&] { Input().PressKey(EKeys::Tab); });
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::Tab));
}

TEST_F(GameInputTest, HeldKeysRepeatThroughTheEnginesFrame)
{
	Processor = MakeShared<FRecordingProcessor>(Log, "pre");
	App().RegisterInputPreProcessor(Processor);
	FrameWith([&] { Input().PressKey(EKeys::Gamepad_DPad_Up); });
	// With the frame of the press this makes 32 frames, long enough for exactly one repeat, which
	// the log marks with a star.
	Kit.TickFrames(31);
	EXPECT_THAT(Log, ElementsAre("pre: down Gamepad_DPad_Up", "pre: down Gamepad_DPad_Up*"));
}

TEST_F(GameInputTest, GameOnlyInputGivesTheClicksAndTheMouseAsLookInputToTheGame)
{
	const FVector2D Centre(960, 540);
	// Sets a known starting point for the movement measured below. The layer logs this move, so
	// the log is cleared afterwards.
	App().OnMouseMove(Centre);
	Log.clear();
	Controller->SetInputMode(FInputModeGameOnly());
	EXPECT_EQ(App().GetInputRouting(), ESlateInputRouting::GameOnly);
	EXPECT_EQ(App().GetUserFocusedWidget(0), TSharedPtr<SWidget>(Viewport->GetGameViewportWidget()));
	FrameWith(
	    [&]
	    {
		    App().OnMouseDown(EKeys::LeftMouseButton, Centre);
		    App().OnMouseMove(Centre + FVector2D(12, 5));
		    App().OnMouseMove(Centre + FVector2D(20, 5));
	    });
	EXPECT_TRUE(Log.empty()) << "no widget gets input";
	EXPECT_TRUE(Controller->WasInputKeyJustPressed(EKeys::LeftMouseButton));
	float DX = 0.0f, DY = 0.0f;
	Controller->GetInputMouseDelta(DX, DY);
	// The frame's moves add up: X goes from 960 to 972 to 980, which is 12 + 8 = 20. Y goes down
	// the screen by 5 once, and the sign is turned round, giving -5.
	EXPECT_EQ(DX, 20.0f);
	EXPECT_EQ(DY, -5.0f) << "up is positive";
	Kit.Tick();
	Controller->GetInputMouseDelta(DX, DY);
	EXPECT_EQ(DX, 0.0f) << "the movement is the frame's";

	FInputModeGameAndUI Menu;
	Menu.SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock).SetHideCursorDuringCapture(false);
	Controller->SetInputMode(Menu);
	// Goes back from 980 to 960, so a delta of -20 would appear if this still counted as look
	// input. The layer receives the move instead.
	FrameWith([&] { App().OnMouseMove(Centre); });
	Controller->GetInputMouseDelta(DX, DY);
	EXPECT_EQ(DX, 0.0f) << "a visible pointer is no look input";
	FrameWith([&] { App().OnMouseDown(EKeys::RightMouseButton, Centre); });
	EXPECT_THAT(Log, ElementsAre("layer: move", "layer: press"));
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::RightMouseButton)) << "the layer took it";
}

TEST_F(GameInputTest, UIOnlyInputKeepsEverythingFromTheGameAndModesMoveOnlyTheFocusTheyName)
{
	App().SetUserFocus(0, Viewport->GetGameViewportWidget());
	Controller->SetInputMode(FInputModeGameAndUI());
	EXPECT_EQ(App().GetUserFocusedWidget(0), TSharedPtr<SWidget>(Viewport->GetGameViewportWidget()));
	Controller->SetInputMode(FInputModeUIOnly().SetWidgetToFocus(Layer));
	EXPECT_EQ(App().GetInputRouting(), ESlateInputRouting::UIOnly);
	EXPECT_EQ(App().GetUserFocusedWidget(0), TSharedPtr<SWidget>(Layer));
	// The layer now sees the key but doesn't take it. In the other modes an untaken key goes on to
	// the game, so this shows that the routing itself stops it.
	Layer->bHandle = false;
	FrameWith([&] { Input().PressKey(EKeys::Escape); });
	EXPECT_THAT(Log, ElementsAre("layer: down Escape"));
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::Escape));
}

TEST_F(GameInputTest, TheCursorAndTheModesAndFocusChangesShowOnTheTimeline)
{
	Controller->SetShowMouseCursor(true);
	EXPECT_TRUE(App().GetPlatformCursor()->IsShown());
	Controller->SetInputMode(FInputModeGameAndUI());
	// Setting the same mode again must add nothing: the expected timeline has one entry for the
	// two calls.
	Controller->SetInputMode(FInputModeGameAndUI());
	App().SetUserFocus(0, Layer);
	Controller->SetShowMouseCursor(false);
	EXPECT_FALSE(App().GetPlatformCursor()->IsShown());
	Controller->SetInputMode(FInputModeGameOnly());
	EXPECT_THAT(TimelineOf("input"), ElementsAre("cursor shown", "mode game and UI", "cursor hidden", "mode game only"));
	// The first change comes from starting the level, the second from the direct call, and the
	// third from the game-only mode, which moves the focus back to the viewport. The game and UI
	// mode moves none.
	EXPECT_THAT(TimelineOf("focus"),
	            ElementsAre("none -> SViewport (set directly)", "SViewport -> SInputRecorder (set directly)",
	                        "SInputRecorder -> SViewport (set directly)"));
}
