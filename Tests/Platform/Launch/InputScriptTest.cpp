// The host's input script: reading good and bad files, timing, and a run driven by one.
#include "Engine/Engine.h"
#include "HostInputScript.h"
#include "LaunchTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace
{
const char* const SmallLevel = R"({
  "actors": [ { "class": "CameraActor", "name": "Cam", "tags": ["Camera_1_1"], "location": [0, -500, 300] } ]
})";

// What one parse gave. Error is of use when bOk is false.
struct FParsed
{
	bool bOk = false;
	FString Error;
	FInputScript Script;
};

// Nothing is read from disk: "script.json" is just the name that error messages start with.
FParsed ParseText(const std::string& Text)
{
	FParsed P;
	P.bOk = FInputScript::Parse(FString(Text.c_str()), "script.json", P.Script, P.Error);
	return P;
}

// Puts time and text in one string per event, so a single ElementsAre checks count, order, times
// and wording. Times are rounded to two decimals, so 0.7499 would show as 0.75.
std::vector<std::string> Timed(const FInputScript& Script)
{
	std::vector<std::string> Out;
	for (const FInputScriptEvent& E : Script.GetEvents())
		Out.push_back(std::string(*FString::Printf("%.2f %s", E.Time, *E.Description)));
	return Out;
}

// A file of its own, removed afterwards.
struct FTempFile
{
	std::filesystem::path Path;
	explicit FTempFile(const std::string& Text)
	{
		// The process id separates test programs and the counter separates files within one, so a
		// test may hold several at once.
		static int32 Count = 0;
		Path = std::filesystem::temp_directory_path() /
		       ("tessarvane-input-" + std::to_string(::getpid()) + "-" + std::to_string(++Count) + ".json");
		// The unnamed stream closes at the end of this statement, so the text is in the file
		// before anyone opens it.
		std::ofstream(Path) << Text;
	}
	// Don't copy an FTempFile: the copy's destructor would remove the file while the first object
	// still names it.
	~FTempFile() { std::filesystem::remove(Path); }
	std::string Name() const { return Path.string(); }
};
}

TEST(InputScript, AGoodFileGivesItsEventsInTimeOrderWithHoldsAndSticksSplit)
{
	// The entries are out of time order on purpose, and 14 of them give 16 events. The hold at 2.0
	// for 1.5 becomes a press at 2.00 and a release at 3.50, and the left stick at 1.0 for 0.25
	// returns to the centre at 1.25. The right stick has no "for", so no return is added. An axis
	// left out counts as 0.
	const FParsed P = ParseText(R"({
	  "comment": "the title by keyboard",
	  "events": [
	    { "at": 2.0, "do": "hold", "key": "gamepad_dpad_down", "for": 1.5, "comment": "case is ignored in key names" },
	    { "at": 0.5, "do": "press", "key": "Enter" },
	    { "at": 0.5, "do": "release", "key": "Enter" },
	    { "at": 1.0, "do": "stick", "stick": "left", "y": 1, "for": 0.25 },
	    { "at": 1.1, "do": "stick", "stick": "right", "x": -0.5 },
	    { "at": 3.0, "do": "move", "to": [960, 540] },
	    { "at": 3.0, "do": "click", "button": "right", "to": [10, 20] },
	    { "at": 3.1, "do": "double-click" },
	    { "at": 3.2, "do": "mouse-down", "button": "MiddleMouseButton" },
	    { "at": 3.3, "do": "mouse-up", "button": "middle" },
	    { "at": 3.4, "do": "scroll", "notches": -2, "to": [5, 5] },
	    { "at": 3.5, "do": "tap", "key": "Gamepad_Special_Right" },
	    { "at": 4.0, "do": "disconnect" },
	    { "at": 4.5, "do": "connect" }
	  ]
	})");
	ASSERT_TRUE(P.bOk) << *P.Error;
	// Descriptions use the key's own spelling, whatever the file wrote: gamepad_dpad_down shows as
	// Gamepad_DPad_Down, and "middle" and "MiddleMouseButton" are the same button. A double-click
	// without "button" means the left one.
	EXPECT_THAT(Timed(P.Script),
	            ElementsAre("0.50 press Enter", "0.50 release Enter", "1.00 left stick to (0.00, 1.00)",
	                        "1.10 right stick to (-0.50, 0.00)", "1.25 left stick back to the centre",
	                        "2.00 press Gamepad_DPad_Down (held for 1.500 s)", "3.00 move the mouse to (960, 540)",
	                        "3.00 click RightMouseButton at (10, 20)", "3.10 double-click LeftMouseButton",
	                        "3.20 press MiddleMouseButton", "3.30 release MiddleMouseButton",
	                        "3.40 scroll -2 notches at (5, 5)", "3.50 release Gamepad_DPad_Down",
	                        "3.50 tap Gamepad_Special_Right", "4.00 disconnect the gamepad", "4.50 connect the gamepad"));
	// Place is the index in the file, not in the sorted list, so a message leads back to the line
	// the user wrote. The earliest event here is the second entry.
	EXPECT_EQ(P.Script.GetEvents()[0].Place, FString("events[1]"));
	// At the same time, file order: the hold's release (of events[0]) before the tap.
	EXPECT_EQ(P.Script.GetEvents()[12].Place, FString("events[0]"));
	EXPECT_TRUE(ParseText(R"({ "events": [] })").bOk) << "a script may be empty";
}

