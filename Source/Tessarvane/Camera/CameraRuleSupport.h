#pragma once
#include "CoreMinimal.h"

// What the camera rules and the look-at code share: the state they work on, the world, the player and a
// few vector conversions. Game thread only.

struct FST_CameraMovementState;
class AActor;
class APawn;
class APlayerController;
class ACameraFollowSpline;
class UWorld;

namespace CameraRuleSupport
{
// The registered camera state. While none is registered this is a scratch state reset to the defaults on
// every call, so rules answer as for a fresh state and nothing they write persists.
FST_CameraMovementState& GetRuleState();

// The current game world (the world of the game's viewport), or null.
UWorld* GetRuleWorld();
// Player pawn 0 and player controller 0 of that world, or null.
APawn* GetRulePawn();
APlayerController* GetRuleController();
// The world's frame time; 0 without a world.
float GetRuleDeltaSeconds();

// The world location of the actor's root component; (0, 0, 0) without one (or without an actor).
FVector GetActorLocationOrZero(const AActor* Actor);

// The state's follow-spline actor while its reference is valid and it has a spline component; else null.
ACameraFollowSpline* GetFollowSpline(const FST_CameraMovementState& State);

// Yaw and pitch of a vector, in degrees and single precision (the zero vector gives (0, 0)).
void GetYawPitch(const FVector& Vector, float& OutYaw, float& OutPitch);

// v / |v| when |v|^2 > 1e-8, else v unchanged.
FVector DirectionOf(const FVector& Vector);
} // namespace CameraRuleSupport
