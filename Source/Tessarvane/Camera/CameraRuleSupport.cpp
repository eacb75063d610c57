/*
 * Lets rule code reach the registered camera state, the viewport's world and player 0, with a
 * fallback at each step when one is absent. The pawn, controller and frame time look the world up
 * afresh on every call, so nothing here goes stale across a level change.
 */
#include "Camera/CameraRuleSupport.h"

#include "Camera/CameraFollowSpline.h"
#include "Camera/CameraMovementState.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetMathLibrary.h"

namespace CameraRuleSupport
{
FST_CameraMovementState& GetRuleState()
{
	if (GLiveCameraState)
	{
		return *GLiveCameraState;
	}
	// Reset on every use so that what one rule wrote cannot leak into the next answer.
	static FST_CameraMovementState Scratch;
	// Earlier callers hold a reference to this same object, so a later call resets the values
	// under them.
	Scratch = FST_CameraMovementState();
	return Scratch;
}

UWorld* GetRuleWorld()
{
	return GEngine ? GEngine->GetCurrentWorld() : nullptr;
}

APawn* GetRulePawn()
{
	UWorld* World = GetRuleWorld();
	return World ? UGameplayStatics::GetPlayerPawn(World, 0) : nullptr;
}

APlayerController* GetRuleController()
{
	UWorld* World = GetRuleWorld();
	return World ? UGameplayStatics::GetPlayerController(World, 0) : nullptr;
}

float GetRuleDeltaSeconds()
{
	UWorld* World = GetRuleWorld();
	return World ? World->GetDeltaSeconds() : 0.0f;
}

FVector GetActorLocationOrZero(const AActor* Actor)
{
	return Actor ? Actor->GetActorLocation() : FVector(0.0, 0.0, 0.0);
}

ACameraFollowSpline* GetFollowSpline(const FST_CameraMovementState& State)
{
	ACameraFollowSpline* Spline = State.actorReferences.FollowSpline.Get();
	// IsValid also rejects a component already marked for destruction, so callers can use
	// splineComponent without testing it again.
	return (Spline && IsValid(Spline->splineComponent)) ? Spline : nullptr;
}

void GetYawPitch(const FVector& Vector, float& OutYaw, float& OutPitch)
{
	UKismetMathLibrary::GetYawPitchFromVector(Vector, OutYaw, OutPitch);
}

FVector DirectionOf(const FVector& Vector)
{
	const double SizeSquared = Vector.SizeSquared();
	// The limit is on the squared length, so it means a length of 0.0001: (3, 4, 0) becomes (0.6,
	// 0.8, 0), while (0.00005, 0, 0) comes back as it is.
	return SizeSquared > 0.00000001 ? Vector / FMath::Sqrt(SizeSquared) : Vector;
}
} // namespace CameraRuleSupport
