/*
 * Runs render commands in one of three modes: at once on the calling thread, queued for
 * PumpRenderingCommands, or queued for a dedicated thread. Each path ends in RunCommandBody, which
 * holds the render lock, times the work and logs the command. Recorded GPU work gathers in an open
 * batch that is submitted when it grows large, when the GPU is idle, when the queue runs dry or at
 * the end of a frame. The queue's mutex is released before a command runs, so others can keep
 * enqueuing.
 */
#include "RenderingThread.h"

#include "Private/RenderInternal.h"
#include "RHICommandList.h"
#include "RenderLogs.h"
#include "RenderPassLog.h"
#include "RenderTime.h"
#include "Engine/Engine.h"
#include "Vulkan/VulkanContext.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace
{
struct FQueuedCommand
{
	const TCHAR* Name = TEXT("");
	std::unique_ptr<TvRender::IRenderCommand> Command;
};

// Lock guards Queue and, while the thread runs, the three flags. Changed serves both the render
// thread and flushing callers, so wakers use notify_all and waiters recheck their own condition.
struct FRenderThreadState
{
	std::mutex Lock;
	std::condition_variable Changed;
	std::deque<FQueuedCommand> Queue;
	std::atomic<ERenderThreadMode> Mode{ERenderThreadMode::Inline};
	std::thread Thread;
	std::atomic<std::thread::id> ThreadId{};
	bool bStop = false;
	bool bBusy = false;
	bool bFlushing = false;

	~FRenderThreadState() { StopThread(); }

	void StopThread()
	{
		{
			std::lock_guard<std::mutex> Guard(Lock);
			bStop = true;
		}
		Changed.notify_all();
		// The thread's loop leaves only with an empty queue, so joining also runs what was still
		// queued.
		if (Thread.joinable()) Thread.join();
		bStop = false;
		ThreadId.store(std::thread::id());
	}
};

FRenderThreadState& State()
{
	// A static object, so that a render thread still running at exit is drained and joined.
	static FRenderThreadState S;
	return S;
}

// Taken during static initialization, so the game thread is the one that initializes this file's
// globals.
const std::thread::id GGameThreadId = std::this_thread::get_id();
constexpr std::chrono::microseconds IdleBeforeSubmit{1000};
thread_local int32 GExecutingDepth = 0;
thread_local const TCHAR* GCurrentCommand = nullptr;

template <typename FExecute>
void RunCommandBody(const TCHAR* Name, FExecute&& Execute)
{
	const TvRender::FRenderTimeScope Timing;
	// Recursive, because a command may run another command or submit a batch while this thread
	// already holds it.
	std::lock_guard<std::recursive_mutex> RenderLock(TvVulkan::GetRenderLock());
	const TCHAR* Outer = GCurrentCommand;
	GCurrentCommand = Name;
	++GExecutingDepth;
	if (FRenderPassLog::IsRecording())
	{
		FRenderLogEntry Entry;
		Entry.Kind = ERenderLogKind::Command;
		Entry.Name = Name;
		Entry.Command = Name;
		FRenderPassLog::Get().Add(std::move(Entry));
	}
	Execute(FRHICommandListImmediate::Get());
	--GExecutingDepth;
	GCurrentCommand = Outer;
	// Only the outermost command may end the batch here, so a nested one does not split its
	// caller's work.
	if (GExecutingDepth == 0) TvRender::SubmitOpenBatchIfLarge();
}

void RunCommand(FQueuedCommand& Command)
{
	RunCommandBody(Command.Name, [&Command](FRHICommandListImmediate& RHICmdList) { Command.Command->Execute(RHICmdList); });
}

// Without a render thread, the engine's frame ends the batch: one submission per frame.
void BindFrameSubmission()
{
	static bool bBound = false;
	if (bBound || !IsInGameThread()) return;
	bBound = true;
	FEngineFrameDelegates::OnRenderPump.AddLambda([](float) {
		if (State().Mode.load() == ERenderThreadMode::Inline) TvRender::SubmitOpenBatch();
	});
}

void RenderThreadMain()
{
	pthread_setname_np(pthread_self(), "RenderThread");
	FRenderThreadState& S = State();
	std::unique_lock<std::mutex> Guard(S.Lock);
	while (true)
	{
		S.Changed.wait(Guard, [&] { return S.bStop || !S.Queue.empty(); });
		if (S.Queue.empty()) break; // stopping, and everything ran
		FQueuedCommand Command = std::move(S.Queue.front());
		S.Queue.pop_front();
		// Set before the lock is dropped: with the queue already empty, a flush would otherwise
		// return while this command still runs.
		S.bBusy = true;
		Guard.unlock();
		RunCommand(Command);
		Command.Command.reset(); // captures are released on the render thread
		TvRender::SubmitOpenBatchIfGpuIdle();
		Guard.lock();
		// A frame's commands arrive one by one; wait a moment for the next before handing
		// the batch to the GPU, so that a frame makes one submission rather than one per command.
		if (S.Queue.empty()) S.Changed.wait_for(Guard, IdleBeforeSubmit, [&] { return S.bStop || S.bFlushing || !S.Queue.empty(); });
		if (S.Queue.empty())
		{
			// Submitting can take time, so the queue stays open to other threads meanwhile; bBusy
			// is still set, which keeps a flush waiting until the batch has been handed over.
			Guard.unlock();
			TvRender::SubmitOpenBatch();
			Guard.lock();
		}
		S.bBusy = false;
		S.Changed.notify_all();
	}
}

bool PopQueued(FQueuedCommand& Out)
{
	FRenderThreadState& S = State();
	std::lock_guard<std::mutex> Guard(S.Lock);
	if (S.Queue.empty()) return false;
	Out = std::move(S.Queue.front());
	S.Queue.pop_front();
	return true;
}
}

