#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CoreGlobals.h"
#include "Host/HostTimeline.h"
#include "LaunchTestSupport.h"
#include "Logging/LogMacros.h"
#include "RHI.h"
#include "RenderPassLog.h"

#include <gtest/gtest.h>

namespace
{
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
};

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
	FHostTimeline::AddProbe("test",
	                        [](const FHostFrame& Frame)
	                        {
		                        FProbeTestState& S = ProbeState();
		                        if (!S.bEnabled) return;
		                        S.Frames.Add(Frame.Frame);
		                        S.Times.Add(Frame.Time);
		                        S.Deltas.Add(Frame.DeltaSeconds);
		                        S.Maps.Add(Frame.World ? Frame.World->GetMapName() : FString("-"));
		                        if (Frame.Frame == 2) FHostTimeline::Event("probe", "frame two");
		                        if (Frame.Frame == S.ExitAtFrame) RequestEngineExit(TEXT("test"));
		                        if (Frame.Frame == 1 && !S.TravelTo.IsEmpty())
			                        UGameplayStatics::OpenLevel(Frame.World, FName(S.TravelTo));
		                        if (Frame.Frame == S.WarnAtFrame)
		                        {
			                        UE_LOG(LogTemp, Warning, "probe warning");
			                        GEngine->AddOnScreenDebugMessage(-1, 0.0f, FColor::Red, "probe message");
		                        }
	                        });
	FHostTimeline::AddSummary("test probe",
	                          [](TArray<FString>& Lines)
	                          {
		                          if (ProbeState().bEnabled)
			                          Lines.Add(FString::Printf("%d frames seen", ProbeState().Frames.Num()));
	                          });
	FHostTimeline::AddShutdown([] { ++ProbeState().Shutdowns; });
}

struct FBadArgsCase
{
	const char* Label;
	std::vector<const char*> Args;
	const char* Message;
};

void PrintTo(const FBadArgsCase& Case, std::ostream* Os) { *Os << Case.Label; }

class HostAppBadArguments : public ::testing::TestWithParam<FBadArgsCase>
{
};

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
	FHostTimelineSession::Begin();
	FHostSettings S;
	FString Error;
	ASSERT_TRUE(FHostApp::ParseArguments({"--map=TestMap", "--seconds", "1", "--delta=0.1", "--quiet"}, S, Error)) << Error;
	EXPECT_EQ(S.MapName, FString("TestMap"));
	EXPECT_EQ(S.Frames, 10);
	EXPECT_FLOAT_EQ(S.DeltaSeconds, 0.1f);
	EXPECT_TRUE(S.bQuiet);
	ASSERT_TRUE(FHostApp::ParseArguments({"--seconds", "0.25", "--delta", "0.1"}, S, Error)) << Error;
	EXPECT_EQ(S.Frames, 3); // the last frame may run past the span
	ASSERT_TRUE(FHostApp::ParseArguments({}, S, Error)) << Error;
	EXPECT_EQ(S.Frames, 600);
	EXPECT_EQ(S.MapName, FString("M3_Main"));
	ASSERT_TRUE(FHostApp::ParseArguments({"--frames", "0", "--shipping"}, S, Error)) << Error;
	EXPECT_EQ(S.Frames, 0);
	FHostTimelineSession::End();
}

TEST(HostApp, HelpListsTheBuiltInAndTheExtensionOptions)
{
	const FHostRunCapture Run = RunHost({"--help"});
	EXPECT_EQ(Run.ExitCode, 0);
	for (const char* Option : {"--map NAME", "--frames N", "--seconds S", "--delta S", "--content DIR", "--saved DIR",
	                           "--project DIR", "--quiet", "--list-types", "--test-probe", "--test-warn-at FRAME"})
		EXPECT_TRUE(Run.OutHas(Option)) << Option;
	EXPECT_TRUE(Run.OutHas("log a warning and a screen message after that frame (tests)"));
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
	EXPECT_GE(Modules, 0);
	EXPECT_GT(Start, Modules);
	EXPECT_GT(Cam, Start);
	EXPECT_GT(Marker, Cam);
	EXPECT_GT(Exit, Marker);
	EXPECT_GT(Summary, Exit);
	EXPECT_TRUE(Run.OutLine("exit       after 4 frames").StartsWith("    1.000s      4", ESearchCase::CaseSensitive))
		<< Run.OutLine("exit");
	EXPECT_TRUE(Run.OutHas("  frames       4"));
	EXPECT_TRUE(Run.OutHas("  seconds      1.000"));
	EXPECT_TRUE(Run.OutHas("  levels       1 started, 0 travels"));
	EXPECT_TRUE(Run.OutHas("  diagnostics  0 on screen, 0 warnings, 0 errors"));
	EXPECT_TRUE(Run.OutHas("  actors       4")); // the two placed, the player controller and its camera manager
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
	const FProbeTestState& S = ProbeState();
	EXPECT_EQ(S.Frames, (TArray<int64>{1, 2, 3}));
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
	ASSERT_LT(Section + 1, Run.Out.Num());
	EXPECT_EQ(Run.Out[Section + 1], FString("    3 frames seen"));
}

