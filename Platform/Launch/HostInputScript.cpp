/*
 * Plays a timed script of keyboard, gamepad and mouse input into the widget application while the
 * host runs its frames. Parsing looks up each JSON event's kind in a shared registry, and that
 * kind's reader checks the fields and makes one or more events, each with a time, a description
 * and an Apply closure that sends nothing until it is played. The events are then sorted by time,
 * and the player relies on that order to apply those due in each frame. Script mistakes stop the
 * load with an error naming their place, while input refused during play only yields an outcome
 * text. The --input option ties this together through one process-wide session, which holds the
 * script, the player and the frame handler until shutdown or the next start clears them.
 */
#include "HostInputScript.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/HeadlessPlatformInput.h"
#include "Framework/Application/SlateApplication.h"
#include "Host/HostTimeline.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Widgets/SWindow.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using FJson = nlohmann::ordered_json;

// Frame times are floats summed into a double clock: an event on a frame's boundary by
// arithmetic belongs to the frame that starts there.
constexpr double DueSlack = 1e-6;
// Longer files are not input scripts.
constexpr int64 MaxScriptBytes = 16 * 1024 * 1024;
// Bounds a scroll in both directions, both ends included: 100 and -100 are accepted, 101 is
// refused at load.
constexpr double MaxNotches = 100.0;

FString Num(double V) { return FString::Printf("%.3f", V); }

// ---- Applying -----------------------------------------------------------------------------

bool HasApplication() { return FSlateApplication::IsInitialized(); }

// An outcome, not an error: the event is reported with this text and the player goes on to the
// next one.
FString NoApplication() { return FString("no widget application: nothing sent"); }

// Describes only the latest input, so it must be read straight after the input of interest and
// before another is sent. Callers check HasApplication first.
FString LastOutcome() { return FSlateApplication::Get().GetLastInputOutcome().Describe(); }

// Game-window pixels to the screen.
FVector2D ToScreen(const FVector2D& WindowPoint)
{
	// Runs when an event is applied, not when it is parsed, so it uses the window's position at
	// that moment. With the window at (100, 50), the point (10, 20) becomes (110, 70); with no
	// engine, viewport or window the point passes through unchanged.
	const TSharedPtr<SWindow> Window = GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetWindow() : nullptr;
	return Window ? WindowPoint + Window->GetPositionInScreen() : WindowPoint;
}

// PressKey and ReleaseKey answer only true or false, so the reason is worked out afterwards. The
// disconnected gamepad is tested first because it explains a refused gamepad key whichever way it
// was going; otherwise the key's held state is given as the reason.
FString WhyNotPressed(const FKey& Key, bool bPress)
{
	const FHeadlessPlatformInput& Input = FSlateApplication::Get().GetPlatformInput();
	if (Key.IsGamepadKey() && !Input.IsGamepadConnected()) return FString("the gamepad is disconnected: nothing sent");
	return bPress ? FString("already held: nothing sent") : FString("not held: nothing sent");
}

// The last outcome is read only when PressKey accepts the key; after a refusal it would describe
// some earlier input.
FString PressNow(const FKey& Key)
{
	if (!HasApplication()) return NoApplication();
	return FSlateApplication::Get().GetPlatformInput().PressKey(Key) ? LastOutcome() : WhyNotPressed(Key, true);
}

FString ReleaseNow(const FKey& Key)
{
	if (!HasApplication()) return NoApplication();
	FHeadlessPlatformInput& Input = FSlateApplication::Get().GetPlatformInput();
	if (!Input.ReleaseKey(Key)) return WhyNotPressed(Key, false);
	const FString Outcome = LastOutcome();
	// The repeat count is read after the release, so this depends on the platform input keeping it
	// until then.
	const int32 Repeats = Input.GetRepeatCount(Key);
	return Repeats > 0 ? FString::Printf("%s (after %d repeats)", *Outcome, Repeats) : Outcome;
}

// A successful move answers an empty text, which ReportApplied prints as the description alone.
FString StickNow(EHeadlessStick Stick, float X, float Y)
{
	if (!HasApplication()) return NoApplication();
	return FSlateApplication::Get().GetPlatformInput().SetStick(Stick, X, Y)
	           ? FString()
	           : FString("the gamepad is disconnected: nothing sent");
}

