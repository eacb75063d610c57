/*
 * Runs the host program inside the test process with chosen arguments and examines its exit code,
 * its output lines and what a probe saw in each frame. An extension adds test options, which write
 * into one shared state. Its probe acts on that state in each frame, and the tests read it after
 * the run has returned. The state is reset when the extension is set up again, so results have to
 * be read before the next run. Level files come from temporary content folders, except in the
 * tests that play the project's own default level.
 */
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CoreGlobals.h"
#include "RenderingThread.h"
#include "Host/HostTimeline.h"
#include "LaunchTestSupport.h"
#include "Logging/LogMacros.h"
#include "RHI.h"
#include "RenderPassLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <filesystem>
#include <fstream>

namespace
{
// Holds both sides of a test run: what the options asked for and what the probe recorded. Frames
// are counted from 1, so a frame number of -1 matches none and means that the action was not
// requested.
struct FProbeTestState
{
	bool bEnabled = false;
	int64 WarnAtFrame = -1;
	TArray<int64> Frames;
	TArray<double> Times;
	TArray<float> Deltas;
	TArray<FString> Maps;
	int64 ExitAtFrame = -1;
	FString TravelTo;
	int32 Shutdowns = 0;
	int32 GameMilliseconds = 0;
	int32 RenderMilliseconds = 0;
};

// A static inside a function is built on first use, so the extension can reach it regardless of
// the order in which static objects are initialised.
FProbeTestState& ProbeState()
{
	static FProbeTestState State;
	return State;
}

const char* const SmallLevel = R"({
  "actors": [
    { "class": "CameraActor", "name": "Cam", "tags": ["Camera_1_1"], "location": [0, -500, 300] },
    { "class": "Actor", "name": "Marker", "tags": [] }
  ],
  "geometry": [ { "kind": "Plane", "name": "Ground" } ]
})";
} // namespace

TV_HOST_EXTENSION(LaunchTestProbe)
{
	// Drops what an earlier run left behind. Without this the frame lists of two runs would be
	// joined, and options of the first would still act in the second.
	ProbeState() = FProbeTestState();
	FHostTimeline::AddOption("--test-probe", "", "record every frame (tests)",
	                         [](const FString&, FString&)
	                         {
		                         ProbeState().bEnabled = true;
		                         return true;
	                         });
	FHostTimeline::AddOption("--test-warn-at", "FRAME", "log a warning and a screen message after that frame (tests)",
	                         [](const FString& Value, FString& OutError)
	                         {
		                         // Returning false rejects the argument. The host then exits with
		                         // code 2 and puts the option's name before this message, as in
		                         // "--test-warn-at: expected a frame number".
		                         if (!Value.IsNumeric())
		                         {
			                         OutError = "expected a frame number";
			                         return false;
		                         }
		                         ProbeState().WarnAtFrame = FCString::Atoi64(*Value);
		                         return true;
	                         });
	FHostTimeline::AddOption("--test-exit-at", "FRAME", "ask the engine to exit in that frame (tests)",
	                         [](const FString& Value, FString&)
	                         {
		                         ProbeState().ExitAtFrame = FCString::Atoi64(*Value);
		                         return Value.IsNumeric();
	                         });
	FHostTimeline::AddOption("--test-travel-to", "MAP", "open that level after the first frame (tests)",
	                         [](const FString& Value, FString&)
	                         {
		                         ProbeState().TravelTo = Value;
		                         return true;
	                         });
	FHostTimeline::AddOption("--test-cost", "GAME,RENDER", "spend milliseconds per frame on the game thread and in a render command (tests)",
	                         [](const FString& Value, FString&)
	                         {
		                         FString Game, Render;
		                         // "20,60" splits at the comma into 20 for the game thread and 60
		                         // for the render command. Without a comma, or with a part that is
		                         // not a number, the option is refused.
		                         if (!Value.Split(",", &Game, &Render) || !Game.IsNumeric() || !Render.IsNumeric()) return false;
		                         ProbeState().GameMilliseconds = FCString::Atoi(*Game);
		                         ProbeState().RenderMilliseconds = FCString::Atoi(*Render);
		                         return true;
	                         });
	FHostTimeline::AddProbe("test",
	                        [](const FHostFrame& Frame)
	                        {
		                        FProbeTestState& S = ProbeState();
		                        // The costs are spent before the check of bEnabled, so --test-cost
		                        // works without --test-probe.
		                        if (S.GameMilliseconds > 0)
			                        std::this_thread::sleep_for(std::chrono::milliseconds(S.GameMilliseconds));
		                        if (S.RenderMilliseconds > 0)
			                        ENQUEUE_RENDER_COMMAND(TestCost)([Ms = S.RenderMilliseconds](FRHICommandListImmediate&) {
				                        std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
			                        });
		                        // The rest needs --test-probe, including the exit, travel and
		                        // warning actions. A test that passes --test-exit-at alone would
		                        // run to its full frame count.
		                        if (!S.bEnabled) return;
		                        S.Frames.Add(Frame.Frame);
		                        S.Times.Add(Frame.Time);
		                        S.Deltas.Add(Frame.DeltaSeconds);
		                        S.Maps.Add(Frame.World ? Frame.World->GetMapName() : FString("-"));
		                        if (Frame.Frame == 2) FHostTimeline::Event("probe", "frame two");
		                        if (Frame.Frame == S.ExitAtFrame) RequestEngineExit(TEXT("test"));
		                        // Asks for the level in frame 1 only; repeating the request in
		                        // later frames would start the travel again and again.
		                        if (Frame.Frame == 1 && !S.TravelTo.IsEmpty())
			                        UGameplayStatics::OpenLevel(Frame.World, FName(S.TravelTo));
		                        if (Frame.Frame == S.WarnAtFrame)
		                        {
			                        UE_LOG(LogTemp, Warning, "probe warning");
			                        // The key -1 adds a new message instead of replacing an
			                        // earlier one.
			                        GEngine->AddOnScreenDebugMessage(-1, 0.0f, FColor::Red, "probe message");
		                        }
	                        });
	FHostTimeline::AddSummary("test probe",
	                          [](TArray<FString>& Lines)
	                          {
		                          if (ProbeState().bEnabled)
			                          Lines.Add(FString::Printf("%d frames seen", ProbeState().Frames.Num()));
	                          });
	// Counts calls, so that a test can check that shutdown ran exactly once in its run.
	FHostTimeline::AddShutdown([] { ++ProbeState().Shutdowns; });
}

