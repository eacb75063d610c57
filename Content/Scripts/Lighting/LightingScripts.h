#pragma once
// The default level's lighting scripts: the clouds, whose colour the lighting manager sets
// and reads back, and the storm cue, which a few seconds into the level turns the calm
// preset into the overcast one.
#include "CoreMinimal.h"

class AActor;
class UClass;

namespace LightingScripts
{
// "/Game/Blueprints/Environment/BP_Clouds.BP_Clouds_C"
extern const TCHAR* const CloudsPath;
// "/Game/Blueprints/Environment/BP_StormCue.BP_StormCue_C"
extern const TCHAR* const StormCuePath;

// The preset the level opens with (the manager applies it at begin-play) and the one the
// storm cue blends to.
extern const TCHAR* const CalmPreset;
extern const TCHAR* const StormPreset;
// Seconds of play before the storm cue, and the length of its blend.
constexpr float StormCueDelaySeconds = 3.0f;
constexpr float StormBlendSeconds = 4.0f;

// Each makes its class on first use.
UClass* CloudsClass();
UClass* StormCueClass();

// What a clouds actor shows. Clouds nobody has coloured yet show plain white.
FLinearColor GetCloudColor(const AActor* Clouds);
} // namespace LightingScripts