// The values index the Verbs table in ReadMouse, so a new or moved action needs the same change
// there.
enum class EMouseAction : uint8
{
	Click,
	DoubleClick,
	Down,
	Up,
};

// Without a point the action happens at the cursor's position at the time of play, so a script can
// move once and then click several times in place.
FString MouseNow(EMouseAction Action, const FKey& Button, bool bHasPoint, const FVector2D& WindowPoint)
{
	if (!HasApplication()) return NoApplication();
	FSlateApplication& App = FSlateApplication::Get();
	const FVector2D Where = bHasPoint ? ToScreen(WindowPoint) : App.GetCursorPos();
	switch (Action)
	{
	case EMouseAction::Click:
	{
		App.OnMouseDown(Button, Where);
		// Taken between the two calls so that the report tells what the press did; after OnMouseUp
		// it would describe the release.
		const FString Outcome = LastOutcome();
		App.OnMouseUp(Button, Where);
		return Outcome;
	}
	case EMouseAction::DoubleClick:
	{
		// As the system sends one: press, release, double-click, release.
		App.OnMouseDown(Button, Where);
		App.OnMouseUp(Button, Where);
		App.OnMouseDoubleClick(Button, Where);
		// The outcome of the double-click itself, the third of the four inputs, is the one
		// reported.
		const FString Outcome = LastOutcome();
		App.OnMouseUp(Button, Where);
		return Outcome;
	}
	case EMouseAction::Down:
		App.OnMouseDown(Button, Where);
		return LastOutcome();
	case EMouseAction::Up:
		App.OnMouseUp(Button, Where);
		return LastOutcome();
	}
	// Not reached for the four actions above, each of which returns from its case.
	return FString();
}

FString GamepadNow(bool bConnect)
{
	if (!HasApplication()) return NoApplication();
	FSlateApplication::Get().GetPlatformInput().SetGamepadConnected(bConnect);
	return FString();
}

// Leaves Place unset, as the readers don't know it; Parse fills it in. Apply runs long after
// parsing, so the closures passed here capture their values by copy.
FInputScriptEvent MakeEvent(double Time, const FString& Description, TFunction<FString()> Apply)
{
	FInputScriptEvent E;
	E.Time = Time;
	E.Description = Description;
	E.Apply = std::move(Apply);
	return E;
}

// ---- The built-in kinds ---------------------------------------------------------------------

bool ReadPress(FInputScriptFields& Fields, double Time, TArray<FInputScriptEvent>& Out)
{
	FKey Key;
	if (!Fields.PressableKey("key", Key)) return false;
	Out.Add(MakeEvent(Time, "press " + Key.ToString(), [Key] { return PressNow(Key); }));
	return true;
}

bool ReadRelease(FInputScriptFields& Fields, double Time, TArray<FInputScriptEvent>& Out)
{
	FKey Key;
	if (!Fields.PressableKey("key", Key)) return false;
	Out.Add(MakeEvent(Time, "release " + Key.ToString(), [Key] { return ReleaseNow(Key); }));
	return true;
}

// Press and release happen within one Apply, so both fall in the same frame and no other scripted
// event comes between them. Use a hold when the key must stay down across frames.
bool ReadTap(FInputScriptFields& Fields, double Time, TArray<FInputScriptEvent>& Out)
{
	FKey Key;
	if (!Fields.PressableKey("key", Key)) return false;
	Out.Add(MakeEvent(Time, "tap " + Key.ToString(),
	                  [Key]
	                  {
		                  const FString Outcome = PressNow(Key);
		                  // PressNow reports a missing application only as text, so it is tested
		                  // again before Get(). The release is tried whatever the press answered,
		                  // and the tap reports the press's outcome.
		                  if (HasApplication()) FSlateApplication::Get().GetPlatformInput().ReleaseKey(Key);
		                  return Outcome;
	                  }));
	return true;
}

