#include "AkGameplayStatics.h"
#include "AkAudioDevice.h"
#include "AkAudioEvent.h"
#include "AkAudioLog.h"

#include <atomic>

namespace
{
// Playing ids run on for the whole session, like the sound engine's, so ids seen before
// a log Clear never come back.
std::atomic<int32> GNextPlayingID{1};
}

int32 UAkGameplayStatics::PostEvent(UAkAudioEvent* AkEvent, AActor* Actor, int32 CallbackMask,
                                    const FOnAkPostEventCallback& PostEventCallback,
                                    bool bStopWhenAttachedToDestroyed)
{
	if (!IsValid(AkEvent) || !FAkAudioDevice::Get()) return 0;
	FAkAudioLogEntry Entry;
	Entry.Kind = EAkAudioLogKind::Event;
	Entry.Name = AkEvent->GetName();
	Entry.ObjectPath = AkEvent->GetPathName();
	Entry.bHasActor = Actor != nullptr;
	Entry.ActorName = TvAkAudio::GetActorName(Actor);
	Entry.PlayingID = GNextPlayingID.fetch_add(1);
	Entry.CallbackMask = CallbackMask;
	Entry.bHasCallback = PostEventCallback.IsBound();
	Entry.bStopWhenAttachedToDestroyed = bStopWhenAttachedToDestroyed;
	FAkAudioLog::Get().Add(Entry);
	return Entry.PlayingID;
}
