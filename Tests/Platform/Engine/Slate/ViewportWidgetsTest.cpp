// The engine's widget application, the game window and the viewport's widget layers.
#include "../Framework/FrameworkTestSupport.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/SViewport.h"
#include "Widgets/SWeakWidget.h"
#include "Widgets/SWindow.h"

namespace
{
FLevelDescription RecorderLevel()
{
	FLevelDescription Level("ViewportMap");
	Level.AddActor("TestRecorderActor", "Recorder");
	return Level;
}

// Gives the innermost widget under the point, or null if there is none. The raw pointer is meant
// for comparing identity, and nothing here keeps the widget alive.
const SWidget* WidgetHitAt(const FVector2D& Point)
{
	const FWidgetPath Path = FSlateApplication::Get().LocateWidgetUnder(Point);
	return Path.IsValid() ? Path.GetLastWidget().Widget.Get() : nullptr;
}
}

// Starts no level of its own: each test builds its kit as a local, so it can choose the options
// and look at the state before and after the kit's lifetime.
class ViewportWidgetsTest : public FrameworkTest
{
};

TEST_F(ViewportWidgetsTest, StartingTheGameMakesTheApplicationAndAWindowOfTheViewportsSize)
{
	ASSERT_FALSE(FSlateApplication::IsInitialized());
	{
		// The inner scope ends the kit, and with it the game, so the check after it sees what the
		// shutdown leaves behind.
		FEngineTestKit Kit(RecorderLevel(), NoSubsystems());
		ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
		ASSERT_TRUE(FSlateApplication::IsInitialized());
		UGameViewportClient* Viewport = Kit.Engine()->GameViewport;
		const TSharedPtr<SWindow> Window = Viewport->GetWindow();
		ASSERT_TRUE(Window.IsValid());
		EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), 1);
		EXPECT_EQ(Window->GetSizeInScreen(), FVector2D(1920, 1080));
		EXPECT_EQ(Window->GetContent().Get(), static_cast<SWidget*>(Viewport->GetGameViewportWidget().Get()));
		// Resizing the viewport has to resize the window with it.
		Viewport->SetViewportSize(FVector2D(800, 450));
		EXPECT_EQ(Window->GetSizeInScreen(), FVector2D(800, 450));
	}
	EXPECT_FALSE(FSlateApplication::IsInitialized());

	// An application that was there before the game stays after it.
	FSlateApplication::Create();
	{
		FEngineTestKit Kit(RecorderLevel(), NoSubsystems());
		ASSERT_TRUE(Kit.IsRunning());
	}
	EXPECT_TRUE(FSlateApplication::IsInitialized());
	// The application survives, but the game's own window must be gone from it.
	EXPECT_TRUE(FSlateApplication::Get().GetTopLevelWindows().IsEmpty());
	// Whoever created the application shuts it down. Left running, it would break the check at the
	// top of this test if the test is repeated in the same process.
	FSlateApplication::Shutdown();
}

