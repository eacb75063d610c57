#pragma once
#include "CoreMinimal.h"
#include "Camera/LookAtTargets.h"

// Look-at rotations of the camera contexts: from an origin (the player pawn or the camera pivot) toward the
// actor that carries a target's tag, toward the pawn, or along the level's follow spline. Found actors are
// cached by tag in the registered camera state (actorReferences.ActorsByTag), weakly.
//
// Game thread only, inside the context evaluation.
namespace CameraContextRules
{
// Yaw and pitch in degrees, single precision; both 0 whenever the look-at fails.
struct FLookAtRotation
{
	float Yaw = 0.0f;
	float Pitch = 0.0f;
};

// The actor tag of a target, or nullptr for PLAYER and for values outside the enumeration.
const TCHAR* GetLookAtTargetTag(LookAtTargets Target);

// From the pawn's location. PLAYER is not supported (target error, (0, 0)).
FLookAtRotation LookAtRotationToTarget(LookAtTargets Target);
// From the state's PivotLocation. PLAYER aims at the pawn.
FLookAtRotation LookAtRotationFromPivot(LookAtTargets Target);
// From the state's PivotLocation. PLAYER aims at the pawn bent toward the follow spline ahead.
FLookAtRotation LookAtRotationFromPivotSpline(LookAtTargets Target);
} // namespace CameraContextRules
