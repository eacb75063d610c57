/*
 * Steps timed menu actions once per frame and writes their values into the rows. The queue works
 * on its front action until one reports that it needs more time; parallel and sequence actions run
 * their children by the same Start, Tick and Finish contract, so groups can be nested. State
 * decides what may be called next, which is why each Tick that completes an action also marks it
 * Finished.
 */
#include "UI/MenuController/MenuActionQueue.h"

#include "UI/Widgets/IMenuRow.h"

float EaseInQuad(float T) { return T * T; }

float EaseOutQuad(float T) { return 1.0f - (1.0f - T) * (1.0f - T); }

// At T = 0.25 the ease-out part gives 0.4375 x 0.25 and the ease-in part 0.0625 x 0.75, together
// 0.15625.
float EaseSmoothStep(float T) { return EaseOutQuad(T) * T + EaseInQuad(T) * (1.0f - T); }

namespace
{
float Interpolate(float From, float To, float Alpha) { return From + (To - From) * Alpha; }

FVector2D Interpolate(const FVector2D& From, const FVector2D& To, float Alpha)
{
	const double A = Alpha;
	return FVector2D(From.X + (To.X - From.X) * A, From.Y + (To.Y - From.Y) * A);
}
}

template <typename ValueType>
void TMenuRowTween<ValueType>::Start()
{
	State = EMenuActionState::Running;
	Elapsed = 0.0f;
	// A row already gone finishes on the first tick.
	if (const TSharedPtr<IMenuRow> Row = Target.Pin()) Apply(*Row, From);
}

template <typename ValueType>
bool TMenuRowTween<ValueType>::Tick(float DeltaTime)
{
	const TSharedPtr<IMenuRow> Row = Target.Pin();
	if (!Row)
	{
		State = EMenuActionState::Finished;
		return true;
	}
	Elapsed += DeltaTime;
	float T = 1.0f;
	// A zero duration leaves T at 1, so the first tick writes the end value and finishes.
	if (Duration > 0.0f)
	{
		T = Elapsed / Duration;
		if (T > 1.0f) T = 1.0f;
		if (T < 0.0f) T = 0.0f;
	}
	// T is already clamped, so a long frame cannot overshoot To. Halfway through a tween from 0 to
	// 1, no curve gives 0.5 and EaseInQuad gives 0.25.
	const float Alpha = Ease ? Ease(T) : T;
	Apply(*Row, Interpolate(From, To, Alpha));
	const bool bFinished = !(Duration > Elapsed);
	if (bFinished) State = EMenuActionState::Finished;
	return bFinished;
}

// Also works on a tween that never started: the row jumps straight to To.
template <typename ValueType>
void TMenuRowTween<ValueType>::Finish()
{
	if (const TSharedPtr<IMenuRow> Row = Target.Pin()) Apply(*Row, To);
	State = EMenuActionState::Finished;
}

// The template's members are defined in this file alone, so other files can link only against the
// value types instantiated here.
template class TMenuRowTween<float>;
template class TMenuRowTween<FVector2D>;

void FMenuOpacityTween::Apply(IMenuRow& Row, const float& Value) const { Row.SetOpacity(Value); }

void FMenuScaleTween::Apply(IMenuRow& Row, const float& Value) const { Row.SetScale(Value); }

void FMenuOffsetTween::Apply(IMenuRow& Row, const FVector2D& Value) const { Row.SetTranslation(Value); }

void FMenuDelayAction::Start()
{
	State = EMenuActionState::Running;
	Elapsed = 0.0f;
}

// Time beyond Duration is not passed on: a 0.1 second delay ticked by 0.06 ends on the second tick
// at 0.12, and the next action in the queue still gets the full 0.06.
bool FMenuDelayAction::Tick(float DeltaTime)
{
	Elapsed += DeltaTime;
	const bool bFinished = Elapsed >= Duration;
	if (bFinished) State = EMenuActionState::Finished;
	return bFinished;
}

void FMenuDelayAction::Finish() { State = EMenuActionState::Finished; }

void FMenuCallAction::Start()
{
	State = EMenuActionState::Running;
	Elapsed = 0.0f;
}

bool FMenuCallAction::Tick(float)
{
	// Still Running during the call: a function that replaces the queue finishes this
	// action through the replacement, which does not call it again.
	if (Function) Function();
	State = EMenuActionState::Finished;
	return true;
}

