/*
 * Each recorder appends a line such as "panel: down A" to one shared log, so comparing the log
 * checks both who saw an event and in which order. FRoutingRig wires the recorders together: a
 * processor in front, nested widgets behind it and the game at the end. A test drives the rig's
 * kit and then calls Take, which returns the entries and empties the log for the next step.
 * Processors and widgets let events pass until bConsume or bHandle is set, while the game handles
 * whatever it gets. The recorders do not own the log, so it has to outlive them.
 */
#pragma once
// What the routing tests put in the way of input: pre-processors, widgets and a game that
// write to one log what reached them, and can be told to take it.
#include "Framework/Application/IInputProcessor.h"
#include "Testing/SlateTestKit.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/SViewport.h"

#include <string>
#include <vector>

using FInputLog = std::vector<std::string>;

// A repeated key is marked with a star: a held A reads "A*", a first press "A".
inline std::string KeyText(const FKeyEvent& E) { return std::string(*E.GetKey().ToString()) + (E.IsRepeat() ? "*" : ""); }

class FRecordingProcessor : public IInputProcessor
{
public:
	FRecordingProcessor(FInputLog& InLog, std::string InName) : Log(InLog), Name(std::move(InName)) {}

	void Tick(const float DeltaTime, FSlateApplication&, TSharedRef<ICursor> Cursor) override
	{
		// Ticks go to their own list and not to the log, where an entry for every frame would
		// drown the input events.
		Ticks.push_back(DeltaTime);
		LastCursor = Cursor->GetPosition();
	}
	bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& E) override { return Note("down " + KeyText(E)); }
	bool HandleKeyUpEvent(FSlateApplication&, const FKeyEvent& E) override { return Note("up " + KeyText(E)); }
	bool HandleAnalogInputEvent(FSlateApplication&, const FAnalogInputEvent& E) override
	{
		// Only the key is logged, not the analog value.
		return Note("analog " + std::string(*E.GetKey().ToString()));
	}
	bool HandleMouseMoveEvent(FSlateApplication&, const FPointerEvent&) override { return Note("move"); }
	bool HandleMouseButtonDownEvent(FSlateApplication&, const FPointerEvent&) override { return Note("press"); }
	bool HandleMouseButtonUpEvent(FSlateApplication&, const FPointerEvent&) override { return Note("release"); }
	bool HandleMouseWheelOrGestureEvent(FSlateApplication&, const FPointerEvent&, const FPointerEvent*) override
	{
		return Note("wheel");
	}
	// The pointer leads into Name, so it holds only while the processor lives and Name is
	// unchanged.
	const TCHAR* GetDebugName() const override { return Name.c_str(); }

	FInputLog& Log;
	std::string Name;
	bool bConsume = false;
	std::vector<float> Ticks;
	FVector2D LastCursor = FVector2D::ZeroVector;

private:
	bool Note(const std::string& What)
	{
		// The entry is written before the answer is given, so a processor that consumes an event
		// still shows up in the log.
		Log.push_back(Name + ": " + What);
		return bConsume;
	}
};

// A box around an optional child that logs the key, analog and mouse events reaching it.
class SInputRecorder : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SInputRecorder) : _Name("widget"), _bFocusable(false), _bHandle(false) {}
	SLATE_ARGUMENT(std::string, Name)
	SLATE_ARGUMENT(bool, bFocusable)
	SLATE_ARGUMENT(bool, bHandle)
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, FInputLog* InLog)
	{
		// A null log is allowed; see Note.
		Log = InLog;
		Name = InArgs._Name;
		bFocusable = InArgs._bFocusable;
		bHandle = InArgs._bHandle;
		ChildSlot[InArgs._Content.Widget];
	}
	// There is one child slot, so the new content replaces the old, which then leaves the window.
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	// With false here, a focus request for this widget goes on to an ancestor that accepts it.
	bool SupportsKeyboardFocus() const override { return bFocusable; }
	FReply OnKeyDown(const FGeometry&, const FKeyEvent& E) override { return Note("down " + KeyText(E)); }
	FReply OnKeyUp(const FGeometry&, const FKeyEvent& E) override { return Note("up " + KeyText(E)); }
	FReply OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent& E) override
	{
		return Note("analog " + std::string(*E.GetKey().ToString()));
	}
	// Presses and moves are the only mouse events recorded. Releases and wheel turns bubble past
	// unlogged, whatever bHandle says.
	FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent&) override { return Note("press"); }
	FReply OnMouseMove(const FGeometry&, const FPointerEvent&) override { return Note("move"); }
	void OnFocusLost(const FFocusEvent&) override { ++FocusLost; }
	FReply OnFocusReceived(const FGeometry&, const FFocusEvent&) override
	{
		++FocusReceived;
		// Focus changes are counted and not logged, so moving the focus leaves the input log as it
		// was.
		return FReply::Unhandled();
	}

	FInputLog* Log = nullptr;
	std::string Name;
	bool bFocusable = false;
	bool bHandle = false;
	int32 FocusReceived = 0;
	int32 FocusLost = 0;