struct FBadArgsCase
{
	const char* Label;
	std::vector<const char*> Args;
	const char* Message;
};

// GoogleTest finds this function by its parameter type and prints the label for a failed case
// instead of the raw bytes of the structure.
void PrintTo(const FBadArgsCase& Case, std::ostream* Os) { *Os << Case.Label; }

class HostAppBadArguments : public ::testing::TestWithParam<FBadArgsCase>
{
};

// Arguments are judged before the run begins, so nothing may have reached the normal output.
// Message need only be a part of the first error line, which lets the cases give just the telling
// words.
TEST_P(HostAppBadArguments, ExitWithCodeTwoAndSayWhy)
{
	TArray<FString> Args;
	for (const char* A : GetParam().Args) Args.Add(FString(A));
	const FHostRunCapture Run = RunHost(Args);
	EXPECT_EQ(Run.ExitCode, 2);
	ASSERT_FALSE(Run.Err.IsEmpty());
	EXPECT_TRUE(Run.Err[0].Contains(GetParam().Message, ESearchCase::CaseSensitive)) << Run.Err[0];
	EXPECT_TRUE(Run.Out.IsEmpty());
}

// Some limits need a calculation. 1e-300 is above 0 as a double but becomes 0 as a float. 101
// seconds at 0.0001 would be 1010000 frames, above the limit of 1000000. The labels double as test
// names, in which GoogleTest does not allow spaces, so they are written as one word.
INSTANTIATE_TEST_SUITE_P(
	Cases, HostAppBadArguments,
	::testing::Values(FBadArgsCase{"Unknown", {"--fly"}, "unknown option --fly"},
	                  FBadArgsCase{"Positional", {"M3_Main"}, "unexpected argument \"M3_Main\""},
	                  FBadArgsCase{"MissingValue", {"--frames"}, "--frames needs a value (N)"},
	                  FBadArgsCase{"FramesNotANumber", {"--frames", "ten"}, "--frames: expected a whole number"},
	                  FBadArgsCase{"FramesNegative", {"--frames=-3"}, "--frames: expected a whole number"},
	                  FBadArgsCase{"FramesTrailing", {"--frames", "5x"}, "--frames: expected a whole number"},
	                  FBadArgsCase{"SecondsNegative", {"--seconds", "-1"}, "--seconds: expected a number"},
	                  FBadArgsCase{"DeltaZero", {"--delta", "0"}, "--delta: expected seconds above 0"},
	                  FBadArgsCase{"DeltaTooLong", {"--delta", "2"}, "--delta: expected seconds above 0"},
	                  FBadArgsCase{"DeltaNaN", {"--delta", "nan"}, "--delta: expected seconds above 0"},
	                  FBadArgsCase{"DeltaZeroAsAFloat", {"--delta", "1e-300"}, "--delta: expected seconds above 0 and at most 1 (from 0.0001)"},
	                  FBadArgsCase{"DeltaBelowAFrame", {"--delta=0.00009"}, "--delta: expected seconds above 0"},
	                  FBadArgsCase{"FramesUnreachable", {"--frames", "9223372036854775807"}, "--frames: expected a whole number from 0 to 1000000"},
	                  FBadArgsCase{"FramesJustTooMany", {"--frames", "1000001"}, "--frames: expected a whole number from 0 to 1000000"},
	                  FBadArgsCase{"SecondsUnreachable", {"--seconds", "1e20"}, "--seconds: too long a run for that delta (at most 1000000 frames)"},
	                  FBadArgsCase{"SecondsTooManyFramesAtTheDelta", {"--seconds", "101", "--delta", "0.0001"}, "--seconds: too long a run"},
	                  FBadArgsCase{"FramesAndSeconds", {"--frames", "3", "--seconds", "1"}, "not both"},
	                  FBadArgsCase{"FlagWithValue", {"--quiet=yes"}, "--quiet takes no value"},
	                  FBadArgsCase{"NoContentDir", {"--content", "/nonexistent/tv"}, "--content: no directory"},
	                  FBadArgsCase{"EmptyMap", {"--map="}, "--map needs a map name"},
	                  FBadArgsCase{"PassLogZero", {"--pass-log", "0"}, "--pass-log: expected a number of entries"},
	                  FBadArgsCase{"PassLogWord", {"--pass-log=all"}, "--pass-log: expected a number of entries"},
	                  FBadArgsCase{"ExtensionRejects", {"--test-warn-at", "soon"}, "--test-warn-at: expected a frame number"}),
	[](const ::testing::TestParamInfo<FBadArgsCase>& Info) { return std::string(Info.param.Label); });

