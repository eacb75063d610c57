#pragma once
// The widget application: its windows, the frame, mouse routing and user focus.
//
// Tick, once per frame (the engine calls it after the world's tick and the tickables),
// in this order:
//   1. the clock advances by the frame's time;
//   2. active timers run (registration order) for widgets that have been laid out in an
//      earlier frame;
//   3. layout: each window's desired sizes (SlatePrepass at the application scale), then
//      arrangement, which caches every widget's geometry and ticks it; repeated once
//      when a widget asked for it (a text that wraps at a new width);
//   4. painting into each window's draw list, which also records what can be hit;
//   5. a mouse move at the pointer's resting place, so widgets that came under it (made,
//      moved or uncovered this frame) get their enter and the ones that went away their
//      leave.
//
// Mouse events go to the topmost widget under the pointer (by the last paint) and bubble
// up through its parents until one answers handled; while a widget has the mouse
// captured, button and move events go to it alone. Disabled widgets (and their children)
// are passed over. Hover: after every move the widgets on the path to the widget under
// the pointer are hovered; those that left the path get OnMouseLeave (deepest first),
// those that joined get OnMouseEnter (outermost first).
//
// Keyboard and gamepad events, their routing along the focus path and input
// pre-processors are not handled yet; user focus is kept per user and set through
// SetUserFocus or a reply's focus request.
#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Input/Events.h"
#include "Input/HittestGrid.h"
#include "Input/Reply.h"
#include "Input/WidgetPath.h"
#include "Math/Vector2D.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRasterImage.h"
#include "Templates/SharedPointer.h"
#include "Types/SlateEnums.h"

#include <memory>

class SWidget;
class SWindow;

class FSlateApplication
{
public:
	static void Create();
	static void Shutdown();
	static bool IsInitialized();
	static FSlateApplication& Get();

	// ---- Frame ---------------------------------------------------------------------------
	void Tick(float DeltaTime);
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

	// ---- Mouse ---------------------------------------------------------------------------
	// Answer whether a widget handled the event.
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

	static constexpr uint32 MaxUsers = 8;

private:
	FSlateApplication();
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
	FReply RouteAlongPath(const FWidgetPath& Path, const FPointerEvent& Event, HandlerType&& Handler);
	FWidgetPath PathForPointerEvent(const FVector2D& ScreenPosition) const;
	void ProcessReply(const FReply& Reply, const FWidgetPath& Path, uint32 UserIndex);
	void UpdateHover(const FWidgetPath& Path, const FPointerEvent& Event);
	FPointerEvent MakeEvent(const FVector2D& ScreenPosition, const FKey& Button, float WheelDelta) const;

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
};
