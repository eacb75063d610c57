#pragma once
// The timed actions that animate menu rows and sequence page changes, and the queue that
// runs them one after another.
//
// An action goes New -> Running (Start) -> Finished (its own Tick, or Finish), once.
// Tweens reach their row only through IMenuRow and hold it weakly: a row destroyed
// meanwhile is simply no longer moved. Finish brings an action to its end at once, so a
// queue that is cleared or replaced leaves every row at its tween's end value.
//
// Game thread only.
#include "CoreMinimal.h"
#include "Math/Vector2D.h"

class IMenuRow;

enum class EMenuActionState : uint8
{
	New = 0,
	Running = 1,
	Finished = 2,
};

// An easing curve over [0, 1]; null means linear.
using FMenuEaseFunction = float (*)(float);

float EaseInQuad(float T);
float EaseOutQuad(float T);
// 3t^2 - 2t^3, written as the ease-out curve weighted by t plus the ease-in curve
// weighted by 1 - t.
float EaseSmoothStep(float T);

class FMenuAction : public TSharedFromThis<FMenuAction>
{
public:
	virtual ~FMenuAction() = default;
	// Called once, while State is New.
	virtual void Start() = 0;
	// Called while State is Running; true when finished.
	virtual bool Tick(float DeltaTime) = 0;
	// Ends the action at once.
	virtual void Finish() = 0;

	EMenuActionState State = EMenuActionState::New;
	float Duration = 0.0f;
	float Elapsed = 0.0f;
	FMenuEaseFunction Ease = nullptr;
};

// Moves one value of one row from From to To over Duration.
template <typename ValueType>
class TMenuRowTween : public FMenuAction
{
public:
	TMenuRowTween(const TSharedPtr<IMenuRow>& Row, const ValueType& InFrom, const ValueType& InTo, float InDuration,
	              FMenuEaseFunction InEase)
		: Target(Row), From(InFrom), To(InTo)
	{
		Duration = InDuration;
		Ease = InEase;
	}

	void Start() override;
	bool Tick(float DeltaTime) override;
	void Finish() override;

	TWeakPtr<IMenuRow> Target;
	ValueType From;
	ValueType To;

protected:
	virtual void Apply(IMenuRow& Row, const ValueType& Value) const = 0;
};

class FMenuOpacityTween : public TMenuRowTween<float>
{
public:
	using TMenuRowTween::TMenuRowTween;

protected:
	void Apply(IMenuRow& Row, const float& Value) const override;
};

class FMenuScaleTween : public TMenuRowTween<float>
{
public:
	using TMenuRowTween::TMenuRowTween;

protected:
	void Apply(IMenuRow& Row, const float& Value) const override;
};

// The row's render translation, per component in double precision.
class FMenuOffsetTween : public TMenuRowTween<FVector2D>
{
public:
	using TMenuRowTween::TMenuRowTween;

protected:
	void Apply(IMenuRow& Row, const FVector2D& Value) const override;
};

class FMenuDelayAction : public FMenuAction
{
public:
	explicit FMenuDelayAction(float InDuration) { Duration = InDuration; }

	void Start() override;
	bool Tick(float DeltaTime) override;
	void Finish() override;
};

// Runs its function on its first tick, in the frame it starts. Finish ends it without
// running the function.
class FMenuCallAction : public FMenuAction
{
public:
	explicit FMenuCallAction(TFunction<void()>&& InFunction) : Function(MoveTemp(InFunction)) {}

	void Start() override;
	bool Tick(float DeltaTime) override;
	void Finish() override;

	TFunction<void()> Function;
};

// Runs its children together; finished when all of them are. Null children are skipped.
class FMenuParallelAction : public FMenuAction
{
public:
	explicit FMenuParallelAction(TArray<TSharedPtr<FMenuAction>>&& InChildren) : Children(MoveTemp(InChildren)) {}

	void Start() override;
	bool Tick(float DeltaTime) override;
	void Finish() override;

	TArray<TSharedPtr<FMenuAction>> Children;
};

// Runs its children in order; when one finishes, the next starts in the same tick with the
// same time. Null children are skipped.
class FMenuSequenceAction : public FMenuAction
{
public:
	explicit FMenuSequenceAction(TArray<TSharedPtr<FMenuAction>>&& InChildren) : Children(MoveTemp(InChildren)) {}

	void Start() override;
	bool Tick(float DeltaTime) override;
	void Finish() override;

	TArray<TSharedPtr<FMenuAction>> Children;
	int32 CurrentIndex = 0;
};

class FMenuActionQueue
{
public:
	// Runs the front actions for one frame. Whenever one finishes the next is started and
	// ticked at once with the whole DeltaTime, so several can finish in one frame. An
	// action may change the queue while it runs (a call action replacing it, say); the
	// action it was running is then not popped.
	void Tick(float DeltaTime);
	// Finishes and drops what is queued, then takes over NewActions' storage (leaving it empty).
	void Replace(TArray<TSharedPtr<FMenuAction>>&& NewActions);
	// Finishes the running actions in queue order, then drops every action; those that
	// never started leave no trace.
	void Clear();
	void PopFront();
	// Queues the action after everything already queued; allowed while the queue ticks.
	void Append(const TSharedPtr<FMenuAction>& Action);

	// Front first.
	TArray<TSharedPtr<FMenuAction>> Actions;
};