TEST(HostApp, ParsesValuesInBothFormsAndTurnsSecondsIntoFrames)
{
	// The parser is called directly here and not through RunHost, so the test has to open and
	// close the timeline session itself.
	FHostTimelineSession::Begin();
	FHostSettings S;
	FString Error;
	ASSERT_TRUE(FHostApp::ParseArguments({"--map=TestMap", "--seconds", "1", "--delta=0.1", "--quiet"}, S, Error)) << Error;
	EXPECT_EQ(S.MapName, FString("TestMap"));
	// 0.1 as a float is slightly above a tenth, so the division gives about 9.9999999, which
	// rounds up to 10.
	EXPECT_EQ(S.Frames, 10);
	EXPECT_FLOAT_EQ(S.DeltaSeconds, 0.1f);
	EXPECT_TRUE(S.bQuiet);
	ASSERT_TRUE(FHostApp::ParseArguments({"--seconds", "0.25", "--delta", "0.1"}, S, Error)) << Error;
	EXPECT_EQ(S.Frames, 3); // the last frame may run past the span
	// S still holds the values of the previous call. With no arguments they go back to the
	// defaults, so a settings object can be parsed into repeatedly.
	ASSERT_TRUE(FHostApp::ParseArguments({}, S, Error)) << Error;
	EXPECT_EQ(S.Frames, 600);
	EXPECT_EQ(S.MapName, FString("M3_Main"));
	ASSERT_TRUE(FHostApp::ParseArguments({"--frames", "0", "--shipping"}, S, Error)) << Error;
	EXPECT_EQ(S.Frames, 0);
	// The limits themselves are accepted.
	ASSERT_TRUE(FHostApp::ParseArguments({"--frames", "1000000", "--delta", "0.0001"}, S, Error)) << Error;
	EXPECT_EQ(S.Frames, 1000000);
	EXPECT_GT(S.DeltaSeconds, 0.0f);
	ASSERT_TRUE(FHostApp::ParseArguments({"--seconds", "99", "--delta", "0.0001"}, S, Error)) << Error;
	// As a float the delta is about 0.0000999999975, so 99 seconds come to about 990000.025
	// frames, and rounding up adds one.
	EXPECT_EQ(S.Frames, 990001); // 0.0001 is a little less as a float
	FHostTimelineSession::End();
}

