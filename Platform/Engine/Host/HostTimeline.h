#pragma once
// What content and game code use to show things in the host's timeline.
//
//   TV_HOST_EXTENSION(CameraTrace)
//   {
//       FHostTimeline::AddOption("--camera-trace", "", "print the camera every frame",
//                                [](const FString&, FString&) { bTrace = true; return true; });
//       FHostTimeline::AddProbe("camera", [](const FHostFrame& Frame) { ... });
//   }
//
// Extensions are queued by static initialisers of any linked file and run by the host at
// the start of each run, before it parses options. A run begins with nothing added, so an
// extension that keeps state of its own resets it in its body.
//
// Event works everywhere: with a host running the line joins its timeline, stamped with
// the host's frame and time; without one it is only kept (see FHostTimelineSession).
#include "CoreMinimal.h"

class UWorld;

struct FHostFrame
{
	UWorld* World = nullptr;
	int64 Frame = 0;
	double Time = 0.0;
	float DeltaSeconds = 0.0f;
};

class FHostTimeline
{
public:
	// One timeline line, stamped with the current time.
	static void Event(const FString& Category, const FString& Text);
	// Run after every frame.
	static void AddProbe(const FString& Name, TFunction<void(const FHostFrame&)> Probe);
	// A command-line option such as "--camera-trace". ValueHint empty: a flag, the handler
	// gets an empty value; otherwise the option takes a value ("--name VALUE" or
	// "--name=VALUE"). The handler answers false with OutError set to reject it.
	static void AddOption(const FString& Name, const FString& ValueHint, const FString& Help,
	                      TFunction<bool(const FString& Value, FString& OutError)> Handler);
	// Lines added to the end-of-run summary under Name.
	static void AddSummary(const FString& Name, TFunction<void(TArray<FString>& OutLines)> Summary);
	// Called once when the run ends, before the engine shuts down.
	static void AddShutdown(TFunction<void()> Callback);
};

// ---- Host side ---------------------------------------------------------------------------

struct FHostTimelineEvent
{
	int64 Frame = 0;
	double Time = 0.0;
	FString Category;
	FString Text;
};

struct FHostOptionInfo
{
	FString Name;
	FString ValueHint;
	FString Help;
	TFunction<bool(const FString& Value, FString& OutError)> Handler;
};

struct FHostProbeInfo
{
	FString Name;
	TFunction<void(const FHostFrame&)> Probe;
};

struct FHostSummaryInfo
{
	FString Name;
	TFunction<void(TArray<FString>& OutLines)> Summary;
};

// The host's view of what extensions added. Game thread only.
class FHostTimelineSession
{
public:
	// Forgets everything added, then runs every queued extension in registration order.
	static void Begin();
	// Forgets everything added and the clock and sink; events are kept again.
	static void End();

	// Where Event stamps its time from, and where its lines go. Without a sink events are
	// kept (the most recent ones) for GetKeptEvents.
	static void SetClock(TFunction<void(int64& OutFrame, double& OutTime)> Clock);
	static void SetEventSink(TFunction<void(const FHostTimelineEvent&)> Sink);
	static TArray<FHostTimelineEvent> GetKeptEvents();
	static void ClearKeptEvents();

	static const TArray<FHostOptionInfo>& GetOptions();
	static const FHostOptionInfo* FindOption(const FString& Name);
	static void RunProbes(const FHostFrame& Frame);
	static const TArray<FHostSummaryInfo>& GetSummaries();
	// Runs the shutdown callbacks once (later ones first) and forgets them.
	static void RunShutdown();

	// Names of the queued extensions, in registration order.
	static TArray<FString> GetExtensionNames();
	static void RegisterExtension(const TCHAR* Name, void (*Body)());
};

struct FHostExtensionRegistrant
{
	FHostExtensionRegistrant(const TCHAR* Name, void (*Body)()) { FHostTimelineSession::RegisterExtension(Name, Body); }
};

#define TV_HOST_EXTENSION(UniqueName)                                                                   \
	static void TvHostExtension_##UniqueName();                                                         \
	static FHostExtensionRegistrant TvHostExtensionRegistrant_##UniqueName(TEXT(#UniqueName),           \
	                                                                       &TvHostExtension_##UniqueName); \
	static void TvHostExtension_##UniqueName()
