#include "Framework/Application/SlateApplication.h"

#include "Application/ActiveTimerHandle.h"
#include "Framework/Application/HeadlessPlatformInput.h"
#include "Framework/Application/IInputProcessor.h"
#include "Math/UnrealMathUtility.h"
#include "Rendering/SlateRasterizer.h"
#include "Widgets/SViewport.h"
#include "Widgets/SWidget.h"
#include "Widgets/SWindow.h"

namespace
{
FSlateApplication* GSlateApplication = nullptr;
// A text that wraps differently at its new width may change the layout once more; more
// passes than this would only chase a layout that does not settle.
constexpr int32 MaxLayoutPasses = 3;
// Deeper parent chains than this are taken for a cycle.
constexpr int32 MaxWidgetDepth = 4096;
}

// The pointer of the headless platform: the application's cursor position, a shape and
// whether it shows (nothing is drawn).
class FHeadlessCursor final : public ICursor
{
public:
	explicit FHeadlessCursor(FSlateApplication& InApplication) : Application(&InApplication) {}
	void Detach() { Application = nullptr; }

	FVector2D GetPosition() const override { return Application ? Application->GetCursorPos() : FVector2D::ZeroVector; }
	void SetPosition(const int32 X, const int32 Y) override
	{
		if (Application) Application->SetCursorPos(FVector2D(X, Y));
	}
	void SetType(const EMouseCursor::Type InNewCursor) override { Type = InNewCursor; }
	EMouseCursor::Type GetType() const override { return Type; }
	void Show(bool bShow) override { bShown = bShow; }
	bool IsShown() const override { return bShown; }

private:
	FSlateApplication* Application;
	EMouseCursor::Type Type = EMouseCursor::Default;
	bool bShown = true;
};

const TCHAR* LexToString(ESlateInputRouting Routing)
{
	switch (Routing)
	{
	case ESlateInputRouting::GameAndUI:
		return TEXT("game and UI");
	case ESlateInputRouting::GameOnly:
		return TEXT("game only");
	case ESlateInputRouting::UIOnly:
		return TEXT("UI only");
	}
	return TEXT("game and UI");
}

FString FSlateInputOutcome::Describe() const
{
	switch (Taker)
	{
	case ESlateInputTaker::PreProcessor:
		return Name.IsEmpty() ? FString("consumed by an input pre-processor")
		                      : FString::Printf("consumed by the input pre-processor %s", *Name);
	case ESlateInputTaker::Widget:
		return FString::Printf("handled by %s", *Name);
	case ESlateInputTaker::Game:
		return FString("to the game");
	case ESlateInputTaker::Nobody:
		break;
	}
	return FString("not handled");
}

FSlateApplication::FSlateApplication()
	: PlatformInput(std::make_unique<FHeadlessPlatformInput>(*this)), Cursor(MakeShared<FHeadlessCursor>(*this))
{
}

FSlateApplication::~FSlateApplication() { static_cast<FHeadlessCursor*>(Cursor.Get())->Detach(); }

void FSlateApplication::Create()
{
	if (!GSlateApplication) GSlateApplication = new FSlateApplication();
}

void FSlateApplication::Shutdown()
{
	FSlateApplication* App = GSlateApplication;
	GSlateApplication = nullptr;
	delete App;
}

bool FSlateApplication::IsInitialized() { return GSlateApplication != nullptr; }

FSlateApplication& FSlateApplication::Get()
{
	if (!GSlateApplication) Create();
	return *GSlateApplication;
}

// ---- Frame -------------------------------------------------------------------------------------

void FSlateApplication::Tick(float InDeltaTime)
{
	DeltaTime = FMath::Max(InDeltaTime, 0.0f);
	CurrentTime += DeltaTime;
	++FrameCount;
	TvSlate::SetActiveTimerClock(CurrentTime);
	const TArray<TSharedPtr<IInputProcessor>> Processors = InputPreProcessors;
	for (const TSharedPtr<IInputProcessor>& Processor : Processors) Processor->Tick(DeltaTime, *this, Cursor.ToSharedRef());
	ReturnLostFocusToGameViewport();
	TickActiveTimers();
	LayoutWindows(true);
	PaintWindows();
	ProcessMouseMoveEvent(MakeEvent(CursorPosition, FKey(), 0.0f), true);
}

