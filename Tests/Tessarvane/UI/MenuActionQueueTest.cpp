/*
 * Ticks menu easings, tweens, the action queue and the action groups by hand with fixed time
 * steps, and checks what they write to a fake row. An action goes from New to Running to Finished:
 * Start applies a tween's first value, Tick advances it and returns true once it is done, and
 * Finish jumps to its end value. The queue and the sequence work through their actions in order
 * and hand the same whole delta time to each one reached in a tick, while the parallel group ticks
 * its children together. Most steps are binary fractions or leave a margin, so that ends are met
 * without rounding trouble.
 */
#include "UI/MenuController/MenuActionQueue.h"
#include "UI/Widgets/IMenuRow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A row that keeps what the actions set and counts the calls.
class FFakeRow : public IMenuRow
{
public:
	void SetTranslation(const FVector2D& In) override
	{
		Translation = In;
		++Writes;
	}
	FVector2D GetTranslation() const override { return Translation; }
	void SetOpacity(float In) override
	{
		Opacity = In;
		++Writes;
	}
	float GetOpacity() const override { return Opacity; }
	void SetScale(float In) override
	{
		Scale = In;
		++Writes;
	}
	float GetScale() const override { return Scale; }
	// The rest of the interface does nothing and is not counted in Writes.
	void SetHighlighted(bool) override {}
	void Activate() override {}
	void Adjust(int32) override {}
	void ClearHighlight() override {}
	bool IsLocked() const override { return false; }
	bool IsHovered() const override { return false; }

	// The tests never animate to -7, so a field still holding it was not written.
	FVector2D Translation = FVector2D(-7.0, -7.0);
	float Opacity = -7.0f;
	float Scale = -7.0f;
	// One count for all three setters. It also reveals a write that repeats the value already
	// there.
	int32 Writes = 0;
};

using FActions = TArray<TSharedPtr<FMenuAction>>;

// Without an Ease the tween is linear: 0 to 1 over 1 s stands at 0.25 after 0.25 s.
TSharedPtr<FMenuAction> Opacity(const TSharedPtr<FFakeRow>& Row, float From, float To, float Duration,
                                FMenuEaseFunction Ease = nullptr)
{
	return MakeShared<FMenuOpacityTween>(Row, From, To, Duration, Ease);
}

TSharedPtr<FMenuAction> Offset(const TSharedPtr<FFakeRow>& Row, FVector2D From, FVector2D To, float Duration)
{
	return MakeShared<FMenuOffsetTween>(Row, From, To, Duration, nullptr);
}

// Function may be empty; such a call still finishes when its turn comes.
TSharedPtr<FMenuAction> Call(TFunction<void()> Function) { return MakeShared<FMenuCallAction>(MoveTemp(Function)); }

// Keeps null entries, which several tests pass on purpose.
FActions List(std::initializer_list<TSharedPtr<FMenuAction>> Actions)
{
	FActions Out;
	for (const TSharedPtr<FMenuAction>& A : Actions) Out.Add(A);
	return Out;
}
}

TEST(MenuEasing, CurvesMeetTheirValues)
{
	struct FCase
	{
		FMenuEaseFunction Ease;
		float T;
		float Expected;
	};
	// Smooth step gives 0, 0.5 and 1 at those same inputs, just as a straight line would. The 0.25
	// case tells them apart: 3 * 0.0625 - 2 * 0.015625 = 0.15625.
	const FCase Cases[] = {
		{&EaseSmoothStep, 0.0f, 0.0f}, {&EaseSmoothStep, 0.5f, 0.5f}, {&EaseSmoothStep, 1.0f, 1.0f},
		{&EaseSmoothStep, 0.25f, 0.15625f}, {&EaseInQuad, 0.5f, 0.25f}, {&EaseOutQuad, 0.5f, 0.75f},
		{&EaseInQuad, 1.0f, 1.0f}, {&EaseOutQuad, 0.0f, 0.0f},
	};
	for (const FCase& Case : Cases) EXPECT_FLOAT_EQ(Case.Ease(Case.T), Case.Expected) << Case.T;
}

