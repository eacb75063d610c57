/*
 * Runs one process-wide widget application in which layout feeds painting and painting feeds mouse
 * routing. Each window's paint fills a draw list and a hit-test grid, and mouse events find their
 * widgets in those grids, so they act on the last paint rather than on later changes to the
 * widgets. A handler answers with a reply, whose capture and focus requests are carried out before
 * the event call returns. Hover, capture and focus are held through weak pointers, so none of them
 * keeps a widget alive. State is stored before the widgets concerned are told, so their callbacks
 * already see the new state.
 */
#include "Framework/Application/SlateApplication.h"

#include "Application/ActiveTimerHandle.h"
#include "Math/UnrealMathUtility.h"
#include "Rendering/SlateRasterizer.h"
#include "Widgets/SWidget.h"
#include "Widgets/SWindow.h"

namespace
{
// Owned here: Create allocates it and Shutdown deletes it. Null means there is no application.
FSlateApplication* GSlateApplication = nullptr;
// A text that wraps differently at its new width may change the layout once more; more
// passes than this would only chase a layout that does not settle.
constexpr int32 MaxLayoutPasses = 3;
}

FSlateApplication::FSlateApplication() = default;

void FSlateApplication::Create()
{
	if (!GSlateApplication) GSlateApplication = new FSlateApplication();
}

// The global is cleared before the delete, so IsInitialized already answers false while the
// destructor runs. Without an application this does nothing.
void FSlateApplication::Shutdown()
{
	FSlateApplication* App = GSlateApplication;
	GSlateApplication = nullptr;
	delete App;
}

bool FSlateApplication::IsInitialized() { return GSlateApplication != nullptr; }

// Creates the application on first use, so a call after Shutdown starts a new one with its clock
// at 0 and no windows.
FSlateApplication& FSlateApplication::Get()
{
	if (!GSlateApplication) Create();
	return *GSlateApplication;
}

// ---- Frame -------------------------------------------------------------------------------------

void FSlateApplication::Tick(float InDeltaTime)
{
	// A negative frame time counts as 0, so the clock cannot run backwards; the frame is still
	// counted.
	DeltaTime = FMath::Max(InDeltaTime, 0.0f);
	CurrentTime += DeltaTime;
	++FrameCount;
	TvSlate::SetActiveTimerClock(CurrentTime);
	// Input pre-processors tick here, before the timers, once they exist.
	TickActiveTimers();
	LayoutWindows(true);
	PaintWindows();
	// Must follow the paint, because hover is worked out from the grids just filled.
	ProcessMouseMoveEvent(MakeEvent(CursorPosition, FKey(), 0.0f), true);
}

// The clock stands still and widgets are not ticked, but the hit-test grids are rebuilt, so the
// next mouse event already uses this layout.
void FSlateApplication::LayoutAndPaintWindows()
{
	LayoutWindows(false);
	PaintWindows();
}

void FSlateApplication::TickActiveTimers()
{
	for (const TvSlate::FRegisteredActiveTimer& Timer : TvSlate::GetActiveTimers())
	{
		const TSharedPtr<SWidget> Widget = Timer.Widget.Pin();
		const TSharedPtr<FActiveTimerHandle> Handle = Timer.Handle.Pin();
		// A widget or handle that is gone is skipped, and so is a widget that has no layout yet;
		// the latter's timer stays registered and gets its chance in a later frame.
		if (!Widget || !Handle || !Widget->HasBeenLaidOut()) continue;
		if (Handle->ExecuteIfPending(CurrentTime, DeltaTime) == EActiveTimerReturnType::Stop)
			Widget->UnRegisterActiveTimer(Handle.ToSharedRef());
	}
	TvSlate::PruneActiveTimers();
}

