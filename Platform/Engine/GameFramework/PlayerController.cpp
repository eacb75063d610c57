/*
 * Records a player's input mode, cursor choice and key events, and passes view target and pause
 * requests on. Mode and cursor are stored for any controller, but reach Slate only when
 * IsGameViewportPlayer agrees. Key events enter PlayerInput with the current GFrameCounter, and
 * the "just pressed" calls ask with the same counter. View target changes go through
 * PlayerCameraManager, which PostInitializeComponents spawns; without it they do nothing.
 */
#include "GameFramework/PlayerController.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/Pawn.h"
#include "Host/HostTimeline.h"
#include "Misc/CoreGlobals.h"
#include "Widgets/SViewport.h"

namespace
{
const TCHAR* InputModeName(EInputModeKind Kind)
{
	switch (Kind)
	{
	case EInputModeKind::GameOnly:
		return TEXT("game only");
	case EInputModeKind::UIOnly:
		return TEXT("UI only");
	case EInputModeKind::GameAndUI:
		return TEXT("game and UI");
	case EInputModeKind::None:
		break;
	}
	return TEXT("none");
}
}

APlayerController::APlayerController()
{
	PrimaryActorTick.bCanEverTick = true;
	PlayerCameraManagerClass = APlayerCameraManager::StaticClass();
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	UWorld* World = GetWorld();
	// A camera manager that is already set is kept, so a second call spawns no other.
	if (!World || PlayerCameraManager) return;
	UClass* Class = PlayerCameraManagerClass.Get() ? PlayerCameraManagerClass.Get() : APlayerCameraManager::StaticClass();
	FActorSpawnParameters Params;
	Params.Owner = this;
	PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(Class, Params);
	// PCOwner is filled in only after SpawnActor returns, so code of the manager that runs during
	// the spawn cannot rely on it.
	if (PlayerCameraManager) PlayerCameraManager->PCOwner = this;
}

bool APlayerController::IsGameViewportPlayer() const
{
	const UWorld* World = GetWorld();
	// These checks also protect ApplyInputMode, which uses GEngine->GameViewport without testing
	// it. Call that method only after this one has answered true.
	return GEngine && GEngine->GameViewport && World && World == GEngine->GetCurrentWorld() &&
	       World->GetFirstPlayerController() == this;
}

void APlayerController::SetShowMouseCursor(bool bShow)
{
	// Compared before the field is overwritten. The cursor call is repeated regardless, but the
	// timeline entry needs a change: passing true twice from hidden records "cursor shown" once.
	const bool bChanged = bShowMouseCursor != bShow;
	bShowMouseCursor = bShow;
	if (!IsGameViewportPlayer()) return;
	if (FSlateApplication::IsInitialized()) FSlateApplication::Get().GetPlatformCursor()->Show(bShow);
	if (bChanged) FHostTimeline::Event(TEXT("input"), bShow ? TEXT("cursor shown") : TEXT("cursor hidden"));
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData)
{
	// Saved first because Describe replaces the whole record, including settings left by the
	// previous mode.
	const EInputModeKind OldKind = InputMode.Kind;
	InData.Describe(InputMode);
	// Counts calls, not changes: setting game only twice from none adds 2 here but at most one
	// timeline entry.
	++InputModeChangeCount;
	if (!IsGameViewportPlayer()) return;
	ApplyInputMode();
	if (InputMode.Kind != OldKind)
		FHostTimeline::Event(TEXT("input"), FString::Printf("mode %s", InputModeName(InputMode.Kind)));
}