// Options from extensions appear in the same list as the built-in ones, each with its value name
// and description, and asking for help counts as success.
TEST(HostApp, HelpListsTheBuiltInAndTheExtensionOptions)
{
	const FHostRunCapture Run = RunHost({"--help"});
	EXPECT_EQ(Run.ExitCode, 0);
	for (const char* Option : {"--map NAME", "--frames N", "--seconds S", "--delta S", "--content DIR", "--saved DIR",
	                           "--project DIR", "--quiet", "--list-types", "--test-probe", "--test-warn-at FRAME"})
		EXPECT_TRUE(Run.OutHas(Option)) << Option;
	EXPECT_TRUE(Run.OutHas("log a warning and a screen message after that frame (tests)"));
	// A new user learns why a run is long and how to make it shorter.
	EXPECT_TRUE(Run.OutHas("A run plays 600 frames (10 seconds of game time) by default."));
	EXPECT_TRUE(Run.OutHas("Shorter runs: --frames N or --seconds S play fewer"));
	EXPECT_TRUE(Run.OutHas("--delta S with a longer frame time covers the same game time in fewer frames"));
}

namespace
{
// The two numbers of a summary line "mean X ms, worst Y ms".
bool ReadMeanAndWorst(const FString& Line, double& OutMean, double& OutWorst)
{
	const int32 At = Line.Find("mean ");
	// The search result is tested first, because a failed search must not be used as an offset
	// into the text. sscanf returns how many numbers it read, and both are needed.
	return At != INDEX_NONE && std::sscanf(*Line + At, "mean %lf ms, worst %lf ms", &OutMean, &OutWorst) == 2;
}
}

TEST(HostApp, TheSummaryGivesTheWallTimeAndTheFrameCostOfEachSide)
{
	FTempContent Content;
	Content.Write("HostCost.json", SmallLevel);
	// The converted path is a temporary that lasts until the end of this statement, which covers
	// the call. Keeping the pointer for later use would leave it dangling.
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostCost", "--quiet",
	                                     "--frames", "4", "--test-cost", "20,60"});
	ASSERT_EQ(Run.ExitCode, 0);
	double Wall = 0.0, Frames = 0.0, Rest = 0.0, Rate = 0.0;
	ASSERT_EQ(std::sscanf(*Run.OutLine("  wall time    "), "  wall time %lf s (%lf s for the frames, %lf s to start and stop)",
	                      &Wall, &Frames, &Rest), 3)
		<< Run.OutLine("wall time");
	// Each frame sleeps 20 ms for the game and 60 ms for the render command, so four frames take
	// at least 0.32 seconds. Sleeps can run over but not short, hence a lower bound.
	EXPECT_GE(Frames, 4 * 0.080);
	// The three times are rounded separately when printed, so their sum may be slightly off.
	EXPECT_NEAR(Wall, Frames + Rest, 0.002);
	ASSERT_EQ(std::sscanf(*Run.OutLine("  frame rate   "), "  frame rate %lf frames per second", &Rate), 1);
	EXPECT_NEAR(Rate, 4.0 / Frames, 0.01 * Rate);
	// 80 ms per frame allows at most 12.5 frames per second.
	EXPECT_LE(Rate, 1.0 / 0.080);

	// The render command's sleep is rendering even though it ran on the game thread.
	double GameMean = 0.0, GameWorst = 0.0, RenderMean = 0.0, RenderWorst = 0.0;
	ASSERT_TRUE(ReadMeanAndWorst(Run.OutLine("  game thread  "), GameMean, GameWorst)) << Run.OutLine("game thread");
	ASSERT_TRUE(ReadMeanAndWorst(Run.OutLine("  rendering    "), RenderMean, RenderWorst)) << Run.OutLine("rendering");
	EXPECT_TRUE(Run.OutLine("  rendering    ").EndsWith("per frame (render thread, GPU waits included)"));
	// The two bounds together show that the costs are kept apart: had the 60 ms of the render
	// command been counted here as well, the mean would be 80 or more.
	EXPECT_GE(GameMean, 20.0);
	EXPECT_LT(GameMean, 60.0);
	EXPECT_GE(RenderMean, 60.0);
	EXPECT_GE(GameWorst, GameMean);
	EXPECT_GE(RenderWorst, RenderMean);
	// Mean milliseconds times 4 frames, divided by 1000, gives seconds. The two sides together
	// have to account for the frame time to within a tenth.
	EXPECT_NEAR((GameMean + RenderMean) * 4.0 / 1000.0, Frames, 0.1 * Frames);
}