void FSlateApplication::PollGameDeviceState(float InDeltaTime) { PlatformInput->Poll(InDeltaTime); }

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
		bLayoutPassRequested = false;
		const TArray<TSharedRef<SWindow>> Current = Windows;
		for (const TSharedRef<SWindow>& Window : Current)
		{
			Window->SlatePrepass(ApplicationScale);
			LayoutWidget(Window, Window->GetWindowGeometryInScreen(ApplicationScale), bTickWidgets && Pass == 0);
		}
		if (!bLayoutPassRequested) break;
	}
	bLayoutPassRequested = false;
}

void FSlateApplication::LayoutWidget(const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, bool bTickWidgets)
{
	Widget->CacheLayoutGeometry(Geometry);
	if (bTickWidgets) Widget->Tick(Geometry, CurrentTime, DeltaTime);
	FArrangedChildren Arranged(EVisibility::All);
	Widget->ArrangeChildren(Geometry, Arranged);
	for (const FArrangedWidget& Child : Arranged) LayoutWidget(Child.Widget, Child.Geometry, bTickWidgets);
}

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
	for (const TSharedRef<SWindow>& W : Windows)
		if (W.Get() == InSlateWindow.Get()) return InSlateWindow;
	Windows.Add(InSlateWindow);
	return InSlateWindow;
}

void FSlateApplication::DestroyWindowImmediately(const TSharedRef<SWindow>& WindowToDestroy)
{
	Windows.RemoveAll([&](const TSharedRef<SWindow>& W) { return W.Get() == WindowToDestroy.Get(); });
	Paints.RemoveAll([&](const FWindowPaint& P) { return P.Window.Pin().Get() == WindowToDestroy.Get(); });
}

TSharedPtr<SWindow> FSlateApplication::GetActiveTopLevelWindow() const
{
	return Windows.IsEmpty() ? TSharedPtr<SWindow>() : TSharedPtr<SWindow>(Windows.Last());
}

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
	if (Width <= 0 || Height <= 0) return false;
	if (Elements)
		OutImage = FSlateRasterizer::Rasterize(*Elements, Width, Height, Window->GetPositionInScreen());
	else
		OutImage = FSlateRasterizer::Rasterize(FSlateWindowElementList(), Width, Height);
	return OutImage.IsValid();
}

void FSlateApplication::SetApplicationScale(float InScale)
{
	if (InScale > 0.0f) ApplicationScale = InScale;
}

// ---- Input pre-processors and routing -------------------------------------------------------

bool FSlateApplication::RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index)
{
	if (!InputProcessor || FindInputPreProcessor(InputProcessor) != INDEX_NONE) return false;
	if (Index < 0 || Index >= InputPreProcessors.Num())
		InputPreProcessors.Add(InputProcessor);
	else
		InputPreProcessors.Insert(InputProcessor, Index);
	return true;
}

void FSlateApplication::UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor)
{
	InputPreProcessors.RemoveAll([&](const TSharedPtr<IInputProcessor>& P) { return P.Get() == InputProcessor.Get(); });
}

int32 FSlateApplication::FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor) const
{
	return InputPreProcessors.IndexOfByPredicate(
		[&](const TSharedPtr<IInputProcessor>& P) { return P.Get() == InputProcessor.Get(); });
}

template <typename HandlerType>
bool FSlateApplication::PreProcess(HandlerType&& Handler)
{
	const TArray<TSharedPtr<IInputProcessor>> Processors = InputPreProcessors;
	for (const TSharedPtr<IInputProcessor>& Processor : Processors)
	{
		// One unregistered by an earlier one in this event is not asked.
		if (FindInputPreProcessor(Processor) == INDEX_NONE) continue;
		if (Handler(*Processor))
		{
			LastOutcome.Taker = ESlateInputTaker::PreProcessor;
			LastOutcome.Name = FString(Processor->GetDebugName());
			return true;
		}
	}
	return false;
}

