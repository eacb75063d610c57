#pragma once
#include "CoreMinimal.h"

class AActor;

// The game's handle on the sound engine.
//
// Get() answers null while the sound engine is not running, as the engine does when it
// started without one. Here it runs from the start; SetSoundEngineRunning(false) stands
// for a machine without sound so that callers' "no device" paths can be exercised.
class FAkAudioDevice
{
public:
	static FAkAudioDevice* Get();

	static void SetSoundEngineRunning(bool bRunning);
	static bool IsSoundEngineRunning();

	// Sets a real-time parameter by name, on the actor or, with no actor, globally,
	// reaching the value over InterpolationTimeMs. Recorded in FAkAudioLog. A null or
	// empty name sets nothing.
	void SetRTPCValue(const TCHAR* RTPCName, float Value, int32 InterpolationTimeMs, AActor* Actor);

private:
	FAkAudioDevice() = default;
};