TEST(HostApp, ALongRunSaysHowLongItWillTake)
{
	FTempContent Content;
	Content.Write("HostLong.json", SmallLevel);
	// Asks for a million frames to bring up the notice but leaves in frame 6, just after it is
	// due. --test-probe is needed for the exit request to act.
	const FHostRunCapture Long = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostLong",
	                                      "--frames", "1000000", "--test-exit-at", "6", "--test-probe"});
	ASSERT_EQ(Long.ExitCode, 0);
	const FString Pace = Long.OutLine("pace       ");
	// The notice comes after frame 5, which leaves 1000000 - 5 = 999995 frames.
	EXPECT_TRUE(Pace.Contains(" ms per frame: the remaining 999995 frames take about ")) << Pace;
	EXPECT_TRUE(Pace.EndsWith("(--frames or --seconds shorten the run)")) << Pace;
	// Five frames of a sixtieth of a second are 0.083 seconds of game time; the time on the line
	// is not the time the run really took.
	EXPECT_TRUE(Pace.StartsWith("    0.083s      5", ESearchCase::CaseSensitive)) << Pace;
	// A short run has nothing to warn about.
	const FHostRunCapture Short = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostLong", "--frames", "8"});
	ASSERT_EQ(Short.ExitCode, 0);
	EXPECT_FALSE(Short.OutHas("pace       "));
}

TEST(HostApp, RunsASmallLevelWithTimelineAndSummary)
{
	FTempContent Content;
	Content.Write("HostSmall/00_Level.json", SmallLevel);
	const FHostRunCapture Run =
		RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostSmall", "--frames", "4", "--delta", "0.25"});
	ASSERT_EQ(Run.ExitCode, 0) << (Run.Err.IsEmpty() ? FString() : Run.Err[0]);
	EXPECT_TRUE(Run.Err.IsEmpty());
	const int32 Modules = Run.OutIndex("module     Tessarvane loaded");
	const int32 Start = Run.OutIndex("level      HostSmall started, 4 actors, 1 geometry pieces");
	const int32 Cam = Run.OutIndex("actor      Cam (CameraActor) tags Camera_1_1 at (0, -500, 300)");
	const int32 Marker = Run.OutIndex("actor      Marker (Actor) at ");
	const int32 Exit = Run.OutIndex("exit       after 4 frames");
	const int32 Summary = Run.OutIndex("summary");
	// Only the first index is compared with 0. Each of the others has to exceed the one before it,
	// so this chain proves both that the lines exist and that they come in this order.
	EXPECT_GE(Modules, 0);
	EXPECT_GT(Start, Modules);
	EXPECT_GT(Cam, Start);
	EXPECT_GT(Marker, Cam);
	EXPECT_GT(Exit, Marker);
	EXPECT_GT(Summary, Exit);
	// Four frames of 0.25 seconds end at exactly 1.000.
	EXPECT_TRUE(Run.OutLine("exit       after 4 frames").StartsWith("    1.000s      4", ESearchCase::CaseSensitive))
		<< Run.OutLine("exit");
	EXPECT_TRUE(Run.OutHas("  frames       4"));
	EXPECT_TRUE(Run.OutHas("  seconds      1.000"));
	EXPECT_TRUE(Run.OutHas("  levels       1 started, 0 travels"));
	EXPECT_TRUE(Run.OutHas("  diagnostics  0 on screen, 0 warnings, 0 errors"));
	EXPECT_TRUE(Run.OutHas("  actors       4")); // the two placed, the player controller and its camera manager
	// The run has to take its engine down again, since later tests start further runs in the same
	// process.
	EXPECT_EQ(GEngine, nullptr);
}

TEST(HostApp, QuietPrintsOnlyTheSummary)
{
	FTempContent Content;
	Content.Write("HostQuiet.json", SmallLevel);
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostQuiet", "--quiet",
	                                     "--frames", "2"});
	ASSERT_EQ(Run.ExitCode, 0);
	ASSERT_FALSE(Run.Out.IsEmpty());
	// The first line already belongs to the summary, so nothing was printed before it, whatever
	// its wording.
	EXPECT_EQ(Run.Out[0], FString("summary"));
	EXPECT_FALSE(Run.OutHas("level      "));
	EXPECT_TRUE(Run.OutHas("  frames       2"));
}

