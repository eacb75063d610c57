#pragma once
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AkAudioEvent.generated.h"

// A sound event asset. Content makes one per event it ships (see FAkAudioAssets) and the
// game loads it by object path, "/Game/WwiseAudio/Events/<Work_Unit>/<Name>.<Name>".
// The event's short name is the object's name. Posting it only records it: nothing plays.
UCLASS(BlueprintType)
class UAkAudioEvent : public UObject
{
	GENERATED_BODY()

public:
	UAkAudioEvent() = default;
};