namespace TvRender
{
const TCHAR* GetCurrentRenderCommandName() { return GCurrentCommand ? GCurrentCommand : TEXT(""); }

void SubmitOpenBatchIfLarge()
{
	std::lock_guard<std::recursive_mutex> RenderLock(TvVulkan::GetRenderLock());
	TvVulkan::FContext* Context = TvVulkan::FContext::GetExisting();
	if (Context && Context->GetNumRecordedInBatch() >= MaxOperationsPerBatch) Context->Submit();
}

void SubmitOpenBatchIfGpuIdle()
{
	std::lock_guard<std::recursive_mutex> RenderLock(TvVulkan::GetRenderLock());
	TvVulkan::FContext* Context = TvVulkan::FContext::GetExisting();
	if (Context && Context->GetNumRecordedInBatch() >= MinOperationsForEarlySubmit && Context->IsGpuIdle())
		Context->Submit();
}

void SubmitOpenBatch()
{
	const FRenderTimeScope Timing;
	std::lock_guard<std::recursive_mutex> RenderLock(TvVulkan::GetRenderLock());
	if (TvVulkan::FContext* Context = TvVulkan::FContext::GetExisting()) Context->Submit();
}

void WaitForGpuIdle()
{
	const FRenderTimeScope Timing;
	std::lock_guard<std::recursive_mutex> RenderLock(TvVulkan::GetRenderLock());
	if (TvVulkan::FContext* Context = TvVulkan::FContext::GetExisting()) Context->WaitIdle();
}

bool RunsRenderCommandsAtOnce()
{
	return IsInRenderingThread() || State().Mode.load() == ERenderThreadMode::Inline;
}

// Runs the lambda straight from the caller's memory, without allocating a command. It does not
// look at the mode, so a caller must first know that RunsRenderCommandsAtOnce holds; otherwise
// this would overtake queued commands.
void RunRenderCommandNow(const TCHAR* Name, void (*Run)(void* Lambda, FRHICommandListImmediate& RHICmdList), void* Lambda)
{
	BindFrameSubmission();
	RunCommandBody(Name ? Name : TEXT(""), [Run, Lambda](FRHICommandListImmediate& RHICmdList) { Run(Lambda, RHICmdList); });
}

void EnqueueRenderCommand(const TCHAR* Name, std::unique_ptr<IRenderCommand> Command)
{
	FRenderThreadState& S = State();
	FQueuedCommand Queued{Name ? Name : TEXT(""), std::move(Command)};
	BindFrameSubmission();
	// Also true inside a running command, so a command it enqueues runs nested, ahead of those
	// already queued.
	if (RunsRenderCommandsAtOnce())
	{
		RunCommand(Queued);
		return;
	}
	{
		std::lock_guard<std::mutex> Guard(S.Lock);
		S.Queue.push_back(std::move(Queued));
	}
	S.Changed.notify_all();
}
}