// Makes two independent events: a hold at 1.0 for 0.5 gives a press at 1.0 and a release at 1.5,
// and sorting may place other events between them. If the run ends before 1.5, the release is
// never sent and counts as remaining.
bool ReadHold(FInputScriptFields& Fields, double Time, TArray<FInputScriptEvent>& Out)
{
	FKey Key;
	double Seconds = 0.0;
	if (!Fields.PressableKey("key", Key) || !Fields.Number("for", Seconds, 0.0, 1e6, true)) return false;
	// Number's range includes its lower end, so zero has to be refused separately.
	if (Seconds <= 0.0) return Fields.Fail("\"for\" must be more than 0 seconds");
	Out.Add(MakeEvent(Time, FString::Printf("press %s (held for %s s)", *Key.ToString(), *Num(Seconds)),
	                  [Key] { return PressNow(Key); }));
	Out.Add(MakeEvent(Time + Seconds, "release " + Key.ToString(), [Key] { return ReleaseNow(Key); }));
	return true;
}

bool ReadStick(FInputScriptFields& Fields, double Time, TArray<FInputScriptEvent>& Out)
{
	FString Name;
	double X = 0.0, Y = 0.0, Seconds = 0.0;
	if (!Fields.Text("stick", Name, true)) return false;
	if (Name != "left" && Name != "right")
		return Fields.Fail(FString::Printf("stick \"%s\": expected \"left\" or \"right\"", *Name));
	// x and y may be left out and then stay 0: a left stick event with only "x": 1 moves it to (1,
	// 0), and one with neither centres it.
	if (!Fields.Number("x", X, -1.0, 1.0, false) || !Fields.Number("y", Y, -1.0, 1.0, false) ||
	    !Fields.Number("for", Seconds, 0.0, 1e6, false))
		return false;
	// Has tells an omitted "for" from an explicit 0, as Seconds is 0 in both cases. Omitted, it
	// means the stick is not returned to the centre by this event.
	if (Fields.Has("for") && Seconds <= 0.0) return Fields.Fail("\"for\" must be more than 0 seconds");
	const EHeadlessStick Stick = Name == "left" ? EHeadlessStick::Left : EHeadlessStick::Right;
	const float FX = static_cast<float>(X), FY = static_cast<float>(Y);
	Out.Add(MakeEvent(Time, FString::Printf("%s stick to (%.2f, %.2f)", *Name, X, Y),
	                  [Stick, FX, FY] { return StickNow(Stick, FX, FY); }));
	if (Fields.Has("for"))
		Out.Add(MakeEvent(Time + Seconds, FString::Printf("%s stick back to the centre", *Name),
		                  [Stick] { return StickNow(Stick, 0.0f, 0.0f); }));
	return true;
}

bool ReadMove(FInputScriptFields& Fields, double Time, TArray<FInputScriptEvent>& Out)
{
	FVector2D To;
	bool bHasPoint = false;
	if (!Fields.Point("to", To, bHasPoint)) return false;
	// Point treats a missing field as success, so a kind that needs one must test the flag itself.
	if (!bHasPoint) return Fields.Fail("a move needs \"to\": [x, y]");
	Out.Add(MakeEvent(Time, FString::Printf("move the mouse to (%.0f, %.0f)", To.X, To.Y),
	                  [To]
	                  {
		                  if (!HasApplication()) return NoApplication();
		                  FSlateApplication::Get().OnMouseMove(ToScreen(To));
		                  return LastOutcome();
	                  }));
	return true;
}

// Starts with a space so that it can follow the button or notch text directly, and is empty when
// no point was given.
FString DescribePoint(bool bHasPoint, const FVector2D& To)
{
	return bHasPoint ? FString::Printf(" at (%.0f, %.0f)", To.X, To.Y) : FString();
}

// The action is a template argument so that each mouse kind has its own function with the plain
// reader signature the registry stores. The closure uses Action without capturing it.
template <EMouseAction Action>
bool ReadMouse(FInputScriptFields& Fields, double Time, TArray<FInputScriptEvent>& Out)
{
	// In the order of EMouseAction, whose value is the index.
	static const TCHAR* const Verbs[] = {TEXT("click"), TEXT("double-click"), TEXT("press"), TEXT("release")};
	FKey Button;
	FVector2D To;
	bool bHasPoint = false;
	if (!Fields.MouseButton("button", Button) || !Fields.Point("to", To, bHasPoint)) return false;
	Out.Add(MakeEvent(
	    Time,
	    FString::Printf("%s %s%s", Verbs[static_cast<int32>(Action)], *Button.ToString(), *DescribePoint(bHasPoint, To)),
	    [Button, bHasPoint, To] { return MouseNow(Action, Button, bHasPoint, To); }));
	return true;
}