TEST(MenuTween, ZeroDurationAppliesItsEndOnTheFirstTick)
{
	const TSharedPtr<FFakeRow> Row = MakeShared<FFakeRow>();
	FMenuScaleTween Tween(Row, 0.5f, 2.0f, 0.0f, nullptr);
	// Start writes the first value even when there is no duration; the end waits for a Tick, for
	// which a delta of zero is enough.
	Tween.Start();
	EXPECT_EQ(Tween.State, EMenuActionState::Running);
	EXPECT_EQ(Row->Scale, 0.5f);
	EXPECT_TRUE(Tween.Tick(0.0f));
	EXPECT_EQ(Tween.State, EMenuActionState::Finished);
	EXPECT_EQ(Row->Scale, 2.0f);
}

TEST(MenuTween, EasesFromItsStartAndOffsetsKeepDoublePrecision)
{
	const TSharedPtr<FFakeRow> Row = MakeShared<FFakeRow>();
	FMenuOpacityTween Fade(Row, 0.0f, 0.8f, 1.0f, &EaseInQuad);
	Fade.Start();
	EXPECT_EQ(Row->Opacity, 0.0f);
	EXPECT_FALSE(Fade.Tick(0.5f));
	// Half the time squared is 0.25, and 0.25 * 0.8 = 0.2. At 0.75 s the factor is 0.5625.
	EXPECT_FLOAT_EQ(Row->Opacity, 0.2f);
	EXPECT_FALSE(Fade.Tick(0.25f));
	EXPECT_FLOAT_EQ(Row->Opacity, 0.8f * 0.5625f);
	EXPECT_TRUE(Fade.Tick(0.25f));
	EXPECT_FLOAT_EQ(Row->Opacity, 0.8f);

	// Far from the origin a float could not hold the half step.
	FMenuOffsetTween Slide(Row, FVector2D(1.0e9, -2.0), FVector2D(1.0e9 + 1.0, 2.0), 2.0f, nullptr);
	// Near 1.0e9 neighbouring floats are 64 apart. Halfway through, X has to be 1.0e9 + 0.5
	// exactly, and Y passes from -2 to 2 through 0.
	Slide.Start();
	EXPECT_FALSE(Slide.Tick(1.0f));
	EXPECT_EQ(Row->Translation.X, 1.0e9 + 0.5);
	EXPECT_EQ(Row->Translation.Y, 0.0);
}

TEST(MenuTween, RowDestroyedBeforeStartIsNeverTouchedAndFinishesOnItsFirstTick)
{
	TSharedPtr<FFakeRow> Row = MakeShared<FFakeRow>();
	FMenuOpacityTween Tween(Row, 0.0f, 1.0f, 0.5f, nullptr);
	const TWeakPtr<IMenuRow> Watch = Tween.Target;
	Row.Reset();
	// Shows that the tween holds its row weakly: the test's pointer was the only owner.
	ASSERT_FALSE(Watch.IsValid());

	Tween.Start();
	EXPECT_EQ(Tween.State, EMenuActionState::Running);
	EXPECT_TRUE(Tween.Tick(0.1f));
	EXPECT_EQ(Tween.State, EMenuActionState::Finished);
	// No time was added, so the missing row is noticed before the tween advances.
	EXPECT_EQ(Tween.Elapsed, 0.0f);
}

TEST(MenuTween, RowDestroyedMidwayStopsTheTweenWithoutApplyingAnything)
{
	TSharedPtr<FFakeRow> Row = MakeShared<FFakeRow>();
	FMenuActionQueue Queue;
	Queue.Append(Opacity(Row, 0.0f, 1.0f, 1.0f));
	Queue.Tick(0.25f);
	EXPECT_FLOAT_EQ(Row->Opacity, 0.25f);
	Row.Reset();
	// The tween has 0.75 s left, yet it leaves the queue at once because its row is gone.
	Queue.Tick(0.25f);
	EXPECT_TRUE(Queue.Actions.IsEmpty());

	// Finish on a gone row only ends the action.
	TSharedPtr<FFakeRow> Other = MakeShared<FFakeRow>();
	FMenuScaleTween Grow(Other, 1.0f, 2.0f, 1.0f, nullptr);
	Grow.Start();
	Other.Reset();
	Grow.Finish();
	EXPECT_EQ(Grow.State, EMenuActionState::Finished);
}

