// The menu action queue driving the real row widgets through IMenuRow: what a flight, a
// fade and a pulse leave on the widgets, a cleared queue, and a row that goes away while
// its tween runs.
#include "MenuWidgetsTestSupport.h"
#include "UI/MenuController/MenuActionQueue.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "UI/Widgets/STessarvaneValueItem.h"

#include <gtest/gtest.h>

using namespace MenuWidgetsTesting;

namespace
{
TArray<TSharedPtr<FMenuAction>> Entrance(const TSharedPtr<IMenuRow>& Row)
{
	return {MakeShared<FMenuOffsetTween>(Row, FVector2D(300.0, -40.0), FVector2D::ZeroVector, 1.0f, nullptr),
	        MakeShared<FMenuOpacityTween>(Row, 0.0f, 1.0f, 0.5f, nullptr),
	        MakeShared<FMenuScaleTween>(Row, 0.5f, 1.0f, 1.0f, &EaseOutQuad)};
}
}

TEST(RowTweens, AnEntranceMovesFadesAndScalesBothKindsOfRow)
{
	RegisterMenuFonts();
	TSharedRef<STessarvaneMenuItem> Plain = SNew(STessarvaneMenuItem);
	TSharedRef<STessarvaneValueItem> Value = SNew(STessarvaneValueItem);
	for (const TSharedPtr<IMenuRow>& Row : {TSharedPtr<IMenuRow>(Plain), TSharedPtr<IMenuRow>(Value)})
	{
		FMenuActionQueue Queue;
		Queue.Append(MakeShared<FMenuParallelAction>(Entrance(Row)));
		Queue.Tick(0.25f);
		SWidget& Widget = *std::dynamic_pointer_cast<SWidget>(Row);
		EXPECT_FLOAT_EQ(Widget.GetRenderOpacity(), 0.5f);
		ASSERT_TRUE(Widget.GetRenderTransform().IsSet());
		const FSlateRenderTransform& T = Widget.GetRenderTransform().GetValue();
		EXPECT_NEAR(T.GetTranslation().X, 225.0, 1e-4);
		EXPECT_NEAR(T.GetTranslation().Y, -30.0, 1e-4);
		// Ease-out: 1 - 0.75^2 of the way.
		EXPECT_NEAR(T.GetScale2D().X, 0.5 + 0.5 * (1.0 - 0.5625), 1e-5);
		EXPECT_EQ(Widget.GetRenderTransformPivot(), FVector2D(0.5, 0.5));

		// Cleared half-way, the row is left at the end of every tween.
		Queue.Clear();
		EXPECT_EQ(Row->GetOpacity(), 1.0f);
		EXPECT_EQ(Row->GetTranslation(), FVector2D::ZeroVector);
		EXPECT_EQ(Row->GetScale(), 1.0f);
		EXPECT_EQ(Widget.GetRenderOpacity(), 1.0f);
	}
}

TEST(RowTweens, ATweenWhoseRowIsGoneFinishesOnItsFirstTickWithoutTouchingAnything)
{
	RegisterMenuFonts();
	TSharedPtr<STessarvaneMenuItem> Row = SNew(STessarvaneMenuItem);
	TSharedRef<FMenuOpacityTween> Fade =
		MakeShared<FMenuOpacityTween>(TSharedPtr<IMenuRow>(Row), 1.0f, 0.0f, 1.0f, nullptr);
	FMenuActionQueue Queue;
	Queue.Append(Fade);
	Queue.Append(MakeShared<FMenuDelayAction>(10.0f));
	Row.Reset();
	// Started on the first tick, it finds no row and finishes there; the next action
	// starts in the same frame.
	Queue.Tick(0.1f);
	EXPECT_EQ(Fade->State, EMenuActionState::Finished);
	ASSERT_EQ(Queue.Actions.Num(), 1);
	EXPECT_EQ(Queue.Actions[0]->State, EMenuActionState::Running);

	// On its own: Start leaves it running (it does not finish there), the first Tick ends it.
	FMenuScaleTween Pulse(nullptr, 1.0f, 2.0f, 1.0f, nullptr);
	Pulse.Start();
	EXPECT_EQ(Pulse.State, EMenuActionState::Running);
	EXPECT_TRUE(Pulse.Tick(0.0f));
	EXPECT_EQ(Pulse.State, EMenuActionState::Finished);
}