template <typename HandlerType>
FReply FSlateApplication::RouteAlongPath(const FWidgetPath& Path, uint32 UserIndex, HandlerType&& Handler)
{
	// A disabled widget passes the event over for itself and everything inside it.
	int32 FirstDisabled = Path.Num();
	for (int32 i = 0; i < Path.Num(); ++i)
		if (!Path.Widgets[i].Widget->IsEnabled())
		{
			FirstDisabled = i;
			break;
		}
	for (int32 i = FMath::Min(Path.Num(), FirstDisabled) - 1; i >= 0; --i)
	{
		const FArrangedWidget& Arranged = Path.Widgets[i];
		const FReply Reply = Handler(Arranged.Widget, Arranged.Geometry);
		if (Reply.IsEventHandled())
		{
			LastOutcome.Taker = ESlateInputTaker::Widget;
			LastOutcome.Name = Arranged.Widget->GetTypeAsString();
			ProcessReply(Reply, Path, UserIndex);
			return Reply;
		}
	}
	return FReply::Unhandled();
}

template <typename WidgetHandlerType, typename GameHandlerType>
bool FSlateApplication::RouteToWidgetsThenGame(const FWidgetPath& Path, uint32 UserIndex, WidgetHandlerType&& WidgetHandler,
                                               GameHandlerType&& GameHandler)
{
	if (WidgetsReceiveInput() && RouteAlongPath(Path, UserIndex, WidgetHandler).IsEventHandled()) return true;
	const TSharedPtr<SViewport> Viewport = GameViewport.Pin();
	const TSharedPtr<ISlateViewport> Game = Viewport ? Viewport->GetViewportInterface() : nullptr;
	if (GameReceivesInput() && Game)
	{
		const FReply Reply = GameHandler(*Game, Viewport->GetCachedGeometry());
		if (Reply.IsEventHandled())
		{
			LastOutcome.Taker = ESlateInputTaker::Game;
			LastOutcome.Name = FString();
			ProcessReply(Reply, FWidgetPath(), UserIndex);
			return true;
		}
	}
	LastOutcome = FSlateInputOutcome();
	return false;
}

void FSlateApplication::SetInputRouting(ESlateInputRouting InRouting)
{
	Routing = InRouting;
	if (!WidgetsReceiveInput())
	{
		ReleaseAllPointerCapture();
		UpdateHover(FWidgetPath(), MakeEvent(CursorPosition, FKey(), 0.0f));
	}
}

void FSlateApplication::RegisterGameViewport(TSharedRef<SViewport> InViewport)
{
	GameViewport = InViewport;
	SetAllUserFocusToGameViewport();
}

void FSlateApplication::UnregisterGameViewport() { GameViewport.Reset(); }

void FSlateApplication::SetAllUserFocusToGameViewport(EFocusCause ReasonFocusIsChanging)
{
	if (const TSharedPtr<SViewport> Viewport = GameViewport.Pin()) SetAllUserFocus(Viewport, ReasonFocusIsChanging);
}

void FSlateApplication::ProcessReply(const FReply& Reply, const FWidgetPath&, uint32 UserIndex)
{
	if (const TSharedPtr<SWidget>& NewCaptor = Reply.GetMouseCaptor())
	{
		const TSharedPtr<SWidget> Old = MouseCaptor.Pin();
		MouseCaptor = NewCaptor;
		if (Old && Old != NewCaptor) Old->OnMouseCaptureLost();
	}
	else if (Reply.ShouldReleaseMouse())
	{
		ReleaseAllPointerCapture();
	}
	if (Reply.ShouldSetUserFocus())
	{
		bReplySetFocus = true;
		if (Reply.AffectsAllUsers())
			SetAllUserFocus(Reply.GetUserFocusRecipient(), Reply.GetFocusCause());
		else
			SetUserFocus(UserIndex, Reply.GetUserFocusRecipient(), Reply.GetFocusCause());
	}
	else if (Reply.ShouldReleaseUserFocus())
	{
		bReplySetFocus = true;
		if (Reply.AffectsAllUsers())
			ClearAllUserFocus(Reply.GetFocusCause());
		else
			ClearUserFocus(UserIndex, Reply.GetFocusCause());
	}
}

// ---- Keys and analog input ----------------------------------------------------------------

template <typename EventType>
bool FSlateApplication::RouteFocusEvent(const EventType& Event,
                                        bool (IInputProcessor::*PreProcessorHandler)(FSlateApplication&, const EventType&),
                                        FReply (SWidget::*WidgetHandler)(const FGeometry&, const EventType&),
                                        FReply (ISlateViewport::*GameHandler)(const FGeometry&, const EventType&))
{
	if (PreProcess([&](IInputProcessor& P) { return (P.*PreProcessorHandler)(*this, Event); })) return true;
	ReturnLostFocusToGameViewport();
	return RouteToWidgetsThenGame(
		GetUserFocusPath(Event.GetUserIndex()), Event.GetUserIndex(),
		[&](const TSharedRef<SWidget>& W, const FGeometry& G) { return ((*W).*WidgetHandler)(G, Event); },
		[&](ISlateViewport& Game, const FGeometry& G) { return (Game.*GameHandler)(G, Event); });
}