TEST(MenuActionQueue, NextActionStartsInTheSameFrameWithTheWholeDeltaTime)
{
	const TSharedPtr<FFakeRow> Row = MakeShared<FFakeRow>();
	FMenuActionQueue Queue;
	Queue.Replace(List({Opacity(Row, 0.0f, 1.0f, 0.1f), Offset(Row, FVector2D(0.0, 0.0), FVector2D(100.0, -40.0), 1.0f)}));

	// The fade needs only 0.1 s, but the slide gets the full 0.5 s and not the 0.4 s left over, so
	// X is 50 and not 40.
	Queue.Tick(0.5f);
	EXPECT_EQ(Row->Opacity, 1.0f);
	ASSERT_EQ(Queue.Actions.Num(), 1);
	EXPECT_EQ(Queue.Actions[0]->State, EMenuActionState::Running);
	EXPECT_DOUBLE_EQ(Row->Translation.X, 50.0);
	EXPECT_DOUBLE_EQ(Row->Translation.Y, -20.0);

	Queue.Tick(0.5f);
	EXPECT_TRUE(Queue.Actions.IsEmpty());
	EXPECT_DOUBLE_EQ(Row->Translation.X, 100.0);
}

TEST(MenuActionQueue, CallAfterADelayRunsInTheFrameTheDelayEnds)
{
	int32 Calls = 0;
	FMenuActionQueue Queue;
	Queue.Append(MakeShared<FMenuDelayAction>(0.2f));
	Queue.Append(Call([&Calls] { ++Calls; }));
	// An empty function must neither crash nor hold up the queue.
	Queue.Append(Call(nullptr));
	Queue.Tick(0.1f);
	EXPECT_EQ(Calls, 0);
	// The delay reaches 0.3 s of its 0.2 s, and both calls behind it run in this same tick.
	Queue.Tick(0.2f);
	EXPECT_EQ(Calls, 1);
	EXPECT_TRUE(Queue.Actions.IsEmpty());
}

TEST(MenuActionQueue, CallThatReplacesTheQueueRunsOnceAndTheNewFrontStartsAtOnce)
{
	const TSharedPtr<FFakeRow> Row = MakeShared<FFakeRow>();
	FMenuActionQueue Queue;
	int32 Calls = 0;
	const TSharedPtr<FMenuAction> Replacement = Opacity(Row, 0.0f, 1.0f, 1.0f);
	// The call swaps out the queue that is running it, so the queue must cope with its front
	// action being removed in the middle of a tick.
	Queue.Append(Call([&] {
		++Calls;
		Queue.Replace(List({Replacement}));
	}));
	// Its values lie outside the replacement's range, so a stray write would show in the row's
	// opacity.
	const TSharedPtr<FMenuAction> Dropped = Opacity(Row, 5.0f, 6.0f, 1.0f);
	Queue.Append(Dropped);

	Queue.Tick(0.25f);
	EXPECT_EQ(Calls, 1);
	ASSERT_EQ(Queue.Actions.Num(), 1);
	EXPECT_EQ(Queue.Actions[0], Replacement);
	EXPECT_EQ(Replacement->State, EMenuActionState::Running);
	// The replacement started within the same tick and received the whole 0.25 s.
	EXPECT_FLOAT_EQ(Row->Opacity, 0.25f);
	// Dropped before it started: it never touched the row.
	EXPECT_EQ(Dropped->State, EMenuActionState::New);

	Queue.Tick(0.25f);
	EXPECT_EQ(Calls, 1);
	EXPECT_FLOAT_EQ(Row->Opacity, 0.5f);
}

TEST(MenuActionQueue, ActionsAppendedWhileTickingRunInTheSameFrame)
{
	FMenuActionQueue Queue;
	TArray<int32> Order;
	Queue.Append(Call([&] {
		Order.Add(1);
		// Appending goes behind the action already waiting, hence 1, 2, 3. The tick has to look at
		// the live list, not at a copy taken when it began.
		Queue.Append(Call([&] { Order.Add(3); }));
	}));
	Queue.Append(Call([&] { Order.Add(2); }));
	Queue.Tick(0.016f);
	EXPECT_EQ(Order, (TArray<int32>{1, 2, 3}));
	EXPECT_TRUE(Queue.Actions.IsEmpty());
}

