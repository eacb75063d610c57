/*
 * Turns command-line arguments into settings, runs a level without a player at a fixed frame time,
 * and reports the run as timed lines and a closing summary. Run opens the timeline session, has
 * ParseArguments fill the settings, applies the directories and hands over to FHostRun, whose
 * Execute loads modules, starts the device and the engine, ticks the frames and tears things down
 * in reverse. During the run, engine hooks and polls of the log and screen messages feed shared
 * counters and pass through Timeline, which stamps lines with a frame and a game time. Order
 * matters: the session must be open before options are looked up, and hooks must be in place
 * before the map is opened. Failures travel as an exit code rather than as early returns, so the
 * clean-up still happens.
 */
#include "HostApp.h"

#include "ContentScripts.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LevelDescription.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Host/HostTimeline.h"
#include "Logging/LogMacros.h"
#include "Logging/OnScreenMessages.h"
#include "Misc/CoreGlobals.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "RHI.h"
#include "RenderPassLog.h"
#include "RenderTime.h"
#include "RenderingThread.h"
#include "Subsystems/Subsystem.h"
#include "UObject/Class.h"
#include "UObject/CoreUObjectDelegates.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace
{
// The shader module first: its directory mapping must be in place before any shader is
// compiled; the game module loads at the default phase.
const TCHAR* const GameModules[] = {TEXT("TessarvaneShaders"), TEXT("Tessarvane")};
// Applies when neither --frames nor --seconds is given: 10 / 0.016667 is just under 600, which
// ParseArguments rounds up to 600 frames.
constexpr float DefaultSeconds = 10.0f;
// About 4.6 hours of game time at the default delta: a count a run can reach.
constexpr int64 MaxFrames = 1000000;
// The shortest frame time: below it a frame advances game time by next to nothing.
constexpr double MinDeltaSeconds = 0.0001;
// A run projected to take longer than this after its first frames says how long.
constexpr int64 PaceReportAfterFrames = 5;
constexpr double PaceReportAboveSeconds = 20.0;

// One row drives both the parser and the help text. A new row also needs its own branch in
// ParseArguments, because a name that is found here but matches no branch is accepted without
// effect, as --shipping is.
struct FBuiltInOption
{
	const char* Name;
	// An empty hint marks a flag: ParseArguments then refuses a value, and otherwise demands one.
	const char* ValueHint;
	const char* Help;
};

// The help prints the rows in this order. Limits quoted in the texts are written by hand, so a
// change to MaxFrames or MinDeltaSeconds has to be repeated here.
const FBuiltInOption BuiltInOptions[] = {
	{"--map", "NAME", "level to open (default M3_Main; a folder or file under <content>/Maps)"},
	{"--frames", "N", "frames to run (default: 10 seconds' worth, 600 frames; at most 1000000)"},
	{"--seconds", "S", "seconds of game time to run instead of a frame count"},
	{"--delta", "S", "fixed frame time in seconds, from 0.0001 to 1 (default 0.016667)"},
	{"--content", "DIR", "content directory (default <project>/Content)"},
	{"--saved", "DIR", "saved-data directory (default <project>/Saved)"},
	{"--project", "DIR", "project directory (default: the current directory)"},
	{"--screenshot", "TIME:FILE.png", "write a picture of the game window after TIME game seconds (repeatable)"},
	{"--resolution", "WxH", "size of the game viewport and window in pixels (default 1920x1080)"},
	{"--quiet", "", "no timeline, only the summary"},
	{"--log", "", "also write every log line to stderr"},
	{"--pass-log", "N", "record the render layer's last N commands and passes and print them after the summary"},
	{"--list-types", "", "list the registered classes, structures and enumerations, then exit"},
	{"--shipping", "", "accepted for scripts/play, which picks the shipping build with it"},
	{"--help", "", "this text"},
};

// Accepts a number only when it makes up the text to its end, so "12x" and "" fail. Out is written
// on success alone.
bool ParseInt64(const FString& Text, int64& Out)
{
	if (Text.IsEmpty()) return false;
	// strtoll sets errno on overflow but does not clear it on success, so a value left by an
	// earlier call would make a good number fail.
	errno = 0;
	char* End = nullptr;
	const long long V = std::strtoll(*Text, &End, 10);
	if (errno != 0 || End == *Text || *End != '\0') return false;
	Out = static_cast<int64>(V);
	return true;
}

// Follows ParseInt64, with one more test: strtod also reads "inf" and "nan", which the range
// checks of the callers are not meant to meet, so non-finite results are refused.
bool ParseDouble(const FString& Text, double& Out)
{
	if (Text.IsEmpty()) return false;
	errno = 0;
	char* End = nullptr;
	const double V = std::strtod(*Text, &End);
	if (errno != 0 || End == *Text || *End != '\0' || !std::isfinite(V)) return false;
	Out = V;
	return true;
}

// Compares with letter case, so "--Map" is not found. A null result sends the parser on to the
// options registered with the session, which means a built-in name wins over a registered one.
const FBuiltInOption* FindBuiltIn(const FString& Name)
{
	for (const FBuiltInOption& O : BuiltInOptions)
		if (Name.Equals(FString(O.Name), ESearchCase::CaseSensitive)) return &O;
	return nullptr;
}

// Makes the path absolute and ends it with a slash, without doubling one that is already there.
FString FullDir(const FString& Dir)
{
	FString Full = FPaths::ConvertRelativePathToFull(Dir);
	if (!Full.EndsWith("/")) Full += "/";
	return Full;
}

// Everything one run reports, collected from the engine's hooks.
class FHostRun
{
public:
	FHostRun(const FHostSettings& InSettings, const FHostOutput& InOutput) : Settings(InSettings), Output(InOutput) {}

	int32 Execute();

private:
	void Line(const FString& Text) const
	{
		if (Output.Out) Output.Out(Text);
	}
	void ErrorLine(const FString& Text) const
	{
		if (Output.Err) Output.Err(Text);
	}

	// Takes the stamp as arguments because session events carry their own frame and time; the
	// shorter form below uses the run's current ones.
	void Timeline(const FString& Category, const FString& Text, int64 AtFrame, double AtTime)
	{
		++TimelineLines;
		// Quiet mode drops the line here, after the callers have raised their own counters, so the
		// summary still shows the full numbers of warnings, errors and messages.
		if (Settings.bQuiet) return;
		Line(FString::Printf("%9.3fs %6lld  %-10s %s", AtTime, static_cast<long long>(AtFrame), *Category, *Text));
	}
	void Timeline(const FString& Category, const FString& Text) { Timeline(Category, Text, Frame, Time); }

	void HookEngine();
	void UnhookEngine();
	void ReportLevelStart(UWorld* World);
	void PollLog();
	void PollOnScreenMessages();
	void TakeScreenshots(TArray<FHostScreenshotRequest>& Screenshots);
	void PrintSummary(const TArray<TPair<FString, TArray<FString>>>& Extra);
	void PrintPassLog();

	// References, not copies: the settings and output given to the constructor must outlive the
	// run. FHostApp::Run keeps both alive around Execute.
	const FHostSettings& Settings;
	const FHostOutput& Output;
	// Stays 0 during start-up and is 1 in the first tick, so lines from loading the first level
	// are stamped with frame 0 and time 0.
	int64 Frame = 0;
	double Time = 0.0;
	int64 TimelineLines = 0;
	// Also tells the first load from a later one: the PreLoadMap hook counts a travel only when
	// this is above 0.
	int32 LevelStarts = 0;
	int32 Travels = 0;
	int32 Warnings = 0;
	int32 Errors = 0;
	int32 ScreenMessages = 0;
	int32 FinalActors = 0;
	bool bSubsystemsReported = false;
	// Wall-clock seconds: the whole run, the frame loop, and per frame the game thread
	// (rendering done on it left out) and the rendering (GPU waits included).
	using FClock = std::chrono::steady_clock;
	// Uses a steady clock, so a change of the system time during a run does not distort the
	// durations.
	static double SecondsSince(FClock::time_point Start)
	{
		return std::chrono::duration<double>(FClock::now() - Start).count();
	}
	// Set when the object is built, so the wall time in the summary includes loading the modules
	// and starting the device.
	FClock::time_point RunStart = FClock::now();
	double FramesWall = 0.0;
	double GameSum = 0.0, GameWorst = 0.0, RenderSum = 0.0, RenderWorst = 0.0;
	bool bPaceReported = false;
	void ReportPace();
	// The text last reported under each message key, so that a message refreshed with the same
	// words is not printed again.
	std::map<int64, std::string> LastKeyedText;
	// A copy taken before the engine is destroyed, because the entries are printed after the
	// summary.
	TArray<FRenderLogEntry> PassLog;
	// Texts of keyless messages with an infinite duration. Their remaining time equals their
	// duration in each frame, so the freshness test alone would report them again and again.
	std::set<std::string> ReportedEndless;
	FDelegateHandle PreLoadHandle, PostLoadHandle, CleanupHandle, RenderPumpHandle;
};

// The lambdas hold a pointer to this run, so UnhookEngine has to remove them before the object
// goes away.
void FHostRun::HookEngine()
{
	PreLoadHandle = FCoreUObjectDelegates::PreLoadMap.AddLambda(
		[this](const FString& MapName)
		{
			// LevelStarts rises only after a load, so the first map is no travel: a run through
			// three levels counts three starts and two travels.
			if (LevelStarts > 0)
			{
				++Travels;
				Timeline("travel", FString::Printf("loading %s", *MapName));
			}
		});
	PostLoadHandle = FCoreUObjectDelegates::PostLoadMapWithWorld.AddLambda([this](UWorld* World) { ReportLevelStart(World); });
	CleanupHandle = FWorldDelegates::OnWorldCleanup.AddLambda(
		[this](UWorld* World, bool, bool)
		{
			if (World) Timeline("level", FString::Printf("%s torn down", *World->GetMapName()));
		});
	// Before the messages count down, so that one-frame messages are seen too.
	RenderPumpHandle = FEngineFrameDelegates::OnRenderPump.AddLambda([this](float) { PollOnScreenMessages(); });
}

// Execute calls this after DestroyEngine, so a world cleaned up during the shut-down still gets
// its "torn down" line.
void FHostRun::UnhookEngine()
{
	FCoreUObjectDelegates::PreLoadMap.Remove(PreLoadHandle);
	FCoreUObjectDelegates::PostLoadMapWithWorld.Remove(PostLoadHandle);
	FWorldDelegates::OnWorldCleanup.Remove(CleanupHandle);
	FEngineFrameDelegates::OnRenderPump.Remove(RenderPumpHandle);
}

void FHostRun::ReportLevelStart(UWorld* World)
{
	if (!World) return;
	// Puts warnings logged while the level was loading in front of the line that announces it.
	PollLog();
	// The flag limits this to the first level start that finds a game instance; later levels do
	// not list the subsystems again.
	if (!bSubsystemsReported && GEngine && GEngine->GetGameInstance())
	{
		bSubsystemsReported = true;
		UGameInstance* GI = GEngine->GetGameInstance();
		Timeline("game", FString::Printf("game instance %s", *GI->GetClass()->GetName()));
		for (USubsystem* S : GI->GetSubsystemArray())
			if (S) Timeline("subsystem", FString::Printf("%s started", *S->GetClass()->GetName()));
	}
	++LevelStarts;
	TArray<AActor*> Actors;
	World->GetLiveActors(Actors);
	Timeline("level", FString::Printf("%s started, %d actors, %d geometry pieces", *World->GetMapName(), Actors.Num(),
	                                  World->GetLevelGeometry().Num()));
	for (AActor* A : Actors)
	{
		FString Text = FString::Printf("%s (%s)", *A->GetName(), *A->GetClass()->GetName());
		if (!A->Tags.IsEmpty())
		{
			TArray<FString> Tags;
			for (const FName& T : A->Tags) Tags.Add(T.ToString());
			Text += FString::Printf(" tags %s", *FString::Join(Tags, TEXT(",")));
		}
		const FVector L = A->GetActorLocation();
		// Coordinates are rounded to whole units, so 12.6 prints as 13.
		Text += FString::Printf(" at (%.0f, %.0f, %.0f)", L.X, L.Y, L.Z);
		Timeline("actor", Text);
	}
}

// Moves captured log lines into the timeline. They are stamped with the frame of the poll, not of
// the logging, which is why Execute polls several times per frame and around start and stop.
void FHostRun::PollLog()
{
	FLogCapture& Capture = FLogCapture::Get();
	// Copied before Clear empties the capture; the next poll then sees new lines only.
	const TArray<FLogLine> Lines = Capture.GetLines();
	Capture.Clear();
	for (const FLogLine& L : Lines)
	{
		// Lines of other verbosities are dropped here, neither counted nor shown in the timeline.
		if (L.Verbosity == ELogVerbosity::Warning)
		{
			++Warnings;
			Timeline("warning", FString::Printf("[%s] %s", *L.Category, *L.Message));
		}
		else if (L.Verbosity == ELogVerbosity::Error || L.Verbosity == ELogVerbosity::Fatal)
		{
			++Errors;
			Timeline("error", FString::Printf("[%s] %s", *L.Category, *L.Message));
		}
	}
}

// Runs from the render pump in each frame and reports a message once, when it is new. Messages
// without a key and with a finite duration need no memory, since their time counts down after the
// first sight.
void FHostRun::PollOnScreenMessages()
{
	for (const FOnScreenMessage& M : FOnScreenMessages::Get().GetMessages())
	{
		// Fresh messages still hold their whole time; older ones have counted down.
		if (M.TimeRemaining != M.Duration) continue;
		const std::string Text(*M.Text);
		if (M.Key >= 0)
		{
			// Compares with the last text only. Under one key, "A", "A", "B", "A" gives three
			// lines: the second "A" is skipped, while the last one follows "B" and counts as a
			// change.
			auto It = LastKeyedText.find(M.Key);
			if (It != LastKeyedText.end() && It->second == Text) continue;
			LastKeyedText[M.Key] = Text;
		}
		else if (std::isinf(M.Duration))
		{
			if (!ReportedEndless.insert(Text).second) continue;
		}
		++ScreenMessages;
		Timeline("screen", M.Text);
	}
}

void FHostRun::PrintPassLog()
{
	Line(FString::Printf("pass log (the last %d entries)", PassLog.Num()));
	for (const FRenderLogEntry& E : PassLog)
	{
		FString Text = FString::Printf("  %-12s %s", LexToString(E.Kind), *E.Name);
		// The command is named only when it says more than the entry's own name.
		if (!E.Command.IsEmpty() && E.Command != E.Name) Text += FString::Printf(" in %s", *E.Command);
		if (!E.ShaderType.IsEmpty())
			Text += FString::Printf(" %s %d x %d x %d", *E.ShaderType, E.GroupCount.X, E.GroupCount.Y, E.GroupCount.Z);
		if (!E.Message.IsEmpty()) Text += FString::Printf(": %s", *E.Message);
		Line(Text);
	}
}

// Called after the tick in each frame. A request is served by the first frame that reaches its
// time: with a delta of 0.25, one for 0.6 seconds is taken after frame 3, at 0.75.
void FHostRun::TakeScreenshots(TArray<FHostScreenshotRequest>& Screenshots)
{
	for (FHostScreenshotRequest& Shot : Screenshots)
	{
		// The small allowance keeps rounding in the product of frame and delta from pushing a
		// picture one frame later.
		if (Shot.bTaken || Shot.Time > Time + 1e-9) continue;
		// Set before the attempt, so a failed write is reported once, is not tried again in the
		// next frame and is not listed as missing at the end. The exit code stays as it was.
		Shot.bTaken = true;
		FIntPoint Size;
		FString Error;
		if (TvHost::WriteGameWindowScreenshot(Shot.Filename, Size, Error))
		{
			Timeline("screenshot", FString::Printf("wrote %s (%d x %d)", *Shot.Filename, Size.X, Size.Y));
		}
		else
		{
			Timeline("screenshot", FString::Printf("failed: %s", *Error));
			ErrorLine(FString::Printf("tessarvane: screenshot %s: %s", *Shot.Filename, *Error));
		}
	}
}

// Coarser units for longer times: 125.5 gives "2 min 06 s", and 3725 gives "1 h 02 min", where the
// left-over seconds are cut off rather than rounded.
FString DescribeDuration(double Seconds)
{
	if (Seconds < 60.0) return FString::Printf("%.0f s", Seconds);
	const int64 Whole = static_cast<int64>(Seconds + 0.5);
	if (Whole < 3600) return FString::Printf("%lld min %02lld s", static_cast<long long>(Whole / 60), static_cast<long long>(Whole % 60));
	return FString::Printf("%lld h %02lld min", static_cast<long long>(Whole / 3600), static_cast<long long>(Whole / 60 % 60));
}

// Once, early in a long run: how long the rest takes at the pace so far.
void FHostRun::ReportPace()
{
	if (bPaceReported || Frame < PaceReportAfterFrames) return;
	// Set before the threshold is tested, so the pace is judged a single time; a run that slows
	// down later is not reported.
	bPaceReported = true;
	// FramesWall already includes the current frame. With 2 seconds spent on 5 of 600 frames, a
	// frame takes 400 ms and the other 595 need 238 seconds, shown as "3 min 58 s".
	const double PerFrame = FramesWall / static_cast<double>(Frame);
	const double Remaining = PerFrame * static_cast<double>(Settings.Frames - Frame);
	if (Remaining <= PaceReportAboveSeconds) return;
	Timeline("pace", FString::Printf("%.0f ms per frame: the remaining %lld frames take about %s (--frames or --seconds "
	                                 "shorten the run)",
	                                 PerFrame * 1000.0, static_cast<long long>(Settings.Frames - Frame),
	                                 *DescribeDuration(Remaining)));
}

// Writes through Line rather than Timeline, so it appears in quiet mode too. Execute calls it
// after the engine is gone, hence the gathered values and the ready-made lines in Extra.
void FHostRun::PrintSummary(const TArray<TPair<FString, TArray<FString>>>& Extra)
{
	const double Wall = SecondsSince(RunStart);
	Line("summary");
	Line(FString::Printf("  map          %s", *Settings.MapName));
	Line(FString::Printf("  frames       %lld", static_cast<long long>(Frame)));
	Line(FString::Printf("  seconds      %.3f", Time));
	Line(FString::Printf("  delta        %.6f", static_cast<double>(Settings.DeltaSeconds)));
	Line(FString::Printf("  wall time    %.3f s (%.3f s for the frames, %.3f s to start and stop)", Wall, FramesWall,
	                     std::max(0.0, Wall - FramesWall)));
	// A run of 0 frames is allowed, and the means below divide by the frame count.
	if (Frame > 0)
	{
		const double N = static_cast<double>(Frame);
		Line(FString::Printf("  frame rate   %.2f frames per second", FramesWall > 0.0 ? N / FramesWall : 0.0));
		Line(FString::Printf("  game thread  mean %.2f ms, worst %.2f ms per frame", GameSum / N * 1000.0,
		                     GameWorst * 1000.0));
		Line(FString::Printf("  rendering    mean %.2f ms, worst %.2f ms per frame (render thread, GPU waits included)",
		                     RenderSum / N * 1000.0, RenderWorst * 1000.0));
	}
	Line(FString::Printf("  levels       %d started, %d travels", LevelStarts, Travels));
	Line(FString::Printf("  actors       %d", FinalActors));
	Line(FString::Printf("  diagnostics  %d on screen, %d warnings, %d errors", ScreenMessages, Warnings, Errors));
	for (const TPair<FString, TArray<FString>>& Section : Extra)
	{
		Line(FString::Printf("  %s", *Section.Key));
		for (const FString& L : Section.Value) Line(FString::Printf("    %s", *L));
	}
}

// Returns the exit code of the program. Meant for one call per object, since the counters and
// RunStart are not reset here.
int32 FHostRun::Execute()
{
	// Clears what an earlier run in the same process may have left: a pending exit request would
	// end the loop after its first frame, and old log lines or messages would be counted as this
	// run's.
	ResetEngineExitRequest();
	FLogCapture::Get().Clear();
	FOnScreenMessages::Get().Clear();
	const bool bWasEchoing = FLogCapture::Get().IsEchoingToTerminal();
	FLogCapture::Get().SetEchoToTerminal(Settings.bEchoLog);

	// The clock and the event sink below point into this object. No path returns before the End
	// call at the bottom, so the session is closed while the object still exists.
	FHostTimelineSession::SetClock(
		[this](int64& OutFrame, double& OutTime)
		{
			OutFrame = Frame;
			OutTime = Time;
		});
	FHostTimelineSession::SetEventSink([this](const FHostTimelineEvent& E)
	                                   { Timeline(E.Category, E.Text, E.Frame, E.Time); });

	// Later stages test this instead of returning early, so the module unload and the restoring of
	// global state at the end are reached after a failure as well.
	int32 Code = 0;
	// Does not stop at the first module that fails, so each missing one gets its own error line.
	for (const TCHAR* Name : GameModules)
	{
		if (FModuleManager::Get().LoadModule(FName(Name)))
		{
			Timeline("module", FString::Printf("%s loaded", Name));
		}
		else
		{
			ErrorLine(FString::Printf("tessarvane: module %s is not linked into this program", Name));
			Code = 1;
		}
	}

	// The device is started here rather than on first use so that a machine without one
	// fails at once with its own exit code instead of running the level without GPU work.
	if (Code == 0)
	{
		if (RHIInit())
		{
			Timeline("render", FString::Printf("device %s%s", *GetRHIAdapterName(), *GetRHIDriverWorkersText()));
		}
		else
		{
			ErrorLine(FString::Printf("tessarvane: no render device: %s", *GetRHIInitError()));
			Code = TvRHI::NoDeviceExitCode;
		}
	}

	// Switched on before the engine is created, so start-up work is recorded too, though only the
	// last entries are kept.
	if (Code == 0 && Settings.PassLogEntries > 0) FRenderPassLog::Get().SetRecording(true, Settings.PassLogEntries);
	if (Code == 0)
	{
		FTessarvaneContent::Start(Settings.ContentDir);
		Timeline("content", FString::Printf("%s", *FTessarvaneContent::GetContentDir()));
		// Must come before StartGame, which opens the first map; otherwise its load would pass
		// unreported and LevelStarts would miss it.
		HookEngine();
		UEngine::CreateEngine();
		FEngineStartParams Params;
		Params.MapName = Settings.MapName;
		Params.ViewportSize = FVector2D(Settings.Resolution.X, Settings.Resolution.Y);
		// A working copy, because TakeScreenshots marks requests as taken and the settings are
		// const.
		TArray<FHostScreenshotRequest> Screenshots = Settings.Screenshots;
		FString Error;
		// A failure here does not skip the tear-down below, since the engine and the content have
		// already been started.
		if (!GEngine->StartGame(Params, Error))
		{
			PollLog();
			ErrorLine(FString::Printf("tessarvane: cannot open map \"%s\": %s", *Settings.MapName, *Error));
			Code = 1;
		}
		else
		{
			PollLog();
			for (int64 i = 0; i < Settings.Frames; ++i)
			{
				const FClock::time_point FrameStart = FClock::now();
				// The render times are running totals, so the share of one frame is the difference
				// between a reading before it and one after it.
				const TvRender::FRenderTime RenderBefore = TvRender::GetRenderTime();
				// Advanced before the tick, so that whatever the tick reports carries the number
				// and time of the frame being played.
				++Frame;
				// Multiplied afresh rather than summed, so rounding errors do not pile up over a
				// long run.
				Time = static_cast<double>(Frame) * static_cast<double>(Settings.DeltaSeconds);
				GEngine->Tick(Settings.DeltaSeconds);
				// Brings in the tick's own log lines before the probes run; the second poll below
				// picks up what probes and screenshots log, still under this frame's stamp.
				PollLog();
				FHostFrame HostFrame;
				HostFrame.World = GEngine->GetCurrentWorld();
				HostFrame.Frame = Frame;
				HostFrame.Time = Time;
				HostFrame.DeltaSeconds = Settings.DeltaSeconds;
				FHostTimelineSession::RunProbes(HostFrame);
				TakeScreenshots(Screenshots);
				PollLog();
				const double FrameWall = SecondsSince(FrameStart);
				const TvRender::FRenderTime RenderAfter = TvRender::GetRenderTime();
				const double Render = RenderAfter.Total - RenderBefore.Total;
				// Rendering done on the game thread is taken out: a 20 ms frame with 5 ms of it
				// counts as 15 ms of game work. The total render time may overlap the game work on
				// another thread, so the two figures can add up to more than the frame.
				const double Game = std::max(0.0, FrameWall - (RenderAfter.OnGameThread - RenderBefore.OnGameThread));
				FramesWall += FrameWall;
				GameSum += Game;
				RenderSum += Render;
				GameWorst = std::max(GameWorst, Game);
				RenderWorst = std::max(RenderWorst, Render);
				ReportPace();
				// Tested after the frame has been timed and polled, so the frame in which the game
				// asks to stop counts in full.
				if (IsEngineExitRequested())
				{
					Timeline("exit", "requested by the game");
					break;
				}
			}
			Timeline("exit", FString::Printf("after %lld frames", static_cast<long long>(Frame)));
			// ParseArguments refuses times past the planned end, so requests still open here come
			// from a run that stopped early or had no frames.
			for (const FHostScreenshotRequest& Shot : Screenshots)
				if (!Shot.bTaken)
					ErrorLine(FString::Printf("tessarvane: no screenshot %s: the run ended before %g seconds", *Shot.Filename,
					                          Shot.Time));
		}
		// The frames' entries, before the shut-down releases the level's textures.
		if (Settings.PassLogEntries > 0)
		{
			// Waits for queued render commands, so that their entries are in the log before it is
			// copied.
			FlushRenderingCommands();
			PassLog = FRenderPassLog::Get().GetEntries();
			FRenderPassLog::Get().SetRecording(false);
		}

		// Counted now because the world is gone once the engine is destroyed.
		if (GEngine && GEngine->GetCurrentWorld())
		{
			TArray<AActor*> Actors;
			GEngine->GetCurrentWorld()->GetLiveActors(Actors);
			FinalActors = Actors.Num();
		}
		TArray<TPair<FString, TArray<FString>>> Extra;
		// Gathered while the engine still stands, so a summary can read the game's state, but
		// printed later, when the counts include warnings and errors from the shut-down.
		if (Code == 0)
			for (const FHostSummaryInfo& S : FHostTimelineSession::GetSummaries())
			{
				TArray<FString> Lines;
				S.Summary(Lines);
				Extra.Add(TPair<FString, TArray<FString>>(S.Name, Lines));
			}
		// Comes before DestroyEngine so that shut-down callbacks still find the engine and its
		// world.
		FHostTimelineSession::RunShutdown();
		UEngine::DestroyEngine();
		// Last poll before the summary; without it, errors logged during the tear-down would be
		// left out of the counts.
		PollLog();
		UnhookEngine();
		FTessarvaneContent::Stop();
		if (Code == 0) PrintSummary(Extra);
		if (Code == 0 && Settings.PassLogEntries > 0) PrintPassLog();
	}
	// Outside the block above, so modules are unloaded even when the device or one of the modules
	// failed to start.
	FModuleManager::Get().UnloadModulesAtShutdown();

	FHostTimelineSession::End();
	FOnScreenMessages::Get().Clear();
	FLogCapture::Get().SetEchoToTerminal(bWasEchoing);
	ResetEngineExitRequest();
	return Code;
}

void ListTypes(const FHostOutput& Output)
{
	auto Out = [&Output](const FString& L) { if (Output.Out) Output.Out(L); };
	// Finishes registering types that are still pending, so that the lists below include them.
	ProcessNewlyLoadedUObjects();
	const TArray<UClass*> Classes = GetAllClasses();
	const TArray<UScriptStruct*> Structs = GetAllStructs();
	const TArray<UEnum*> Enums = GetAllEnums();
	Out(FString::Printf("Registered classes (%d):", Classes.Num()));
	for (UClass* C : Classes)
		Out(FString::Printf("  %s : %s", *C->GetPathName(), C->GetSuperClass() ? *C->GetSuperClass()->GetName() : "-"));
	Out(FString::Printf("Registered structures (%d):", Structs.Num()));
	for (UScriptStruct* S : Structs) Out(FString::Printf("  %s (%d fields)", *S->GetPathName(), S->GetOwnProperties().Num()));
	Out(FString::Printf("Registered enumerations (%d):", Enums.Num()));
	for (UEnum* E : Enums) Out(FString::Printf("  %s (%d values)", *E->GetPathName(), E->NumEnums()));
}
} // namespace

