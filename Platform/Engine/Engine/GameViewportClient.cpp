#include "Engine/GameViewportClient.h"

#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "Host/HostTimeline.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SViewport.h"
#include "Widgets/SWindow.h"

namespace
{
FInputDeviceId DeviceOf(const FKey& Key)
{
	return Key.IsGamepadKey() ? FInputDeviceId::CreateFromInternalId(1)
	                          : IPlatformInputDeviceMapper::Get().GetDefaultInputDevice();
}

FReply ReplyOf(bool bTaken) { return bTaken ? FReply::Handled() : FReply::Unhandled(); }

// What the widget application hands the game, passed on to the viewport client (which
// owns this object, so it never outlives it).
class FGameViewportInput final : public ISlateViewport
{
public:
	explicit FGameViewportInput(UGameViewportClient* InClient) : Client(InClient) {}

	FReply OnKeyDown(const FGeometry&, const FKeyEvent& Event) override
	{
		return Key(Event.GetKey(), Event.IsRepeat() ? IE_Repeat : IE_Pressed);
	}
	FReply OnKeyUp(const FGeometry&, const FKeyEvent& Event) override { return Key(Event.GetKey(), IE_Released); }
	FReply OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent& Event) override
	{
		UGameViewportClient* C = Client;
		return ReplyOf(C && C->InputAxis(DeviceOf(Event.GetKey()), Event.GetKey(), Event.GetAnalogValue(),
		                                 FSlateApplication::Get().GetDeltaTime(), 1, Event.GetKey().IsGamepadKey()));
	}
	FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent& Event) override
	{
		return Key(Event.GetEffectingButton(), IE_Pressed);
	}
	FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent& Event) override
	{
		return Key(Event.GetEffectingButton(), IE_Released);
	}
	FReply OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent& Event) override
	{
		return Key(Event.GetEffectingButton(), IE_DoubleClick);
	}
	FReply OnMouseMove(const FGeometry&, const FPointerEvent& Event) override
	{
		// The engine's viewport turns the mouse into look input only while it holds the
		// mouse captured, which the game-only input mode does.
		UGameViewportClient* C = Client;
		if (!C || FSlateApplication::Get().GetInputRouting() != ESlateInputRouting::GameOnly) return FReply::Unhandled();
		const FVector2D Delta = Event.GetCursorDelta();
		const float Time = FSlateApplication::Get().GetDeltaTime();
		const FInputDeviceId Mouse = IPlatformInputDeviceMapper::Get().GetDefaultInputDevice();
		const bool bX = C->InputAxis(Mouse, EKeys::MouseX, static_cast<float>(Delta.X), Time);
		const bool bY = C->InputAxis(Mouse, EKeys::MouseY, static_cast<float>(-Delta.Y), Time);
		return ReplyOf(bX || bY);
	}
	FReply OnMouseWheel(const FGeometry&, const FPointerEvent& Event) override
	{
		UGameViewportClient* C = Client;
		if (!C) return FReply::Unhandled();
		const FInputDeviceId Mouse = IPlatformInputDeviceMapper::Get().GetDefaultInputDevice();
		const FKey Notch = Event.GetWheelDelta() > 0.0f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
		const float Time = FSlateApplication::Get().GetDeltaTime();
		const bool bAxis = C->InputAxis(Mouse, EKeys::MouseWheelAxis, Event.GetWheelDelta(), Time);
		const bool bDown = C->InputKey(FInputKeyEventArgs(Mouse, Notch, IE_Pressed));
		const bool bUp = C->InputKey(FInputKeyEventArgs(Mouse, Notch, IE_Released));
		return ReplyOf(bAxis || bDown || bUp);
	}

private:
	FReply Key(const FKey& InKey, EInputEvent Event) const
	{
		UGameViewportClient* C = Client;
		return ReplyOf(C && C->InputKey(FInputKeyEventArgs(DeviceOf(InKey), InKey, Event)));
	}

	UGameViewportClient* Client;
};

const TCHAR* FocusCauseName(EFocusCause Cause)
{
	switch (Cause)
	{
	case EFocusCause::Mouse:
		return TEXT("mouse");
	case EFocusCause::Navigation:
		return TEXT("navigation");
	case EFocusCause::SetDirectly:
		return TEXT("set directly");
	case EFocusCause::Cleared:
		return TEXT("cleared");
	case EFocusCause::OtherWidgetLostFocus:
		return TEXT("the focused widget went away");
	case EFocusCause::WindowActivate:
		return TEXT("window activated");
	}
	return TEXT("set directly");
}

