// The core ticker.
#include "Containers/Ticker.h"
#include "FrameworkTestSupport.h"
#include "Kismet/GameplayStatics.h"

// Starts a level with one recorder actor, whose tick and lifetime some of the tests use to drive
// the ticker.
class FrameworkTickerTest : public FrameworkTest
{
protected:
	void SetUp() override
	{
		FrameworkTest::SetUp();
		FLevelDescription Level("TickerMap");
		Level.AddActor("TestRecorderActor", "A");
		StartLevel(Level);
	}
	// The core ticker is shared by the whole process, so tests compare its count with an earlier
	// reading and not with a fixed number.
	FTSTicker& Ticker() const { return FTSTicker::GetCoreTicker(); }
};

TEST_F(FrameworkTickerTest, ATickerAddedDuringAFrameFirstRunsInTheNextFrame)
{
	int32 Calls = 0;
	Actor("A")->OnTick = [&](ATestRecorderActor& Self, float)
	{
		// The counter lets the first actor tick alone add a ticker; without it each frame would
		// add another and Calls would grow faster.
		if (Self.Counter++ == 0)
			FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&Calls](float) { return ++Calls > 0; }));
	};
	Kit.Tick();
	EXPECT_EQ(Calls, 0);
	Kit.Tick();
	EXPECT_EQ(Calls, 1);
	Kit.Tick();
	EXPECT_EQ(Calls, 2);
}

TEST_F(FrameworkTickerTest, ATickerAddedFromATickerCallbackAlsoWaitsAFrame)
{
	int32 Inner = 0;
	bool bAdded = false;
	Ticker().AddTicker(FTickerDelegate::CreateLambda(
		[&](float)
		{
			// The outer ticker stays alive, so the flag keeps it from adding an inner one each
			// frame.
			if (!bAdded)
			{
				bAdded = true;
				FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&Inner](float) { return ++Inner > 0; }));
			}
			return true;
		}));
	Kit.Tick();
	EXPECT_TRUE(bAdded);
	EXPECT_EQ(Inner, 0);
	Kit.Tick();
	EXPECT_EQ(Inner, 1);
}

TEST_F(FrameworkTickerTest, ATickerRunsUntilItsCallbackAnswersFalse)
{
	int32 Calls = 0;
	const int32 Before = Ticker().GetNumTickers();
	// Answers true on calls 1 and 2 and false on call 3, so seven of the ten frames find it gone.
	Ticker().AddTicker(FTickerDelegate::CreateLambda([&Calls](float) { return ++Calls < 3; }));
	EXPECT_EQ(Ticker().GetNumTickers(), Before + 1);
	Kit.TickFrames(10);
	EXPECT_EQ(Calls, 3);
	EXPECT_EQ(Ticker().GetNumTickers(), Before);
}

TEST_F(FrameworkTickerTest, ADelayedTickerRunsEveryDelayWithTheTimeSinceItLastRan)
{
	TArray<float> Deltas;
	Ticker().AddTicker(FTickerDelegate::CreateLambda(
		                   [&Deltas](float Delta)
		                   {
			                   Deltas.Add(Delta);
			                   return true;
		                   }),
	                   0.5f);
	// The frames add up to 1.25 s, so the ticker runs at 0.5 and 1.0 s and 0.25 s is left over. It
	// gets the 0.5 s since its last run, not the 0.25 s of the frame.
	Kit.TickFrames(5, 0.25f);
	EXPECT_EQ(Deltas, (TArray<float>{0.5f, 0.5f}));
}

TEST_F(FrameworkTickerTest, RemoveTickerStopsItAlsoFromInsideItsCallback)
{
	int32 Calls = 0;
	FTSTicker::FDelegateHandle Handle;
	// The lambda holds the handle by reference: it is still empty when the lambda is made, but
	// filled before the first tick runs it.
	Handle = Ticker().AddTicker(FTickerDelegate::CreateLambda(
		[&](float)
		{
			++Calls;
			FTSTicker::RemoveTicker(Handle);
			// True would keep the ticker going, so it is the removal that ends it after one call.
			return true;
		}));
	Kit.TickFrames(3);
	EXPECT_EQ(Calls, 1);

	int32 Other = 0;
	const FTSTicker::FDelegateHandle OtherHandle = Ticker().AddTicker("Other", 0.0f, [&Other](float) { return ++Other > 0; });
	FTSTicker::RemoveTicker(OtherHandle);
	Kit.TickFrames(3);
	EXPECT_EQ(Other, 0);
}

TEST_F(FrameworkTickerTest, TheTickerRunsWhilePausedOnRealTime)
{
	float Last = 0.0f;
	int32 Calls = 0;
	Ticker().AddTicker(FTickerDelegate::CreateLambda(
		[&](float Delta)
		{
			Last = Delta;
			return ++Calls > 0;
		}));
	// Dilated time would give a delta of 0.125 and paused game time no call at all; the expected
	// 0.5 is the real frame time.
	UGameplayStatics::SetGlobalTimeDilation(Kit.World(), 0.25f);
	Kit.SetPaused(true);
	Kit.TickFrames(2, 0.5f);
	EXPECT_EQ(Calls, 2);
	EXPECT_EQ(Last, 0.5f);
}

TEST_F(FrameworkTickerTest, ATickerBoundToAnObjectEndsWithTheObject)
{
	ATestRecorderActor* A = Actor("A");
	int32 Calls = 0;
	// The weak lambda does not keep the actor alive, and once the actor is destroyed its callback
	// is no longer called.
	Ticker().AddTicker(FTickerDelegate::CreateWeakLambda(A, [&Calls](float) { return ++Calls > 0; }));
	Kit.Tick();
	EXPECT_EQ(Calls, 1);
	A->Destroy();
	Kit.TickFrames(2);
	EXPECT_EQ(Calls, 1);
}
