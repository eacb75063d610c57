#pragma once
// The widget application: its windows, the frame, input routing and user focus.
//
// Tick, once per frame (the engine calls it after the world's tick and the tickables),
// in this order:
//   1. the clock advances by the frame's time;
//   2. input pre-processors tick (registration order), then a user whose focused widget
//      has gone (destroyed, or no longer in a window) has its focus back on the game
//      viewport;
//   3. active timers run (registration order) for widgets that have been laid out in an
//      earlier frame;
//   4. layout: each window's desired sizes (SlatePrepass at the application scale), then
//      arrangement, which caches every widget's geometry and ticks it; repeated once
//      when a widget asked for it (a text that wraps at a new width);
//   5. painting into each window's draw list, which also records what can be hit;
//   6. a mouse move at the pointer's resting place (synthetic: it only updates hover), so
//      widgets that came under it (made, moved or uncovered this frame) get their enter
//      and the ones that went away their leave.
// Input arrives before that, at the start of the engine's frame: the platform's events
// (FHeadlessPlatformInput, a host's input script, a test) and PollGameDeviceState, which
// sends the key repeats and held sticks that are due.
//
// Every input event goes, in this order, to
//   1. the input pre-processors, in registration order; the first that answers true
//      consumes it and nobody else sees it (synthetic mouse moves skip them);
//   2. widgets, unless the routing is GameOnly: key and analog events to the focused
//      widget of the event's user and then up through its parents (bubbling) until one
//      answers handled; mouse events to the topmost widget under the pointer (by the last
//      paint; the mouse captor while there is one) and then up through its parents.
//      Disabled widgets and everything inside them are passed over;
//   3. the game, unless the routing is UIOnly or a widget handled the event: the game
//      viewport's interface (ISlateViewport), whether or not the focus lies inside the
//      viewport, and also when no widget has focus.
// The player controller's input mode sets the routing (game and UI, the default; game
// only; UI only). Game-only routing also empties the hover path, so no widget stays
// hovered while the game has the mouse.
//
// Hover: after every move the widgets on the path to the widget under the pointer are
// hovered; those that left the path get OnMouseLeave (deepest first), those that joined
// get OnMouseEnter (outermost first).
//
// Focus, per user: SetUserFocus gives it to the widget itself when it supports keyboard
// focus, otherwise to its nearest ancestor that does (a window does, and so does the
// game viewport), as the engine does; a widget that is not in a window, or that is hidden
// or collapsed or inside such a widget, cannot take focus (the call answers false and
// changes nothing). A mouse press that widgets receive and whose reply sets no focus
// moves the user's focus to the deepest widget under the pointer that supports it.
// Registering the game viewport gives every user's focus to it. There is no built-in
// keyboard navigation between widgets.
#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Input/Events.h"
#include "Input/HittestGrid.h"
#include "Input/Reply.h"
#include "Input/WidgetPath.h"
#include "Math/Vector2D.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRasterImage.h"
#include "Delegates/DelegateCombinations.h"
#include "GenericPlatform/ICursor.h"
#include "Templates/SharedPointer.h"
#include "Types/SlateEnums.h"

#include <memory>

class FHeadlessPlatformInput;
class IInputProcessor;
class ISlateViewport;
class SViewport;
class SWidget;
class SWindow;

// Who receives input after the pre-processors; the player controller's input mode sets it.
enum class ESlateInputRouting : uint8
{
	// Widgets first, then the game (the default).
	GameAndUI,
	// The game alone: widgets get no input and nothing stays hovered.
	GameOnly,
	// Widgets alone.
	UIOnly,
};

const TCHAR* LexToString(ESlateInputRouting Routing);

// Who took the last input event (for hosts and tests that report where input went).
enum class ESlateInputTaker : uint8
{
	Nobody,
	PreProcessor,
	Widget,
	Game,
};

struct FSlateInputOutcome
{
	ESlateInputTaker Taker = ESlateInputTaker::Nobody;
	// The pre-processor's debug name or the widget's type; empty otherwise.
	FString Name;
	FString Describe() const;
};

class FSlateApplication
{
public:
	static void Create();
	static void Shutdown();
	static bool IsInitialized();
	static FSlateApplication& Get();

	// ---- Frame ---------------------------------------------------------------------------
	void Tick(float DeltaTime);
	// At the start of the engine's frame, before the world ticks: the platform's input
	// devices send what is due in this frame (key repeats, held sticks).
	void PollGameDeviceState(float DeltaTime);
	double GetCurrentTime() const { return CurrentTime; }
	float GetDeltaTime() const { return DeltaTime; }
	uint64 GetFrameCount() const { return FrameCount; }
	// Another layout pass in this frame (used by text that wraps at its width).
	void RequestLayoutPass() { bLayoutPassRequested = true; }
	// Lays out and paints the windows now, without timers or hover (for measuring and
	// pictures between frames).
	void LayoutAndPaintWindows();

