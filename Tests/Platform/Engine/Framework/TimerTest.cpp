// World timers.
#include "FrameworkTestSupport.h"

// Starts a level with two recorder actors that count their timer calls apart, so two timers can be
// compared in one run.
class FrameworkTimerTest : public FrameworkTest
{
protected:
	void SetUp() override
	{
		FrameworkTest::SetUp();
		FLevelDescription Level("TimerMap");
		Level.AddActor("TestRecorderActor", "A");
		Level.AddActor("TestRecorderActor", "B");
		StartLevel(Level);
		A = Actor("A");
		B = Actor("B");
	}
	// Asked from the world each time, because the timer manager belongs to the world.
	FTimerManager& Timers() const { return Kit.World()->GetTimerManager(); }

	ATestRecorderActor* A = nullptr;
	ATestRecorderActor* B = nullptr;
};

TEST_F(FrameworkTimerTest, TheFirstCallComesAfterTheRateThenEveryRateWhenLooping)
{
	FTimerHandle Once, Loop;
	Timers().SetTimer(Once, A, &ATestRecorderActor::OnTimer, 0.5f, false);
	Timers().SetTimer(Loop, B, &ATestRecorderActor::OnTimer, 0.5f, true);
	Kit.Tick(0.25f);
	EXPECT_EQ(A->TimerCalls + B->TimerCalls, 0);
	EXPECT_FLOAT_EQ(Timers().GetTimerRemaining(Once), 0.25f);
	// Time is now 1.0 s: the single timer fired at 0.5, the looping one at 0.5 and 1.0.
	Kit.TickFrames(3, 0.25f);
	EXPECT_EQ(A->TimerCalls, 1);
	EXPECT_EQ(B->TimerCalls, 2);
	EXPECT_FALSE(Timers().IsTimerActive(Once));
	EXPECT_TRUE(Timers().IsTimerActive(Loop));
	// A timer that has finished answers -1, which no running countdown can be mistaken for.
	EXPECT_EQ(Timers().GetTimerRemaining(Once), -1.0f);
}

TEST_F(FrameworkTimerTest, SettingATimerAgainOnAPendingHandleRestartsIt)
{
	FTimerHandle Handle;
	Timers().SetTimer(Handle, A, &ATestRecorderActor::OnTimer, 1.0f, false);
	// SetTimer writes a new value into the handle it is given, so the old one is copied to be
	// checked later.
	const FTimerHandle First = Handle;
	Kit.TickFrames(3, 0.25f); // 0.75 s into the first countdown
	Timers().SetTimer(Handle, A, &ATestRecorderActor::OnTimer, 1.0f, false);
	EXPECT_NE(Handle, First);
	EXPECT_FALSE(Timers().IsTimerActive(First));
	// 1.5 s have passed in all, but 0.75 s since the restart; the call is due one more quarter
	// second later.
	Kit.TickFrames(3, 0.25f); // past the first countdown's end
	EXPECT_EQ(A->TimerCalls, 0);
	Kit.Tick(0.25f);
	EXPECT_EQ(A->TimerCalls, 1);
	EXPECT_EQ(Timers().GetNumTimers(), 0);
}

TEST_F(FrameworkTimerTest, ATimerOfADestroyedObjectIsDroppedWithoutACall)
{
	FTimerHandle ForA, ForB;
	Timers().SetTimer(ForA, A, &ATestRecorderActor::OnTimer, 0.25f, true);
	Timers().SetTimer(ForB, B, &ATestRecorderActor::OnTimer, 0.25f, true);
	// Destroyed before the first period ends. The manager must notice this itself, since ForB is
	// never cleared.
	B->Destroy();
	Kit.Tick(0.25f);
	EXPECT_EQ(FFrameworkEventLog::Count("Timer:A"), 1);
	EXPECT_EQ(FFrameworkEventLog::Count("Timer:B"), 0);
	EXPECT_FALSE(Timers().IsTimerActive(ForB));
	EXPECT_TRUE(Timers().IsTimerActive(ForA));
}

// One long tick of 1.0 s makes up all four periods of 0.25 s, and the next countdown starts whole.
TEST_F(FrameworkTimerTest, ALoopingTimerIsCalledOncePerElapsedPeriod)
{
	FTimerHandle Handle;
	Timers().SetTimer(Handle, A, &ATestRecorderActor::OnTimer, 0.25f, true);
	Kit.Tick(1.0f);
	EXPECT_EQ(A->TimerCalls, 4);
	EXPECT_FLOAT_EQ(Timers().GetTimerRemaining(Handle), 0.25f);
}

