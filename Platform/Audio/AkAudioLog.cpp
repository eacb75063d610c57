/*
 * Keeps one process-wide record of posted events and parameter sets. Writers append entries
 * through Add, which also updates the table of global parameter values, and readers count, filter
 * or copy under the same lock. Each public method takes the lock itself.
 */
#include "AkAudioLog.h"
#include "GameFramework/Actor.h"

FString FAkAudioLogEntry::ToString() const
{
	FString Line;
	if (Kind == EAkAudioLogKind::Event)
		Line = FString::Printf(TEXT("Event %s (%s)"), *Name, *ObjectPath);
	else
		Line = FString::Printf(TEXT("RTPC %s = %s over %d ms"), *Name, *FString::SanitizeFloat(Value),
		                       InterpolationTimeMs);
	if (bHasActor) Line += FString::Printf(TEXT(" on %s"), *ActorName);
	return Line;
}

FAkAudioLog& FAkAudioLog::Get()
{
	// Lives until exit: posts may come from objects torn down by static destructors.
	static FAkAudioLog* Log = new FAkAudioLog;
	return *Log;
}

void FAkAudioLog::Add(const FAkAudioLogEntry& Entry)
{
	// One lock covers both containers, so no reader sees an entry without its matching global
	// value.
	FScopeLock Guard(&Lock);
	Entries.Add(Entry);
	// Values sent to an actor stay out of the global table. After a global set to 100 and a set to
	// 50 on an actor, CountRTPC answers 2 but GetGlobalRTPCValue still gives 100.
	if (Entry.Kind == EAkAudioLogKind::RTPC && !Entry.bHasActor)
		GlobalRTPCs.Add(Entry.Name, FRTPCState{Entry.Value, Entry.InterpolationTimeMs});
}

void FAkAudioLog::Clear()
{
	FScopeLock Guard(&Lock);
	Entries.Empty();
	GlobalRTPCs.Empty();
}

TArray<FAkAudioLogEntry> FAkAudioLog::GetEntries() const
{
	FScopeLock Guard(&Lock);
	// The copy is made before Guard releases the lock, so later posts can't disturb the caller's
	// array.
	return Entries;
}

TArray<FAkAudioLogEntry> FAkAudioLog::GetEntries(EAkAudioLogKind Kind) const
{
	FScopeLock Guard(&Lock);
	return Entries.FilterByPredicate([Kind](const FAkAudioLogEntry& E) { return E.Kind == Kind; });
}

TArray<FString> FAkAudioLog::GetPostedEventNames() const
{
	FScopeLock Guard(&Lock);
	TArray<FString> Names;
	for (const FAkAudioLogEntry& E : Entries)
		if (E.Kind == EAkAudioLogKind::Event) Names.Add(E.Name);
	return Names;
}

int32 FAkAudioLog::Num() const
{
	FScopeLock Guard(&Lock);
	return Entries.Num();
}

int32 FAkAudioLog::Count(EAkAudioLogKind Kind) const
{
	FScopeLock Guard(&Lock);
	int32 N = 0;
	for (const FAkAudioLogEntry& E : Entries)
		if (E.Kind == Kind) ++N;
	return N;
}

int32 FAkAudioLog::CountEvent(const FString& EventNameOrPath) const
{
	FScopeLock Guard(&Lock);
	int32 N = 0;
	for (const FAkAudioLogEntry& E : Entries)
		if (E.Kind == EAkAudioLogKind::Event && (E.Name == EventNameOrPath || E.ObjectPath == EventNameOrPath)) ++N;
	return N;
}

int32 FAkAudioLog::CountRTPC(const FString& ParameterName) const
{
	FScopeLock Guard(&Lock);
	int32 N = 0;
	for (const FAkAudioLogEntry& E : Entries)
		if (E.Kind == EAkAudioLogKind::RTPC && E.Name == ParameterName) ++N;
	return N;
}

bool FAkAudioLog::GetGlobalRTPCValue(const FString& ParameterName, float& OutValue,
                                     int32* OutInterpolationTimeMs) const
{
	FScopeLock Guard(&Lock);
	const FRTPCState* State = GlobalRTPCs.Find(ParameterName);
	// Both outputs keep what the caller had in them when the parameter is unknown.
	if (!State) return false;
	OutValue = State->Value;
	if (OutInterpolationTimeMs) *OutInterpolationTimeMs = State->InterpolationTimeMs;
	return true;
}

FString TvAkAudio::GetActorName(const AActor* Actor)
{
	return Actor ? Actor->GetName() : FString();
}