void FSlateApplication::LayoutWindows(bool bTickWidgets)
{
	for (int32 Pass = 0; Pass < MaxLayoutPasses; ++Pass)
	{
		// Cleared before the windows are laid out, so only a request made during this pass leads
		// to another. With requests in every pass the loop ends after the third.
		bLayoutPassRequested = false;
		// Iterates over a copy, because widget code run during layout may add or destroy windows.
		// A window added meanwhile is laid out from the next pass on.
		const TArray<TSharedRef<SWindow>> Current = Windows;
		for (const TSharedRef<SWindow>& Window : Current)
		{
			Window->SlatePrepass(ApplicationScale);
			// Only the first pass ticks widgets, so a repeated layout does not tick them twice in
			// one frame.
			LayoutWidget(Window, Window->GetWindowGeometryInScreen(ApplicationScale), bTickWidgets && Pass == 0);
		}
		if (!bLayoutPassRequested) break;
	}
	bLayoutPassRequested = false;
}

// Works from the parent down: a widget has its geometry before its Tick, and its children are
// arranged after it, so what Tick changes can affect their arrangement in the same pass. Desired
// sizes were computed earlier by SlatePrepass and are not recomputed here.
void FSlateApplication::LayoutWidget(const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, bool bTickWidgets)
{
	Widget->CacheLayoutGeometry(Geometry);
	if (bTickWidgets) Widget->Tick(Geometry, CurrentTime, DeltaTime);
	FArrangedChildren Arranged(EVisibility::All);
	Widget->ArrangeChildren(Geometry, Arranged);
	for (const FArrangedWidget& Child : Arranged) LayoutWidget(Child.Widget, Child.Geometry, bTickWidgets);
}

// Finds the window's paint record or makes one on its first paint. The reference holds only until
// Paints is changed; the draw list is allocated separately, so its address survives growth of the
// array.
FSlateApplication::FWindowPaint& FSlateApplication::PaintOf(const TSharedRef<SWindow>& Window)
{
	for (FWindowPaint& P : Paints)
		if (P.Window.Pin().Get() == Window.Get()) return P;
	FWindowPaint& P = Paints.AddDefaulted_GetRef();
	P.Window = Window;
	P.Elements = std::make_unique<FSlateWindowElementList>(Window);
	return P;
}

void FSlateApplication::PaintWindows()
{
	// Drops records whose window no longer exists; the records refer to windows weakly and do not
	// keep them alive.
	Paints.RemoveAll([](const FWindowPaint& P) { return !P.Window.IsValid(); });
	const TArray<TSharedRef<SWindow>> Current = Windows;
	for (const TSharedRef<SWindow>& Window : Current)
	{
		FWindowPaint& P = PaintOf(Window);
		P.Elements->Reset();
		P.Grid.Clear(P.Elements.get());
		const FGeometry Geometry = Window->GetWindowGeometryInScreen(ApplicationScale);
		const FPaintArgs Args(&P.Grid, CurrentTime, DeltaTime);
		Window->Paint(Args, Geometry, Geometry.GetRenderBoundingRect(), *P.Elements, 0, FWidgetStyle(), true);
	}
}

// ---- Windows -----------------------------------------------------------------------------------

TSharedRef<SWindow> FSlateApplication::AddWindow(TSharedRef<SWindow> InSlateWindow, bool)
{
	// Adding a window again leaves it at its place in the order; it is not brought to the front.
	for (const TSharedRef<SWindow>& W : Windows)
		if (W.Get() == InSlateWindow.Get()) return InSlateWindow;
	Windows.Add(InSlateWindow);
	return InSlateWindow;
}

// The paint record goes together with the window, so mouse events can no longer find a path into
// it.
void FSlateApplication::DestroyWindowImmediately(const TSharedRef<SWindow>& WindowToDestroy)
{
	Windows.RemoveAll([&](const TSharedRef<SWindow>& W) { return W.Get() == WindowToDestroy.Get(); });
	Paints.RemoveAll([&](const FWindowPaint& P) { return P.Window.Pin().Get() == WindowToDestroy.Get(); });
}

// The last window added counts as the active one, matching the front-to-back order of
// LocateWidgetUnder.
TSharedPtr<SWindow> FSlateApplication::GetActiveTopLevelWindow() const
{
	return Windows.IsEmpty() ? TSharedPtr<SWindow>() : TSharedPtr<SWindow>(Windows.Last());
}

