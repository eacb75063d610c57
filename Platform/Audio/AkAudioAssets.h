#pragma once
#include "CoreMinimal.h"

class UAkAudioEvent;

// The list of sound events that exist: content registers each event it ships, and only
// registered paths load. A path nobody registered loads as null, which is how tests and
// content leave an event out.
struct FAkAudioAssets
{
	// Makes the event asset at ObjectPath ("/Game/Folder/Name.Name") and registers it for
	// loading. The event is named after the part behind the last dot and lives in the
	// package before it, so its path name is ObjectPath again. Registering a path twice
	// answers the event made the first time. Null, with a warning, when the path is not
	// of the form "/Package.Name" or another kind of asset already holds it.
	static UAkAudioEvent* Register(const FString& ObjectPath);
};