TEST_F(FrameworkTimerTest, FirstDelayReplacesTheRateForTheFirstCallOnly)
{
	struct FCase
	{
		float FirstDelay;
		int32 CallsAfterQuarter;
		int32 CallsAfterOneAndQuarter;
	};
	// A negative first delay means "the rate"; 0 calls on the next tick.
	for (const FCase& C : {FCase{-1.0f, 0, 1}, FCase{0.0f, 1, 2}, FCase{0.25f, 1, 2}, FCase{1.25f, 0, 1}})
	{
		int32 Calls = 0;
		FTimerHandle Handle;
		Timers().SetTimer(Handle, [&Calls]() { ++Calls; }, 1.0f, true, C.FirstDelay);
		Kit.Tick(0.25f);
		EXPECT_EQ(Calls, C.CallsAfterQuarter) << C.FirstDelay;
		Kit.Tick(1.0f);
		EXPECT_EQ(Calls, C.CallsAfterOneAndQuarter) << C.FirstDelay;
		// Calls lives for one case, and the looping timer holds a reference to it, so the timer
		// must go before the case ends.
		Timers().ClearTimer(Handle);
		EXPECT_FALSE(Handle.IsValid());
	}
}

TEST_F(FrameworkTimerTest, ARateOfZeroOrLessOnlyClears)
{
	FTimerHandle Handle;
	Timers().SetTimer(Handle, A, &ATestRecorderActor::OnTimer, 0.25f, true);
	// The rate of 0 still clears the timer pending on this handle and starts no new one, which
	// leaves the handle invalid.
	Timers().SetTimer(Handle, A, &ATestRecorderActor::OnTimer, 0.0f, true);
	EXPECT_FALSE(Handle.IsValid());
	Kit.Tick(1.0f);
	EXPECT_EQ(A->TimerCalls, 0);
	EXPECT_EQ(Timers().GetNumTimers(), 0);
}

// Early is set second but falls due first. Late and Tie share 0.75 s and run in the order they
// were set.
TEST_F(FrameworkTimerTest, TimersDueInOneTickRunInTheOrderTheyFallDue)
{
	TArray<FString> Order;
	FTimerHandle Late, Early, Tie;
	Timers().SetTimer(Late, [&Order]() { Order.Add("Late"); }, 0.75f, false);
	Timers().SetTimer(Early, [&Order]() { Order.Add("Early"); }, 0.25f, false);
	Timers().SetTimer(Tie, [&Order]() { Order.Add("Tie"); }, 0.75f, false);
	Kit.Tick(1.0f);
	EXPECT_EQ(Order, (TArray<FString>{"Early", "Late", "Tie"}));
}

TEST_F(FrameworkTimerTest, ATimerSetFromACallbackStartsCountingInTheNextTick)
{
	int32 Inner = 0;
	FTimerHandle Outer, InnerHandle;
	Timers().SetTimer(Outer,
	                  [&]()
	                  {
		                  // First delay 0 makes it due at once, and the long tick has 0.75 s left
		                  // when it is set; even so it must wait for the next tick.
		                  Timers().SetTimer(InnerHandle, [&Inner]() { ++Inner; }, 0.25f, false, 0.0f);
	                  },
	                  0.25f, false);
	Kit.Tick(1.0f);
	EXPECT_EQ(Inner, 0);
	EXPECT_TRUE(Timers().IsTimerActive(InnerHandle));
	// Even a tiny tick is enough, as the first delay is 0 and the rate of 0.25 s does not apply
	// yet.
	Kit.Tick(0.01f);
	EXPECT_EQ(Inner, 1);
}

TEST_F(FrameworkTimerTest, ACallbackMayRestartItsOwnTimer)
{
	int32 Calls = 0;
	FTimerHandle Handle;
	TFunction<void()> Callback;
	// The callback is held by reference inside itself, so the variable must outlive the timer; the
	// timer gets its own copy on each restart.
	Callback = [&]()
	{
		++Calls;
		// Calls come at 0.5, 1.0 and 1.5 s. The third sets nothing, so the remaining half second
		// brings no fourth call and the handle goes inactive.
		if (Calls < 3) Timers().SetTimer(Handle, TFunction<void()>(Callback), 0.5f, false);
	};
	Timers().SetTimer(Handle, TFunction<void()>(Callback), 0.5f, false);
	Kit.TickFrames(8, 0.25f);
	EXPECT_EQ(Calls, 3);
	EXPECT_FALSE(Timers().IsTimerActive(Handle));
}

TEST_F(FrameworkTimerTest, ClearAllTimersForObjectStopsOnlyThatObjectsTimers)
{
	FTimerHandle ForA1, ForA2, ForB;
	Timers().SetTimer(ForA1, A, &ATestRecorderActor::OnTimer, 0.25f, true);
	Timers().SetTimer(ForA2, A, &ATestRecorderActor::OnTimer, 0.5f, true);
	Timers().SetTimer(ForB, B, &ATestRecorderActor::OnTimer, 0.25f, true);
	// Both of A's timers go with one call and without their handles; B's timer keeps its
	// countdown.
	Timers().ClearAllTimersForObject(A);
	Kit.Tick(0.5f);
	EXPECT_EQ(A->TimerCalls, 0);
	EXPECT_EQ(B->TimerCalls, 2);
	// The second period ended exactly at 0.5 s, so the next one has just begun.
	EXPECT_FLOAT_EQ(Timers().GetTimerElapsed(ForB), 0.0f);
	EXPECT_FLOAT_EQ(Timers().GetTimerRate(ForB), 0.25f);
}
