#pragma once
// A widget's active timer: a delegate the application runs every period (0: every frame)
// while it answers Continue.
#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Delegates/DelegateCombinations.h"
#include "Templates/SharedPointer.h"
#include "Types/SlateEnums.h"

// Current application time (seconds) and the time since the timer last ran.
DECLARE_DELEGATE_RetVal_TwoParams(EActiveTimerReturnType, FWidgetActiveTimerDelegate, double, float);

class SWidget;

class FActiveTimerHandle
{
public:
	FActiveTimerHandle(float InExecutionPeriod, FWidgetActiveTimerDelegate InTimerFunction, double InRegisteredTime);

	float GetExecutionPeriod() const { return ExecutionPeriod; }
	// Whether the delegate can run (its object still lives).
	bool IsBound() const { return TimerFunction.IsBound(); }
	bool IsPendingExecution(double CurrentTime) const;
	// Runs the delegate when its period has passed; a delegate whose object is gone
	// answers Stop. FrameDeltaTime is passed to timers of period 0; others get the time
	// since they last ran (or were registered).
	EActiveTimerReturnType ExecuteIfPending(double CurrentTime, float FrameDeltaTime);

private:
	float ExecutionPeriod;
	FWidgetActiveTimerDelegate TimerFunction;
	double LastTime;
	double NextExecutionTime;
};

// The timers of all widgets, in registration order; the application runs them.
namespace TvSlate
{
struct FRegisteredActiveTimer
{
	TWeakPtr<SWidget> Widget;
	TWeakPtr<FActiveTimerHandle> Handle;
};
void AddActiveTimer(const TSharedRef<SWidget>& Widget, const TSharedRef<FActiveTimerHandle>& Handle);
TArray<FRegisteredActiveTimer> GetActiveTimers();
// Drops entries whose widget or handle is gone.
void PruneActiveTimers();
// The application's time, for timers registered now.
double GetActiveTimerClock();
void SetActiveTimerClock(double Time);
}
