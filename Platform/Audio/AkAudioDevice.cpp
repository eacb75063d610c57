/*
 * Hands out one shared device behind an atomic running flag and turns parameter sets into log
 * entries.
 */
#include "AkAudioDevice.h"
#include "AkAudioLog.h"

#include <atomic>

namespace
{
std::atomic<bool> GSoundEngineRunning{true};
}

FAkAudioDevice* FAkAudioDevice::Get()
{
	// Made on first use and never deleted, so stopping the engine only hides it; after a restart
	// callers get the same pointer again.
	static FAkAudioDevice* Device = new FAkAudioDevice;
	return GSoundEngineRunning.load() ? Device : nullptr;
}

void FAkAudioDevice::SetSoundEngineRunning(bool bRunning)
{
	GSoundEngineRunning.store(bRunning);
}

bool FAkAudioDevice::IsSoundEngineRunning()
{
	return GSoundEngineRunning.load();
}

void FAkAudioDevice::SetRTPCValue(const TCHAR* RTPCName, float Value, int32 InterpolationTimeMs, AActor* Actor)
{
	if (!RTPCName || !*RTPCName) return;
	FAkAudioLogEntry Entry;
	Entry.Kind = EAkAudioLogKind::RTPC;
	Entry.Name = RTPCName;
	Entry.Value = Value;
	Entry.InterpolationTimeMs = InterpolationTimeMs;
	Entry.bHasActor = Actor != nullptr;
	Entry.ActorName = TvAkAudio::GetActorName(Actor);
	FAkAudioLog::Get().Add(Entry);
}