// Collects into a local and copies it to OutSettings at the very end, so a failure leaves the
// caller's settings alone. Handlers of registered options are the exception: they run as soon as
// they are read. A repeated option replaces its earlier value, except --screenshot, which adds a
// request.
bool FHostApp::ParseArguments(const TArray<FString>& Args, FHostSettings& OutSettings, FString& OutError)
{
	FHostSettings S;
	// Record that an option was given, which its value cannot show: --seconds 10 equals the
	// default but still conflicts with --frames.
	bool bFrames = false, bSeconds = false;
	double Seconds = DefaultSeconds;
	for (int32 i = 0; i < Args.Num(); ++i)
	{
		FString Name = Args[i];
		FString Value;
		bool bInlineValue = false;
		if (!Name.StartsWith("--", ESearchCase::CaseSensitive))
		{
			OutError = FString::Printf("unexpected argument \"%s\"", *Name);
			return false;
		}
		FString Left, Right;
		// Splits at the first equals sign, so a value may contain more: "--screenshot=1:a=b.png"
		// gives the value "1:a=b.png".
		if (Name.Split("=", &Left, &Right, ESearchCase::CaseSensitive))
		{
			Name = Left;
			Value = Right;
			bInlineValue = true;
		}
		const FBuiltInOption* BuiltIn = FindBuiltIn(Name);
		const FHostOptionInfo* Extension = BuiltIn ? nullptr : FHostTimelineSession::FindOption(Name);
		if (!BuiltIn && !Extension)
		{
			OutError = FString::Printf("unknown option %s", *Name);
			return false;
		}
		const bool bTakesValue = BuiltIn ? BuiltIn->ValueHint[0] != '\0' : !Extension->ValueHint.IsEmpty();
		if (bTakesValue && !bInlineValue)
		{
			if (i + 1 >= Args.Num())
			{
				OutError = FString::Printf("%s needs a value (%s)", *Name,
				                           BuiltIn ? BuiltIn->ValueHint : *Extension->ValueHint);
				return false;
			}
			// The next argument is taken as it stands, even if it begins with dashes, and the step
			// of i keeps it from being read as an option.
			Value = Args[++i];
		}
		else if (!bTakesValue && bInlineValue)
		{
			OutError = FString::Printf("%s takes no value", *Name);
			return false;
		}

		if (Extension)
		{
			FString Error;
			if (!Extension->Handler(Value, Error))
			{
				// A handler may fail without a message; the user then sees the option and the
				// value it refused.
				OutError = Error.IsEmpty() ? FString::Printf("%s: bad value \"%s\"", *Name, *Value)
				                           : FString::Printf("%s: %s", *Name, *Error);
				return false;
			}
			continue;
		}

		if (Name == "--map")
		{
			if (Value.IsEmpty())
			{
				OutError = "--map needs a map name";
				return false;
			}
			S.MapName = Value;
		}
		else if (Name == "--frames")
		{
			int64 N = 0;
			if (!ParseInt64(Value, N) || N < 0 || N > MaxFrames)
			{
				OutError = FString::Printf("--frames: expected a whole number from 0 to %lld, got \"%s\"",
				                           static_cast<long long>(MaxFrames), *Value);
				return false;
			}
			S.Frames = N;
			bFrames = true;
		}
		else if (Name == "--seconds")
		{
			if (!ParseDouble(Value, Seconds) || Seconds < 0.0)
			{
				OutError = FString::Printf("--seconds: expected a number of 0 or more, got \"%s\"", *Value);
				return false;
			}
			bSeconds = true;
		}
		else if (Name == "--delta")
		{
			// The frame runs on the float, so that is what is checked.
			double D = 0.0;
			// Text that is no number becomes 0, which the range test refuses, so both mistakes
			// share one message.
			const float Delta = ParseDouble(Value, D) ? static_cast<float>(D) : 0.0f;
			// The limit is narrowed to float as well, so a delta of exactly 0.0001 compares equal
			// and passes.
			if (!(Delta >= static_cast<float>(MinDeltaSeconds)) || Delta > 1.0f)
			{
				OutError = FString::Printf("--delta: expected seconds above 0 and at most 1 (from %g), got \"%s\"",
				                           MinDeltaSeconds, *Value);
				return false;
			}
			S.DeltaSeconds = Delta;
		}
		else if (Name == "--content" || Name == "--saved" || Name == "--project")
		{
			if (Value.IsEmpty())
			{
				OutError = FString::Printf("%s needs a directory", *Name);
				return false;
			}
			// The saved directory alone may be missing; content and project must exist because
			// they are read from.
			if (Name != "--saved" && !FPaths::DirectoryExists(Value))
			{
				OutError = FString::Printf("%s: no directory \"%s\"", *Name, *Value);
				return false;
			}
			(Name == "--content" ? S.ContentDir : Name == "--saved" ? S.SavedDir : S.ProjectDir) = FullDir(Value);
		}
		else if (Name == "--pass-log")
		{
			int64 N = 0;
			// The upper limit fits an int32, so the cast below loses nothing.
			if (!ParseInt64(Value, N) || N < 1 || N > 10000000)
			{
				OutError = FString::Printf("--pass-log: expected a number of entries from 1 to 10000000, got \"%s\"", *Value);
				return false;
			}
			S.PassLogEntries = static_cast<int32>(N);
		}
		else if (Name == "--screenshot" || Name == "--resolution")
		{
			FString Error;
			FHostScreenshotRequest Request;
			// The resolution goes straight into the settings, while a screenshot is parsed into
			// Request and added once it has proved valid.
			if (Name == "--screenshot" ? !TvHost::ParseScreenshotOption(Value, Request, Error)
			                           : !TvHost::ParseResolutionOption(Value, S.Resolution, Error))
			{
				OutError = FString::Printf("%s: %s", *Name, *Error);
				return false;
			}
			if (Name == "--screenshot") S.Screenshots.Add(Request);
		}
		else if (Name == "--quiet") S.bQuiet = true;
		else if (Name == "--log") S.bEchoLog = true;
		else if (Name == "--list-types") S.bListTypes = true;
		else if (Name == "--help") S.bHelp = true;
		// --shipping only chooses the build in scripts/play.
	}
	if (bFrames && bSeconds)
	{
		OutError = "give --frames or --seconds, not both";
		return false;
	}
	// Done after the loop because --delta may follow --seconds on the command line.
	if (!bFrames)
	{
		// Rounds up so the asked time is covered: 1 second at 0.3 gives 3.33 and so 4 frames. The
		// tiny subtraction stops a quotient that lands a hair above a whole number from adding a
		// frame.
		const double N = std::ceil(Seconds / static_cast<double>(S.DeltaSeconds) - 1e-9);
		// Compared as a double before the cast, since a huge quotient would not fit an int64.
		if (N > static_cast<double>(MaxFrames))
		{
			OutError = FString::Printf("--seconds: too long a run for that delta (at most %lld frames)",
			                           static_cast<long long>(MaxFrames));
			return false;
		}
		S.Frames = static_cast<int64>(N < 0.0 ? 0.0 : N);
	}
	// Uses the final frame count, so the check covers --frames and --seconds alike: 60 frames of
	// 0.5 seconds last 30, and a picture at 31 is refused.
	const double RunSeconds = static_cast<double>(S.Frames) * static_cast<double>(S.DeltaSeconds);
	for (const FHostScreenshotRequest& Shot : S.Screenshots)
		if (Shot.Time > RunSeconds + 1e-9)
		{
			OutError = FString::Printf("--screenshot: %g seconds is past the end of the run (%g seconds)", Shot.Time, RunSeconds);
			return false;
		}
	OutSettings = S;
	return true;
}