TEST(HostApp, ABadLevelFileStopsTheRunNamingTheFileAndTheProblem)
{
	FTempContent Content;
	Content.Write("HostBad/00_Good.json", SmallLevel);
	Content.Write("HostBad/10_Bad.json", R"({ "actors": [ { "class": "Actor", "scale": [1, 1] } ] })");
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostBad"});
	EXPECT_EQ(Run.ExitCode, 1);
	EXPECT_TRUE(Run.ErrHas("cannot open map \"HostBad\""));
	EXPECT_TRUE(Run.ErrHas(Content.MapFile("HostBad/10_Bad.json") + ": actors[0].scale: expected an array of 3 numbers"))
		<< (Run.Err.IsEmpty() ? FString() : Run.Err[0]);
	EXPECT_FALSE(Run.OutHas("summary"));
	EXPECT_EQ(GEngine, nullptr);
}

TEST(HostApp, AnUnknownClassInALevelIsReported)
{
	FTempContent Content;
	Content.Write("HostOdd.json", R"({ "actors": [ { "class": "/Game/Nothing/BP_Nothing.BP_Nothing_C" } ] })");
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostOdd"});
	EXPECT_EQ(Run.ExitCode, 1);
	EXPECT_TRUE(Run.ErrHas("BP_Nothing")) << (Run.Err.IsEmpty() ? FString() : Run.Err[0]);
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
	EXPECT_TRUE(Run.OutHas("  diagnostics  0 on screen, 0 warnings, 0 errors"));
	// The CPU driver's workers are named on the device line; nothing else reports a count.
	const FString Device = Run.OutLine("render     device ");
	ASSERT_FALSE(Device.IsEmpty());
	const FRHIDriverWorkers Workers = GetRHIDriverWorkers();
	if (Workers.Count > 0 || Workers.bFromEnvironment)
		EXPECT_TRUE(Device.Contains(FString::Printf(TEXT(", %d driver workers ("), Workers.Count))) << Device;
	else
		EXPECT_FALSE(Device.Contains(TEXT("driver workers"))) << Device;
	// Without --pass-log nothing is recorded, so nothing is kept from frame to frame.
	EXPECT_FALSE(Run.OutHas("pass log"));
	EXPECT_FALSE(FRenderPassLog::IsRecording());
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
	EXPECT_EQ(Run.Out.Num() - Header - 1, 40);
	// The ocean's passes of the last frame (64 x 64 texels) are among them; a pass that runs in
	// a command of another name says so.
	EXPECT_TRUE(Run.OutHas("  Command      OceanFFTResultPacking")) << FString::Join(Run.Out, TEXT("\n"));
	EXPECT_TRUE(Run.OutHas("  ComputePass  OceanFFTResultPacking FOceanFFTResultPacking 8 x 8 x 1"));
	EXPECT_TRUE(Run.OutHas("  ComputePass  VerticalIFFTPass in OceanIFFTPass FFastFourierTransformVertical 8 x 8 x 1"));
	EXPECT_FALSE(FRenderPassLog::IsRecording());
}

TEST(HostApp, AnExitRequestEndsTheRunAfterThatFrame)
{
	FTempContent Content;
	Content.Write("HostExit.json", SmallLevel);
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostExit", "--test-probe",
	                                     "--test-exit-at", "3", "--frames", "10"});
	ASSERT_EQ(Run.ExitCode, 0);
	EXPECT_EQ(ProbeState().Frames, (TArray<int64>{1, 2, 3}));
	EXPECT_TRUE(Run.OutHas("exit       requested by the game"));
	EXPECT_TRUE(Run.OutHas("exit       after 3 frames"));
	EXPECT_TRUE(Run.OutHas("  frames       3"));
	EXPECT_FALSE(IsEngineExitRequested());
}

TEST(HostApp, TravelShowsTheOldLevelGoingAndTheNewOneStarting)
{
	FTempContent Content;
	Content.Write("HostFrom.json", SmallLevel);
	Content.Write("HostTo/00.json", R"({ "actors": [ { "class": "Actor", "name": "Arrived" } ] })");
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "HostFrom", "--test-probe",
	                                     "--test-travel-to", "HostTo", "--frames", "3"});
	ASSERT_EQ(Run.ExitCode, 0);
	const int32 Travel = Run.OutIndex("travel     loading HostTo");
	const int32 Down = Run.OutIndex("level      HostFrom torn down");
	const int32 Up = Run.OutIndex("level      HostTo started, 3 actors");
	const int32 Arrived = Run.OutIndex("actor      Arrived (Actor)");
	ASSERT_GE(Travel, 0);
	EXPECT_GT(Down, Travel);
	EXPECT_GT(Up, Down);
	EXPECT_GT(Arrived, Up);
	// The level changes at the end of frame 2, where the open request of frame 1 is taken up.
	EXPECT_TRUE(Run.Out[Travel].StartsWith("    0.033s      2", ESearchCase::CaseSensitive)) << Run.Out[Travel];
	EXPECT_TRUE(Run.OutHas("  levels       2 started, 1 travels"));
	EXPECT_EQ(ProbeState().Maps, (TArray<FString>{"HostFrom", "HostTo", "HostTo"}));
}
