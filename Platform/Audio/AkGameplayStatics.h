#pragma once
#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/ScriptDelegates.h"
#include "AkGameplayStatics.generated.h"

class AActor;
class UAkAudioEvent;

// What to call back as a posted event plays. Nothing plays here, so nothing is ever
// called; a post only records whether a callback was bound.
class FOnAkPostEventCallback : public FScriptDelegate
{
};

UCLASS()
class UAkGameplayStatics : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// Posts the event on the actor (none: a global post) and answers its playing id, a
	// new non-zero number per post. Answers 0 and records nothing when there is no event,
	// the event is being destroyed or the sound engine is not running.
	static int32 PostEvent(UAkAudioEvent* AkEvent, AActor* Actor, int32 CallbackMask = 0,
	                       const FOnAkPostEventCallback& PostEventCallback = FOnAkPostEventCallback(),
	                       bool bStopWhenAttachedToDestroyed = false);
};