bool ReadScroll(FInputScriptFields& Fields, double Time, TArray<FInputScriptEvent>& Out)
{
	double Notches = 0.0;
	FVector2D To;
	bool bHasPoint = false;
	if (!Fields.Number("notches", Notches, -MaxNotches, MaxNotches, true) || !Fields.Point("to", To, bHasPoint)) return false;
	// Zero lies inside the accepted range from -100 to 100, so it is refused here. Fractions such
	// as 0.5 are allowed.
	if (Notches == 0.0) return Fields.Fail("\"notches\" must not be 0");
	const float Delta = static_cast<float>(Notches);
	Out.Add(MakeEvent(Time,
	                  FString::Printf("scroll %g %s%s", Notches, Notches == 1.0 || Notches == -1.0 ? "notch" : "notches",
	                                  *DescribePoint(bHasPoint, To)),
	                  [Delta, bHasPoint, To]
	                  {
		                  if (!HasApplication()) return NoApplication();
		                  FSlateApplication& App = FSlateApplication::Get();
		                  App.OnMouseWheel(Delta, bHasPoint ? ToScreen(To) : App.GetCursorPos());
		                  return LastOutcome();
	                  }));
	return true;
}

// Reads no fields, so CheckAllRead refuses whatever the event holds beyond at, do and comment.
template <bool bConnect>
bool ReadGamepad(FInputScriptFields&, double Time, TArray<FInputScriptEvent>& Out)
{
	Out.Add(
	    MakeEvent(Time, bConnect ? "connect the gamepad" : "disconnect the gamepad", [] { return GamepadNow(bConnect); }));
	return true;
}

// Each entry has a name, the list of fields for error messages and the reader. The list is only
// text: what a kind accepts is decided by what its reader asks for, so keep the two in step.
struct FKindRegistry
{
	TArray<FInputScriptEventKind> Kinds;
	FKindRegistry()
	{
		Kinds.Add({TEXT("press"), TEXT("key"), &ReadPress});
		Kinds.Add({TEXT("release"), TEXT("key"), &ReadRelease});
		Kinds.Add({TEXT("tap"), TEXT("key"), &ReadTap});
		Kinds.Add({TEXT("hold"), TEXT("key, for"), &ReadHold});
		Kinds.Add({TEXT("stick"), TEXT("stick, x, y, for"), &ReadStick});
		Kinds.Add({TEXT("move"), TEXT("to"), &ReadMove});
		Kinds.Add({TEXT("click"), TEXT("button, to"), &ReadMouse<EMouseAction::Click>});
		Kinds.Add({TEXT("double-click"), TEXT("button, to"), &ReadMouse<EMouseAction::DoubleClick>});
		Kinds.Add({TEXT("mouse-down"), TEXT("button, to"), &ReadMouse<EMouseAction::Down>});
		Kinds.Add({TEXT("mouse-up"), TEXT("button, to"), &ReadMouse<EMouseAction::Up>});
		Kinds.Add({TEXT("scroll"), TEXT("notches, to"), &ReadScroll});
		Kinds.Add({TEXT("connect"), TEXT(""), &ReadGamepad<true>});
		Kinds.Add({TEXT("disconnect"), TEXT(""), &ReadGamepad<false>});
	}
};

// Made on first use: kinds may register from static initialisers of other files.
FKindRegistry& Registry()
{
	// Allocated once and never deleted, so it also stays valid for code that runs while static
	// objects are being destroyed.
	static FKindRegistry* R = new FKindRegistry;
	return *R;
}

// The match is exact, so "Press" is not "press". The pointer leads into the registry's array, and
// registering a kind may move the elements, so use it at once and do not store it.
const FInputScriptEventKind* FindKind(const FString& Name)
{
	for (const FInputScriptEventKind& K : Registry().Kinds)
		if (Name.Equals(FString(K.Name), ESearchCase::CaseSensitive)) return &K;
	return nullptr;
}

FString KindNames()
{
	TArray<FString> Names;
	for (const FInputScriptEventKind& K : Registry().Kinds) Names.Add(FString(K.Name));
	return FString::Join(Names, TEXT(", "));
}

