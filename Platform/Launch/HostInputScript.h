#pragma once
// The host's input script, --input FILE: timed keyboard, gamepad and mouse input for a
// run, read and checked when the options are parsed (before any level starts; a bad file
// is an argument error), and applied at the start of the frame each event falls in.
//
// The file is one JSON object:
//   {
//     "comment": "optional, anywhere",
//     "events": [
//       { "at": 1.0, "do": "press", "key": "Enter" },
//       { "at": 2.0, "do": "hold", "key": "Gamepad_DPad_Down", "for": 1.5 },
//       { "at": 4.0, "do": "stick", "stick": "left", "x": 0, "y": 1, "for": 0.3 },
//       { "at": 5.0, "do": "click", "to": [960, 540] }
//     ]
//   }
// Every event has "at" (seconds of the run, 0 or more) and "do" (its kind); "comment" is
// allowed on every event; any other field must be one the kind knows. Kinds:
//   press, release, tap   "key": a keyboard key or gamepad button by its EKeys name
//                         (case ignored); tap presses and releases in the same frame
//   hold                  "key", "for": seconds; released after that, with the
//                         platform's key repeats while held
//   stick                 "stick": "left" or "right", "x", "y" in [-1, 1] (default 0, y
//                         is up), optional "for": seconds, then back to the centre
//   move                  "to": [x, y] in game-window pixels
//   click, double-click,  optional "button": left (default), right, middle, thumb or
//   mouse-down, mouse-up  thumb2 (or the key name), optional "to" (moves there first)
//   scroll                "notches": wheel notches, positive away from the user; "to"
//   connect, disconnect   the gamepad comes or goes
// Events apply in time order, those at the same time in file order. An event at T is
// applied at the start of the frame that spans T (frame n spans [(n-1)d, nd) for the
// frame time d); events after the last frame are not applied. Each applied event is a
// line on the timeline ("input"), with what became of it.
//
// More kinds: register an FInputScriptEventKind (TV_INPUT_SCRIPT_EVENT_KIND) from any
// file linked into the host; its reader turns the event's fields into timed actions.
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Math/Vector2D.h"

#include <nlohmann/json_fwd.hpp>

// One timed action of a script.
struct FInputScriptEvent
{
	double Time = 0.0;
	// What the timeline shows: "press Enter".
	FString Description;
	// Where the event is in the file: "events[3]".
	FString Place;
	// Does it; answers what became of it ("consumed by an input pre-processor"), or empty.
	TFunction<FString()> Apply;
};

// The fields of one event, for the kinds' readers. Each getter answers false with the
// problem recorded (and the place named) when the field is missing where required or of
// the wrong form; fields nobody asked for are reported as unknown after the reader ran.
class FInputScriptFields
{
public:
	FInputScriptFields(const nlohmann::ordered_json& InObject, const FString& InPlace);

	const FString& GetPlace() const { return Place; }
	bool Has(const char* Name) const;
	bool Number(const char* Name, double& Out, double Min, double Max, bool bRequired);
	bool Text(const char* Name, FString& Out, bool bRequired);
	// A keyboard key or gamepad button that the platform can press.
	bool PressableKey(const char* Name, FKey& Out);
	// A mouse button: "left", "right", "middle", "thumb", "thumb2" or its key name;
	// LeftMouseButton when absent.
	bool MouseButton(const char* Name, FKey& Out);
	// [x, y]; bOutPresent false (and true answered) when absent.
	bool Point(const char* Name, FVector2D& Out, bool& bOutPresent);
	// Reports a problem of the event itself.
	bool Fail(const FString& Problem);

	// After the reader: every field it did not ask for, as an error.
	bool CheckAllRead(const TCHAR* KindName, const TCHAR* KnownFields);
	const FString& GetError() const { return Error; }

private:
	const nlohmann::ordered_json* Find(const char* Name);
	bool FailAt(const char* Field, const FString& Problem);

	const nlohmann::ordered_json& Object;
	FString Place;
	TArray<FString> Read;
	FString Error;
};

struct FInputScriptEventKind
{
	// The "do" value.
	const TCHAR* Name = TEXT("");
	// The fields it takes, for the error about unknown ones: "key, for".
	const TCHAR* Fields = TEXT("");
	// Reads one event at Time and appends its actions (a hold appends two).
	bool (*Read)(FInputScriptFields& Fields, double Time, TArray<FInputScriptEvent>& Out) = nullptr;
};

class FInputScript
{
public:
	// False with "FILE: place: problem" (or the JSON parser's line and column).
	static bool LoadFile(const FString& Filename, FInputScript& OutScript, FString& OutError);
	static bool Parse(const FString& Text, const FString& SourceName, FInputScript& OutScript, FString& OutError);

	// In the order they apply.
	const TArray<FInputScriptEvent>& GetEvents() const { return Events; }
	const FString& GetSourceName() const { return SourceName; }

	// Kinds are looked up by name; a later registration of a name replaces the earlier.
	static void RegisterEventKind(const FInputScriptEventKind& Kind);
	static TArray<FInputScriptEventKind> GetEventKinds();

private:
	TArray<FInputScriptEvent> Events;
	FString SourceName;
};

// Applies a script frame by frame on its own clock: the sum of the frame times it was
// given, which is where each frame starts.
class FInputScriptPlayer
{
public:
	explicit FInputScriptPlayer(const FInputScript& InScript) : Script(InScript) {}

	// At the start of a frame of DeltaSeconds: applies every event due before it ends and
	// reports each with its outcome.
	void StartFrame(float DeltaSeconds, const TFunction<void(const FInputScriptEvent&, const FString&)>& Report);
	int32 GetAppliedCount() const { return Next; }
	int32 GetRemainingCount() const { return Script.GetEvents().Num() - Next; }

private:
	const FInputScript& Script;
	double FrameStart = 0.0;
	int32 Next = 0;
};

struct FInputScriptEventKindRegistrant
{
	explicit FInputScriptEventKindRegistrant(const FInputScriptEventKind& Kind) { FInputScript::RegisterEventKind(Kind); }
};

// TV_INPUT_SCRIPT_EVENT_KIND(MoveWindow, "move-window", "monitor")
// {
//     ... read Fields, append to Out, return true ...
// }
#define TV_INPUT_SCRIPT_EVENT_KIND(UniqueName, KindName, KnownFields)                                                        \
	static bool TvInputScriptRead_##UniqueName(FInputScriptFields& Fields, double Time, TArray<FInputScriptEvent>& Out);     \
	static FInputScriptEventKindRegistrant TvInputScriptKind_##UniqueName(                                                   \
	    FInputScriptEventKind{TEXT(KindName), TEXT(KnownFields), &TvInputScriptRead_##UniqueName});                          \
	static bool TvInputScriptRead_##UniqueName(FInputScriptFields& Fields, double Time, TArray<FInputScriptEvent>& Out)
