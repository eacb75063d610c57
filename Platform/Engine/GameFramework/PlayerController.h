#pragma once
// The local player's controller. Input modes, the mouse cursor and view target changes
// are recorded so that tests can read them: the last input mode set with every one of
// its settings (GetInputModeRecord) and the current view target.
// It does not tick while the game is paused (its tick is not marked to tick when
// paused); input still reaches it then.
//
// Input modes, applied by the controller of the game viewport's world to the widget
// application (and shown on the host's timeline when the mode or the cursor changes):
// - game only: input pre-processors still see every event, then it goes to the game
//   alone (no widget gets input or stays hovered); the user's focus goes to the game
//   viewport, and mouse movement becomes the game's look input (MouseX, MouseY), as
//   when the engine's viewport captures the mouse;
// - game and UI: widgets first, then the game; the focus moves only to the widget to
//   focus, when one is given; mouse movement stays the cursor's (no look input);
// - UI only: widgets alone; the focus moves to the widget to focus, when one is given.
// SetShowMouseCursor shows or hides the platform cursor.
//
// The game's input arrives through InputKey (from the game viewport, for what no
// pre-processor and no widget took); the controller keeps it for the polling calls
// (IsInputKeyDown, WasInputKeyJustPressed...), which content scripts use.
#include "CoreMinimal.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/EngineBaseTypes.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerInput.h"
#include "PlayerController.generated.h"

class SWidget;

// What SetInputMode last asked for.
enum class EInputModeKind : uint8
{
	None,
	GameOnly,
	UIOnly,
	GameAndUI,
};

struct FInputModeRecord
{
	EInputModeKind Kind = EInputModeKind::None;
	bool bConsumeCaptureMouseDown = true;
	EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
	bool bHideCursorDuringCapture = true;
	TSharedPtr<SWidget> WidgetToFocus;
};

struct FInputModeDataBase
{
	virtual ~FInputModeDataBase() = default;
	virtual void Describe(FInputModeRecord& Out) const = 0;
};

struct FInputModeGameOnly : public FInputModeDataBase
{
	FInputModeGameOnly& SetConsumeCaptureMouseDown(bool InConsumeCaptureMouseDown)
	{
		bConsumeCaptureMouseDown = InConsumeCaptureMouseDown;
		return *this;
	}
	void Describe(FInputModeRecord& Out) const override
	{
		Out = FInputModeRecord();
		Out.Kind = EInputModeKind::GameOnly;
		Out.bConsumeCaptureMouseDown = bConsumeCaptureMouseDown;
	}

private:
	bool bConsumeCaptureMouseDown = true;
};

struct FInputModeUIOnly : public FInputModeDataBase
{
	FInputModeUIOnly& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
	{
		WidgetToFocus = InWidgetToFocus;
		return *this;
	}
	FInputModeUIOnly& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
	{
		MouseLockMode = InMouseLockMode;
		return *this;
	}
	void Describe(FInputModeRecord& Out) const override
	{
		Out = FInputModeRecord();
		Out.Kind = EInputModeKind::UIOnly;
		Out.MouseLockMode = MouseLockMode;
		Out.WidgetToFocus = WidgetToFocus;
	}

private:
	TSharedPtr<SWidget> WidgetToFocus;
	EMouseLockMode MouseLockMode = EMouseLockMode::LockInFullscreen;
};

struct FInputModeGameAndUI : public FInputModeDataBase
{
	FInputModeGameAndUI& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
	{
		WidgetToFocus = InWidgetToFocus;
		return *this;
	}
	FInputModeGameAndUI& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
	{
		MouseLockMode = InMouseLockMode;
		return *this;
	}
	FInputModeGameAndUI& SetHideCursorDuringCapture(bool InHideCursorDuringCapture)
	{
		bHideCursorDuringCapture = InHideCursorDuringCapture;
		return *this;
	}
	void Describe(FInputModeRecord& Out) const override
	{
		Out = FInputModeRecord();
		Out.Kind = EInputModeKind::GameAndUI;
		Out.MouseLockMode = MouseLockMode;
		Out.bHideCursorDuringCapture = bHideCursorDuringCapture;
		Out.WidgetToFocus = WidgetToFocus;
	}

private:
	TSharedPtr<SWidget> WidgetToFocus;
	EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
	bool bHideCursorDuringCapture = true;
};

UCLASS(Config = Game)
class APlayerController : public AController
{
	GENERATED_BODY()

public:
	APlayerController();

	UPROPERTY(BlueprintReadOnly)
	APlayerCameraManager* PlayerCameraManager = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bShowMouseCursor = false;

	void PostInitializeComponents() override;

	void SetShowMouseCursor(bool bShow);
	bool ShouldShowMouseCursor() const { return bShowMouseCursor; }

	void SetInputMode(const FInputModeDataBase& InData);
	const FInputModeRecord& GetInputModeRecord() const { return InputMode; }
	int32 GetInputModeChangeCount() const { return InputModeChangeCount; }

	// One input event from the game viewport; answers whether the controller took it
	// (it takes every one).
	virtual bool InputKey(const FInputKeyParams& Params);
	bool IsInputKeyDown(FKey Key) const;
	// In the engine frame in which the press (or release) arrived.
	bool WasInputKeyJustPressed(FKey Key) const;
	bool WasInputKeyJustReleased(FKey Key) const;
	// An axis's last value (sticks), or this frame's movement (MouseX, MouseY, the wheel).
	float GetInputAnalogKeyState(FKey Key) const;
	void GetInputMouseDelta(float& DeltaX, float& DeltaY) const;
	void GetInputAnalogStickState(EControllerAnalogStick::Type WhichStick, float& StickX, float& StickY) const;

	// Blend time 0 cuts at once; longer blends are recorded and also take effect at once.
	virtual void SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
	void SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime = 0.0f,
	                            EViewTargetBlendFunction BlendFunc = VTBlend_Linear, float BlendExp = 0.0f,
	                            bool bLockOutgoing = false);
	AActor* GetViewTarget() const;

	// Pauses or unpauses the world; answers whether the world's pause state is now the
	// one asked for.
	virtual bool SetPause(bool bPause);
	bool IsPaused() const;

	void Possess(APawn* InPawn) override;

private:
	// This controller speaks for the game viewport's player: the first one of its world.
	bool IsGameViewportPlayer() const;
	void ApplyInputMode() const;

	FInputModeRecord InputMode;
	int32 InputModeChangeCount = 0;
	FPlayerInputState PlayerInput;
};