FString TypeName(const FJson& V) { return FString(V.type_name()); }

// "[json.exception.parse_error.101] parse error at line 2, column 5: ..." without its tag.
FString ParserMessage(const char* What)
{
	FString Message(What);
	int32 Close = INDEX_NONE;
	if (Message.StartsWith("[json.exception.") && Message.FindChar(']', Close))
		Message = Message.RightChop(Close + 1).TrimStart();
	return Message;
}
} // namespace

// ---- Fields ---------------------------------------------------------------------------------

FInputScriptFields::FInputScriptFields(const FJson& InObject, const FString& InPlace) : Object(InObject), Place(InPlace) {}

// Does not mark the field as read. A field that is only tested with Has, and never fetched, is
// still refused by CheckAllRead.
bool FInputScriptFields::Has(const char* Name) const { return Object.contains(Name); }

// Every getter comes through here, and recording the name is what lets CheckAllRead accept the
// field later.
const FJson* FInputScriptFields::Find(const char* Name)
{
	Read.AddUnique(FString(Name));
	const auto It = Object.find(Name);
	return It == Object.end() ? nullptr : &*It;
}

// Answers false so that a getter can return it directly. For field "key" of the fourth event the
// message begins "events[3].key:".
bool FInputScriptFields::FailAt(const char* Field, const FString& Problem)
{
	Error = FString::Printf("%s.%s: %s", *Place, Field, *Problem);
	return false;
}

// For problems of the event as a whole or of a value already read; the message then begins with
// the place alone, such as "events[3]:".
bool FInputScriptFields::Fail(const FString& Problem)
{
	Error = FString::Printf("%s: %s", *Place, *Problem);
	return false;
}

// A missing optional field succeeds and leaves Out untouched, so the caller's initial value is the
// default. An explicit null is present and therefore fails as not a number.
bool FInputScriptFields::Number(const char* Name, double& Out, double Min, double Max, bool bRequired)
{
	const FJson* V = Find(Name);
	if (!V) return bRequired ? FailAt(Name, "missing (a number)") : true;
	if (!V->is_number()) return FailAt(Name, FString::Printf("expected a number, got %s", *TypeName(*V)));
	const double D = V->get<double>();
	// Both ends of the range are accepted. The finite test is needed because NaN would pass both
	// comparisons.
	if (!std::isfinite(D) || D < Min || D > Max)
		return FailAt(Name, FString::Printf("%g is out of range (from %g to %g)", D, Min, Max));
	Out = D;
	return true;
}

bool FInputScriptFields::Text(const char* Name, FString& Out, bool bRequired)
{
	const FJson* V = Find(Name);
	if (!V) return bRequired ? FailAt(Name, "missing (a string)") : true;
	if (!V->is_string()) return FailAt(Name, FString::Printf("expected a string, got %s", *TypeName(*V)));
	Out = FString(V->get<std::string>().c_str());
	return true;
}

// The field is always required. The checks go from specific to general, so that a mouse button or
// stick key gets a message naming the event kind to use before the plain refusal at the end.
bool FInputScriptFields::PressableKey(const char* Name, FKey& Out)
{
	FString KeyName;
	if (!Text(Name, KeyName, true)) return false;
	const FKey Key = EKeys::FindKey(KeyName);
	if (!Key.IsValid())
		return FailAt(Name, FString::Printf("unknown key \"%s\" (keys go by their engine names: Enter, BackSpace, A, "
		                                    "Gamepad_FaceButton_Bottom, Gamepad_DPad_Up, Gamepad_Special_Right...)",
		                                    *KeyName));
	if (Key.IsMouseButton()) return FailAt(Name, KeyName + " is a mouse button: use click, mouse-down or mouse-up");
	if (FHeadlessPlatformInput::IsStickDirectionKey(Key) || Key.IsAnalog())
		return FailAt(Name, KeyName + " comes from a stick or the mouse: use a stick, move or scroll event");
	if (!FHeadlessPlatformInput::IsPressableKey(Key)) return FailAt(Name, KeyName + " cannot be pressed");
	Out = Key;
	return true;
}

