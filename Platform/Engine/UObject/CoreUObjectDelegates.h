#pragma once
// Program-wide events around map loading.
#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"

class UWorld;

struct FCoreUObjectDelegates
{
	DECLARE_MULTICAST_DELEGATE_OneParam(FPreLoadMapDelegate, const FString& /*MapName*/);
	DECLARE_MULTICAST_DELEGATE_OneParam(FPostLoadMapDelegate, UWorld* /*LoadedWorld*/);

	// Before a map loads (the first map too), while the old world still stands. The map
	// name is the short name ("M3_Main" for "/Game/Maps/M3_Main").
	static FPreLoadMapDelegate PreLoadMap;
	// After the new world's actors have begun play.
	static FPostLoadMapDelegate PostLoadMapWithWorld;
};
