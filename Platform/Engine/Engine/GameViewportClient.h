#pragma once
// The game's viewport: it holds the current game world and the viewport's widgets. Its
// widget is an SViewport in the game window, holding an overlay of the layers added with
// AddViewportWidgetContent, kept by Z-order (equal Z-orders in the order added; higher
// ones on top). Headless, its size is a value (1920 x 1080 unless set), and the game
// window follows it.
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "GameViewportClient.generated.h"

class SOverlay;
class SViewport;
class SWidget;
class SWindow;
class UWorld;

UCLASS(Within = UEngine, Transient, Config = Engine)
class UGameViewportClient : public UObject
{
	GENERATED_BODY()

public:
	UGameViewportClient();

	UWorld* GetWorld() const override;
	void SetWorld(UWorld* InWorld);
	UGameInstance* GetGameInstance() const;

	void GetViewportSize(FVector2D& OutViewportSize) const { OutViewportSize = ViewportSize; }
	// Also resizes the game window.
	void SetViewportSize(const FVector2D& InViewportSize);

	// A layer over the game at the Z-order.
	void AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder = 0);
	// Takes the layer holding exactly this widget out (nothing when it is not a layer).
	void RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent);
	void RemoveAllViewportWidgets();
	int32 GetNumViewportWidgets() const;

	TSharedPtr<SViewport> GetGameViewportWidget() const;
	TSharedPtr<SWindow> GetWindow() const;

	// Puts the game window into the widget application (which exists by then) and takes
	// it out again; the engine calls them when the game starts and stops.
	void AddWindowToApplication();
	void RemoveWindowFromApplication();

private:
	TWeakObjectPtr<UWorld> World;
	FVector2D ViewportSize = FVector2D(1920.0, 1080.0);
	TSharedPtr<SOverlay> ViewportOverlayWidget;
	TSharedPtr<SViewport> ViewportWidget;
	TSharedPtr<SWindow> Window;
};