TEST(MenuActionQueue, ClearFinishesRunningTweensAndLeavesUnstartedOnesAlone)
{
	const TSharedPtr<FFakeRow> Faded = MakeShared<FFakeRow>();
	const TSharedPtr<FFakeRow> Waiting = MakeShared<FFakeRow>();
	FMenuActionQueue Queue;
	Queue.Append(Opacity(Faded, 0.0f, 0.9f, 1.0f));
	Queue.Append(Opacity(Waiting, 0.0f, 0.9f, 1.0f));
	Queue.Tick(0.3f);
	// 0.3 of the way to 0.9. Only the front action has started, so Waiting is untouched.
	ASSERT_FLOAT_EQ(Faded->Opacity, 0.27f);

	Queue.Clear();
	EXPECT_TRUE(Queue.Actions.IsEmpty());
	// Clear also gives back the array's memory, not just its entries.
	EXPECT_EQ(Queue.Actions.Max(), 0);
	EXPECT_EQ(Faded->Opacity, 0.9f);
	// An unstarted tween is dropped without its end being applied, unlike in
	// FMenuSequenceAction::Finish.
	EXPECT_EQ(Waiting->Writes, 0);
	EXPECT_EQ(Waiting->Opacity, -7.0f);
}

TEST(MenuActionQueue, ReplaceFinishesWhatRunsAndTakesTheGivenArray)
{
	const TSharedPtr<FFakeRow> Row = MakeShared<FFakeRow>();
	FMenuActionQueue Queue;
	Queue.Append(Offset(Row, FVector2D(0.0, 0.0), FVector2D(10.0, 10.0), 1.0f));
	Queue.Tick(0.5f);

	FActions Next = List({MakeShared<FMenuDelayAction>(1.0f), nullptr});
	Queue.Replace(MoveTemp(Next));
	// Replace takes over the array's contents and leaves the caller's array empty.
	EXPECT_TRUE(Next.IsEmpty());
	// The slide was halfway, at (5, 5); Replace finished it before installing the new actions.
	EXPECT_EQ(Row->Translation, FVector2D(10.0, 10.0));
	ASSERT_EQ(Queue.Actions.Num(), 2);
	// A null entry is skipped rather than stalling the queue.
	Queue.Tick(1.0f);
	EXPECT_TRUE(Queue.Actions.IsEmpty());
}

TEST(MenuGroups, SequenceRunsItsTweensOneAfterTheOtherSkippingNulls)
{
	const TSharedPtr<FFakeRow> First = MakeShared<FFakeRow>();
	const TSharedPtr<FFakeRow> Second = MakeShared<FFakeRow>();
	FMenuSequenceAction Sequence(List({Opacity(First, 0.0f, 1.0f, 0.5f), nullptr, Opacity(Second, 0.0f, 1.0f, 0.5f)}));
	Sequence.Start();
	// Start begins only the first tween, so the second row has no start value yet.
	EXPECT_EQ(Second->Writes, 0);
	EXPECT_FALSE(Sequence.Tick(0.25f));
	EXPECT_FLOAT_EQ(First->Opacity, 0.5f);
	EXPECT_EQ(Second->Writes, 0);
	// The first ends and the second starts and advances by the same 0.375 s.
	EXPECT_FALSE(Sequence.Tick(0.375f));
	EXPECT_EQ(First->Opacity, 1.0f);
	// The second tween gets the whole step: 0.375 of 0.5 s is 0.75.
	EXPECT_FLOAT_EQ(Second->Opacity, 0.75f);
	// The null keeps its place at index 1, so the second tween is number 2.
	EXPECT_EQ(Sequence.CurrentIndex, 2);
	EXPECT_TRUE(Sequence.Tick(0.125f));
	EXPECT_EQ(Sequence.State, EMenuActionState::Finished);
	EXPECT_EQ(Second->Opacity, 1.0f);
}

