#pragma once
// Render commands and the thread that runs them.
//
//   ENQUEUE_RENDER_COMMAND(UpdateSpectrumTexture)(
//       [Resource, Time](FRHICommandListImmediate& RHICmdList) { ... });
//
// Commands run in the order they were enqueued, each once, with the immediate command
// list. Where they run depends on the mode:
//   Inline   - rendering is not threaded: the command runs at once on the caller, and the
//              game thread counts as the rendering thread. The default.
//   Deferred - commands wait in the queue until PumpRenderingCommands (or a flush) runs
//              them on the calling thread, so tests can hold the render thread back by
//              any number of commands.
//   Threaded - a render thread of its own drains the queue.
// In every mode a command enqueued while a command runs (on the rendering thread) runs at
// once, inside the one that enqueued it. Lambdas are moved into the queue: capture by copy.
//
// The GPU work that commands record is submitted in batches, so that a frame's work makes
// as few submissions as possible: in the inline mode at the end of each engine frame; in the
// deferred mode at the end of each pump; in the threaded mode when the render thread has run
// out of commands and none arrives for a moment, and also whenever the GPU has finished all it
// was given while a few operations wait (so that it works while the frame is recorded); in
// every mode in FlushRenderingCommands and when one batch has grown large. The game thread never waits for the GPU except in
// FlushRenderingCommands (GPU read-back readiness is asked, never waited for).

#include "CoreMinimal.h"

#include <memory>
#include <utility>

class FRHICommandListImmediate;

enum class ERenderThreadMode : uint8
{
	Inline,
	Deferred,
	Threaded
};

// Runs everything queued in the old mode first; game thread only.
void SetRenderThreadMode(ERenderThreadMode Mode);
ERenderThreadMode GetRenderThreadMode();
// True in the threaded mode.
bool IsRenderingThreaded();

// True on the game thread (the thread that started the process).
bool IsInGameThread();
// True on the thread that renders: the render thread when threaded, the game thread when
// not threaded (inline), and in the deferred mode the thread running a pump; also inside
// any render command.
bool IsInRenderingThread();

// Waits until every enqueued command has run (in the deferred mode, runs them) and the GPU
// has finished the work they recorded.
void FlushRenderingCommands();

// Deferred mode: runs up to MaxCommands of the commands queued when it is called (commands
// those enqueue run inside them), then submits the GPU work. Answers how many ran. Other
// modes: runs nothing and answers 0.
int32 PumpRenderingCommands(int32 MaxCommands = 0x7fffffff);

// Commands enqueued and not yet started.
int32 GetNumQueuedRenderCommands();

namespace TvRender
{
class IRenderCommand
{
public:
	virtual ~IRenderCommand() = default;
	virtual void Execute(FRHICommandListImmediate& RHICmdList) = 0;
};

template <typename LambdaType>
class TRenderCommand final : public IRenderCommand
{
public:
	explicit TRenderCommand(LambdaType&& InLambda) : Lambda(std::move(InLambda)) {}
	void Execute(FRHICommandListImmediate& RHICmdList) override { Lambda(RHICmdList); }

private:
	LambdaType Lambda;
};

// Name is a string that outlives the command (the macro passes a literal).
void EnqueueRenderCommand(const TCHAR* Name, std::unique_ptr<IRenderCommand> Command);

// True when a command enqueued now would run at once on the calling thread.
bool RunsRenderCommandsAtOnce();
// Runs a command at once, as EnqueueRenderCommand does when RunsRenderCommandsAtOnce.
void RunRenderCommandNow(const TCHAR* Name, void (*Run)(void* Lambda, FRHICommandListImmediate& RHICmdList),
                         void* Lambda);

struct FRenderCommandEnqueuer
{
	const TCHAR* Name;

	template <typename LambdaType>
	void operator()(LambdaType&& Lambda) const
	{
		using FDecayed = std::decay_t<LambdaType>;
		FDecayed Command(std::forward<LambdaType>(Lambda));
		// A command that runs at once needs no place in the queue.
		if (RunsRenderCommandsAtOnce())
		{
			RunRenderCommandNow(
				Name, [](void* L, FRHICommandListImmediate& RHICmdList) { (*static_cast<FDecayed*>(L))(RHICmdList); },
				&Command);
			return;
		}
		EnqueueRenderCommand(Name, std::make_unique<TRenderCommand<FDecayed>>(std::move(Command)));
	}
};
}

#define ENQUEUE_RENDER_COMMAND(Type) ::TvRender::FRenderCommandEnqueuer{TEXT(#Type)}
