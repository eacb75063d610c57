/*
 * Builds the game window once, as a window around a viewport around an overlay, and lets callers
 * add and remove layers in that overlay. The widgets exist from construction, but the window
 * reaches the widget application only through AddWindowToApplication. The world is held weakly and
 * replaced through SetWorld.
 */
#include "Engine/GameViewportClient.h"

#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SViewport.h"
#include "Widgets/SWindow.h"

UGameViewportClient::UGameViewportClient()
{
	// Built from the inside out because each widget takes the previous one as its content.
	// ViewportSize already has its default of 1920 x 1080 here, as member initialisers run before
	// the constructor body.
	ViewportOverlayWidget = SNew(SOverlay);
	ViewportWidget = SNew(SViewport)[ViewportOverlayWidget.ToSharedRef()];
	Window = SNew(SWindow).Title(FText::FromString("Tessarvane")).ClientSize(ViewportSize)[ViewportWidget.ToSharedRef()];
}

UWorld* UGameViewportClient::GetWorld() const { return World.Get(); }

void UGameViewportClient::SetWorld(UWorld* InWorld) { World = InWorld; }

UGameInstance* UGameViewportClient::GetGameInstance() const
{
	UWorld* W = GetWorld();
	// The game instance is reached through the world, so this is null while no world is set.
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

void UGameViewportClient::AddWindowToApplication()
{
	if (Window && FSlateApplication::IsInitialized()) FSlateApplication::Get().AddWindow(Window.ToSharedRef());
}

void UGameViewportClient::RemoveWindowFromApplication()
{
	// Does nothing when the application is not initialised, because Get() needs an existing one.
	if (Window && FSlateApplication::IsInitialized()) FSlateApplication::Get().DestroyWindowImmediately(Window.ToSharedRef());
}