TEST(MenuGroups, SequenceFinishBringsTheRestToTheirEndsEvenUnstartedOnes)
{
	const TSharedPtr<FFakeRow> First = MakeShared<FFakeRow>();
	const TSharedPtr<FFakeRow> Second = MakeShared<FFakeRow>();
	int32 Calls = 0;
	FMenuSequenceAction Sequence(List({Opacity(First, 0.0f, 1.0f, 1.0f), Call([&Calls] { ++Calls; }),
	                                   Opacity(Second, 0.0f, 0.4f, 1.0f)}));
	Sequence.Start();
	Sequence.Tick(0.5f);
	Sequence.Finish();
	EXPECT_EQ(Sequence.State, EMenuActionState::Finished);
	EXPECT_EQ(First->Opacity, 1.0f);
	// Finish applies the end value of a tween that never started, whereas the queue's Clear leaves
	// such a tween alone.
	EXPECT_EQ(Second->Opacity, 0.4f);
	// Finishing does not run a pending call, so menu code cannot rely on it happening when a
	// sequence is cut short.
	EXPECT_EQ(Calls, 0);
}

TEST(MenuGroups, ParallelFinishesWithItsLongestChild)
{
	const TSharedPtr<FFakeRow> Row = MakeShared<FFakeRow>();
	const TSharedPtr<FMenuAction> Short = Opacity(Row, 0.0f, 1.0f, 0.2f);
	const TSharedPtr<FMenuAction> Middle = MakeShared<FMenuScaleTween>(Row, 1.0f, 2.0f, 0.3f, nullptr);
	const TSharedPtr<FMenuAction> Long = Offset(Row, FVector2D(0.0, 0.0), FVector2D(0.0, 50.0), 0.5f);
	FMenuParallelAction Parallel(List({Short, nullptr, Middle, Long}));
	Parallel.Start();
	// Every child starts together, so the first values are on the row before any Tick.
	EXPECT_EQ(Row->Opacity, 0.0f);
	EXPECT_EQ(Row->Scale, 1.0f);

	// The running totals are 0.25, 0.375 and 0.5 s against durations of 0.2, 0.3 and 0.5 s, so
	// each tick ends exactly one child and only the last ends the group.
	EXPECT_FALSE(Parallel.Tick(0.25f));
	EXPECT_EQ(Short->State, EMenuActionState::Finished);
	EXPECT_EQ(Middle->State, EMenuActionState::Running);
	EXPECT_FALSE(Parallel.Tick(0.125f));
	EXPECT_EQ(Middle->State, EMenuActionState::Finished);
	EXPECT_EQ(Long->State, EMenuActionState::Running);
	EXPECT_TRUE(Parallel.Tick(0.125f));
	EXPECT_EQ(Parallel.State, EMenuActionState::Finished);
	EXPECT_EQ(Row->Translation, FVector2D(0.0, 50.0));

	// An empty group has nothing to wait for.
	FMenuParallelAction Empty(FActions{});
	Empty.Start();
	// Even an empty group reports its end through Tick, and not already on Start.
	EXPECT_TRUE(Empty.Tick(0.0f));
}

TEST(MenuGroups, ParallelFinishEndsTheChildrenStillRunning)
{
	const TSharedPtr<FFakeRow> Row = MakeShared<FFakeRow>();
	FMenuParallelAction Parallel(List({Opacity(Row, 0.0f, 0.6f, 1.0f), MakeShared<FMenuScaleTween>(Row, 1.0f, 3.0f, 0.1f, nullptr)}));
	Parallel.Start();
	// Long enough to end the 0.1 s scale tween while the fade is only halfway.
	Parallel.Tick(0.5f);
	EXPECT_EQ(Row->Scale, 3.0f);
	// Taken after the tick, so that the difference counts only what Finish writes: one opacity.
	const int32 WritesBefore = Row->Writes;
	Parallel.Finish();
	EXPECT_EQ(Row->Opacity, 0.6f);
	// The finished scale tween is not applied again.
	EXPECT_EQ(Row->Writes, WritesBefore + 1);
	EXPECT_EQ(Parallel.State, EMenuActionState::Finished);
}