bool FInputScriptFields::MouseButton(const char* Name, FKey& Out)
{
	FString ButtonName;
	Out = EKeys::LeftMouseButton;
	if (!Text(Name, ButtonName, false)) return false;
	// Tells a missing button, which means the left one, from an empty string, which goes on to be
	// refused as unknown.
	if (!Has(Name)) return true;
	const TPair<const TCHAR*, FKey> Short[] = {
	    {TEXT("left"), EKeys::LeftMouseButton},     {TEXT("right"), EKeys::RightMouseButton},
	    {TEXT("middle"), EKeys::MiddleMouseButton}, {TEXT("thumb"), EKeys::ThumbMouseButton},
	    {TEXT("thumb2"), EKeys::ThumbMouseButton2},
	};
	// Either spelling works in any case: "left" and "LeftMouseButton" give the same button.
	for (const TPair<const TCHAR*, FKey>& S : Short)
		if (ButtonName.Equals(FString(S.Key), ESearchCase::IgnoreCase) ||
		    ButtonName.Equals(S.Value.ToString(), ESearchCase::IgnoreCase))
		{
			Out = S.Value;
			return true;
		}
	return FailAt(Name, FString::Printf("unknown mouse button \"%s\" (left, right, middle, thumb or thumb2)", *ButtonName));
}

// True means only that nothing was wrong: the field may be missing, so callers look at bOutPresent
// before using Out. Coordinates are not limited to the window's size.
bool FInputScriptFields::Point(const char* Name, FVector2D& Out, bool& bOutPresent)
{
	bOutPresent = false;
	const FJson* V = Find(Name);
	if (!V) return true;
	// The type and size tests must come first, since indexing a constant JSON array past its end
	// is undefined.
	if (!V->is_array() || V->size() != 2 || !(*V)[0].is_number() || !(*V)[1].is_number())
		return FailAt(Name, "expected [x, y]: two numbers, game-window pixels");
	const double X = (*V)[0].get<double>(), Y = (*V)[1].get<double>();
	if (!std::isfinite(X) || !std::isfinite(Y)) return FailAt(Name, "expected finite numbers");
	Out = FVector2D(X, Y);
	bOutPresent = true;
	return true;
}

// Catches misspelt optional fields, which would otherwise be ignored: a click with "too" instead
// of "to" would land at the cursor. It must run after the kind's reader, because it refuses each
// field not yet asked for, and it reports the first it finds.
bool FInputScriptFields::CheckAllRead(const TCHAR* KindName, const TCHAR* KnownFields)
{
	for (auto It = Object.begin(); It != Object.end(); ++It)
	{
		const FString Key(It.key().c_str());
		if (Read.Contains(Key)) continue;
		const FString Fields(KnownFields);
		return FailAt(It.key().c_str(), FString::Printf("unknown field of a %s event (%s)", KindName,
		                                                Fields.IsEmpty() ? TEXT("it takes none but at, do and comment")
		                                                                 : *FString::Printf("it takes %s", *Fields)));
	}
	return true;
}

// ---- The script -------------------------------------------------------------------------------

void FInputScript::RegisterEventKind(const FInputScriptEventKind& Kind)
{
	TArray<FInputScriptEventKind>& Kinds = Registry().Kinds;
	// Removing the old entry keeps names unique, so the last registration wins, even over a
	// built-in kind. A replaced kind moves to the end of the list.
	Kinds.RemoveAll([&](const FInputScriptEventKind& K)
	                { return FString(K.Name).Equals(FString(Kind.Name), ESearchCase::CaseSensitive); });
	Kinds.Add(Kind);
}

TArray<FInputScriptEventKind> FInputScript::GetEventKinds() { return Registry().Kinds; }

bool FInputScript::LoadFile(const FString& Filename, FInputScript& OutScript, FString& OutError)
{
	if (FPaths::DirectoryExists(Filename))
	{
		OutError = FString::Printf("%s: a directory, not an input script", *Filename);
		return false;
	}
	// Checked before loading, so an oversized file is never read into memory. A negative size
	// means the file could not be found and is reported below as unreadable.
	const int64 Size = IFileManager::Get().FileSize(*Filename);
	if (Size > MaxScriptBytes)
	{
		OutError = FString::Printf("%s: too large for an input script (%lld bytes)", *Filename, static_cast<long long>(Size));
		return false;
	}
	FString Text;
	if (Size < 0 || !FFileHelper::LoadFileToString(Text, *Filename))
	{
		OutError = FString::Printf("%s: cannot be read", *Filename);
		return false;
	}
	return Parse(Text, Filename, OutScript, OutError);
}

