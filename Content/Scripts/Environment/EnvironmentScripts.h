#pragma once
// The default level's weather and wildlife scripts: the rain cue, which turns the rain on a
// little into the level and off again later, and the flock, which releases its birds at
// begin-play to circle inside a box above the bay, keeping clear of the penguin.
#include "CoreMinimal.h"

class UClass;

namespace EnvironmentScripts
{
// "/Game/Blueprints/Environment/BP_RainCue.BP_RainCue_C"
extern const TCHAR* const RainCuePath;
// "/Game/Blueprints/Environment/BP_Flock.BP_Flock_C"
extern const TCHAR* const FlockPath;
// "/Game/Environment/Rain/NS_Rain.NS_Rain"
extern const TCHAR* const RainSystemPath;

// Seconds of play before the rain starts and before it stops.
constexpr float RainOnSeconds = 2.0f;
constexpr float RainOffSeconds = 14.0f;

// Where the flock circles (script actors have no place of their own), birds per flock,
// the ring they start on and the half size of the box they stay in, both round the centre.
inline const FVector FlockCentre(0.0, 2500.0, 1500.0);
constexpr int32 FlockSize = 8;
constexpr double FlockStartRadius = 300.0;
constexpr double FlockBoxHalfWidth = 3000.0;
constexpr double FlockBoxHalfHeight = 1000.0;

// Each makes its class on first use.
UClass* RainCueClass();
UClass* FlockClass();
} // namespace EnvironmentScripts