// Lists registered options from the timeline session as well, so it needs the session that Run
// opens.
TArray<FString> FHostApp::HelpLines()
{
	TArray<FString> Lines;
	Lines.Add("usage: tessarvane [options]");
	Lines.Add("Plays a level headless at a fixed frame time and prints a timeline and a summary.");
	Lines.Add("Options (a value may also be given as --name=VALUE):");
	auto Add = [&Lines](const FString& Name, const FString& Hint, const FString& Help) {
		// The left column is padded to 22 characters. A longer one pushes its help text to the
		// right, as "--screenshot TIME:FILE.png" does with 26.
		const FString Left = Hint.IsEmpty() ? Name : Name + " " + Hint;
		Lines.Add(FString::Printf("  %-22s %s", *Left, *Help));
	};
	for (const FBuiltInOption& O : BuiltInOptions) Add(O.Name, O.ValueHint, O.Help);
	const TArray<FHostOptionInfo>& Extensions = FHostTimelineSession::GetOptions();
	if (!Extensions.IsEmpty())
	{
		Lines.Add("Options of the game and its content:");
		for (const FHostOptionInfo& O : Extensions) Add(O.Name, O.ValueHint, O.Help);
	}
	Lines.Add("A run plays 600 frames (10 seconds of game time) by default. Without a GPU every frame is drawn on the");
	Lines.Add("CPU and may take a good part of a second, so the default run can take minutes; the run says so after");
	Lines.Add("its first frames and the summary gives its wall time. Shorter runs: --frames N or --seconds S play fewer");
	Lines.Add("frames, and --delta S with a longer frame time covers the same game time in fewer frames.");
	Lines.Add("Exit code: 0 when the run ends, 1 when the game cannot start, 2 on a bad argument, 3 without a render device.");
	return Lines;
}