// Null for a window that has not been painted or was destroyed. The list stays owned by the
// application and is refilled by the next paint, so callers should not hold on to it.
const FSlateWindowElementList* FSlateApplication::GetWindowDrawElements(const SWindow& Window) const
{
	for (const FWindowPaint& P : Paints)
		if (P.Window.Pin().Get() == &Window) return P.Elements.get();
	return nullptr;
}

bool FSlateApplication::RasterizeWindow(const TSharedRef<SWindow>& Window, FSlateRasterImage& OutImage) const
{
	OutImage = FSlateRasterImage();
	const FSlateWindowElementList* Elements = GetWindowDrawElements(*Window);
	const FVector2D Size = Window->GetSizeInScreen();
	const int32 Width = static_cast<int32>(FMath::RoundToInt32(Size.X));
	const int32 Height = static_cast<int32>(FMath::RoundToInt32(Size.Y));
	// Sizes are rounded to whole pixels first, so a width of 0.4 becomes 0 and fails here, with
	// OutImage left as the empty image assigned above.
	if (Width <= 0 || Height <= 0) return false;
	// The draw list was painted with screen geometry, so the window's position goes along with it.
	// An unpainted window is rasterised from an empty list.
	if (Elements)
		OutImage = FSlateRasterizer::Rasterize(*Elements, Width, Height, Window->GetPositionInScreen());
	else
		OutImage = FSlateRasterizer::Rasterize(FSlateWindowElementList(), Width, Height);
	return OutImage.IsValid();
}

void FSlateApplication::SetApplicationScale(float InScale)
{
	// Zero, negative and NaN scales fail the comparison and leave the old scale. A new scale shows
	// from the next layout on.
	if (InScale > 0.0f) ApplicationScale = InScale;
}

// ---- Mouse ------------------------------------------------------------------------------------

FPointerEvent FSlateApplication::MakeEvent(const FVector2D& ScreenPosition, const FKey& Button, float WheelDelta) const
{
	// The stored cursor position goes in as the event's previous position, so a move event has to
	// be built before ProcessMouseMoveEvent updates it.
	return FPointerEvent(ScreenPosition, CursorPosition, PressedButtons, Button, WheelDelta);
}

FWidgetPath FSlateApplication::LocateWidgetUnder(const FVector2D& ScreenPosition) const
{
	// Goes from the last added window to the first. A window whose grid has nothing at the point
	// lets the search go on to the windows behind it.
	for (int32 i = Windows.Num() - 1; i >= 0; --i)
		for (const FWindowPaint& P : Paints)
			if (P.Window.Pin().Get() == Windows[i].Get())
			{
				FWidgetPath Path = P.Grid.FindPathUnder(ScreenPosition);
				if (Path.IsValid()) return Path;
			}
	return FWidgetPath();
}

// With a captor the position does not matter: the path leads to the captor wherever the pointer
// is. If the captor is gone or in none of the painted grids, the widget under the pointer is used
// instead.
FWidgetPath FSlateApplication::PathForPointerEvent(const FVector2D& ScreenPosition) const
{
	if (const TSharedPtr<SWidget> Captor = MouseCaptor.Pin())
	{
		for (const FWindowPaint& P : Paints)
		{
			FWidgetPath Path = P.Grid.FindPathTo(Captor.Get());
			if (Path.IsValid()) return Path;
		}
	}
	return LocateWidgetUnder(ScreenPosition);
}

template <typename HandlerType>
FReply FSlateApplication::RouteAlongPath(const FWidgetPath& Path, const FPointerEvent& Event, HandlerType&& Handler)
{
	// A disabled widget passes the event over for itself and everything inside it.
	int32 FirstDisabled = Path.Num();
	for (int32 i = 0; i < Path.Num(); ++i)
		if (!Path.Widgets[i].Widget->IsEnabled())
		{
			FirstDisabled = i;
			break;
		}
	// Starts just above the outermost disabled widget. For a path of window, panel, button and
	// text with the panel disabled, FirstDisabled is 1 and only the window is asked; with none
	// disabled the text is asked first. An empty path asks nobody and ends unhandled.
	for (int32 i = FMath::Min(Path.Num(), FirstDisabled) - 1; i >= 0; --i)
	{
		const FArrangedWidget& Arranged = Path.Widgets[i];
		const FReply Reply = Handler(Arranged.Widget, Arranged.Geometry);
		// Capture and focus requests count only in a handled reply; those in an unhandled one are
		// dropped as the event bubbles on.
		if (Reply.IsEventHandled())
		{
			ProcessReply(Reply, Path, Event.GetUserIndex());
			return Reply;
		}
	}
	return FReply::Unhandled();
}