FString DescribeFocusTarget(const TSharedPtr<SWidget>& Widget)
{
	return Widget ? Widget->GetTypeAsString() : FString("none");
}
}

UGameViewportClient::UGameViewportClient()
{
	ViewportOverlayWidget = SNew(SOverlay);
	ViewportWidget = SNew(SViewport)[ViewportOverlayWidget.ToSharedRef()];
	Window = SNew(SWindow).Title(FText::FromString("Tessarvane")).ClientSize(ViewportSize)[ViewportWidget.ToSharedRef()];
	ViewportInput = MakeShared<FGameViewportInput>(this);
	ViewportWidget->SetViewportInterface(ViewportInput.ToSharedRef());
}

UWorld* UGameViewportClient::GetWorld() const { return World.Get(); }

void UGameViewportClient::SetWorld(UWorld* InWorld) { World = InWorld; }

UGameInstance* UGameViewportClient::GetGameInstance() const
{
	UWorld* W = GetWorld();
	return W ? W->GetGameInstance() : nullptr;
}

void UGameViewportClient::SetViewportSize(const FVector2D& InViewportSize)
{
	ViewportSize = InViewportSize;
	if (Window) Window->Resize(InViewportSize);
}

void UGameViewportClient::AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder)
{
	if (!ViewportOverlayWidget) return;
	// The layer fills the viewport; its content places itself.
	ViewportOverlayWidget->AddSlot(ZOrder)[ViewportContent];
}

void UGameViewportClient::RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent)
{
	if (ViewportOverlayWidget) ViewportOverlayWidget->RemoveSlot(ViewportContent);
}

void UGameViewportClient::RemoveAllViewportWidgets()
{
	if (ViewportOverlayWidget) ViewportOverlayWidget->ClearChildren();
}

int32 UGameViewportClient::GetNumViewportWidgets() const
{
	return ViewportOverlayWidget ? ViewportOverlayWidget->GetNumWidgets() : 0;
}

TSharedPtr<SViewport> UGameViewportClient::GetGameViewportWidget() const { return ViewportWidget; }

TSharedPtr<SWindow> UGameViewportClient::GetWindow() const { return Window; }

bool UGameViewportClient::InputKey(const FInputKeyEventArgs& EventArgs)
{
	UWorld* W = GetWorld();
	APlayerController* Controller = W ? W->GetFirstPlayerController() : nullptr;
	if (!Controller) return false;
	FInputKeyParams Params(EventArgs.Key, EventArgs.Event, EventArgs.Event == IE_Released ? 0.0 : EventArgs.AmountDepressed,
	                       EventArgs.IsGamepad(), EventArgs.InputDevice);
	return Controller->InputKey(Params);
}

bool UGameViewportClient::InputAxis(FInputDeviceId InputDevice, FKey Key, float Delta, float DeltaTime, int32 NumSamples,
                                    bool bGamepad)
{
	UWorld* W = GetWorld();
	APlayerController* Controller = W ? W->GetFirstPlayerController() : nullptr;
	if (!Controller) return false;
	FInputKeyParams Params(Key, IE_Axis, Delta, bGamepad, InputDevice);
	Params.DeltaTime = DeltaTime;
	Params.NumSamples = NumSamples;
	return Controller->InputKey(Params);
}

void UGameViewportClient::AddWindowToApplication()
{
	if (!Window || !FSlateApplication::IsInitialized()) return;
	FSlateApplication& App = FSlateApplication::Get();
	App.AddWindow(Window.ToSharedRef());
	// One player: the timeline follows user 0.
	FocusChangedHandle = App.OnFocusChanged().AddLambda(
		[](const FFocusEvent& Event, const TSharedPtr<SWidget>& Old, const TSharedPtr<SWidget>& New)
		{
			if (Event.GetUser() != 0) return;
			FHostTimeline::Event(TEXT("focus"), FString::Printf("%s -> %s (%s)", *DescribeFocusTarget(Old),
			                                                    *DescribeFocusTarget(New), FocusCauseName(Event.GetCause())));
		});
	App.RegisterGameViewport(ViewportWidget.ToSharedRef());
}

void UGameViewportClient::RemoveWindowFromApplication()
{
	if (!Window || !FSlateApplication::IsInitialized()) return;
	FSlateApplication& App = FSlateApplication::Get();
	if (App.GetGameViewport() == ViewportWidget) App.UnregisterGameViewport();
	App.OnFocusChanged().Remove(FocusChangedHandle);
	FocusChangedHandle.Reset();
	App.DestroyWindowImmediately(Window.ToSharedRef());
}
