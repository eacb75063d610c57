/*
 * Checks the order, timing and thread of render commands in the three modes: Inline, Deferred and
 * Threaded. Numbered commands write into a shared trace as they run, and the tests compare that
 * trace with the expected order after a pump, a flush or a mode switch. Commands hold the trace by
 * reference, so a test has to drain the queue before its locals go away. Tests that set no mode
 * count on starting in Inline.
 */
#include "RenderTestSupport.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
class RenderThread : public FRenderTest
{
};

// Three parallel lists: index i of each describes the same Add call. Add and Get take the lock, as
// commands may run on another thread; tests that read the lists directly do so once the queue has
// drained.
struct FTrace
{
	std::mutex Lock;
	std::vector<int32> Order;
	std::vector<bool> OnRenderingThread;
	std::vector<bool> OnGameThread;

	void Add(int32 Value)
	{
		std::lock_guard<std::mutex> Guard(Lock);
		Order.push_back(Value);
		// Asked from inside the command, so the answers describe the thread that runs it and not
		// the one that enqueued it.
		OnRenderingThread.push_back(IsInRenderingThread());
		OnGameThread.push_back(IsInGameThread());
	}
	std::vector<int32> Get()
	{
		std::lock_guard<std::mutex> Guard(Lock);
		return Order;
	}
};

// Enqueues 0..Count-1; command 2 enqueues 100 from inside itself, which runs at once.
void EnqueueNumbered(FTrace& Trace, int32 Count)
{
	// i is captured by value because the loop has moved on by the time a deferred command runs.
	for (int32 i = 0; i < Count; ++i)
		ENQUEUE_RENDER_COMMAND(Numbered)([&Trace, i](FRHICommandListImmediate&) {
			Trace.Add(i);
			if (i == 2)
				ENQUEUE_RENDER_COMMAND(Nested)([&Trace](FRHICommandListImmediate&) { Trace.Add(100); });
		});
}

// What EnqueueNumbered gives for a count of 8: the nested 100 comes straight after 2, not at the
// end of the queue.
const std::vector<int32> ExpectedOrder = {0, 1, 2, 100, 3, 4, 5, 6, 7};

TEST_F(RenderThread, InlineRunsAtOnceOnTheGameThread)
{
	EXPECT_EQ(GetRenderThreadMode(), ERenderThreadMode::Inline);
	EXPECT_FALSE(IsRenderingThreaded());
	EXPECT_TRUE(IsInGameThread());
	EXPECT_TRUE(IsInRenderingThread());
	FTrace Trace;
	EnqueueNumbered(Trace, 3);
	EXPECT_EQ(Trace.Get(), (std::vector<int32>{0, 1, 2, 100}));
	// A count of zero enqueues nothing, and the earlier commands ran at once, so both the queue
	// length and the pump report 0.
	EnqueueNumbered(Trace, 0);
	EXPECT_EQ(GetNumQueuedRenderCommands(), 0);
	EXPECT_EQ(PumpRenderingCommands(), 0);
	for (size_t i = 0; i < Trace.Order.size(); ++i)
	{
		EXPECT_TRUE(Trace.OnRenderingThread[i]);
		EXPECT_TRUE(Trace.OnGameThread[i]);
	}
}

TEST_F(RenderThread, DeferredWaitsForThePump)
{
	SetRenderThreadMode(ERenderThreadMode::Deferred);
	EXPECT_FALSE(IsRenderingThreaded());
	EXPECT_FALSE(IsInRenderingThread());
	FTrace Trace;
	EnqueueNumbered(Trace, 8);
	EXPECT_TRUE(Trace.Get().empty());
	EXPECT_EQ(GetNumQueuedRenderCommands(), 8);

	// The render thread lags by any number of commands; nested ones run inside their parent.
	EXPECT_EQ(PumpRenderingCommands(2), 2);
	EXPECT_EQ(Trace.Get(), (std::vector<int32>{0, 1}));
	EXPECT_EQ(PumpRenderingCommands(1), 1);
	EXPECT_EQ(Trace.Get(), (std::vector<int32>{0, 1, 2, 100}));
	// 8 queued less 2 and 1 pumped leaves 5; the nested command was never counted, neither here
	// nor in the pump's result.
	EXPECT_EQ(GetNumQueuedRenderCommands(), 5);
	ENQUEUE_RENDER_COMMAND(Late)([&Trace](FRHICommandListImmediate&) { Trace.Add(8); });
	EXPECT_EQ(GetNumQueuedRenderCommands(), 6);
	// Takes 3, 4 and 5 of the six queued, leaving 6, 7 and the late 8 to the flush.
	EXPECT_EQ(PumpRenderingCommands(3), 3);
	FlushRenderingCommands();
	EXPECT_EQ(GetNumQueuedRenderCommands(), 0);
	std::vector<int32> All = ExpectedOrder;
	All.push_back(8);
	EXPECT_EQ(Trace.Get(), All);
	for (size_t i = 0; i < Trace.Order.size(); ++i) EXPECT_TRUE(Trace.OnRenderingThread[i]);
	EXPECT_FALSE(IsInRenderingThread());
}