bool IsInGameThread() { return std::this_thread::get_id() == GGameThreadId; }

bool IsInRenderingThread()
{
	// Whichever thread is running a command counts, which is the sole way to be true in Deferred
	// mode.
	if (GExecutingDepth > 0) return true;
	FRenderThreadState& S = State();
	switch (S.Mode.load())
	{
	case ERenderThreadMode::Threaded: return std::this_thread::get_id() == S.ThreadId.load();
	case ERenderThreadMode::Inline: return IsInGameThread();
	default: return false;
	}
}

ERenderThreadMode GetRenderThreadMode() { return State().Mode.load(); }

bool IsRenderingThreaded() { return GetRenderThreadMode() == ERenderThreadMode::Threaded; }

void SetRenderThreadMode(ERenderThreadMode Mode)
{
	FRenderThreadState& S = State();
	if (GExecutingDepth > 0)
	{
		UE_LOG(LogRenderCore, Error, TEXT("SetRenderThreadMode called inside a render command; ignored"));
		return;
	}
	if (S.Mode.load() == Mode) return;
	// Old commands finish under the old mode, so they are not left in a queue that the new mode
	// would not drain.
	FlushRenderingCommands();
	if (S.Mode.load() == ERenderThreadMode::Threaded) S.StopThread();
	S.Mode.store(Mode);
	if (Mode == ERenderThreadMode::Threaded)
	{
		S.Thread = std::thread(&RenderThreadMain);
		S.ThreadId.store(S.Thread.get_id());
	}
}

int32 PumpRenderingCommands(int32 MaxCommands)
{
	FRenderThreadState& S = State();
	if (S.Mode.load() != ERenderThreadMode::Deferred || GExecutingDepth > 0) return 0;
	int32 Limit;
	{
		std::lock_guard<std::mutex> Guard(S.Lock);
		// Fixes the amount up front: with 3 queued and a MaxCommands of 10 it runs at most 3, and
		// commands other threads add meanwhile can wait for the next call.
		Limit = std::min<int32>(MaxCommands, static_cast<int32>(S.Queue.size()));
	}
	int32 Ran = 0;
	FQueuedCommand Command;
	while (Ran < Limit && PopQueued(Command))
	{
		RunCommand(Command);
		Command.Command.reset();
		++Ran;
	}
	TvRender::SubmitOpenBatch();
	return Ran;
}

int32 GetNumQueuedRenderCommands()
{
	FRenderThreadState& S = State();
	std::lock_guard<std::mutex> Guard(S.Lock);
	return static_cast<int32>(S.Queue.size());
}

void FlushRenderingCommands()
{
	FRenderThreadState& S = State();
	// Inside a command the queue is left alone: on the render thread, waiting for bBusy to clear
	// would be waiting for itself.
	if (GExecutingDepth == 0)
	{
		switch (S.Mode.load())
		{
		case ERenderThreadMode::Deferred:
			while (GetNumQueuedRenderCommands() > 0) PumpRenderingCommands();
			break;
		case ERenderThreadMode::Threaded:
		{
			std::unique_lock<std::mutex> Guard(S.Lock);
			// Cuts short the render thread's pause of up to 1 ms for further commands.
			S.bFlushing = true;
			S.Changed.notify_all();
			S.Changed.wait(Guard, [&] { return S.Queue.empty() && !S.bBusy; });
			S.bFlushing = false;
			break;
		}
		default: break;
		}
	}
	TvRender::WaitForGpuIdle();
}
