#pragma once
// The game's viewport: it holds the current game world and the viewport's widgets. Its
// widget is an SViewport in the game window, holding an overlay of the layers added with
// AddViewportWidgetContent, kept by Z-order (equal Z-orders in the order added; higher
// ones on top). Headless, its size is a value (1920 x 1080 unless set), and the game
// window follows it.
//
// The viewport is the game's input: the widget application hands it what no input
// pre-processor and no widget took, and it passes keys, buttons and axes on to the
// first player controller of its world (InputKey, InputAxis). Mouse movement becomes
// look input (MouseX, MouseY; up is positive) only while the input mode is game only.
// Putting the window into the application registers the viewport as the game's (every
// user's focus goes to it) and puts the player's focus changes on the host's timeline.
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/EngineBaseTypes.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "GameViewportClient.generated.h"

class ISlateViewport;
class SOverlay;
class SViewport;
class SWidget;
class SWindow;
class UWorld;

struct FInputKeyEventArgs
{
	FInputKeyEventArgs(FInputDeviceId InInputDevice, FKey InKey, EInputEvent InEvent, float InAmountDepressed = 1.0f,
	                   bool bInIsTouchEvent = false)
		: InputDevice(InInputDevice), Key(InKey), Event(InEvent), AmountDepressed(InAmountDepressed),
		  bIsTouchEvent(bInIsTouchEvent)
	{
	}
	bool IsGamepad() const { return Key.IsGamepadKey(); }

	FInputDeviceId InputDevice;
	FKey Key;
	EInputEvent Event;
	float AmountDepressed;
	bool bIsTouchEvent;
};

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

	// The game's input: to the first player controller of the world; false without one.
	virtual bool InputKey(const FInputKeyEventArgs& EventArgs);
	virtual bool InputAxis(FInputDeviceId InputDevice, FKey Key, float Delta, float DeltaTime, int32 NumSamples = 1,
	                       bool bGamepad = false);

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
	TSharedPtr<ISlateViewport> ViewportInput;
	FDelegateHandle FocusChangedHandle;
};