TEST(HostApp, ExtensionOptionsProbesEventsAndSummaries)
{
	FTempContent Content;
	Content.Write("HostProbe.json", SmallLevel);
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostProbe", "--test-probe",
	                                     "--test-warn-at=2", "--frames", "3", "--delta", "0.5"});
	ASSERT_EQ(Run.ExitCode, 0);
	// Refers to the shared state and not to a copy, so it is valid only until the next run resets
	// it.
	const FProbeTestState& S = ProbeState();
	EXPECT_EQ(S.Frames, (TArray<int64>{1, 2, 3}));
	// A frame's time is its end, so frame 1 reports 0.5 and not 0. Multiples of 0.5 are exact in
	// binary, which makes the exact comparison possible.
	EXPECT_EQ(S.Times, (TArray<double>{0.5, 1.0, 1.5}));
	EXPECT_EQ(S.Deltas, (TArray<float>{0.5f, 0.5f, 0.5f}));
	EXPECT_EQ(S.Maps, (TArray<FString>{"HostProbe", "HostProbe", "HostProbe"}));
	EXPECT_EQ(S.Shutdowns, 1);
	// The event carries the frame it was made in.
	EXPECT_TRUE(Run.OutHas("    1.000s      2  probe      frame two")) << Run.OutLine("frame two");
	// The warning is logged after frame 2, the screen message shows in frame 3.
	EXPECT_TRUE(Run.OutHas("    1.000s      2  warning    [LogTemp] probe warning")) << Run.OutLine("probe warning");
	EXPECT_TRUE(Run.OutHas("    1.500s      3  screen     probe message")) << Run.OutLine("probe message");
	EXPECT_TRUE(Run.OutHas("  diagnostics  1 on screen, 1 warnings, 0 errors"));
	const int32 Section = Run.OutIndex("  test probe");
	ASSERT_GE(Section, 0);
	// Checks that a line follows the heading before it is read.
	ASSERT_LT(Section + 1, Run.Out.Num());
	EXPECT_EQ(Run.Out[Section + 1], FString("    3 frames seen"));
}

TEST(HostApp, ABadLevelFileStopsTheRunNamingTheFileAndTheProblem)
{
	FTempContent Content;
	Content.Write("HostBad/00_Good.json", SmallLevel);
	// The scale has two numbers where three are needed. The first file is valid and contains two
	// actors, so the actors[0] in the message counts within the file at fault and not across the
	// whole level.
	Content.Write("HostBad/10_Bad.json", R"({ "actors": [ { "class": "Actor", "scale": [1, 1] } ] })");
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostBad"});
	EXPECT_EQ(Run.ExitCode, 1);
	EXPECT_TRUE(Run.ErrHas("cannot open map \"HostBad\""));
	EXPECT_TRUE(Run.ErrHas(Content.MapFile("HostBad/10_Bad.json") + ": actors[0].scale: expected an array of 3 numbers"))
		<< (Run.Err.IsEmpty() ? FString() : Run.Err[0]);
	// A map that cannot be opened ends the run with code 1 before there is anything to summarise,
	// while bad arguments give code 2.
	EXPECT_FALSE(Run.OutHas("summary"));
	EXPECT_EQ(GEngine, nullptr);
}

TEST(HostApp, AnUnknownClassInALevelIsReported)
{
	FTempContent Content;
	Content.Write("HostOdd.json", R"({ "actors": [ { "class": "/Game/Nothing/BP_Nothing.BP_Nothing_C" } ] })");
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostOdd"});
	EXPECT_EQ(Run.ExitCode, 1);
	// The message names the class path exactly as written in the file, together with the entry
	// that uses it.
	EXPECT_TRUE(Run.ErrHas(Content.MapFile("HostOdd.json") + ": actors[0]: unknown class '/Game/Nothing/BP_Nothing.BP_Nothing_C'"))
		<< (Run.Err.IsEmpty() ? FString() : Run.Err[0]);
}

TEST(HostApp, LevelFilesThatCannotBeReadStopTheRunWithCodeOne)
{
	struct FCase
	{
		const char* Text;
		const char* Problem;
	};
	// The cases fail at different stages: reading the number, setting a property and choosing a
	// class. 1e999 is beyond the largest double of about 1.8e308, and its first digit is character
	// 13 of the line. "Actor" is a known class, but not a player controller.
	const FCase Cases[] = {
		{R"({"comment": 1e999})", ": line 1, column 13: a number beyond the range of a double"},
		{R"({ "actors": [ { "class": "Ocean", "properties": { "scaleAsPowerOf2": 40 } } ] })",
		 ": actors[0].properties.scaleAsPowerOf2: \"40\" is out of range"},
		{R"({ "playerController": "Actor" })", ": playerController: player controller class 'Actor' is not"},
	};
	for (const FCase& Case : Cases)
	{
		// A new folder for each case keeps the file of the previous one out of the run.
		FTempContent Content;
		Content.Write("HostUnreadable.json", Case.Text);
		const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostUnreadable"});
		EXPECT_EQ(Run.ExitCode, 1) << Case.Text;
		EXPECT_TRUE(Run.ErrHas(Content.MapFile("HostUnreadable.json") + Case.Problem))
			<< (Run.Err.IsEmpty() ? FString() : Run.Err[0]);
		EXPECT_FALSE(Run.OutHas("summary"));
	}
}