// The session opened here is closed on each way out: by the two early returns below, or by Execute
// at its end. A bad argument gives 2, even next to --help, because parsing comes first.
int32 FHostApp::Run(const TArray<FString>& Args, const FHostOutput& Output)
{
	FHostTimelineSession::Begin();
	FHostSettings Settings;
	FString Error;
	if (!ParseArguments(Args, Settings, Error))
	{
		if (Output.Err)
		{
			Output.Err(FString::Printf("tessarvane: %s", *Error));
			Output.Err("try tessarvane --help");
		}
		FHostTimelineSession::End();
		return 2;
	}
	if (Settings.bHelp || Settings.bListTypes)
	{
		if (Settings.bHelp)
			for (const FString& L : HelpLines())
				if (Output.Out) Output.Out(L);
		// With both options given, the help is printed and the type list is left out.
		if (!Settings.bHelp && Settings.bListTypes) ListTypes(Output);
		FHostTimelineSession::End();
		return 0;
	}
	// The project first: the content and saved directories follow it unless given.
	if (!Settings.ProjectDir.IsEmpty()) FPaths::SetProjectDir(Settings.ProjectDir);
	if (!Settings.ContentDir.IsEmpty()) FPaths::SetProjectContentDir(Settings.ContentDir);
	if (!Settings.SavedDir.IsEmpty()) FPaths::SetProjectSavedDir(Settings.SavedDir);
	// Filled in after the project directory is set, so the default follows --project; Execute
	// passes this value on when it starts the content.
	if (Settings.ContentDir.IsEmpty()) Settings.ContentDir = FPaths::ProjectContentDir();

	FHostRun Run(Settings, Output);
	return Run.Execute();
}
