// Hit testing, hover and mouse routing.
#include "SlateTestWidgets.h"
#include "Testing/SlateTestKit.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"

#include <gtest/gtest.h>

namespace
{
// A full-window layer over a leaf, as a click-swallowing blocker lies over menu rows.
struct FLayered
{
	// Members are built in this order and destroyed in reverse, so the kit exists before the
	// widgets and outlasts these references to them.
	FSlateTestKit Kit{FVector2D(200, 100)};
	// Only the lower leaf handles the mouse. A click that comes back unhandled therefore shows
	// that the lower leaf was not asked.
	TSharedRef<STestLeaf> Below = SNew(STestLeaf).bHandleMouse(true);
	TSharedRef<STestLeaf> Above = SNew(STestLeaf);
	FLayered()
	{
		// Later overlay slots lie on top, so Above covers Below over the whole window.
		Kit.SetContent(SNew(SOverlay) + SOverlay::Slot()[Below] + SOverlay::Slot()[Above]);
		// Hits are looked up in what a frame has laid out, so a frame has to run before a test can
		// query or click.
		Kit.Tick();
	}
};
}

TEST(HitTest, TheTopLayerIsHitAndEachVisibilityDecidesWhoTakesHits)
{
	struct FCase
	{
		EVisibility AboveVisibility;
		bool bAboveHit;
	};
	const FCase Cases[] = {
		{EVisibility::Visible, true},
		{EVisibility::Hidden, false},
		{EVisibility::Collapsed, false},
		{EVisibility::HitTestInvisible, false},
		{EVisibility::SelfHitTestInvisible, false},
	};
	for (const FCase& C : Cases)
	{
		// Each case gets its own rig, so no visibility or hover carries over from the case before.
		FLayered L;
		L.Above->SetVisibility(C.AboveVisibility);
		// The new visibility counts for hit testing once a frame has run with it.
		L.Kit.Tick();
		const FWidgetPath Path = L.Kit.App().LocateWidgetUnder(FVector2D(100, 50));
		// The path is valid even where Above takes no hit, because Below is then found at the same
		// point.
		ASSERT_TRUE(Path.IsValid()) << *C.AboveVisibility.ToString();
		EXPECT_EQ(Path.GetLastWidget().Widget.Get() == &*L.Above, C.bAboveHit) << *C.AboveVisibility.ToString();
	}
}

TEST(HitTest, ChildrenOfAHitTestInvisibleWidgetTakeNoHitsButThoseOfASelfHitTestInvisibleOneDo)
{
	for (const bool bSelfOnly : {false, true})
	{
		FSlateTestKit Kit(FVector2D(100, 100));
		TSharedRef<STestLeaf> Inner = SNew(STestLeaf);
		TSharedRef<SBox> Box = SNew(SBox)[Inner];
		// In both cases the box itself cannot be hit. Only what happens to its child differs, so
		// bSelfOnly is also the expected result.
		Box->SetVisibility(bSelfOnly ? EVisibility::SelfHitTestInvisible : EVisibility::HitTestInvisible);
		Kit.SetContent(Box);
		Kit.Tick();
		const FWidgetPath Path = Kit.App().LocateWidgetUnder(FVector2D(50, 50));
		EXPECT_EQ(Path.IsValid() && Path.GetLastWidget().Widget.Get() == &*Inner, bSelfOnly);
	}
}

TEST(HitTest, RenderTransformsMoveTheHitAreaAndClippingCutsItOff)
{
	FSlateTestKit Kit(FVector2D(300, 100));
	TSharedRef<STestLeaf> Moved = SNew(STestLeaf).Size(FVector2D(20, 20));
	TSharedRef<STestLeaf> Clipped = SNew(STestLeaf).Size(FVector2D(200, 20));
	// The rows are 20 high each: Moved lies at y 0 to 20 and the clipping box at y 20 to 40, so y
	// = 10 and y = 30 below pick one row each.
	Kit.SetContent(SNew(SVerticalBox)
	               + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)[Moved]
	               + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)
	               [SNew(SBox).WidthOverride(50.0f).Clipping(EWidgetClipping::ClipToBounds)[Clipped]]);
	// The scale stays 1 and the shift is 100 to the right, so the hit area goes from x 0 to 20 to
	// x 100 to 120 while the layout slot stays where it was.
	Moved->SetRenderTransform(FSlateRenderTransform(1.0f, FVector2D(100, 0)));
	Kit.Tick();
	auto HitIs = [&](const FVector2D& P, const SWidget* W)
	{
		const FWidgetPath Path = Kit.App().LocateWidgetUnder(P);
		// Validity is checked first, since a point that hits nothing may have no last widget to
		// compare.
		return Path.IsValid() && Path.GetLastWidget().Widget.Get() == W;
	};
	EXPECT_FALSE(HitIs(FVector2D(10, 10), &*Moved));
	EXPECT_TRUE(HitIs(FVector2D(110, 10), &*Moved));
	// x = 40 is inside the 50 wide box, while x = 80 is beyond its edge although the leaf asks for
	// a width of 200.
	EXPECT_TRUE(HitIs(FVector2D(40, 30), &*Clipped));
	EXPECT_FALSE(HitIs(FVector2D(80, 30), &*Clipped));
	// The local position of a hit goes through the transform.
	Kit.Press(FVector2D(115, 5));
	Kit.Release(FVector2D(115, 5));
	EXPECT_EQ(Moved->Downs, 1);
	// The shift is taken off the window position: 115 - 100 = 15, and y stays 5.
	EXPECT_EQ(Moved->LastLocalHit, FVector2D(15, 5));
}

