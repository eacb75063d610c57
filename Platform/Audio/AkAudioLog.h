#pragma once
#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"

class AActor;

enum class EAkAudioLogKind : uint8
{
	Event, // an event was posted (switches are set by posting their events too)
	RTPC,  // a real-time parameter was set
};

struct FAkAudioLogEntry
{
	EAkAudioLogKind Kind = EAkAudioLogKind::Event;
	// The event's short name (its object name) or the parameter's name.
	FString Name;
	// The event's object path; empty for parameters.
	FString ObjectPath;
	// Parameters: the value and the interpolation time.
	float Value = 0.0f;
	int32 InterpolationTimeMs = 0;
	// The actor the event or value was sent to; false for global posts and values.
	bool bHasActor = false;
	FString ActorName;
	// Events: the playing id handed back and the posting options.
	int32 PlayingID = 0;
	int32 CallbackMask = 0;
	bool bHasCallback = false;
	bool bStopWhenAttachedToDestroyed = false;

	// One line for timelines: "Event Play_UI_Menu (/Game/...Play_UI_Menu.Play_UI_Menu)",
	// "RTPC MasterVolume = 100.0 over 2000 ms", with " on <actor>" when there is one.
	FString ToString() const;
};

// What the game sent to the sound engine, in order. Nothing plays; tests and the host
// read this instead. Thread-safe; readers get copies.
//
// Alongside the entries it keeps the current global parameter values (name -> last value
// set without an actor), as the sound engine would hold them. Names compare without
// regard to letter case, as the sound engine's do.
class FAkAudioLog
{
public:
	static FAkAudioLog& Get();

	void Add(const FAkAudioLogEntry& Entry);
	// Forgets every entry and every parameter value.
	void Clear();

	TArray<FAkAudioLogEntry> GetEntries() const;
	TArray<FAkAudioLogEntry> GetEntries(EAkAudioLogKind Kind) const;
	// Short names of the posted events, in posting order.
	TArray<FString> GetPostedEventNames() const;

	int32 Num() const;
	int32 Count(EAkAudioLogKind Kind) const;
	// Posts of the event, matched by short name or by object path.
	int32 CountEvent(const FString& EventNameOrPath) const;
	// Sets of the parameter, with or without an actor.
	int32 CountRTPC(const FString& ParameterName) const;

	// The global value last set for the parameter; false when none was set since the
	// last Clear.
	bool GetGlobalRTPCValue(const FString& ParameterName, float& OutValue, int32* OutInterpolationTimeMs = nullptr) const;

private:
	FAkAudioLog() = default;

	struct FRTPCState
	{
		float Value = 0.0f;
		int32 InterpolationTimeMs = 0;
	};

	mutable FCriticalSection Lock;
	TArray<FAkAudioLogEntry> Entries;
	TMap<FString, FRTPCState> GlobalRTPCs;
};

namespace TvAkAudio
{
// The actor's object name, for log entries.
FString GetActorName(const AActor* Actor);
}
