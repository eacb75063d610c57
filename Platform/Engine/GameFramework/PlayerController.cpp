#include "GameFramework/PlayerController.h"

#include "Engine/World.h"
#include "GameFramework/Pawn.h"

APlayerController::APlayerController()
{
	PrimaryActorTick.bCanEverTick = true;
	PlayerCameraManagerClass = APlayerCameraManager::StaticClass();
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	UWorld* World = GetWorld();
	if (!World || PlayerCameraManager) return;
	UClass* Class = PlayerCameraManagerClass.Get() ? PlayerCameraManagerClass.Get() : APlayerCameraManager::StaticClass();
	FActorSpawnParameters Params;
	Params.Owner = this;
	PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(Class, Params);
	if (PlayerCameraManager) PlayerCameraManager->PCOwner = this;
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData)
{
	InData.Describe(InputMode);
	++InputModeChangeCount;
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
	return Target ? Target : const_cast<APlayerController*>(this);
}

bool APlayerController::SetPause(bool bPause)
{
	UWorld* World = GetWorld();
	if (!World) return false;
	World->SetPaused(bPause);
	return World->IsPaused() == bPause;
}

bool APlayerController::IsPaused() const
{
	const UWorld* World = GetWorld();
	return World && World->IsPaused();
}

void APlayerController::Possess(APawn* InPawn)
{
	Super::Possess(InPawn);
	// Possessing makes the pawn the view target, as the engine does.
	if (GetPawn() && PlayerCameraManager) PlayerCameraManager->SetViewTarget(GetPawn());
}