TEST(HostApp, ASaveFolderThatCannotBeWrittenIsCountedAndShownNeverClaimedSaved)
{
	FTempContent Content;
	Content.Write("HostSave.json", R"({ "actors": [
	  { "class": "/Game/Blueprints/Saving/BP_ChapterCheckpoint.BP_ChapterCheckpoint_C", "name": "Checkpoint" } ] })");
	// A plain file where the slot's folder belongs: no process, not even root's, can save there.
	const std::string Saved = TCHAR_TO_UTF8(*(Content.Dir() + "/Saved"));
	std::filesystem::create_directories(Saved);
	// The unnamed stream closes at the end of this statement, so the file is complete on disk
	// before the run begins.
	std::ofstream(Saved + "/SaveGames") << "not a folder";
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--saved", Saved.c_str(), "--map",
	                                     "HostSave", "--frames", "6", "--delta", "0.5"});
	// A failed save does not end the run. The game goes on with its progress in memory, and the
	// exit code remains 0.
	ASSERT_EQ(Run.ExitCode, 0) << (Run.Err.IsEmpty() ? FString() : Run.Err[0]);
	EXPECT_TRUE(Run.OutHas("save       slot Save could not be created; one new entry in memory only"));
	EXPECT_TRUE(Run.OutHas("save       checkpoint CHAPTER_1 reached: progress CHAPTER_1, checkpoint CHAPTER_1, NOT saved"))
		<< Run.OutLine("checkpoint");
	EXPECT_FALSE(Run.OutHas("created with one new entry"));
	EXPECT_TRUE(Run.OutHas("warning    [LogTemp] [USS_Saving] The slot Save could not be written"));
	EXPECT_TRUE(Run.OutHas("  diagnostics  0 on screen, 2 warnings, 0 errors")) << Run.OutLine("diagnostics");
	// The progress shown is what the game holds in memory. The count of two matches the two
	// failures above: creating the slot and saving at the checkpoint.
	EXPECT_TRUE(Run.OutHas("slot Save, user 0: progress CHAPTER_1, checkpoint CHAPTER_1 (2 saves NOT written)"))
		<< Run.OutLine("slot Save, user 0");
}

TEST(HostApp, TheDefaultLevelPlaysThePenguinAtThePlayerStart)
{
	const FString Content = FString(TESSARVANE_SOURCE_DIR) + "/Content";
	// The project folder too: the level's ocean compiles the game's shaders from it.
	const FHostRunCapture Run = RunHost({"--project", TESSARVANE_SOURCE_DIR, "--content", TCHAR_TO_UTF8(*Content),
	                                     "--frames", "10"});
	ASSERT_EQ(Run.ExitCode, 0) << (Run.Err.IsEmpty() ? FString() : Run.Err[0]);
	EXPECT_TRUE(Run.OutHas("level      M3_Main started"));
	EXPECT_TRUE(Run.OutHas("(PC_PenguinPlayerController_C)"));
	EXPECT_TRUE(Run.OutHas("(BP_PenguinPawn_C) at (0, 0, 100)"));
	// The project's own level has to play without a single warning, so a new warning in its
	// content or shaders makes this test fail.
	EXPECT_TRUE(Run.OutHas("  diagnostics  0 on screen, 0 warnings, 0 errors"));
	// The CPU driver's workers are named on the device line; nothing else reports a count.
	const FString Device = Run.OutLine("render     device ");
	ASSERT_FALSE(Device.IsEmpty());
	const FRHIDriverWorkers Workers = GetRHIDriverWorkers();
	// The number of workers depends on the machine and its environment, so it is asked for here
	// instead of being fixed. With no workers and no setting from the environment, the line must
	// not mention them.
	if (Workers.Count > 0 || Workers.bFromEnvironment)
		EXPECT_TRUE(Device.Contains(FString::Printf(TEXT(", %d driver workers ("), Workers.Count))) << Device;
	else
		EXPECT_FALSE(Device.Contains(TEXT("driver workers"))) << Device;
	// Without --pass-log nothing is recorded, so nothing is kept from frame to frame.
	EXPECT_FALSE(Run.OutHas("pass log"));
	EXPECT_FALSE(FRenderPassLog::IsRecording());
	// An empty log after the run proves that the passes were not recorded, and not merely that
	// they were not printed.
	EXPECT_EQ(FRenderPassLog::Get().Num(), 0);
}