bool FSlateApplication::ProcessKeyDownEvent(const FKeyEvent& InKeyEvent)
{
	return RouteFocusEvent(InKeyEvent, &IInputProcessor::HandleKeyDownEvent, &SWidget::OnKeyDown, &ISlateViewport::OnKeyDown);
}

bool FSlateApplication::ProcessKeyUpEvent(const FKeyEvent& InKeyEvent)
{
	return RouteFocusEvent(InKeyEvent, &IInputProcessor::HandleKeyUpEvent, &SWidget::OnKeyUp, &ISlateViewport::OnKeyUp);
}

bool FSlateApplication::ProcessAnalogInputEvent(const FAnalogInputEvent& InAnalogInputEvent)
{
	return RouteFocusEvent(InAnalogInputEvent, &IInputProcessor::HandleAnalogInputEvent, &SWidget::OnAnalogValueChanged,
	                       &ISlateViewport::OnAnalogValueChanged);
}

bool FSlateApplication::ProcessMotionDetectedEvent(const FMotionEvent& MotionEvent)
{
	if (PreProcess([&](IInputProcessor& P) { return P.HandleMotionDetectedEvent(*this, MotionEvent); })) return true;
	LastOutcome = FSlateInputOutcome();
	return false;
}

// ---- Mouse ------------------------------------------------------------------------------------

FPointerEvent FSlateApplication::MakeEvent(const FVector2D& ScreenPosition, const FKey& Button, float WheelDelta) const
{
	return FPointerEvent(ScreenPosition, CursorPosition, PressedButtons, Button, WheelDelta);
}

FWidgetPath FSlateApplication::LocateWidgetUnder(const FVector2D& ScreenPosition) const
{
	for (int32 i = Windows.Num() - 1; i >= 0; --i)
		for (const FWindowPaint& P : Paints)
			if (P.Window.Pin().Get() == Windows[i].Get())
			{
				FWidgetPath Path = P.Grid.FindPathUnder(ScreenPosition);
				if (Path.IsValid()) return Path;
			}
	return FWidgetPath();
}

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

void FSlateApplication::ReleaseAllPointerCapture()
{
	const TSharedPtr<SWidget> Old = MouseCaptor.Pin();
	MouseCaptor.Reset();
	if (Old) Old->OnMouseCaptureLost();
}