// Builds into a local script and moves it out only at the end, so a failure leaves OutScript as it
// was.
bool FInputScript::Parse(const FString& Text, const FString& SourceName, FInputScript& OutScript, FString& OutError)
{
	auto Fail = [&](const FString& Problem)
	{
		OutError = FString::Printf("%s: %s", *SourceName, *Problem);
		return false;
	};
	FJson Root;
	// The JSON library reports malformed text by throwing; the exception is turned into an
	// ordinary error here.
	try
	{
		Root = FJson::parse(std::string(*Text, static_cast<size_t>(Text.Len())));
	}
	catch (const FJson::exception& E)
	{
		return Fail("malformed JSON: " + ParserMessage(E.what()));
	}
	if (!Root.is_object()) return Fail(FString::Printf("expected one JSON object with \"events\", got %s", *TypeName(Root)));

	FInputScript Script;
	Script.SourceName = SourceName;
	bool bHasEvents = false;
	for (auto It = Root.begin(); It != Root.end(); ++It)
	{
		// A top-level comment may be any JSON value, whereas an event's comment has to be a
		// string.
		if (It.key() == "comment") continue;
		if (It.key() != "events")
			return Fail(FString::Printf("%s: unknown key (expected events or comment)", It.key().c_str()));
		bHasEvents = true;
		if (!It->is_array()) return Fail(FString::Printf("events: expected an array, got %s", *TypeName(*It)));
		for (size_t i = 0; i < It->size(); ++i)
		{
			const FJson& Event = (*It)[i];
			const FString Place = FString::Printf("events[%d]", static_cast<int>(i));
			if (!Event.is_object()) return Fail(FString::Printf("%s: expected an object, got %s", *Place, *TypeName(Event)));
			FInputScriptFields Fields(Event, Place);
			double Time = 0.0;
			FString Kind;
			FString Comment;
			// These three are common to every kind. Reading the comment, though its text is
			// dropped, marks it as known for CheckAllRead. Any finite time from 0 up is accepted.
			if (!Fields.Number("at", Time, 0.0, std::numeric_limits<double>::max(), true) || !Fields.Text("do", Kind, true) ||
			    !Fields.Text("comment", Comment, false))
				return Fail(Fields.GetError());
			const FInputScriptEventKind* Found = FindKind(Kind);
			if (!Found)
				return Fail(FString::Printf("%s.do: unknown event kind \"%s\" (one of %s)", *Place, *Kind, *KindNames()));
			TArray<FInputScriptEvent> Made;
			// The order matters: the reader marks its fields, then CheckAllRead looks for
			// leftovers. Both leave their message in Fields.
			if (!Found->Read(Fields, Time, Made) || !Fields.CheckAllRead(Found->Name, Found->Fields))
				return Fail(Fields.GetError());
			for (FInputScriptEvent& E : Made)
			{
				E.Place = Place;
				Script.Events.Add(std::move(E));
			}
		}
	}
	// Only a missing array is refused; an empty one gives a script without events.
	if (!bHasEvents) return Fail("no \"events\" array");
	// A stable sort keeps file order at equal times, so a press and a release written for the same
	// moment stay in that order. Sorting is also needed because readers such as hold add events
	// later than the ones that follow them in the file.
	std::stable_sort(Script.Events.begin(), Script.Events.end(),
	                 [](const FInputScriptEvent& A, const FInputScriptEvent& B) { return A.Time < B.Time; });
	OutScript = std::move(Script);
	return true;
}

// ---- Playing -----------------------------------------------------------------------------------