TEST(HitTest, PressesBubbleUpUntilAWidgetHandlesThem)
{
	FSlateTestKit Kit(FVector2D(100, 100));
	TSharedRef<STestLeaf> Inner = SNew(STestLeaf);
	TSharedPtr<SButton> Button;
	int32 Clicks = 0;
	// Inner is made without bHandleMouse, so a handled click can only be the button's doing.
	Kit.SetContent(SAssignNew(Button, SButton).OnClicked_Lambda([&] { ++Clicks; return FReply::Handled(); })[Inner]);
	Kit.Tick();
	EXPECT_TRUE(Kit.Click(FVector2D(50, 50)));
	// The leaf saw the press and passed it on; the button took it and clicked on release.
	EXPECT_EQ(Inner->Downs, 1);
	EXPECT_EQ(Clicks, 1);
	// The right button is nobody's.
	EXPECT_FALSE(Kit.Click(FVector2D(50, 50), EKeys::RightMouseButton));
	EXPECT_EQ(Clicks, 1);
}

TEST(HitTest, AButtonClicksOnlyWhenReleasedOverItAndKeepsTheMouseUntilThen)
{
	FSlateTestKit Kit(FVector2D(200, 100));
	TSharedPtr<SButton> Button;
	int32 Clicks = 0;
	// Two equal fills split the 200 wide window at x = 100, so x = 50 is over the button and x =
	// 150 over the leaf beside it.
	Kit.SetContent(SNew(SHorizontalBox) +
	               SHorizontalBox::Slot().FillWidth(1.0f)
	               [SAssignNew(Button, SButton).OnClicked_Lambda([&] { ++Clicks; return FReply::Handled(); })] +
	               SHorizontalBox::Slot().FillWidth(1.0f)[SNew(STestLeaf)]);
	Kit.Tick();
	Kit.Press(FVector2D(50, 50));
	EXPECT_TRUE(Button->IsPressed());
	// The capture is what brings the release back to the button when the pointer is elsewhere.
	// Without it the button would stay pressed.
	EXPECT_TRUE(Kit.App().HasMouseCapture(Button.Get()));
	Kit.Release(FVector2D(150, 50));
	EXPECT_EQ(Clicks, 0);
	EXPECT_FALSE(Button->IsPressed());
	EXPECT_FALSE(Kit.App().GetMouseCaptor().IsValid());
	// A full click after the abandoned one shows that the button went back to its normal state.
	Kit.Click(FVector2D(50, 50));
	EXPECT_EQ(Clicks, 1);
}

TEST(HitTest, AButtonsDefaultContentPaddingIsFourAcrossAndTwoDown)
{
	// The button is given a pointer to this style, so the style is declared first and outlives it.
	FButtonStyle Bare = FButtonStyle::GetDefault();
	// The style's own paddings and brushes are emptied, so that only the default content padding
	// adds to the size of the leaf.
	Bare.SetNormalPadding(FMargin(0)).SetPressedPadding(FMargin(0)).SetNormal(FSlateNoResource()).SetHovered(FSlateNoResource());
	TSharedRef<SButton> Button = SNew(SButton).ButtonStyle(&Bare)[SNew(STestLeaf).Size(FVector2D(10, 10))];
	// The prepass works out desired sizes without a window or a frame, at a layout scale of 1.
	Button->SlatePrepass(1.0f);
	// The leaf is 10 by 10, so the width is 10 + 4 + 4 = 18 and the height is 10 + 2 + 2 = 14.
	EXPECT_EQ(Button->GetDesiredSize(), FVector2D(18, 14));
	Button->SetVisibility(EVisibility::Hidden);
	FSlateTestKit Kit(FVector2D(100, 100));
	Kit.SetContent(Button);
	Kit.Tick();
	// A hidden button keeps its space but takes no clicks.
	EXPECT_FALSE(Kit.Click(FVector2D(50, 50)));
}