private:
	FReply Note(const std::string& What)
	{
		// Widgets made with a null log still answer by bHandle but record nothing.
		if (Log) Log->push_back(Name + ": " + What);
		return bHandle ? FReply::Handled() : FReply::Unhandled();
	}
};

// The game's side of the viewport.
class FRecordingGame : public ISlateViewport
{
public:
	explicit FRecordingGame(FInputLog& InLog) : Log(InLog) {}
	FReply OnKeyDown(const FGeometry&, const FKeyEvent& E) override { return Note("down " + KeyText(E)); }
	FReply OnKeyUp(const FGeometry&, const FKeyEvent& E) override { return Note("up " + KeyText(E)); }
	FReply OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent& E) override
	{
		return Note("analog " + std::string(*E.GetKey().ToString()));
	}
	FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent&) override { return Note("press"); }
	FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent&) override { return Note("release"); }
	FReply OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent&) override { return Note("double-click"); }
	FReply OnMouseMove(const FGeometry&, const FPointerEvent&) override { return Note("move"); }
	FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return Note("wheel"); }

	FInputLog& Log;

private:
	FReply Note(const std::string& What)
	{
		Log.push_back("game: " + What);
		// Handling everything makes the game the end of the route, so an unhandled result means
		// that the game was not asked.
		return FReply::Handled();
	}
};

// A window holding a game viewport, over which a focusable panel holds a leaf that does
// not take focus; a pre-processor is registered.
struct FRoutingRig
{
	// The log comes first because the members below keep a reference or pointer to it: it is built
	// before them and destroyed after them.
	FInputLog Log;
	FSlateTestKit Kit{FVector2D(200, 100)};
	TSharedRef<FRecordingGame> Game = MakeShared<FRecordingGame>(Log);
	TSharedRef<FRecordingProcessor> Processor = MakeShared<FRecordingProcessor>(Log, "pre");
	TSharedRef<SInputRecorder> Leaf = SNew(SInputRecorder, &Log).Name("leaf");
	// The nesting fixes the order of these members: the leaf must exist before the panel that
	// holds it, and the panel before the viewport.
	TSharedRef<SInputRecorder> Panel = SNew(SInputRecorder, &Log).Name("panel").bFocusable(true)[Leaf];
	TSharedRef<SViewport> Viewport = SNew(SViewport)[Panel];

	FRoutingRig()
	{
		// This connects the game to the viewport; events that bubble as far as the viewport reach
		// the game through it.
		Viewport->SetViewportInterface(Game);
		Kit.SetContent(Viewport);
		Kit.App().RegisterGameViewport(Viewport);
		Kit.App().RegisterInputPreProcessor(Processor);
		// The first frame lays the widgets out, so that mouse events can find them by position.
		Kit.Tick();
	}
	// The destructor body runs before any member is destroyed, so the application is still there
	// to be told.
	~FRoutingRig() { Kit.App().UnregisterInputPreProcessor(Processor); }

	FInputLog Take()
	{
		FInputLog Out;
		// Swapping with an empty log hands over the entries and clears Log in one step, so the
		// next Take returns only what came after this one.
		Out.swap(Log);
		return Out;
	}
};
