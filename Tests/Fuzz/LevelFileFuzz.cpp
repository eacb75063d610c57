// Level files as the content reads them, and their property values as the engine applies
// them to the placed actors (here, one scratch actor of each class outside any world).
#include "FuzzSupport.h"

#include "Components/ActorComponent.h"
#include "Engine/LevelDescription.h"
#include "GameFramework/Actor.h"
#include "LevelFiles.h"
#include "Misc/FileHelper.h"
#include "UObject/UObjectGlobals.h"

#include <map>

namespace
{
// Answers the one object kept for a class, made at its first use. Values set by one input are
// still there for the next.
UObject* ScratchActor(UClass* Class)
{
	static std::map<UClass*, UObject*> Made;
	UObject*& Actor = Made[Class];
	if (!Actor)
	{
		Actor = NewObject<UObject>(GetTransientPackage(), Class);
		// The collector does not see the static map, so the root set has to keep the object alive.
		Actor->AddToRoot();
	}
	return Actor;
}

UObject* PropertyTarget(AActor* Actor, const FString& Path, FString& OutName)
{
	FString Component;
	// "Light.Intensity" gives the component "Light" and the property "Intensity"; a path without a
	// dot is a property of the actor itself.
	if (!Path.Split(".", &Component, &OutName, ESearchCase::CaseSensitive))
	{
		OutName = Path;
		return Actor;
	}
	for (UActorComponent* C : Actor->GetOwnedComponents())
		if (IsValid(C) && C->GetFName() == FName(Component)) return C;
	return nullptr;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TvFuzz::StartOnce();
	FLevelFragment Fragment;
	FString Error;
	const FString Text = FFileHelper::BufferToString(Data, static_cast<int32>(Size));
	if (!FLevelFiles::ParseFragment(Text, TEXT("Fuzz.json"), Fragment, Error))
	{
		if (!Error.StartsWith(TEXT("Fuzz.json: "))) TvFuzz::Broken("a refusal does not name the file", Error);
		return 0;
	}
	for (const FPlacedActorDescription& Placed : Fragment.Actors)
	{
		UClass* Class = TvEngine::ResolveClassName(Placed.Class);
		// Classes that cannot be placed are passed over; an abstract one could not be instantiated
		// by ScratchActor.
		if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract)) continue;
		AActor* Actor = Cast<AActor>(ScratchActor(Class));
		for (const TPair<FString, FString>& Property : Placed.Properties)
		{
			FString Name;
			// The result is ignored, since a value may be refused. The lambda answers null for
			// every name, so no object reference resolves.
			if (UObject* Target = Actor ? PropertyTarget(Actor, Property.Key, Name) : nullptr)
				TvEngine::ImportPropertyText(Target, Name, Property.Value, Error, [](const FString&) { return nullptr; });
		}
	}
	return 0;
}