TEST(InputScript, AMalformedFileIsRefusedNamingTheFileAndThePlace)
{
	struct FCase
	{
		const char* Text;
		// A part of the message. Many rows leave out the file name, which the last check in the
		// loop wants at the start of every message. The row for "jump" stops after the first
		// kinds, since kinds registered elsewhere, such as test-ping below, may change the rest of
		// that list.
		const char* Error;
	};
	// The order of the checks shows in some rows. "evnts" is reported as an unknown key, not as a
	// missing "events", which points at the misspelling. An event without "do" is told so before
	// its other fields are judged, because the kind decides which fields are allowed: "for" suits
	// a hold but not a press. In the first row, column 14 is the closing brace after the stray
	// comma, counted from 1.
	const FCase Cases[] = {
	    {"{ \"events\": [\n  { \"at\": 1, }\n] }", "script.json: malformed JSON: parse error at line 2, column 14"},
	    {"[]", "script.json: expected one JSON object with \"events\", got array"},
	    {"{}", "script.json: no \"events\" array"},
	    {R"({ "evnts": [] })", "script.json: evnts: unknown key (expected events or comment)"},
	    {R"({ "events": {} })", "script.json: events: expected an array, got object"},
	    {R"({ "events": [ 1 ] })", "script.json: events[0]: expected an object, got number"},
	    {R"({ "events": [ { "do": "press", "key": "A" } ] })", "script.json: events[0].at: missing (a number)"},
	    {R"({ "events": [ { "at": -1, "do": "press", "key": "A" } ] })", "script.json: events[0].at: -1 is out of range"},
	    {R"({ "events": [ { "at": "1", "do": "press", "key": "A" } ] })", "events[0].at: expected a number, got string"},
	    {R"({ "events": [ { "at": 1, "key": "A" } ] })", "events[0].do: missing (a string)"},
	    {R"({ "events": [ { "at": 0, "do": "jump" } ] })",
	     "events[0].do: unknown event kind \"jump\" (one of press, release"},
	    {R"({ "events": [ { "at": 0, "do": "press" } ] })", "events[0].key: missing (a string)"},
	    {R"({ "events": [ {"at": 0, "do": "tap", "key": "A"}, { "at": 0, "do": "press", "key": "Entr" } ] })",
	     "events[1].key: unknown key \"Entr\""},
	    {R"({ "events": [ { "at": 0, "do": "press", "key": "LeftMouseButton" } ] })",
	     "events[0].key: LeftMouseButton is a mouse button"},
	    {R"({ "events": [ { "at": 0, "do": "press", "key": "Gamepad_LeftStick_Up" } ] })", "comes from a stick or the mouse"},
	    {R"({ "events": [ { "at": 0, "do": "release", "key": "Gamepad_LeftX" } ] })", "comes from a stick or the mouse"},
	    {R"({ "events": [ { "at": 0, "do": "hold", "key": "A" } ] })", "events[0].for: missing (a number)"},
	    {R"({ "events": [ { "at": 0, "do": "hold", "key": "A", "for": 0 } ] })",
	     "events[0]: \"for\" must be more than 0 seconds"},
	    {R"({ "events": [ { "at": 0, "do": "stick", "stick": "middle" } ] })",
	     "events[0]: stick \"middle\": expected \"left\" or \"right\""},
	    {R"({ "events": [ { "at": 0, "do": "stick", "stick": "left", "x": 1.5 } ] })",
	     "events[0].x: 1.5 is out of range (from -1 to 1)"},
	    {R"({ "events": [ { "at": 0, "do": "stick", "x": 1 } ] })", "events[0].stick: missing (a string)"},
	    {R"({ "events": [ { "at": 0, "do": "move" } ] })", "events[0]: a move needs \"to\": [x, y]"},
	    {R"({ "events": [ { "at": 0, "do": "click", "to": [1] } ] })", "events[0].to: expected [x, y]"},
	    {R"({ "events": [ { "at": 0, "do": "click", "button": "fourth" } ] })",
	     "events[0].button: unknown mouse button \"fourth\""},
	    {R"({ "events": [ { "at": 0, "do": "scroll", "notches": 0 } ] })", "events[0]: \"notches\" must not be 0"},
	    {R"({ "events": [ { "at": 0, "do": "press", "key": "A", "for": 1 } ] })",
	     "events[0].for: unknown field of a press event (it takes key)"},
	    {R"({ "events": [ { "at": 0, "do": "connect", "key": "A" } ] })",
	     "events[0].key: unknown field of a connect event (it takes none but at, do and comment)"},
	    {R"({ "events": [ { "at": 0, "do": "press", "key": "A", "comment": 3 } ] })", "events[0].comment: expected a string"},
	};
	for (const FCase& C : Cases)
	{
		const FParsed P = ParseText(C.Text);
		EXPECT_FALSE(P.bOk) << C.Text;
		EXPECT_TRUE(P.Error.Contains(FString(C.Error))) << C.Text << "\n  gave: " << *P.Error;
		EXPECT_TRUE(P.Error.StartsWith("script.json: ", ESearchCase::CaseSensitive)) << *P.Error;
	}
}