// Capturing takes precedence over releasing, and setting focus over clearing it, when a reply asks
// for both. The path is not read, which is why SetUserFocus can pass an empty one.
void FSlateApplication::ProcessReply(const FReply& Reply, const FWidgetPath&, uint32 UserIndex)
{
	if (const TSharedPtr<SWidget>& NewCaptor = Reply.GetMouseCaptor())
	{
		const TSharedPtr<SWidget> Old = MouseCaptor.Pin();
		MouseCaptor = NewCaptor;
		// A widget that captures again while it is already the captor is not told that it lost the
		// capture.
		if (Old && Old != NewCaptor) Old->OnMouseCaptureLost();
	}
	else if (Reply.ShouldReleaseMouse())
	{
		ReleaseAllPointerCapture();
	}
	if (Reply.ShouldSetUserFocus())
	{
		if (Reply.AffectsAllUsers())
			SetAllUserFocus(Reply.GetUserFocusRecipient(), Reply.GetFocusCause());
		else
			SetUserFocus(UserIndex, Reply.GetUserFocusRecipient(), Reply.GetFocusCause());
	}
	else if (Reply.ShouldReleaseUserFocus())
	{
		if (Reply.AffectsAllUsers())
			ClearAllUserFocus(Reply.GetFocusCause());
		else
			ClearUserFocus(UserIndex, Reply.GetFocusCause());
	}
}

void FSlateApplication::ReleaseAllPointerCapture()
{
	const TSharedPtr<SWidget> Old = MouseCaptor.Pin();
	// Reset before the callback, so a widget that releases the capture again from
	// OnMouseCaptureLost finds no captor and the calls end.
	MouseCaptor.Reset();
	if (Old) Old->OnMouseCaptureLost();
}

// Compares the previous path with the new one. Going from window, panel, A to window, panel, B
// sends a leave to A and an enter to B, while the window and the panel get neither.
void FSlateApplication::UpdateHover(const FWidgetPath& Path, const FPointerEvent& Event)
{
	const TArray<TWeakPtr<SWidget>> Old = HoveredWidgets;
	HoveredWidgets.Reset();
	for (const FArrangedWidget& W : Path.Widgets) HoveredWidgets.Add(W.Widget);

	for (int32 i = Old.Num() - 1; i >= 0; --i)
	{
		const TSharedPtr<SWidget> W = Old[i].Pin();
		// A widget destroyed since the last update cannot be told and is skipped.
		if (!W || Path.ContainsWidget(W.Get())) continue;
		W->bIsHovered = false;
		W->bIsDirectlyHovered = false;
		W->OnMouseLeave(Event);
	}
	for (int32 i = 0; i < Path.Num(); ++i)
	{
		const FArrangedWidget& Arranged = Path.Widgets[i];
		SWidget& W = *Arranged.Widget;
		// Set even for widgets that were hovered before, since one that stays on the path can
		// change between being its deepest widget and being a parent of it.
		W.bIsDirectlyHovered = i == Path.Num() - 1;
		const bool bWasHovered = Old.ContainsByPredicate([&](const TWeakPtr<SWidget>& P) { return P.Pin().Get() == &W; });
		if (bWasHovered) continue;
		W.bIsHovered = true;
		W.OnMouseEnter(Arranged.Geometry, Event);
	}
}