TEST_F(RenderThread, ThreadedRunsInOrderOnItsOwnThread)
{
	SetRenderThreadMode(ERenderThreadMode::Threaded);
	EXPECT_TRUE(IsRenderingThreaded());
	EXPECT_FALSE(IsInRenderingThread());
	FTrace Trace;
	EnqueueNumbered(Trace, 8);
	// With a thread of its own draining the queue, a pump from the game thread has nothing to do
	// and reports 0.
	EXPECT_EQ(PumpRenderingCommands(), 0);
	FlushRenderingCommands();
	EXPECT_EQ(GetNumQueuedRenderCommands(), 0);
	EXPECT_EQ(Trace.Get(), ExpectedOrder);
	for (size_t i = 0; i < Trace.Order.size(); ++i)
	{
		EXPECT_TRUE(Trace.OnRenderingThread[i]);
		EXPECT_FALSE(Trace.OnGameThread[i]);
	}
}

TEST_F(RenderThread, FlushWaitsForACommandThatIsStillRunning)
{
	SetRenderThreadMode(ERenderThreadMode::Threaded);
	std::atomic<bool> bRelease{false};
	std::atomic<bool> bFinished{false};
	ENQUEUE_RENDER_COMMAND(Slow)([&](FRHICommandListImmediate&) {
		while (!bRelease.load()) std::this_thread::yield();
		bFinished.store(true);
	});
	std::thread Releaser([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		bRelease.store(true);
	});
	FlushRenderingCommands();
	// Checked before the join, so only the flush can have waited for the command.
	EXPECT_TRUE(bFinished.load());
	Releaser.join();
}

TEST_F(RenderThread, SwitchingModesRunsWhatWasQueued)
{
	FTrace Trace;
	SetRenderThreadMode(ERenderThreadMode::Deferred);
	EnqueueNumbered(Trace, 2);
	SetRenderThreadMode(ERenderThreadMode::Threaded);
	// No pump or flush comes before this check: the switch itself must have run both commands.
	EXPECT_EQ(Trace.Get(), (std::vector<int32>{0, 1}));
	ENQUEUE_RENDER_COMMAND(Third)([&Trace](FRHICommandListImmediate&) { Trace.Add(2); });
	SetRenderThreadMode(ERenderThreadMode::Inline);
	EXPECT_EQ(Trace.Get(), (std::vector<int32>{0, 1, 2}));
	EXPECT_TRUE(IsInRenderingThread());
}

TEST_F(RenderThread, CapturesAreReleasedAfterTheCommandRan)
{
	SetRenderThreadMode(ERenderThreadMode::Deferred);
	auto Shared = std::make_shared<int32>(5);
	std::weak_ptr<int32> Weak = Shared;
	ENQUEUE_RENDER_COMMAND(Holds)([Shared](FRHICommandListImmediate&) { EXPECT_EQ(*Shared, 5); });
	// Leaves the command's captured copy as the sole owner, so Weak shows exactly when the command
	// is destroyed.
	Shared.reset();
	EXPECT_FALSE(Weak.expired());
	PumpRenderingCommands();
	EXPECT_TRUE(Weak.expired());
}

TEST_F(RenderThread, ModeCannotChangeInsideACommand)
{
	ENQUEUE_RENDER_COMMAND(TriesToSwitch)([](FRHICommandListImmediate&) {
		SetRenderThreadMode(ERenderThreadMode::Threaded);
	});
	// The request made inside the command had no effect on the mode.
	EXPECT_EQ(GetRenderThreadMode(), ERenderThreadMode::Inline);
}
}
