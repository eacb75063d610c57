/*
 * Runs callbacks off a clock that advances only in Tick. Timers store absolute start and expiry
 * times on that clock, and handles refer to them by id, so a handle to a finished timer simply
 * finds nothing. Tick advances the clock once, then keeps picking the earliest due timer, settles
 * its next state and only then calls it, until none is due.
 */
#include "TimerManager.h"

#include <vector>

namespace
{
// Shared by all managers, so a handle from one manager does not match a timer in another.
uint64 GNextTimerId = 1;
}

struct FTimerManager::FImpl
{
	struct FTimer
	{
		uint64 Id = 0;
		FTimerDelegate Delegate;
		float Rate = 0.0f;
		bool bLoop = false;
		double ExpireTime = 0.0;
		double StartTime = 0.0;
		uint64 Order = 0;
		// Set while the timers run: waits for the next tick.
		bool bPending = false;
	};
	std::vector<FTimer> Timers;
	double InternalTime = 0.0;
	uint64 NextOrder = 0;
	bool bTicking = false;

	FTimer* Find(uint64 Id)
	{
		for (FTimer& T : Timers)
			if (T.Id == Id) return &T;
		return nullptr;
	}
	const FTimer* Find(uint64 Id) const { return const_cast<FImpl*>(this)->Find(Id); }
	void Remove(uint64 Id)
	{
		for (size_t i = 0; i < Timers.size(); ++i)
			if (Timers[i].Id == Id)
			{
				Timers.erase(Timers.begin() + static_cast<std::ptrdiff_t>(i));
				return;
			}
	}
};

FTimerManager::FTimerManager() : Impl(new FImpl) {}

FTimerManager::~FTimerManager() { delete Impl; }

void FTimerManager::InternalSetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop,
                                     float InFirstDelay)
{
	ClearTimer(InOutHandle);
	// NaN fails this test too; the old timer is already cleared and the handle invalid.
	if (!(InRate > 0.0f)) return;
	FImpl::FTimer T;
	T.Id = GNextTimerId++;
	T.Delegate = InDelegate;
	T.Rate = InRate;
	T.bLoop = InbLoop;
	T.StartTime = Impl->InternalTime;
	T.ExpireTime = Impl->InternalTime + static_cast<double>(InFirstDelay >= 0.0f ? InFirstDelay : InRate);
	T.Order = Impl->NextOrder++;
	// The clock has already advanced when a callback runs, so without this mark a timer that keeps
	// setting itself with a first delay of 0 would fire endlessly within one tick.
	T.bPending = Impl->bTicking;
	Impl->Timers.push_back(std::move(T));
	InOutHandle.Handle = Impl->Timers.back().Id;
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	if (InHandle.IsValid()) Impl->Remove(InHandle.Handle);
	InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
	if (!Object) return;
	std::erase_if(Impl->Timers, [Object](const FImpl::FTimer& T) { return T.Delegate.GetUserObject() == Object; });
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const { return InHandle.IsValid() && Impl->Find(InHandle.Handle); }

bool FTimerManager::TimerExists(FTimerHandle InHandle) const { return IsTimerActive(InHandle); }

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
	const FImpl::FTimer* T = InHandle.IsValid() ? Impl->Find(InHandle.Handle) : nullptr;
	return T ? static_cast<float>(T->ExpireTime - Impl->InternalTime) : -1.0f;
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
	const FImpl::FTimer* T = InHandle.IsValid() ? Impl->Find(InHandle.Handle) : nullptr;
	return T ? static_cast<float>(Impl->InternalTime - T->StartTime) : -1.0f;
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
	const FImpl::FTimer* T = InHandle.IsValid() ? Impl->Find(InHandle.Handle) : nullptr;
	return T ? T->Rate : -1.0f;
}

int32 FTimerManager::GetNumTimers() const { return static_cast<int32>(Impl->Timers.size()); }

void FTimerManager::Tick(float DeltaTime)
{
	if (Impl->bTicking) return;
	Impl->InternalTime += static_cast<double>(DeltaTime);
	Impl->bTicking = true;
	for (;;)
	{
		// The next timer due: earliest expiry first, then the one set first.
		FImpl::FTimer* Next = nullptr;
		for (FImpl::FTimer& T : Impl->Timers)
		{
			if (T.bPending || T.ExpireTime > Impl->InternalTime) continue;
			if (!Next || T.ExpireTime < Next->ExpireTime || (T.ExpireTime == Next->ExpireTime && T.Order < Next->Order))
				Next = &T;
		}
		if (!Next) break;
		const uint64 Id = Next->Id;
		if (!Next->Delegate.IsBound())
		{
			// Its object is gone.
			Impl->Remove(Id);
			continue;
		}
		// Copied because the callback can erase this entry or make the vector reallocate.
		const FTimerDelegate Delegate = Next->Delegate;
		const double FiredAt = Next->ExpireTime;
		if (Next->bLoop)
		{
			// Stepping from the old expiry, not from the current time, keeps the period from
			// drifting. With a rate of 0.25 and a tick from 0 to 0.8, the timer is called for
			// 0.25, 0.5 and 0.75, then waits for 1.0.
			Next->ExpireTime += static_cast<double>(Next->Rate);
			Next->StartTime = FiredAt;
		}
		else
		{
			// Removed before the call, so the callback sees the timer as inactive and can set the
			// same handle again.
			Impl->Remove(Id);
		}
		// The callback may set or clear any timer, this one included.
		Delegate.Execute();
	}
	for (FImpl::FTimer& T : Impl->Timers) T.bPending = false;
	Impl->bTicking = false;
}