bool FSlateApplication::ProcessMouseMoveEvent(const FPointerEvent& MouseEvent, bool bIsSynthetic)
{
	LastCursorPosition = CursorPosition;
	CursorPosition = MouseEvent.GetScreenSpacePosition();
	// Hover follows the widget under the pointer even during a capture, so a captor loses its
	// hover when the pointer leaves it, though it still gets the moves.
	UpdateHover(LocateWidgetUnder(CursorPosition), MouseEvent);
	// The move sent by each Tick normally ends here: it refreshes hover, but widgets get no
	// OnMouseMove from a resting pointer. A move that is not synthetic is routed even at an
	// unchanged position.
	if (bIsSynthetic && LastCursorPosition == CursorPosition) return false;
	const FReply Reply = RouteAlongPath(PathForPointerEvent(CursorPosition), MouseEvent,
	                                    [&](const TSharedRef<SWidget>& W, const FGeometry& G) { return W->OnMouseMove(G, MouseEvent); });
	return Reply.IsEventHandled();
}

bool FSlateApplication::ProcessMouseButtonDownEvent(const FPointerEvent& MouseEvent)
{
	// Recorded before routing, so a handler that calls IsMouseButtonDown sees the button as held,
	// and it counts as held even if no widget handles the event.
	PressedButtons.Add(MouseEvent.GetEffectingButton());
	const FReply Reply = RouteAlongPath(PathForPointerEvent(MouseEvent.GetScreenSpacePosition()), MouseEvent,
	                                    [&](const TSharedRef<SWidget>& W, const FGeometry& G)
	                                    { return W->OnMouseButtonDown(G, MouseEvent); });
	return Reply.IsEventHandled();
}

bool FSlateApplication::ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent)
{
	// Removed before routing, so handlers already see the button as up. The capture is still in
	// place, so a captor gets the release even when the pointer is elsewhere.
	PressedButtons.Remove(MouseEvent.GetEffectingButton());
	const FReply Reply = RouteAlongPath(PathForPointerEvent(MouseEvent.GetScreenSpacePosition()), MouseEvent,
	                                    [&](const TSharedRef<SWidget>& W, const FGeometry& G)
	                                    { return W->OnMouseButtonUp(G, MouseEvent); });
	return Reply.IsEventHandled();
}

bool FSlateApplication::ProcessMouseButtonDoubleClickEvent(const FPointerEvent& MouseEvent)
{
	// A double click counts as a press too, and the button stays held until its up event.
	PressedButtons.Add(MouseEvent.GetEffectingButton());
	const FReply Reply = RouteAlongPath(PathForPointerEvent(MouseEvent.GetScreenSpacePosition()), MouseEvent,
	                                    [&](const TSharedRef<SWidget>& W, const FGeometry& G)
	                                    { return W->OnMouseButtonDoubleClick(G, MouseEvent); });
	return Reply.IsEventHandled();
}

bool FSlateApplication::ProcessMouseWheelOrGestureEvent(const FPointerEvent& MouseEvent)
{
	// The wheel ignores the capture and goes to the widget under the pointer.
	const FReply Reply = RouteAlongPath(LocateWidgetUnder(MouseEvent.GetScreenSpacePosition()), MouseEvent,
	                                    [&](const TSharedRef<SWidget>& W, const FGeometry& G)
	                                    { return W->OnMouseWheel(G, MouseEvent); });
	return Reply.IsEventHandled();
}

bool FSlateApplication::OnMouseMove(const FVector2D& ScreenPosition)
{
	return ProcessMouseMoveEvent(MakeEvent(ScreenPosition, FKey(), 0.0f));
}

namespace
{
// Works on its own copy of the set, so the event can list the new button as held while
// PressedButtons changes only in the Process call.
TSet<FKey> With(TSet<FKey> Set, const FKey& Key)
{
	Set.Add(Key);
	return Set;
}
}

bool FSlateApplication::OnMouseDown(const FKey& Button, const FVector2D& ScreenPosition)
{
	// Moves first, so hover is current before the press. With the pointer at (10, 10) and a press
	// at (50, 20), the move carries (10, 10) as its previous position, and the press then has (50,
	// 20) for both.
	if (ScreenPosition != CursorPosition) OnMouseMove(ScreenPosition);
	return ProcessMouseButtonDownEvent(FPointerEvent(ScreenPosition, CursorPosition, With(PressedButtons, Button), Button, 0.0f));
}

