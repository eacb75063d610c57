/*
 * Turns an object path into a loadable sound event: the path is split at its last dot and checked,
 * existing objects are searched for it, and a new event is made and registered only when nothing
 * holds it yet.
 */
#include "AkAudioAssets.h"
#include "AkAudioEvent.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogAkAudio, Log, All);

UAkAudioEvent* FAkAudioAssets::Register(const FString& ObjectPath)
{
	int32 Dot = INDEX_NONE;
	const bool bHasDot = ObjectPath.FindLastChar('.', Dot);
	const FString PackageName = bHasDot ? ObjectPath.Left(Dot) : FString();
	const FString EventName = bHasDot ? ObjectPath.Mid(Dot + 1) : FString();
	// The package needs at least one character after its slash: "/.Play" splits into "/" and
	// "Play", and the length of 1 refuses it.
	if (!ObjectPath.StartsWith(TEXT("/")) || PackageName.Len() < 2 || EventName.IsEmpty())
	{
		UE_LOG(LogAkAudio, Warning, TEXT("Sound event path \"%s\" is not of the form /Package.Name; not registered"),
		       *ObjectPath);
		return nullptr;
	}
	if (UObject* Existing = StaticFindObject(nullptr, nullptr, *ObjectPath))
	{
		if (UAkAudioEvent* Event = Cast<UAkAudioEvent>(Existing)) return Event;
		UE_LOG(LogAkAudio, Warning, TEXT("Sound event path \"%s\" already holds a %s; not registered"), *ObjectPath,
		       *Existing->GetClass()->GetName());
		return nullptr;
	}
	UAkAudioEvent* Event = NewObject<UAkAudioEvent>(FindOrCreatePackage(PackageName), FName(EventName));
	RegisterAsset(ObjectPath, Event);
	return Event;
}