TEST_F(ViewportWidgetsTest, LayersStackByZOrderAndComeOutAgain)
{
	FEngineTestKit Kit(RecorderLevel(), NoSubsystems());
	UGameViewportClient* Viewport = Kit.Engine()->GameViewport;
	TSharedRef<SColorBlock> Root = SNew(SColorBlock), Credits = SNew(SColorBlock), Fade = SNew(SColorBlock);
	// A weak widget doesn't keep its content alive, so the references held in this test do that.
	TSharedRef<SWeakWidget> RootLayer = SNew(SWeakWidget).PossiblyNullContent(Root);
	TSharedRef<SWeakWidget> CreditsLayer = SNew(SWeakWidget).PossiblyNullContent(Credits);
	TSharedRef<SWeakWidget> FadeLayer = SNew(SWeakWidget).PossiblyNullContent(Fade);
	// Added in the order 100, 10, 20, so stacking by order of arrival would put the credits on
	// top, not the fade.
	Viewport->AddViewportWidgetContent(FadeLayer, 100);
	Viewport->AddViewportWidgetContent(RootLayer, 10);
	Viewport->AddViewportWidgetContent(CreditsLayer, 20);
	EXPECT_EQ(Viewport->GetNumViewportWidgets(), 3);
	Kit.Tick();
	// Every layer fills the viewport; the highest Z-order is on top.
	EXPECT_EQ(Root->GetCachedGeometry().GetLocalSize(), FVector2D(1920, 1080));
	EXPECT_EQ(WidgetHitAt(FVector2D(960, 540)), &*Fade);

	Viewport->RemoveViewportWidgetContent(FadeLayer);
	Viewport->RemoveViewportWidgetContent(Fade); // not a layer: nothing happens
	// Hit tests answer from the last laid-out frame, so a tick has to follow each removal before
	// the next one is checked.
	Kit.Tick();
	EXPECT_EQ(Viewport->GetNumViewportWidgets(), 2);
	EXPECT_EQ(WidgetHitAt(FVector2D(960, 540)), &*Credits);
	Viewport->RemoveViewportWidgetContent(CreditsLayer);
	Kit.Tick();
	EXPECT_EQ(WidgetHitAt(FVector2D(960, 540)), &*Root);
	// Removing the other layers leaves this one whole: the block still sits inside its wrapper.
	EXPECT_EQ(Root->GetParentWidget().Get(), static_cast<SWidget*>(&*RootLayer));
}

TEST_F(ViewportWidgetsTest, WidgetsTickAfterTheWorldAndTheTickablesAlsoWhilePaused)
{
	FEngineTestKit Kit(RecorderLevel(), NoSubsystems());
	FTestTickable Tickable("Menu");
	// Lets this object tick while the game is paused, too.
	Tickable.bWhenPaused = true;
	TSharedRef<SColorBlock> Block = SNew(SColorBlock);
	// A period of 0 makes the timer due on every frame, and Continue keeps it registered after
	// each run.
	Block->RegisterActiveTimer(0.0f, FWidgetActiveTimerDelegate::CreateLambda([](double, float) {
		FFrameworkEventLog::Add("SlateTimer");
		return EActiveTimerReturnType::Continue;
	}));
	Kit.Engine()->GameViewport->AddViewportWidgetContent(Block, 10);
	Kit.Tick(); // laid out
	// Drops what the layout frame logged, so the positions below all come from a single frame.
	FFrameworkEventLog::Clear();
	Kit.Tick();
	const int32 ActorTick = FFrameworkEventLog::IndexOf("Tick:Recorder");
	const int32 TickableTick = FFrameworkEventLog::IndexOf("Tickable:Menu");
	const int32 Timer = FFrameworkEventLog::IndexOf("SlateTimer");
	ASSERT_GE(ActorTick, 0);
	ASSERT_GE(TickableTick, 0);
	// These are positions in the log, so a greater one means later. The actor's and the tickable's
	// are known to be at least 0, so this also shows that the timer ran.
	EXPECT_GT(Timer, ActorTick);
	EXPECT_GT(Timer, TickableTick);

	Kit.SetPaused(true);
	FFrameworkEventLog::Clear();
	Kit.TickFrames(2);
	// Two paused frames give two timer runs and no actor tick: widgets go on while the world
	// stands still.
	EXPECT_EQ(FFrameworkEventLog::Count("SlateTimer"), 2);
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:Recorder"), 0);
}

TEST_F(ViewportWidgetsTest, TheStartParametersSetTheViewportSize)
{
	FEngineTestKitOptions Options = NoSubsystems();
	// Differs from the 1920 by 1080 seen without this option, so the checks can't pass on the
	// default.
	Options.ViewportSize = FVector2D(640, 360);
	FEngineTestKit Kit(RecorderLevel(), Options);
	ASSERT_TRUE(Kit.IsRunning());
	FVector2D Size;
	Kit.Engine()->GameViewport->GetViewportSize(Size);
	EXPECT_EQ(Size, FVector2D(640, 360));
	EXPECT_EQ(Kit.Engine()->GameViewport->GetWindow()->GetSizeInScreen(), FVector2D(640, 360));
}
