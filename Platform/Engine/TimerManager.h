#pragma once
// World timers. They run on the world's (dilated) time and stand still while the world
// is paused.
//
// - SetTimer(Handle, ..., Rate, bLoop, FirstDelay): the first call comes after
//   FirstDelay seconds (the rate when FirstDelay is negative), then every Rate seconds
//   when looping. Setting a timer on a handle that names a pending timer clears that
//   timer first, so the countdown restarts. A rate of 0 or less only clears.
// - A looping timer whose period passed several times within one tick is called once
//   per elapsed period. Timers due in the same tick run in the order they fall due,
//   ties in the order they were set.
// - A timer set while the timers run (from a callback) starts counting from the next
//   tick.
// - A timer bound to an object (SetTimer(Handle, Object, &Class::Method, ...)) holds
//   the object weakly: once the object is gone the timer is dropped without a call.
#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"
#include "Engine/TimerHandle.h"
#include "UObject/WeakObjectPtr.h"

DECLARE_DELEGATE(FTimerDelegate);

class FTimerManager
{
public:
	FTimerManager();
	~FTimerManager();
	FTimerManager(const FTimerManager&) = delete;
	FTimerManager& operator=(const FTimerManager&) = delete;

	template <class UserClass, class MethodType>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, MethodType InTimerMethod, float InRate, bool InbLoop = false,
	              float InFirstDelay = -1.0f)
	{
		if (!InObj)
		{
			ClearTimer(InOutHandle);
			return;
		}
		InternalSetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, InbLoop, InFirstDelay);
	}
	void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop,
	              float InFirstDelay = -1.0f)
	{
		InternalSetTimer(InOutHandle, InDelegate, InRate, InbLoop, InFirstDelay);
	}
	void SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool InbLoop,
	              float InFirstDelay = -1.0f)
	{
		InternalSetTimer(InOutHandle, FTimerDelegate::CreateLambda(std::move(Callback)), InRate, InbLoop, InFirstDelay);
	}
	// Stops the timer and invalidates the handle.
	void ClearTimer(FTimerHandle& InHandle);
	// Stops every timer bound to the object.
	void ClearAllTimersForObject(const void* Object);
	bool IsTimerActive(FTimerHandle InHandle) const;
	bool TimerExists(FTimerHandle InHandle) const;
	// Seconds until the next call; -1 when the handle names no timer.
	float GetTimerRemaining(FTimerHandle InHandle) const;
	// Seconds since the timer was set or last called; -1 when the handle names no timer.
	float GetTimerElapsed(FTimerHandle InHandle) const;
	float GetTimerRate(FTimerHandle InHandle) const;
	int32 GetNumTimers() const;

	// Advances the timers by the world's delta; the world calls it once a frame while
	// it is not paused.
	void Tick(float DeltaTime);

private:
	void InternalSetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop,
	                      float InFirstDelay);
	struct FImpl;
	FImpl* Impl;
};