	// ---- Windows -------------------------------------------------------------------------
	TSharedRef<SWindow> AddWindow(TSharedRef<SWindow> InSlateWindow, bool bShowImmediately = true);
	void DestroyWindowImmediately(const TSharedRef<SWindow>& WindowToDestroy);
	void RequestDestroyWindow(const TSharedRef<SWindow>& WindowToDestroy) { DestroyWindowImmediately(WindowToDestroy); }
	const TArray<TSharedRef<SWindow>>& GetTopLevelWindows() const { return Windows; }
	TSharedPtr<SWindow> GetActiveTopLevelWindow() const;
	// The draw list of the window's last paint, or null.
	const FSlateWindowElementList* GetWindowDrawElements(const SWindow& Window) const;
	// The window's last paint rasterised at its size.
	bool RasterizeWindow(const TSharedRef<SWindow>& Window, FSlateRasterImage& OutImage) const;

	// ---- Scale ---------------------------------------------------------------------------
	float GetApplicationScale() const { return ApplicationScale; }
	void SetApplicationScale(float InScale);

	// ---- Input pre-processors ------------------------------------------------------------
	// Index -1 (or past the end) appends; a pre-processor already registered is not added
	// again (false).
	bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index = -1);
	void UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor);
	int32 FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor) const;
	int32 GetNumInputPreProcessors() const { return InputPreProcessors.Num(); }

	// ---- Routing and the game --------------------------------------------------------------
	void SetInputRouting(ESlateInputRouting InRouting);
	ESlateInputRouting GetInputRouting() const { return Routing; }
	// The game viewport receives what no widget handled, through its viewport interface;
	// registering it gives every user's focus to it.
	void RegisterGameViewport(TSharedRef<SViewport> InViewport);
	void UnregisterGameViewport();
	TSharedPtr<SViewport> GetGameViewport() const { return GameViewport.Pin(); }
	void SetAllUserFocusToGameViewport(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	// Who took the last event that was processed.
	const FSlateInputOutcome& GetLastInputOutcome() const { return LastOutcome; }

	// The platform's keyboard, gamepad and their key repeat.
	FHeadlessPlatformInput& GetPlatformInput() const { return *PlatformInput; }
	TSharedPtr<ICursor> GetPlatformCursor() const { return Cursor; }

	// ---- Keys and analog input ---------------------------------------------------------
	// Answer whether anyone (pre-processor, widget or game) handled the event.
	bool ProcessKeyDownEvent(const FKeyEvent& InKeyEvent);
	bool ProcessKeyUpEvent(const FKeyEvent& InKeyEvent);
	bool ProcessAnalogInputEvent(const FAnalogInputEvent& InAnalogInputEvent);
	bool ProcessMotionDetectedEvent(const FMotionEvent& MotionEvent);

	// ---- Mouse ---------------------------------------------------------------------------
	// Answer whether anyone handled the event.
	bool ProcessMouseMoveEvent(const FPointerEvent& MouseEvent, bool bIsSynthetic = false);
	bool ProcessMouseButtonDownEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseButtonDoubleClickEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseWheelOrGestureEvent(const FPointerEvent& MouseEvent);
	// Convenience for hosts and tests: events at a position with the buttons held now.
	bool OnMouseMove(const FVector2D& ScreenPosition);
	bool OnMouseDown(const FKey& Button, const FVector2D& ScreenPosition);
	bool OnMouseUp(const FKey& Button, const FVector2D& ScreenPosition);
	bool OnMouseDoubleClick(const FKey& Button, const FVector2D& ScreenPosition);
	bool OnMouseWheel(float WheelDelta, const FVector2D& ScreenPosition);

	FVector2D GetCursorPos() const { return CursorPosition; }
	// Moves the pointer (a mouse move event follows).
	void SetCursorPos(const FVector2D& ScreenPosition) { OnMouseMove(ScreenPosition); }
	bool IsMouseButtonDown(const FKey& Button) const { return PressedButtons.Contains(Button); }
	TSharedPtr<SWidget> GetMouseCaptor() const { return MouseCaptor.Pin(); }
	bool HasMouseCapture(const SWidget* Widget) const { return Widget && MouseCaptor.Pin().Get() == Widget; }
	void ReleaseAllPointerCapture();

	// The path to the widget under a point as of the last paint (empty when none).
	FWidgetPath LocateWidgetUnder(const FVector2D& ScreenPosition) const;
	// The widgets under the pointer now, outermost first.
	TArray<TSharedRef<SWidget>> GetHoveredWidgets() const;

	// ---- Focus ---------------------------------------------------------------------------
	bool SetUserFocus(uint32 UserIndex, const TSharedPtr<SWidget>& WidgetToFocus,
	                  EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	bool SetKeyboardFocus(const TSharedPtr<SWidget>& WidgetToFocus,
	                      EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly)
	{
		return SetUserFocus(0, WidgetToFocus, ReasonFocusIsChanging);
	}
	void SetAllUserFocus(const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	void ClearUserFocus(uint32 UserIndex, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	void ClearKeyboardFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly) { ClearUserFocus(0, ReasonFocusIsChanging); }
	void ClearAllUserFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	TSharedPtr<SWidget> GetUserFocusedWidget(uint32 UserIndex) const;
	TSharedPtr<SWidget> GetKeyboardFocusedWidget() const { return GetUserFocusedWidget(0); }
	// The widgets from the focused widget's window down to it; empty without focus.
	FWidgetPath GetUserFocusPath(uint32 UserIndex) const;

	// Every change of a user's focus: the event (cause and user), the widget that had it
	// and the one that has it now (either may be null).
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnFocusChanged, const FFocusEvent&, const TSharedPtr<SWidget>& /*Old*/,
	                                       const TSharedPtr<SWidget>& /*New*/);
	FOnFocusChanged& OnFocusChanged() { return FocusChanged; }

	static constexpr uint32 MaxUsers = 8;

private:
	FSlateApplication();
	~FSlateApplication();
	struct FWindowPaint
	{
		TWeakPtr<SWindow> Window;
		std::unique_ptr<FSlateWindowElementList> Elements;
		FHittestGrid Grid;
	};

	void TickActiveTimers();
	void LayoutWindows(bool bTickWidgets);
	void LayoutWidget(const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, bool bTickWidgets);
	void PaintWindows();
	FWindowPaint& PaintOf(const TSharedRef<SWindow>& Window);

	// Bubbles from the deepest widget; answers the reply that handled it.
	template <typename HandlerType>
	FReply RouteAlongPath(const FWidgetPath& Path, uint32 UserIndex, HandlerType&& Handler);
	// Asks the pre-processors in order (a copy of the list: one may unregister itself).
	template <typename HandlerType>
	bool PreProcess(HandlerType&& Handler);
	// Widgets, then the game, as the routing allows; records the outcome.
	template <typename WidgetHandlerType, typename GameHandlerType>
	bool RouteToWidgetsThenGame(const FWidgetPath& Path, uint32 UserIndex, WidgetHandlerType&& WidgetHandler,
	                            GameHandlerType&& GameHandler);
	// A key or analog event: the pre-processors, then the focus path, then the game.
	template <typename EventType>
	bool RouteFocusEvent(const EventType& Event, bool (IInputProcessor::*PreProcessorHandler)(FSlateApplication&, const EventType&),
	                     FReply (SWidget::*WidgetHandler)(const FGeometry&, const EventType&),
	                     FReply (ISlateViewport::*GameHandler)(const FGeometry&, const EventType&));
	bool WidgetsReceiveInput() const { return Routing != ESlateInputRouting::GameOnly; }
	bool GameReceivesInput() const { return Routing != ESlateInputRouting::UIOnly; }
	FWidgetPath PathForPointerEvent(const FVector2D& ScreenPosition) const;
	// The path from a window down to the widget through its parents; empty when the
	// widget is in no window of the application (or, when asked, is not visible there).
	FWidgetPath PathToWidget(const TSharedRef<SWidget>& Widget, bool bRequireVisible) const;
	void ProcessReply(const FReply& Reply, const FWidgetPath& Path, uint32 UserIndex);
	void UpdateHover(const FWidgetPath& Path, const FPointerEvent& Event);
	FPointerEvent MakeEvent(const FVector2D& ScreenPosition, const FKey& Button, float WheelDelta) const;
	void ChangeUserFocus(uint32 UserIndex, const TSharedPtr<SWidget>& NewFocus, EFocusCause Cause);
	void ReturnLostFocusToGameViewport();
	bool RoutePointerDown(const FPointerEvent& MouseEvent, bool bDoubleClick);

	TArray<TSharedRef<SWindow>> Windows;
	TArray<FWindowPaint> Paints;
	float ApplicationScale = 1.0f;
	double CurrentTime = 0.0;
	float DeltaTime = 0.0f;
	uint64 FrameCount = 0;
	bool bLayoutPassRequested = false;

	FVector2D CursorPosition = FVector2D(-1.0, -1.0);
	FVector2D LastCursorPosition = FVector2D(-1.0, -1.0);
	TSet<FKey> PressedButtons;
	TArray<TWeakPtr<SWidget>> HoveredWidgets;
	TWeakPtr<SWidget> MouseCaptor;
	TWeakPtr<SWidget> UserFocus[MaxUsers];
	// Whether a user's focus was set to a widget (and not cleared) since, so that a focus
	// lost to destruction can be told from no focus at all.
	bool bUserHadFocus[MaxUsers] = {};
	// Set while a mouse press is routed when a reply moved or cleared the focus.
	bool bReplySetFocus = false;
	FOnFocusChanged FocusChanged;

	TArray<TSharedPtr<IInputProcessor>> InputPreProcessors;
	ESlateInputRouting Routing = ESlateInputRouting::GameAndUI;
	TWeakPtr<SViewport> GameViewport;
	FSlateInputOutcome LastOutcome;
	std::unique_ptr<FHeadlessPlatformInput> PlatformInput;
	TSharedPtr<ICursor> Cursor;
};
