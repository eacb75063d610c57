// Active timers: run once a frame (or period) from the frame after their widget was laid
// out, until they stop or their widget goes.
#include "SlateTestWidgets.h"
#include "Testing/SlateTestKit.h"
#include "Widgets/SBoxPanel.h"

#include <gtest/gtest.h>

namespace
{
// A leaf that keeps a record of each timer run; the three arrays grow together, so index i in each
// describes the same run.
class STimedLeaf : public STestLeaf
{
public:
	EActiveTimerReturnType OnTimer(double Time, float Delta)
	{
		Calls.Add(Delta);
		Times.Add(Time);
		// What the widget's layout looked like when its timer ran.
		LaidOutWidths.Add(static_cast<float>(GetCachedGeometry().GetLocalSize().X));
		// The run is already counted here, so with StopAfter = 2 the first call returns Continue
		// and the second returns Stop.
		return Calls.Num() >= StopAfter ? EActiveTimerReturnType::Stop : EActiveTimerReturnType::Continue;
	}
	TArray<float> Calls;
	TArray<double> Times;
	TArray<float> LaidOutWidths;
	int32 StopAfter = 1000;
};

TSharedRef<STimedLeaf> MakeTimed()
{
	TSharedRef<STimedLeaf> W = SNew(STimedLeaf).Size(FVector2D(30, 10));
	// A period of zero asks for a run on every frame. The SP binding holds the widget weakly, so
	// the timer does not keep it alive.
	W->RegisterActiveTimer(0.0f, FWidgetActiveTimerDelegate::CreateSP(W, &STimedLeaf::OnTimer));
	return W;
}
}

TEST(ActiveTimers, AWidgetsTimerFirstRunsOnTheFrameAfterItWasLaidOut)
{
	FSlateTestKit Kit(FVector2D(200, 100));
	TSharedRef<STimedLeaf> W = MakeTimed();
	Kit.TickFrames(3);
	EXPECT_TRUE(W->Calls.IsEmpty()); // not in a window yet
	Kit.SetContent(W);
	Kit.Tick(0.25f);
	EXPECT_TRUE(W->Calls.IsEmpty()); // laid out during this frame
	Kit.Tick(0.5f);
	ASSERT_EQ(W->Calls.Num(), 1);
	// The delta is that of the frame itself, 0.5, not the 0.75 that has passed since the content
	// was set.
	EXPECT_FLOAT_EQ(W->Calls[0], 0.5f);
	// The leaf asks for a width of 30 but fills the 200 wide window, so 200 can only come from a
	// finished layout.
	EXPECT_FLOAT_EQ(W->LaidOutWidths[0], 200.0f);
	Kit.Tick(0.125f);
	ASSERT_EQ(W->Calls.Num(), 2);
	EXPECT_FLOAT_EQ(W->Calls[1], 0.125f);
	EXPECT_DOUBLE_EQ(W->Times[1] - W->Times[0], 0.125);
}

TEST(ActiveTimers, StoppingUnregistersAndAGoneWidgetDropsItsTimer)
{
	FSlateTestKit Kit(FVector2D(100, 100));
	TSharedPtr<STimedLeaf> W = MakeTimed();
	W->StopAfter = 2;
	Kit.SetContent(W.ToSharedRef());
	// Frame one lays the widget out, frames two and three run the timer, and the Stop from the
	// second run leaves nothing for the other three.
	Kit.TickFrames(6);
	EXPECT_EQ(W->Calls.Num(), 2);

	int32 Calls = 0;
	TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
	TSharedPtr<STestLeaf> Owner = SNew(STestLeaf);
	Box->AddSlot()[Owner.ToSharedRef()];
	// The lambda never returns Stop, so only the loss of its widget can end this timer.
	Owner->RegisterActiveTimer(0.0f, FWidgetActiveTimerDelegate::CreateLambda([&](double, float) {
		++Calls;
		return EActiveTimerReturnType::Continue;
	}));
	Kit.SetContent(Box);
	Kit.TickFrames(2);
	EXPECT_EQ(Calls, 1);
	// The box and Owner both hold the widget, so both references have to go before it is
	// destroyed.
	Box->ClearChildren();
	Owner.Reset();
	Kit.TickFrames(2);
	EXPECT_EQ(Calls, 1);
}

TEST(ActiveTimers, ATimerBoundToAnotherObjectStopsWithThatObject)
{
	FSlateTestKit Kit(FVector2D(100, 100));
	TSharedRef<STestLeaf> Host = SNew(STestLeaf);
	TSharedPtr<STimedLeaf> Target = SNew(STimedLeaf);
	// Host carries the timer and is the one in the window; Target only receives the calls and is
	// never laid out.
	const TSharedRef<FActiveTimerHandle> Handle =
		Host->RegisterActiveTimer(0.0f, FWidgetActiveTimerDelegate::CreateSP(Target, &STimedLeaf::OnTimer));
	Kit.SetContent(Host);
	Kit.TickFrames(2);
	EXPECT_EQ(Target->Calls.Num(), 1);
	Target.Reset();
	EXPECT_FALSE(Handle->IsBound());
	Kit.TickFrames(2); // runs nothing, and drops the timer
	// A count of one means that the local Handle is the last owner, so the timer has been dropped
	// from wherever it was registered.
	EXPECT_EQ(Handle.GetSharedReferenceCount(), 1);
}

TEST(ActiveTimers, APeriodicTimerRunsOncePerPeriodWithTheTimeSinceItLastRan)
{
	FSlateTestKit Kit(FVector2D(100, 100));
	TSharedRef<STimedLeaf> W = SNew(STimedLeaf);
	Kit.SetContent(W);
	Kit.Tick(0.1f);
	W->RegisterActiveTimer(0.5f, FWidgetActiveTimerDelegate::CreateSP(W, &STimedLeaf::OnTimer));
	Kit.TickFrames(12, 0.1f); // 1.2 s: runs at 0.6 and 1.1 (from the registration at 0.1)
	ASSERT_EQ(W->Calls.Num(), 2);
	// The tolerance absorbs the rounding that builds up when 0.1f is added repeatedly.
	EXPECT_NEAR(W->Calls[0], 0.5f, 1e-5f);
	EXPECT_NEAR(W->Calls[1], 0.5f, 1e-5f);
}