TEST(HitTest, HoverFollowsThePointerAndReachesWidgetsMadeUnderAPointerAtRest)
{
	FLayered L;
	// Above starts collapsed, so the pointer can reach the leaf below first.
	L.Above->SetVisibility(EVisibility::Collapsed);
	L.Kit.Tick();
	L.Kit.MoveMouse(FVector2D(100, 50));
	// A real mouse move updates the hover at once; no frame has to run in between.
	EXPECT_EQ(L.Below->Enters, 1);
	EXPECT_TRUE(L.Below->IsHovered());

	// A layer shown under the resting pointer takes the hover on the next frame: the
	// leaf below leaves, the layer enters, without the mouse moving.
	L.Above->SetVisibility(EVisibility::Visible);
	L.Kit.Tick();
	EXPECT_EQ(L.Below->Leaves, 1);
	EXPECT_EQ(L.Above->Enters, 1);
	EXPECT_FALSE(L.Below->IsHovered());

	// Moving within the layer enters nothing again.
	L.Kit.MoveMouse(FVector2D(110, 50));
	L.Kit.Tick();
	EXPECT_EQ(L.Above->Enters, 1);
	// The point is outside the 200 by 100 window, so the layer loses the hover with nothing to
	// take its place.
	L.Kit.MoveMouse(FVector2D(500, 500));
	EXPECT_EQ(L.Above->Leaves, 1);
}

TEST(HitTest, EventsGoToTheTopLayerAndBubbleUpFromItNeverToTheLayersBelow)
{
	FLayered L;
	// Below would have handled the click. The false result and the counts show that an unhandled
	// event climbs the parents of the widget hit and does not fall through to the layer
	// underneath.
	EXPECT_FALSE(L.Kit.Click(FVector2D(100, 50)));
	EXPECT_EQ(L.Below->Downs, 0);
	EXPECT_EQ(L.Above->Downs, 1);
	EXPECT_FALSE(L.Kit.Wheel(1.0f, FVector2D(100, 50)));
	EXPECT_EQ(L.Above->Wheels, 1);
	// With the top layer collapsed, the leaf below gets them.
	L.Above->SetVisibility(EVisibility::Collapsed);
	L.Kit.Tick();
	EXPECT_TRUE(L.Kit.Click(FVector2D(100, 50)));
	EXPECT_EQ(L.Below->Downs, 1);
}

TEST(HitTest, DisabledWidgetsAndTheirChildrenArePassedOver)
{
	FSlateTestKit Kit(FVector2D(100, 100));
	TSharedRef<STestLeaf> Inner = SNew(STestLeaf).bHandleMouse(true);
	TSharedRef<STestLeaf> Outer = SNew(STestLeaf).bHandleMouse(true);
	// The disabled box lies over Outer, and it disables Inner along with itself.
	TSharedRef<SBox> Disabled = SNew(SBox).IsEnabled(false)[Inner];
	Kit.SetContent(SNew(SOverlay) + SOverlay::Slot()[Outer] + SOverlay::Slot()[Disabled]);
	Kit.Tick();
	EXPECT_FALSE(Kit.Click(FVector2D(50, 50)));
	EXPECT_EQ(Inner->Downs, 0);
	// Being passed over does not open the way to the layer below: the disabled box still covers
	// Outer, so Outer gets nothing although it handles the mouse.
	EXPECT_EQ(Outer->Downs, 0);
}

TEST(HitTest, AScrollBoxThatNeverTakesTheWheelLetsItBubbleToItsParent)
{
	for (const EConsumeMouseWheel Consume : {EConsumeMouseWheel::Never, EConsumeMouseWheel::WhenScrollingPossible})
	{
		FSlateTestKit Kit(FVector2D(100, 100));
		TSharedPtr<SScrollBox> Scroll;
		// The parent is the widget that takes a wheel event the scroll box passes on, which is why
		// the wheel is handled in both cases.
		TSharedRef<STestRow> Parent = SNew(STestRow)[SAssignNew(Scroll, SScrollBox).ConsumeMouseWheel(Consume) +
		                                             SScrollBox::Slot()[SNew(SBox).HeightOverride(400.0f)]];
		Kit.SetContent(Parent);
		Kit.Tick();
		// Wheel turned towards the user: scroll down.
		EXPECT_TRUE(Kit.Wheel(-1.0f, FVector2D(50, 50)));
		const bool bNever = Consume == EConsumeMouseWheel::Never;
		// Content 400 high in a 100 high window leaves 300 to scroll, so an offset of zero comes
		// from the Never setting and not from a lack of room.
		EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), bNever ? 0.0f : SScrollBox::WheelScrollAmount);
		EXPECT_EQ(Parent->Wheels, bNever ? 1 : 0);
	}
}