void APlayerController::ApplyInputMode() const
{
	if (!FSlateApplication::IsInitialized()) return;
	FSlateApplication& App = FSlateApplication::Get();
	switch (InputMode.Kind)
	{
	case EInputModeKind::GameOnly:
		App.SetInputRouting(ESlateInputRouting::GameOnly);
		// Game only moves the focus to the viewport, so no widget from an earlier UI mode keeps
		// it.
		if (const TSharedPtr<SViewport> Viewport = GEngine->GameViewport->GetGameViewportWidget())
			App.SetUserFocus(0, Viewport, EFocusCause::SetDirectly);
		break;
	case EInputModeKind::GameAndUI:
	case EInputModeKind::UIOnly:
		App.SetInputRouting(InputMode.Kind == EInputModeKind::UIOnly ? ESlateInputRouting::UIOnly
		                                                             : ESlateInputRouting::GameAndUI);
		// With no widget given, the focus stays where it was; only the routing changes.
		if (InputMode.WidgetToFocus) App.SetUserFocus(0, InputMode.WidgetToFocus, EFocusCause::SetDirectly);
		break;
	case EInputModeKind::None:
		break;
	}
}

bool APlayerController::InputKey(const FInputKeyParams& Params)
{
	PlayerInput.InputKey(Params, GFrameCounter);
	return true;
}

bool APlayerController::IsInputKeyDown(FKey Key) const { return PlayerInput.IsPressed(Key); }

bool APlayerController::WasInputKeyJustPressed(FKey Key) const { return PlayerInput.WasJustPressed(Key, GFrameCounter); }

bool APlayerController::WasInputKeyJustReleased(FKey Key) const { return PlayerInput.WasJustReleased(Key, GFrameCounter); }

float APlayerController::GetInputAnalogKeyState(FKey Key) const { return PlayerInput.GetAnalogValue(Key, GFrameCounter); }

void APlayerController::GetInputMouseDelta(float& DeltaX, float& DeltaY) const
{
	DeltaX = GetInputAnalogKeyState(EKeys::MouseX);
	DeltaY = GetInputAnalogKeyState(EKeys::MouseY);
}

void APlayerController::GetInputAnalogStickState(EControllerAnalogStick::Type WhichStick, float& StickX, float& StickY) const
{
	// Any value other than the left stick reads the right one.
	const bool bLeft = WhichStick == EControllerAnalogStick::CAS_LeftStick;
	StickX = GetInputAnalogKeyState(bLeft ? EKeys::Gamepad_LeftX : EKeys::Gamepad_RightX);
	StickY = GetInputAnalogKeyState(bLeft ? EKeys::Gamepad_LeftY : EKeys::Gamepad_RightY);
}

void APlayerController::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
	if (PlayerCameraManager) PlayerCameraManager->SetViewTarget(NewViewTarget, TransitionParams);
}

void APlayerController::SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime, EViewTargetBlendFunction BlendFunc,
                                               float BlendExp, bool bLockOutgoing)
{
	FViewTargetTransitionParams Params;
	Params.BlendTime = BlendTime;
	Params.BlendFunction = BlendFunc;
	Params.BlendExp = BlendExp;
	Params.bLockOutgoing = bLockOutgoing;
	SetViewTarget(NewViewTarget, Params);
}

AActor* APlayerController::GetViewTarget() const
{
	AActor* Target = PlayerCameraManager ? PlayerCameraManager->GetViewTarget() : nullptr;
	// Falls back to the controller itself, so callers never get null. The cast is needed because
	// this method is const but returns a mutable actor.
	return Target ? Target : const_cast<APlayerController*>(this);
}

bool APlayerController::SetPause(bool bPause)
{
	UWorld* World = GetWorld();
	if (!World) return false;
	World->SetPaused(bPause);
	// Reads the state back instead of assuming success: SetPause(true) answers false if the world
	// is still running afterwards.
	return World->IsPaused() == bPause;
}

bool APlayerController::IsPaused() const
{
	const UWorld* World = GetWorld();
	return World && World->IsPaused();
}

void APlayerController::Possess(APawn* InPawn)
{
	// May leave no pawn, when InPawn is null or invalid; the view target is then left alone.
	// Possessing the pawn already held sets it as view target again.
	Super::Possess(InPawn);
	// Possessing makes the pawn the view target, as the engine does.
	if (GetPawn() && PlayerCameraManager) PlayerCameraManager->SetViewTarget(GetPawn());
}