TEST(HostApp, PassLogPrintsTheLastEntriesOfTheRun)
{
	const FString Content = FString(TESSARVANE_SOURCE_DIR) + "/Content";
	const FHostRunCapture Run = RunHost({"--project", TESSARVANE_SOURCE_DIR, "--content", TCHAR_TO_UTF8(*Content),
	                                     "--frames", "3", "--quiet", "--pass-log", "40"});
	ASSERT_EQ(Run.ExitCode, 0) << (Run.Err.IsEmpty() ? FString() : Run.Err[0]);
	const int32 Header = Run.OutIndex("pass log (the last 40 entries)");
	ASSERT_GT(Header, Run.OutIndex("summary"));
	// Takes the lines after the heading up to the end of the output, so it also requires the pass
	// log to be the last thing printed.
	EXPECT_EQ(Run.Out.Num() - Header - 1, 40);
	// The ocean's passes of the last frame (64 x 64 texels) are among them; a pass that runs in
	// a command of another name says so.
	EXPECT_TRUE(Run.OutHas("  Command      OceanFFTResultPacking")) << FString::Join(Run.Out, TEXT("\n"));
	// The last three numbers count thread groups: 64 texels a side in groups of 8 make 8 x 8 x 1.
	EXPECT_TRUE(Run.OutHas("  ComputePass  OceanFFTResultPacking FOceanFFTResultPacking 8 x 8 x 1"));
	EXPECT_TRUE(Run.OutHas("  ComputePass  VerticalIFFTPass in OceanIFFTPass FFastFourierTransformVertical 8 x 8 x 1"));
	// Recording has to stop with the run, or later runs would go on filling the log.
	EXPECT_FALSE(FRenderPassLog::IsRecording());
}

TEST(HostApp, AnExitRequestEndsTheRunAfterThatFrame)
{
	FTempContent Content;
	Content.Write("HostExit.json", SmallLevel);
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostExit", "--test-probe",
	                                     "--test-exit-at", "3", "--frames", "10"});
	ASSERT_EQ(Run.ExitCode, 0);
	// The request is made during frame 3, and that frame is still completed and counted. The
	// remaining seven of the ten are not played.
	EXPECT_EQ(ProbeState().Frames, (TArray<int64>{1, 2, 3}));
	EXPECT_TRUE(Run.OutHas("exit       requested by the game"));
	EXPECT_TRUE(Run.OutHas("exit       after 3 frames"));
	EXPECT_TRUE(Run.OutHas("  frames       3"));
	// The request has to be withdrawn at the end. If it stayed set, the next run in this process
	// would find an exit already requested.
	EXPECT_FALSE(IsEngineExitRequested());
}

TEST(HostApp, TravelShowsTheOldLevelGoingAndTheNewOneStarting)
{
	FTempContent Content;
	Content.Write("HostFrom.json", SmallLevel);
	Content.Write("HostTo/00.json", R"({ "actors": [ { "class": "Actor", "name": "Arrived" } ] })");
	// --test-probe is needed here too, since the probe is what asks for the new level.
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostFrom", "--test-probe",
	                                     "--test-travel-to", "HostTo", "--frames", "3"});
	ASSERT_EQ(Run.ExitCode, 0);
	const int32 Travel = Run.OutIndex("travel     loading HostTo");
	const int32 Down = Run.OutIndex("level      HostFrom torn down");
	// The three actors are Arrived and the player controller with its camera manager, which the
	// new level gets just as the first one did.
	const int32 Up = Run.OutIndex("level      HostTo started, 3 actors");
	const int32 Arrived = Run.OutIndex("actor      Arrived (Actor)");
	ASSERT_GE(Travel, 0);
	EXPECT_GT(Down, Travel);
	EXPECT_GT(Up, Down);
	EXPECT_GT(Arrived, Up);
	// The level changes at the end of frame 2, where the open request of frame 1 is taken up.
	EXPECT_TRUE(Run.Out[Travel].StartsWith("    0.033s      2", ESearchCase::CaseSensitive)) << Run.Out[Travel];
	EXPECT_TRUE(Run.OutHas("  levels       2 started, 1 travels"));
	// The probe runs after the level change at the end of frame 2, so that frame already reports
	// the new map and only frame 1 the old one.
	EXPECT_EQ(ProbeState().Maps, (TArray<FString>{"HostFrom", "HostTo", "HostTo"}));
}
