#pragma once
// The core ticker: callbacks run once per engine frame on the frame's real delta, also
// while the game is paused, after the tickable objects.
// - A ticker added during frame N runs first in frame N+1, whatever its delay; with a
//   delay it runs once that much real time has passed, then every Delay seconds.
// - The delta passed is the real time since the ticker last ran (or was added).
// - It keeps running while the callback answers true and is removed when it answers
//   false, or with RemoveTicker (also from inside a callback). A ticker bound to an
//   object (CreateUObject, CreateWeakLambda) is removed once the object is gone.
#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"

DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

class FTSTicker
{
public:
	using FDelegateHandle = ::FDelegateHandle;

	static FTSTicker& GetCoreTicker();

	FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);
	FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function);
	static void RemoveTicker(FDelegateHandle Handle);
	int32 GetNumTickers() const;

	// Once a frame, by the engine.
	void Tick(float DeltaTime);
	// Drops every ticker (engine shutdown, tests).
	void Reset();

private:
	FTSTicker();
	struct FImpl;
	FImpl* Impl;
};