TEST(InputScript, FilesThatCannotBeReadAreNamed)
{
	FInputScript Script;
	FString Error;
	EXPECT_FALSE(FInputScript::LoadFile("/no/such/input.json", Script, Error));
	EXPECT_EQ(Error, FString("/no/such/input.json: cannot be read"));
	// A directory exists but is no script, so it has a message of its own instead of "cannot be
	// read".
	const FString Dir(std::filesystem::temp_directory_path().string().c_str());
	EXPECT_FALSE(FInputScript::LoadFile(Dir, Script, Error));
	EXPECT_EQ(Error, Dir + ": a directory, not an input script");
	const FTempFile Good(R"({ "events": [ { "at": 0, "do": "tap", "key": "Escape" } ] })");
	// Script and Error have been through two failed loads by now. A good load must still end with
	// exactly its own one event.
	ASSERT_TRUE(FInputScript::LoadFile(FString(Good.Name().c_str()), Script, Error)) << *Error;
	EXPECT_EQ(Script.GetEvents().Num(), 1);
}

TEST(InputScript, EachEventIsAppliedAtTheStartOfTheFrameThatSpansItsTime)
{
	const FParsed P = ParseText(R"({ "events": [
	  { "at": 0, "do": "tap", "key": "A" }, { "at": 0.25, "do": "tap", "key": "B" }, { "at": 0.3, "do": "tap", "key": "C" },
	  { "at": 0.7499, "do": "tap", "key": "D" }, { "at": 5, "do": "tap", "key": "E" } ] })");
	ASSERT_TRUE(P.bOk) << *P.Error;
	// The player adds up the frame lengths itself. Four frames of 0.25 s reach 1.0 s, so the tap
	// at 5 s is still waiting at the end.
	FInputScriptPlayer Player(P.Script);
	std::vector<std::string> Applied;
	for (int32 Frame = 1; Frame <= 4; ++Frame)
		Player.StartFrame(0.25f, [&](const FInputScriptEvent& E, const FString&)
		                  { Applied.push_back(std::to_string(Frame) + " " + std::string(*E.Description)); });
	// Frame n spans [(n-1)/4, n/4).
	EXPECT_THAT(Applied, ElementsAre("1 tap A", "2 tap B", "2 tap C", "3 tap D"));
	EXPECT_EQ(Player.GetAppliedCount(), 4);
	EXPECT_EQ(Player.GetRemainingCount(), 1);
}

// Registers a new kind for the whole test program, with the names of its own fields. The body
// reads one event of that kind, and takes Fields, Time and Out from the macro.
TV_INPUT_SCRIPT_EVENT_KIND(TestPing, "test-ping", "loudness")
{
	double Loudness = 0.0;
	// Leaving before Out.Add means that a refused event adds nothing to the script.
	if (!Fields.Number("loudness", Loudness, 0.0, 11.0, true)) return false;
	FInputScriptEvent E;
	E.Time = Time;
	E.Description = FString::Printf("ping %g", Loudness);
	// Apply is for when the event is played, not when it is read. The tests of this kind only
	// parse, so they see the description and never "pinged".
	E.Apply = [] { return FString("pinged"); };
	Out.Add(E);
	return true;
}

