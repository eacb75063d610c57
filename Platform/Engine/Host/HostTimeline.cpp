/*
 * Keeps one process-wide registry of what extensions add to a host run, and passes timeline events
 * to the host or to a bounded list. Registered extension bodies stay across runs; Begin clears the
 * options, probes, summaries and shutdown callbacks, then runs the bodies to fill them again. An
 * event takes its stamp from the clock, if one is set, and goes to the sink, or to the kept list
 * when there is no sink.
 */
#include "Host/HostTimeline.h"

#include <vector>

namespace
{
constexpr int32 MaxKeptEvents = 10000;

struct FExtension
{
	// Held as a bare pointer, so the text must live as long as the registry; TV_HOST_EXTENSION
	// passes a literal.
	const TCHAR* Name;
	void (*Body)();
};

struct FState
{
	std::vector<FExtension> Extensions;
	TArray<FHostOptionInfo> Options;
	TArray<FHostProbeInfo> Probes;
	TArray<FHostSummaryInfo> Summaries;
	TArray<TFunction<void()>> Shutdowns;
	TFunction<void(int64&, double&)> Clock;
	TFunction<void(const FHostTimelineEvent&)> Sink;
	TArray<FHostTimelineEvent> Kept;
};

// Made on first use: extensions register from static initialisers in any order.
FState& State()
{
	// The object is never deleted, so it can still be used while static objects are being
	// destroyed at exit.
	static FState* S = new FState;
	return *S;
}

// Leaves the extensions, clock, sink and kept events alone: Begin still needs the extensions, and
// a clock or sink set before Begin stays in force.
void ForgetAdded()
{
	FState& S = State();
	S.Options.Empty();
	S.Probes.Empty();
	S.Summaries.Empty();
	S.Shutdowns.Empty();
}
} // namespace

void FHostTimeline::Event(const FString& Category, const FString& Text)
{
	FState& S = State();
	FHostTimelineEvent E;
	E.Category = Category;
	E.Text = Text;
	// Without a clock, frame and time stay 0.
	if (S.Clock) S.Clock(E.Frame, E.Time);
	if (S.Sink)
	{
		S.Sink(E);
		return;
	}
	// With 10000 events held, the oldest is dropped before the new one goes in, so the list does
	// not grow past that.
	if (S.Kept.Num() >= MaxKeptEvents) S.Kept.RemoveAt(0);
	S.Kept.Add(std::move(E));
}

void FHostTimeline::AddProbe(const FString& Name, TFunction<void(const FHostFrame&)> Probe)
{
	if (Probe) State().Probes.Add(FHostProbeInfo{Name, std::move(Probe)});
}

void FHostTimeline::AddOption(const FString& Name, const FString& ValueHint, const FString& Help,
                              TFunction<bool(const FString& Value, FString& OutError)> Handler)
{
	if (Name.IsEmpty() || !Handler) return;
	// The first one added keeps the name; a second would never be reached.
	if (FHostTimelineSession::FindOption(Name)) return;
	State().Options.Add(FHostOptionInfo{Name, ValueHint, Help, std::move(Handler)});
}

void FHostTimeline::AddSummary(const FString& Name, TFunction<void(TArray<FString>& OutLines)> Summary)
{
	if (Summary) State().Summaries.Add(FHostSummaryInfo{Name, std::move(Summary)});
}

void FHostTimeline::AddShutdown(TFunction<void()> Callback)
{
	if (Callback) State().Shutdowns.Add(std::move(Callback));
}

void FHostTimelineSession::Begin()
{
	ForgetAdded();
	// Copied: an extension body may itself register (it should not, but must not break us).
	const std::vector<FExtension> Extensions = State().Extensions;
	for (const FExtension& X : Extensions) X.Body();
}

void FHostTimelineSession::End()
{
	ForgetAdded();
	State().Clock = nullptr;
	State().Sink = nullptr;
}

void FHostTimelineSession::SetClock(TFunction<void(int64& OutFrame, double& OutTime)> Clock)
{
	State().Clock = std::move(Clock);
}

void FHostTimelineSession::SetEventSink(TFunction<void(const FHostTimelineEvent&)> Sink) { State().Sink = std::move(Sink); }

TArray<FHostTimelineEvent> FHostTimelineSession::GetKeptEvents() { return State().Kept; }

void FHostTimelineSession::ClearKeptEvents() { State().Kept.Empty(); }

const TArray<FHostOptionInfo>& FHostTimelineSession::GetOptions() { return State().Options; }

// The result points into the options array, so adding an option, or calling Begin or End, can
// leave it dangling. Names differing only in case are different options.
const FHostOptionInfo* FHostTimelineSession::FindOption(const FString& Name)
{
	for (const FHostOptionInfo& O : State().Options)
		if (O.Name.Equals(Name, ESearchCase::CaseSensitive)) return &O;
	return nullptr;
}

void FHostTimelineSession::RunProbes(const FHostFrame& Frame)
{
	// By index: a probe may add another, which runs from the next frame on.
	const int32 Count = State().Probes.Num();
	for (int32 i = 0; i < Count; ++i)
	{
		// Copied out of the array, because a probe that adds another can make the array reallocate
		// and move the function that is running.
		TFunction<void(const FHostFrame&)> Probe = State().Probes[i].Probe;
		Probe(Frame);
	}
}

const TArray<FHostSummaryInfo>& FHostTimelineSession::GetSummaries() { return State().Summaries; }

void FHostTimelineSession::RunShutdown()
{
	// The list is taken before the calls, so a callback cannot be run twice, and one added during
	// the loop is not run by it. The loop goes backwards: callbacks added as A, B, C run as C, B,
	// A.
	TArray<TFunction<void()>> Callbacks = std::move(State().Shutdowns);
	State().Shutdowns.Empty();
	for (int32 i = Callbacks.Num() - 1; i >= 0; --i) Callbacks[i]();
}

TArray<FString> FHostTimelineSession::GetExtensionNames()
{
	TArray<FString> Names;
	for (const FExtension& X : State().Extensions) Names.Add(FString(X.Name));
	return Names;
}

void FHostTimelineSession::RegisterExtension(const TCHAR* Name, void (*Body)())
{
	if (Body) State().Extensions.push_back(FExtension{Name, Body});
}
