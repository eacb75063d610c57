#pragma once
// The local player's controller. Input modes, the mouse cursor and view target changes
// are recorded so that tests can read them: the last input mode set with every one of
// its settings (GetInputModeRecord) and the current view target.
// It does not tick while the game is paused (its tick is not marked to tick when
// paused).
#include "CoreMinimal.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/EngineBaseTypes.h"
#include "GameFramework/Controller.h"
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

	void SetShowMouseCursor(bool bShow) { bShowMouseCursor = bShow; }
	bool ShouldShowMouseCursor() const { return bShowMouseCursor; }

	void SetInputMode(const FInputModeDataBase& InData);
	const FInputModeRecord& GetInputModeRecord() const { return InputMode; }
	int32 GetInputModeChangeCount() const { return InputModeChangeCount; }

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
	FInputModeRecord InputMode;
	int32 InputModeChangeCount = 0;
};