void FSlateApplication::UpdateHover(const FWidgetPath& Path, const FPointerEvent& Event)
{
	const TArray<TWeakPtr<SWidget>> Old = HoveredWidgets;
	HoveredWidgets.Reset();
	for (const FArrangedWidget& W : Path.Widgets) HoveredWidgets.Add(W.Widget);

	for (int32 i = Old.Num() - 1; i >= 0; --i)
	{
		const TSharedPtr<SWidget> W = Old[i].Pin();
		if (!W || Path.ContainsWidget(W.Get())) continue;
		W->bIsHovered = false;
		W->bIsDirectlyHovered = false;
		W->OnMouseLeave(Event);
	}
	for (int32 i = 0; i < Path.Num(); ++i)
	{
		const FArrangedWidget& Arranged = Path.Widgets[i];
		SWidget& W = *Arranged.Widget;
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
	// Synthetic moves only refresh hover: the pointer did not move.
	if (!bIsSynthetic && PreProcess([&](IInputProcessor& P) { return P.HandleMouseMoveEvent(*this, MouseEvent); }))
		return true;
	UpdateHover(WidgetsReceiveInput() ? LocateWidgetUnder(CursorPosition) : FWidgetPath(), MouseEvent);
	if (bIsSynthetic) return false;
	return RouteToWidgetsThenGame(
		PathForPointerEvent(CursorPosition), MouseEvent.GetUserIndex(),
		[&](const TSharedRef<SWidget>& W, const FGeometry& G) { return W->OnMouseMove(G, MouseEvent); },
		[&](ISlateViewport& Game, const FGeometry& G) { return Game.OnMouseMove(G, MouseEvent); });
}

bool FSlateApplication::RoutePointerDown(const FPointerEvent& MouseEvent, bool bDoubleClick)
{
	PressedButtons.Add(MouseEvent.GetEffectingButton());
	if (PreProcess(
			[&](IInputProcessor& P)
			{
				return bDoubleClick ? P.HandleMouseButtonDoubleClickEvent(*this, MouseEvent)
				                    : P.HandleMouseButtonDownEvent(*this, MouseEvent);
			}))
		return true;
	const FWidgetPath Path = PathForPointerEvent(MouseEvent.GetScreenSpacePosition());
	bReplySetFocus = false;
	const bool bHandled = RouteToWidgetsThenGame(
		Path, MouseEvent.GetUserIndex(),
		[&](const TSharedRef<SWidget>& W, const FGeometry& G)
		{ return bDoubleClick ? W->OnMouseButtonDoubleClick(G, MouseEvent) : W->OnMouseButtonDown(G, MouseEvent); },
		[&](ISlateViewport& Game, const FGeometry& G)
		{ return bDoubleClick ? Game.OnMouseButtonDoubleClick(G, MouseEvent) : Game.OnMouseButtonDown(G, MouseEvent); });
	// A press moves the focus to the deepest widget under the pointer that takes it,
	// unless the reply placed the focus itself.
	if (WidgetsReceiveInput() && !bReplySetFocus)
		for (int32 i = Path.Num() - 1; i >= 0; --i)
			if (Path.Widgets[i].Widget->SupportsKeyboardFocus())
			{
				SetUserFocus(MouseEvent.GetUserIndex(), Path.Widgets[i].Widget, EFocusCause::Mouse);
				break;
			}
	return bHandled;
}

bool FSlateApplication::ProcessMouseButtonDownEvent(const FPointerEvent& MouseEvent)
{
	return RoutePointerDown(MouseEvent, false);
}

bool FSlateApplication::ProcessMouseButtonDoubleClickEvent(const FPointerEvent& MouseEvent)
{
	return RoutePointerDown(MouseEvent, true);
}

bool FSlateApplication::ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent)
{
	PressedButtons.Remove(MouseEvent.GetEffectingButton());
	if (PreProcess([&](IInputProcessor& P) { return P.HandleMouseButtonUpEvent(*this, MouseEvent); })) return true;
	return RouteToWidgetsThenGame(
		PathForPointerEvent(MouseEvent.GetScreenSpacePosition()), MouseEvent.GetUserIndex(),
		[&](const TSharedRef<SWidget>& W, const FGeometry& G) { return W->OnMouseButtonUp(G, MouseEvent); },
		[&](ISlateViewport& Game, const FGeometry& G) { return Game.OnMouseButtonUp(G, MouseEvent); });
}

bool FSlateApplication::ProcessMouseWheelOrGestureEvent(const FPointerEvent& MouseEvent)
{
	if (PreProcess([&](IInputProcessor& P) { return P.HandleMouseWheelOrGestureEvent(*this, MouseEvent, nullptr); }))
		return true;
	return RouteToWidgetsThenGame(
		LocateWidgetUnder(MouseEvent.GetScreenSpacePosition()), MouseEvent.GetUserIndex(),
		[&](const TSharedRef<SWidget>& W, const FGeometry& G) { return W->OnMouseWheel(G, MouseEvent); },
		[&](ISlateViewport& Game, const FGeometry& G) { return Game.OnMouseWheel(G, MouseEvent); });
}

bool FSlateApplication::OnMouseMove(const FVector2D& ScreenPosition)
{
	return ProcessMouseMoveEvent(MakeEvent(ScreenPosition, FKey(), 0.0f));
}

namespace
{
TSet<FKey> With(TSet<FKey> Set, const FKey& Key)
{
	Set.Add(Key);
	return Set;
}
}

bool FSlateApplication::OnMouseDown(const FKey& Button, const FVector2D& ScreenPosition)
{
	if (ScreenPosition != CursorPosition) OnMouseMove(ScreenPosition);
	return ProcessMouseButtonDownEvent(FPointerEvent(ScreenPosition, CursorPosition, With(PressedButtons, Button), Button, 0.0f));
}