TEST(InputScript, KindsRegisteredElsewhereAreReadLikeTheBuiltInOnes)
{
	const FParsed Good = ParseText(R"({ "events": [ { "at": 1, "do": "test-ping", "loudness": 3 } ] })");
	ASSERT_TRUE(Good.bOk) << *Good.Error;
	EXPECT_THAT(Timed(Good.Script), ElementsAre("1.00 ping 3"));
	// The reader above never looks at "pitch". The refusal comes from the field list given to the
	// macro, so a new field must be added there as well as in the body.
	const FParsed Bad = ParseText(R"({ "events": [ { "at": 1, "do": "test-ping", "loudness": 3, "pitch": 2 } ] })");
	EXPECT_TRUE(Bad.Error.Contains("events[0].pitch: unknown field of a test-ping event (it takes loudness)")) << *Bad.Error;
}

TEST(InputScript, ARunShowsEveryAppliedEventAtTheFrameItFallsInAndWhatBecameOfIt)
{
	FTempContent Content;
	Content.Write("InputSmall.json", SmallLevel);
	// Five entries make 6 events, as the hold counts as a press and a release. The run ends at 4 x
	// 0.25 = 1.0 s, so the tap at 9 s stays over: 5 applied, 1 after the end.
	const FTempFile Script(R"({ "events": [
	  { "at": 0.5, "do": "hold", "key": "Enter", "for": 0.25 },
	  { "at": 0.6, "do": "disconnect" },
	  { "at": 0.6, "do": "press", "key": "Gamepad_FaceButton_Bottom" },
	  { "at": 0.0, "do": "move", "to": [100, 50] },
	  { "at": 9, "do": "tap", "key": "A" } ] })");
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "InputSmall", "--frames", "4",
	                                     "--delta", "0.25", "--input", Script.Name().c_str()});
	// A run can fail without an error line, so Err[0] is read only when there is one.
	ASSERT_EQ(Run.ExitCode, 0) << (Run.Err.IsEmpty() ? FString() : Run.Err[0]);
	// Frame 3 spans [0.5, 0.75): stamped with its end.
	EXPECT_TRUE(Run.OutHas("    0.750s      3  input      press Enter (held for 0.250 s) (at 0.500 s): to the game"))
	    << *Run.OutLine("press Enter");
	EXPECT_TRUE(Run.OutHas("    0.750s      3  input      disconnect the gamepad (at 0.600 s)"))
	    << *Run.OutLine("disconnect");
	// The disconnect has the same time and stands earlier in the file, so it goes first and this
	// press finds no gamepad. It still counts as applied.
	EXPECT_TRUE(Run.OutHas("    0.750s      3  input      press Gamepad_FaceButton_Bottom (at 0.600 s): the gamepad is "
	                       "disconnected: nothing sent"))
	    << *Run.OutLine("FaceButton");
	// The release is due at 0.5 + 0.25 = 0.75 s, the very start of frame 4, so it is stamped 1.000
	// and not 0.750.
	EXPECT_TRUE(Run.OutHas("    1.000s      4  input      release Enter (at 0.750 s): to the game"))
	    << *Run.OutLine("release Enter");
	EXPECT_TRUE(Run.OutHas("    0.250s      1  input      move the mouse to (100, 50) (at 0.000 s)")) << *Run.OutLine("move");
	EXPECT_TRUE(Run.OutHas("focus      none -> SViewport (set directly)"));
	EXPECT_TRUE(Run.OutHas("    script " + FString(Script.Name().c_str()) + ": 6 events, 5 applied"));
	EXPECT_TRUE(Run.OutHas("    1 after the end of the run"));
	// GEngine is global to the test program, so an engine left behind by this run would be seen by
	// the tests after it.
	EXPECT_EQ(GEngine, nullptr);
}

TEST(InputScript, ABadScriptStopsTheRunBeforeTheLevelWithCodeTwo)
{
	// The same misspelt key as in the parser's table, now through the whole host, which puts the
	// option's name and the file's path in front of the message.
	const FTempFile Bad(R"({ "events": [ { "at": 0, "do": "press", "key": "Entr" } ] })");
	const FHostRunCapture Run = RunHost({"--frames", "1", "--input", Bad.Name().c_str()});
	EXPECT_EQ(Run.ExitCode, 2);
	ASSERT_FALSE(Run.Err.IsEmpty());
	EXPECT_TRUE(Run.Err[0].StartsWith("tessarvane: --input: " + FString(Bad.Name().c_str()) + ": events[0].key: unknown key"))
	    << *Run.Err[0];
	EXPECT_FALSE(Run.OutHas("level ")) << "no level started";

	const FTempFile Good(R"({ "events": [] })");
	// The script is valid, so only giving the option twice can be at fault. --screenshot, by
	// contrast, may be repeated.
	const FHostRunCapture Twice = RunHost({"--frames", "1", "--input", Good.Name().c_str(), "--input", Good.Name().c_str()});
	EXPECT_EQ(Twice.ExitCode, 2);
	EXPECT_TRUE(Twice.ErrHas("--input: give one input script"));
}
