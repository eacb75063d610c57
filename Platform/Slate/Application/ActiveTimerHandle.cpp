/*
 * Runs widget timers by period and keeps a process-wide list of them, with a clock value, behind
 * one mutex. A handle decides by itself whether it is due and then calls its delegate. The list
 * holds weak pointers, so registering a timer keeps neither widget nor handle alive, and dead
 * entries stay until they are pruned. Readers get a copy of the list, so they can run timers that
 * register others without holding the lock.
 */
#include "Application/ActiveTimerHandle.h"

#include "Math/UnrealMathUtility.h"

#include <mutex>

FActiveTimerHandle::FActiveTimerHandle(float InExecutionPeriod, FWidgetActiveTimerDelegate InTimerFunction,
                                       double InRegisteredTime)
	: ExecutionPeriod(FMath::Max(InExecutionPeriod, 0.0f)), TimerFunction(std::move(InTimerFunction)),
	  LastTime(InRegisteredTime), NextExecutionTime(InRegisteredTime + FMath::Max(InExecutionPeriod, 0.0f))
{
}

bool FActiveTimerHandle::IsPendingExecution(double CurrentTime) const
{
	return ExecutionPeriod <= 0.0f || CurrentTime >= NextExecutionTime;
}

EActiveTimerReturnType FActiveTimerHandle::ExecuteIfPending(double CurrentTime, float FrameDeltaTime)
{
	if (!TimerFunction.IsBound()) return EActiveTimerReturnType::Stop;
	if (!IsPendingExecution(CurrentTime)) return EActiveTimerReturnType::Continue;
	// A timer without a period runs on every call and gets the frame's time.
	const float Delta = ExecutionPeriod <= 0.0f ? FrameDeltaTime : static_cast<float>(CurrentTime - LastTime);
	LastTime = CurrentTime;
	if (ExecutionPeriod > 0.0f)
	{
		// Steps from the planned time so that delays do not add up: with period 1, due at 10 and
		// run at 10.3, the next is 11. Run at 12.5 instead, 11 has passed, so it becomes 13.5 and
		// missed runs are dropped.
		NextExecutionTime += ExecutionPeriod;
		if (NextExecutionTime <= CurrentTime) NextExecutionTime = CurrentTime + ExecutionPeriod;
	}
	// Held locally: the timer may unregister itself while it runs.
	const FWidgetActiveTimerDelegate Function = TimerFunction;
	return Function.Execute(CurrentTime, Delta);
}

namespace TvSlate
{
namespace
{
struct FTimerRegistry
{
	std::mutex Lock;
	TArray<FRegisteredActiveTimer> Timers;
	double Clock = 0.0;
};
FTimerRegistry& Registry()
{
	static FTimerRegistry* R = new FTimerRegistry;
	return *R;
}
}

void AddActiveTimer(const TSharedRef<SWidget>& Widget, const TSharedRef<FActiveTimerHandle>& Handle)
{
	FTimerRegistry& R = Registry();
	std::lock_guard<std::mutex> Guard(R.Lock);
	R.Timers.Add(FRegisteredActiveTimer{TWeakPtr<SWidget>(Widget), TWeakPtr<FActiveTimerHandle>(Handle)});
}

TArray<FRegisteredActiveTimer> GetActiveTimers()
{
	FTimerRegistry& R = Registry();
	std::lock_guard<std::mutex> Guard(R.Lock);
	return R.Timers;
}

void PruneActiveTimers()
{
	FTimerRegistry& R = Registry();
	std::lock_guard<std::mutex> Guard(R.Lock);
	R.Timers.RemoveAll([](const FRegisteredActiveTimer& T) { return !T.Widget.IsValid() || !T.Handle.IsValid(); });
}

double GetActiveTimerClock()
{
	FTimerRegistry& R = Registry();
	std::lock_guard<std::mutex> Guard(R.Lock);
	return R.Clock;
}

void SetActiveTimerClock(double Time)
{
	FTimerRegistry& R = Registry();
	std::lock_guard<std::mutex> Guard(R.Lock);
	R.Clock = Time;
}
}