bool FSlateApplication::OnMouseUp(const FKey& Button, const FVector2D& ScreenPosition)
{
	if (ScreenPosition != CursorPosition) OnMouseMove(ScreenPosition);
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

TArray<TSharedRef<SWidget>> FSlateApplication::GetHoveredWidgets() const
{
	TArray<TSharedRef<SWidget>> Out;
	for (const TWeakPtr<SWidget>& W : HoveredWidgets)
		if (const TSharedPtr<SWidget> P = W.Pin()) Out.Add(P.ToSharedRef());
	return Out;
}

// ---- Focus ----------------------------------------------------------------------------------

FWidgetPath FSlateApplication::PathToWidget(const TSharedRef<SWidget>& Widget, bool bRequireVisible) const
{
	TArray<TSharedRef<SWidget>> Chain;
	for (TSharedPtr<SWidget> Current = Widget; Current; Current = Current->GetParentWidget())
	{
		if (Chain.Num() >= MaxWidgetDepth) return FWidgetPath();
		if (bRequireVisible && !Current->GetVisibility().IsVisible()) return FWidgetPath();
		Chain.Add(Current.ToSharedRef());
	}
	const SWidget* Top = Chain.Last().Get();
	if (!Windows.ContainsByPredicate([&](const TSharedRef<SWindow>& W) { return W.Get() == Top; })) return FWidgetPath();
	FWidgetPath Path;
	for (int32 i = Chain.Num() - 1; i >= 0; --i) Path.Widgets.Add(FArrangedWidget(Chain[i], Chain[i]->GetCachedGeometry()));
	return Path;
}

void FSlateApplication::ChangeUserFocus(uint32 UserIndex, const TSharedPtr<SWidget>& NewFocus, EFocusCause Cause)
{
	const TSharedPtr<SWidget> Old = UserFocus[UserIndex].Pin();
	bUserHadFocus[UserIndex] = NewFocus != nullptr;
	if (Old == NewFocus) return;
	UserFocus[UserIndex] = NewFocus;
	const FFocusEvent Event(Cause, UserIndex);
	if (Old) Old->OnFocusLost(Event);
	FocusChanged.Broadcast(Event, Old, NewFocus);
	if (NewFocus)
	{
		const FReply Reply = NewFocus->OnFocusReceived(NewFocus->GetCachedGeometry(), Event);
		if (Reply.IsEventHandled()) ProcessReply(Reply, FWidgetPath(), UserIndex);
	}
}

bool FSlateApplication::SetUserFocus(uint32 UserIndex, const TSharedPtr<SWidget>& WidgetToFocus,
                                     EFocusCause ReasonFocusIsChanging)
{
	if (UserIndex >= MaxUsers) return false;
	if (!WidgetToFocus)
	{
		ChangeUserFocus(UserIndex, nullptr, ReasonFocusIsChanging);
		return false;
	}
	const FWidgetPath Path = PathToWidget(WidgetToFocus.ToSharedRef(), true);
	if (!Path.IsValid()) return false;
	TSharedPtr<SWidget> Target;
	for (int32 i = Path.Num() - 1; i >= 0 && !Target; --i)
		if (Path.Widgets[i].Widget->SupportsKeyboardFocus()) Target = Path.Widgets[i].Widget;
	ChangeUserFocus(UserIndex, Target, ReasonFocusIsChanging);
	return Target != nullptr;
}

void FSlateApplication::SetAllUserFocus(const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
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
	return UserIndex < MaxUsers ? UserFocus[UserIndex].Pin() : nullptr;
}

FWidgetPath FSlateApplication::GetUserFocusPath(uint32 UserIndex) const
{
	const TSharedPtr<SWidget> Focused = GetUserFocusedWidget(UserIndex);
	return Focused ? PathToWidget(Focused.ToSharedRef(), false) : FWidgetPath();
}

void FSlateApplication::ReturnLostFocusToGameViewport()
{
	for (uint32 User = 0; User < MaxUsers; ++User)
	{
		if (!bUserHadFocus[User] || GetUserFocusPath(User).IsValid()) continue;
		const TSharedPtr<SViewport> Viewport = GameViewport.Pin();
		if (Viewport && PathToWidget(Viewport.ToSharedRef(), false).IsValid())
			SetUserFocus(User, Viewport, EFocusCause::OtherWidgetLostFocus);
		else
			ChangeUserFocus(User, nullptr, EFocusCause::OtherWidgetLostFocus);
	}
}