bool FSlateApplication::OnMouseUp(const FKey& Button, const FVector2D& ScreenPosition)
{
	if (ScreenPosition != CursorPosition) OnMouseMove(ScreenPosition);
	// The event lists the buttons still held after the release, without the released one.
	TSet<FKey> Remaining = PressedButtons;
	Remaining.Remove(Button);
	return ProcessMouseButtonUpEvent(FPointerEvent(ScreenPosition, CursorPosition, Remaining, Button, 0.0f));
}

bool FSlateApplication::OnMouseDoubleClick(const FKey& Button, const FVector2D& ScreenPosition)
{
	if (ScreenPosition != CursorPosition) OnMouseMove(ScreenPosition);
	return ProcessMouseButtonDoubleClickEvent(
		FPointerEvent(ScreenPosition, CursorPosition, With(PressedButtons, Button), Button, 0.0f));
}

bool FSlateApplication::OnMouseWheel(float WheelDelta, const FVector2D& ScreenPosition)
{
	if (ScreenPosition != CursorPosition) OnMouseMove(ScreenPosition);
	return ProcessMouseWheelOrGestureEvent(MakeEvent(ScreenPosition, FKey(), WheelDelta));
}

// Widgets destroyed since the last hover update are left out.
TArray<TSharedRef<SWidget>> FSlateApplication::GetHoveredWidgets() const
{
	TArray<TSharedRef<SWidget>> Out;
	for (const TWeakPtr<SWidget>& W : HoveredWidgets)
		if (const TSharedPtr<SWidget> P = W.Pin()) Out.Add(P.ToSharedRef());
	return Out;
}

// ---- Focus ----------------------------------------------------------------------------------

bool FSlateApplication::SetUserFocus(uint32 UserIndex, const TSharedPtr<SWidget>& WidgetToFocus,
                                     EFocusCause ReasonFocusIsChanging)
{
	if (UserIndex >= MaxUsers) return false;
	const TSharedPtr<SWidget> Old = UserFocus[UserIndex].Pin();
	// Focusing the current widget again sends no events. This also ends the recursion when a
	// widget's OnFocusReceived reply asks for focus on itself.
	if (Old == WidgetToFocus) return WidgetToFocus != nullptr;
	// Stored before the callbacks, so in OnFocusLost the old widget already finds its successor as
	// the focused one. A null widget clears the focus, and the call then answers false.
	UserFocus[UserIndex] = WidgetToFocus;
	const FFocusEvent Event(ReasonFocusIsChanging, UserIndex);
	if (Old) Old->OnFocusLost(Event);
	if (WidgetToFocus)
	{
		const FReply Reply = WidgetToFocus->OnFocusReceived(WidgetToFocus->GetCachedGeometry(), Event);
		// The reply may move the focus on to another widget, so a true result does not mean that
		// WidgetToFocus still has it.
		if (Reply.IsEventHandled()) ProcessReply(Reply, FWidgetPath(), UserIndex);
	}
	return WidgetToFocus != nullptr;
}

void FSlateApplication::SetAllUserFocus(const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
	// Each user is handled separately, so a widget gets one OnFocusReceived for every user whose
	// focus was elsewhere.
	for (uint32 User = 0; User < MaxUsers; ++User) SetUserFocus(User, WidgetToFocus, ReasonFocusIsChanging);
}

void FSlateApplication::ClearUserFocus(uint32 UserIndex, EFocusCause ReasonFocusIsChanging)
{
	SetUserFocus(UserIndex, nullptr, ReasonFocusIsChanging);
}

void FSlateApplication::ClearAllUserFocus(EFocusCause ReasonFocusIsChanging)
{
	for (uint32 User = 0; User < MaxUsers; ++User) ClearUserFocus(User, ReasonFocusIsChanging);
}

TSharedPtr<SWidget> FSlateApplication::GetUserFocusedWidget(uint32 UserIndex) const
{
	// Null for an index of MaxUsers or above, for a user without focus, and when the focused
	// widget has been destroyed.
	return UserIndex < MaxUsers ? UserFocus[UserIndex].Pin() : nullptr;
}