void FMenuCallAction::Finish() { State = EMenuActionState::Finished; }

void FMenuParallelAction::Start()
{
	State = EMenuActionState::Running;
	Elapsed = 0.0f;
	for (const TSharedPtr<FMenuAction>& Child : Children)
		if (Child) Child->Start();
}

bool FMenuParallelAction::Tick(float DeltaTime)
{
	bool bAllFinished = true;
	for (const TSharedPtr<FMenuAction>& Child : Children)
	{
		if (!Child) continue;
		// Children that are done are left alone while slower ones go on, so tweens of 0.2 and 0.5
		// seconds end the group with the second.
		if (Child->State == EMenuActionState::Running) Child->Tick(DeltaTime);
		if (Child->State != EMenuActionState::Finished) bAllFinished = false;
	}
	if (!bAllFinished) return false;
	State = EMenuActionState::Finished;
	return true;
}

void FMenuParallelAction::Finish()
{
	for (const TSharedPtr<FMenuAction>& Child : Children)
		if (Child && Child->State != EMenuActionState::Finished) Child->Finish();
	State = EMenuActionState::Finished;
}

// Children are not started here; Tick starts each one when its turn comes, so a later tween does
// not write its From value early.
void FMenuSequenceAction::Start()
{
	State = EMenuActionState::Running;
	Elapsed = 0.0f;
	CurrentIndex = 0;
}

bool FMenuSequenceAction::Tick(float DeltaTime)
{
	while (CurrentIndex < Children.Num())
	{
		// A child already Finished is passed over. This matters when a call action inside the
		// sequence replaces the queue: that finishes the whole sequence, and this loop then runs
		// to its end without restarting anything.
		const TSharedPtr<FMenuAction> Child = Children[CurrentIndex];
		if (Child)
		{
			if (Child->State == EMenuActionState::New) Child->Start();
			if (Child->State == EMenuActionState::Running && !Child->Tick(DeltaTime)) return false;
		}
		++CurrentIndex;
	}
	State = EMenuActionState::Finished;
	return true;
}

// Children before CurrentIndex are done. Later ones are finished even if they never started, so
// their tweens jump to the end values, but the functions of pending call actions do not run.
void FMenuSequenceAction::Finish()
{
	for (int32 i = CurrentIndex; i < Children.Num(); ++i)
	{
		const TSharedPtr<FMenuAction>& Child = Children[i];
		if (Child && Child->State != EMenuActionState::Finished) Child->Finish();
	}
	State = EMenuActionState::Finished;
}

void FMenuActionQueue::Tick(float DeltaTime)
{
	while (!Actions.IsEmpty())
	{
		// Kept alive for this step even if the action changes the queue.
		const TSharedPtr<FMenuAction> Front = Actions[0];
		if (Front)
		{
			if (Front->State == EMenuActionState::New) Front->Start();
			if (Front->State == EMenuActionState::Running)
			{
				if (!Front->Tick(DeltaTime)) return;
			}
			else if (Front->State != EMenuActionState::Finished)
			{
				return;
			}
		}
		// After a replacement the front is a different action and must stay. The loop then goes on
		// with the new queue in this same frame.
		if (!Actions.IsEmpty() && Actions[0] == Front) PopFront();
	}
}

void FMenuActionQueue::Replace(TArray<TSharedPtr<FMenuAction>>&& NewActions)
{
	// Clearing first lets the old tweens write their end values before any new action starts, so
	// they cannot overwrite the new ones.
	Clear();
	Actions = MoveTemp(NewActions);
	NewActions.Empty();
}

void FMenuActionQueue::Clear()
{
	for (int32 i = 0; i < Actions.Num(); ++i)
	{
		// The copy keeps the action alive through Finish, even if the array changes meanwhile.
		const TSharedPtr<FMenuAction> Action = Actions[i];
		if (Action && Action->State == EMenuActionState::Running) Action->Finish();
	}
	Actions.Empty();
}

void FMenuActionQueue::PopFront()
{
	if (!Actions.IsEmpty()) Actions.RemoveAt(0, 1, true);
}

void FMenuActionQueue::Append(const TSharedPtr<FMenuAction>& Action) { Actions.Add(Action); }