void FInputScriptPlayer::StartFrame(float DeltaSeconds,
                                    const TFunction<void(const FInputScriptEvent&, const FString&)>& Report)
{
	// A negative delta counts as 0, so the clock never runs backwards.
	const double FrameEnd = FrameStart + static_cast<double>(std::max(DeltaSeconds, 0.0f));
	const TArray<FInputScriptEvent>& Events = Script.GetEvents();
	// Stops at the first event not yet due, which is enough because the list is sorted. Starting
	// from 0, thirty float steps of 1/60 sum to about 0.50000003; without the slack an event at
	// 0.5 would go out in the thirtieth frame instead of the next, which starts there.
	while (Next < Events.Num() && Events[Next].Time < FrameEnd - DueSlack)
	{
		// Next moves on before Apply runs, so a nested call could not send the same event twice.
		const FInputScriptEvent& E = Events[Next++];
		// A registered kind may leave Apply empty; the event is then still reported, with no
		// outcome.
		const FString Outcome = E.Apply ? E.Apply() : FString();
		if (Report) Report(E, Outcome);
	}
	FrameStart = FrameEnd;
}

// ---- The host's option ----------------------------------------------------------------------------

namespace
{
struct FInputScriptSession
{
	TUniquePtr<FInputScript> Script;
	TUniquePtr<FInputScriptPlayer> Player;
	FDelegateHandle FrameHandle;

	// Undoes LoadScriptOption in reverse: the frame handler goes first so that no frame reaches a
	// player being torn down, and the player goes before the script it was made from.
	void Reset()
	{
		FEngineFrameDelegates::OnInput.Remove(FrameHandle);
		FrameHandle.Reset();
		Player.reset();
		Script.reset();
	}
};

// One session for the process, shared by successive runs in it, which is why each run has to start
// from a reset one.
FInputScriptSession& Session()
{
	static FInputScriptSession* S = new FInputScriptSession;
	return *S;
}

// Gives the time written in the script, not the start of the frame that applied it, as in "press
// Enter (at 1.500 s)", followed by the outcome if there is one.
void ReportApplied(const FInputScriptEvent& E, const FString& Outcome)
{
	FString Text = FString::Printf("%s (at %s s)", *E.Description, *Num(E.Time));
	if (!Outcome.IsEmpty()) Text += ": " + Outcome;
	FHostTimeline::Event(TEXT("input"), Text);
}

bool LoadScriptOption(const FString& Value, FString& OutError)
{
	FInputScriptSession& S = Session();
	if (S.Script)
	{
		OutError = "give one input script";
		return false;
	}
	// Loaded into a local first, so a file that fails leaves the session empty and adds no
	// handler, summary or shutdown step.
	auto Script = MakeUnique<FInputScript>();
	if (!FInputScript::LoadFile(Value, *Script, OutError)) return false;
	S.Script = std::move(Script);
	S.Player = MakeUnique<FInputScriptPlayer>(*S.Script);
	// The handler looks the player up on each frame instead of capturing it, so it does nothing
	// once the session has been reset.
	S.FrameHandle = FEngineFrameDelegates::OnInput.AddLambda(
	    [](float DeltaSeconds)
	    {
		    if (FInputScriptPlayer* Player = Session().Player.get()) Player->StartFrame(DeltaSeconds, &ReportApplied);
	    });
	FHostTimeline::AddSummary(
	    TEXT("input"),
	    [](TArray<FString>& OutLines)
	    {
		    const FInputScriptSession& Now = Session();
		    if (!Now.Script || !Now.Player) return;
		    // Counts events after expansion, so one hold in the file counts as two. Those still
		    // waiting when the run ended get a line of their own.
		    OutLines.Add(FString::Printf("script %s: %d events, %d applied", *Now.Script->GetSourceName(),
		                                 Now.Script->GetEvents().Num(), Now.Player->GetAppliedCount()));
		    if (Now.Player->GetRemainingCount() > 0)
			    OutLines.Add(FString::Printf("%d after the end of the run", Now.Player->GetRemainingCount()));
	    });
	FHostTimeline::AddShutdown([] { Session().Reset(); });
	return true;
}
}

TV_HOST_EXTENSION(InputScript)
{
	// A run that failed at its options never shut down: start clean.
	Session().Reset();
	// Only the option is added here. The frame handler, summary and shutdown step come from
	// LoadScriptOption, so a run without --input has none of them.
	FHostTimeline::AddOption(TEXT("--input"), TEXT("FILE"),
	                         TEXT("play timed keyboard, gamepad and mouse input from a JSON script"), &LoadScriptOption);
}
