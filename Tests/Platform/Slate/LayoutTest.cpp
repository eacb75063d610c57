// Two-pass layout: desired sizes, then arrangement into cached geometry.
#include "SlateTestWidgets.h"
#include "Testing/SlateTestKit.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SWeakWidget.h"
#include "Widgets/SWindow.h"

#include <gtest/gtest.h>

namespace
{
// The size is only what the leaf asks for, and its slot decides what it gets: Leaf(50, 20) ends up
// 50 x 100 in an auto-width slot of a panel 100 high. The caller keeps the reference, so it can
// still ask the widget for its geometry after a panel has taken it.
TSharedRef<STestLeaf> Leaf(double W, double H) { return SNew(STestLeaf).Size(FVector2D(W, H)); }

// Position and size of the widget's layout in window pixels.
FSlateRect LayoutOf(const SWidget& W) { return W.GetCachedGeometry().GetLayoutBoundingRect(); }

// The four numbers are edges, not a position and a size. They are read from the cached geometry,
// so the widget must have been arranged by a Kit.Tick() first. The tolerance takes up the rounding
// of weighted shares, which seldom come out as whole numbers.
void ExpectRect(const SWidget& W, float L, float T, float R, float B)
{
	const FSlateRect Rect = LayoutOf(W);
	EXPECT_NEAR(Rect.Left, L, 1e-3);
	EXPECT_NEAR(Rect.Top, T, 1e-3);
	EXPECT_NEAR(Rect.Right, R, 1e-3);
	EXPECT_NEAR(Rect.Bottom, B, 1e-3);
}
}

TEST(Layout, AutoSlotsTakeTheirDesiredSizeAndStretchSlotsShareTheRestByWeight)
{
	FSlateTestKit Kit(FVector2D(400, 100));
	TSharedRef<STestLeaf> A = Leaf(50, 20), B = Leaf(30, 30), C = Leaf(30, 30);
	Kit.SetContent(SNew(SHorizontalBox)
	               + SHorizontalBox::Slot().AutoWidth().Padding(5, 0)[A]
	               + SHorizontalBox::Slot().FillWidth(1.0f)[B]
	               + SHorizontalBox::Slot().FillWidth(3.0f)[C]);
	Kit.Tick();
	// 400 - (50 + 10) = 340 shared 1 : 3; fill children take the whole height.
	ExpectRect(*A, 5, 0, 55, 100);
	// A's slot ends at 5 + 50 + 5 = 60. B's share is 340 * 1 / 4 = 85, so it ends at 145.
	ExpectRect(*B, 60, 0, 145, 100);
	// C gets 340 * 3 / 4 = 255, up to the window's edge. The desired width of 30 plays no part for
	// either fill child.
	ExpectRect(*C, 145, 0, 400, 100);
}

TEST(Layout, PaddingAddsToTheDesiredSizeAndCollapsedChildrenTakeNothing)
{
	TSharedRef<STestLeaf> Hidden = Leaf(10, 10);
	TSharedRef<STestLeaf> Collapsed = Leaf(10, 10);
	TSharedRef<SVerticalBox> Box = SNew(SVerticalBox)
	                               + SVerticalBox::Slot().AutoHeight().Padding(1, 2, 3, 4)[Leaf(20, 10)]
	                               + SVerticalBox::Slot().AutoHeight().Padding(100)[Collapsed]
	                               + SVerticalBox::Slot().FillHeight(1.0f)[Hidden];
	// Visibility has to be set before the prepass, because that is where the desired sizes are
	// worked out.
	Collapsed->SetVisibility(EVisibility::Collapsed);
	Hidden->SetVisibility(EVisibility::Hidden);
	// The first pass needs no window, so the panel is measured on its own. Width: 20 + 1 + 3 = 24.
	// Height: 10 + 2 + 4 = 16 for the first slot plus 10 for Hidden makes 26; a fill slot still
	// adds its child's desired height here.
	Box->SlatePrepass(1.0f);
	// Hidden keeps its space; collapsed and its padding count for nothing.
	EXPECT_EQ(Box->GetDesiredSize(), FVector2D(24, 26));
	// The collapsed leaf reports zero itself, although it was built with 10 x 10.
	EXPECT_EQ(Collapsed->GetDesiredSize(), FVector2D::ZeroVector);
}

TEST(Layout, AlignmentPlacesAChildInItsCellAndAcrossThePanel)
{
	FSlateTestKit Kit(FVector2D(200, 200));
	TSharedRef<STestLeaf> Left = Leaf(20, 10), Center = Leaf(20, 10), Right = Leaf(20, 10), Middle = Leaf(20, 10);
	Kit.SetContent(SNew(SVerticalBox)
	               + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)[Left]
	               + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)[Center]
	               + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Right).Padding(0, 0, 10, 0)[Right]
	               + SVerticalBox::Slot().FillHeight(1.0f).HAlign(HAlign_Center).VAlign(VAlign_Center)[Middle]);
	Kit.Tick();
	ExpectRect(*Left, 0, 0, 20, 10);
	// With an alignment other than fill the leaf keeps its desired width: (200 - 20) / 2 = 90. The
	// rows stack, so this one starts at 10.
	ExpectRect(*Center, 90, 10, 110, 20);
	// Padding is taken off the cell before aligning, so the right edge is 200 - 10 = 190.
	ExpectRect(*Right, 170, 20, 190, 30);
	// The stretch cell is 30..200; the child sits in its middle.
	ExpectRect(*Middle, 90, 110, 110, 120);
}

TEST(Layout, SlotsAddedToALivePanelAndClearChildren)
{
	FSlateTestKit Kit(FVector2D(100, 100));
	TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
	// The column goes into the window while still empty; the slots added below must be picked up
	// by the next tick.
	Kit.SetContent(Column);
	TSharedRef<STestLeaf> First = Leaf(10, 10), Second = Leaf(10, 10);
	Column->AddSlot().AutoHeight().Padding(0, 2)[First];
	Column->AddSlot().AutoHeight().Padding(0, 2)[Second];
	Kit.Tick();
	// 2 below the first and 2 above the second: 4 apart.
	ExpectRect(*First, 0, 2, 100, 12);
	// The first slot takes 2 + 10 + 2 = 14, and the second child starts 2 below that. Without an
	// alignment both fill the width of 100.
	ExpectRect(*Second, 0, 16, 100, 26);
	EXPECT_EQ(Second->GetParentWidget().Get(), static_cast<SWidget*>(&*Column));

	// Clearing drops the slots, but the test's own references keep both leaves alive. The parent
	// link has to go too, since Second is about to be given to a new slot.
	Column->ClearChildren();
	EXPECT_EQ(Column->NumSlots(), 0);
	EXPECT_FALSE(Second->IsParentValid());
	Column->AddSlot().AutoHeight().Padding(0, 2)[Second];
	Kit.Tick();
	// As the only child, Second moves up from 16 to 2, so its geometry was arranged anew and not
	// left over from the earlier tick.
	ExpectRect(*Second, 0, 2, 100, 12);
}

TEST(Layout, BoxOverridesReplaceTheDesiredSizeAndMinimumsAndMaximumsLimitIt)
{
	struct FCase
	{
		// An unset FOptionalSize means that the box puts no such limit on its width.
		FOptionalSize Width, MinWidth, MaxWidth;
		double Expected;
	};
	const FCase Cases[] = {
		{FOptionalSize(), FOptionalSize(), FOptionalSize(), 30.0},  // child 20 + padding 10
		{FOptionalSize(380), FOptionalSize(), FOptionalSize(), 380.0},
		{FOptionalSize(5), FOptionalSize(100), FOptionalSize(), 5.0}, // an override wins over the minimum
		{FOptionalSize(), FOptionalSize(100), FOptionalSize(), 100.0},
		{FOptionalSize(), FOptionalSize(), FOptionalSize(25), 25.0},
	};
	for (const FCase& C : Cases)
	{
		// An override stands for the whole box, padding included: 380 stays 380, not 390. Without
		// one, the padded 30 is raised to a minimum of 100 or cut to a maximum of 25.
		TSharedRef<SBox> Box = SNew(SBox).Padding(FMargin(5, 0)).WidthOverride(C.Width).MinDesiredWidth(C.MinWidth)
		                                 .MaxDesiredWidth(C.MaxWidth)[Leaf(20, 8)];
		Box->SlatePrepass(1.0f);
		EXPECT_DOUBLE_EQ(Box->GetDesiredSize().X, C.Expected);
		// No case limits the height and the padding is horizontal only, so the child's 8 comes
		// through.
		EXPECT_DOUBLE_EQ(Box->GetDesiredSize().Y, 8.0);
	}
	TSharedRef<SBox> Live = SNew(SBox)[Leaf(20, 8)];
	// Overrides set on a finished box count from the next prepass, just like those given at
	// construction.
	Live->SetWidthOverride(700.0f);
	Live->SetHeightOverride(560.0f);
	Live->SlatePrepass(1.0f);
	EXPECT_EQ(Live->GetDesiredSize(), FVector2D(700, 560));
}

TEST(Layout, OverlayLayersFillTheOverlayAndSpacersDesireTheirSize)
{
	FSlateTestKit Kit(FVector2D(300, 200));
	TSharedRef<STestLeaf> Back = Leaf(10, 10), Front = Leaf(40, 20);
	// The spacer never joins the overlay; it is only measured, by its own prepass.
	TSharedRef<SSpacer> Gap = SNew(SSpacer).Size(FVector2D(90, 1));
	Kit.SetContent(SNew(SOverlay) + SOverlay::Slot()[Back] +
	               SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Bottom).Padding(10)[Front]);
	Kit.Tick();
	ExpectRect(*Back, 0, 0, 300, 200);
	// Right edge 300 - 10 = 290 and bottom edge 200 - 10 = 190; the leaf's 40 x 20 is measured
	// back from there.
	ExpectRect(*Front, 250, 170, 290, 190);
	Gap->SlatePrepass(1.0f);
	EXPECT_EQ(Gap->GetDesiredSize(), FVector2D(90, 1));
}

// The menu's layout: a column of rows centred in the cell from 1.8 / 2.9 to 2.8 / 2.9 of
// the width, with the free height above and below split 0.6 : 0.5.
TEST(Layout, StretchWeightsPlaceTheMenuColumnAsTheMenuRootDoes)
{
	FSlateTestKit Kit(FVector2D(1920, 1080));
	TSharedRef<STestLeaf> Row = Leaf(200, 40);
	// The slots without a child still claim their share of the weights, which is what pushes the
	// row into place. HAlign_Fill gives the inner row the full 1920 to divide.
	Kit.SetContent(SNew(SVerticalBox)
	               + SVerticalBox::Slot().FillHeight(0.6f)
	               + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Fill)
	               [
	                   SNew(SHorizontalBox)
	                   + SHorizontalBox::Slot().FillWidth(1.8f)
	                   + SHorizontalBox::Slot().FillWidth(1.0f).HAlign(HAlign_Center).VAlign(VAlign_Center)[Row]
	                   + SHorizontalBox::Slot().FillWidth(0.1f)
	               ]
	               + SVerticalBox::Slot().FillHeight(0.5f));
	Kit.Tick();
	// The weights add up to 2.9, so the cell runs from about 1191.7 to 1853.8. Its middle is about
	// 1522.8, and the row reaches 100 to either side.
	const float CellLeft = 1920.0f * 1.8f / 2.9f, CellRight = 1920.0f * 2.8f / 2.9f;
	// The auto row takes its 40 first, and the remaining 1040 is split by 0.6 / 1.1, which puts
	// the top at about 567.3.
	const float Top = (1080.0f - 40.0f) * 0.6f / 1.1f;
	ExpectRect(*Row, (CellLeft + CellRight) / 2 - 100, Top, (CellLeft + CellRight) / 2 + 100, Top + 40);
}

TEST(Layout, TheApplicationScaleScalesTheLayoutIntoPixels)
{
	FSlateTestKit Kit(FVector2D(400, 200));
	TSharedRef<STestLeaf> A = Leaf(50, 20);
	Kit.SetContent(SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth().Padding(10, 0)[A]);
	Kit.App().SetApplicationScale(2.0f);
	Kit.Tick();
	// In layout units the window is 200 x 100; in pixels the leaf is twice its size.
	EXPECT_EQ(A->GetCachedGeometry().GetLocalSize(), FVector2D(50, 100));
	// Padding is scaled as well: 10 units become 20 pixels on the left, and the width of 50
	// becomes 100.
	ExpectRect(*A, 20, 0, 120, 200);
	Kit.App().SetApplicationScale(1.0f);
}

TEST(Layout, RenderTransformsMoveWhatIsDrawnButNotTheLayout)
{
	FSlateTestKit Kit(FVector2D(200, 100));
	TSharedRef<STestLeaf> Moved = Leaf(20, 10), Next = Leaf(20, 10);
	Kit.SetContent(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)[Moved] +
	               SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)[Next]);
	// Scale 2 about the centre, then 30 to the right.
	Moved->SetRenderTransform(FSlateRenderTransform(2.0f, FVector2D(30, 0)));
	// The pivot is a fraction of the widget's size, so (0.5, 0.5) is its centre whatever that size
	// is.
	Moved->SetRenderTransformPivot(FVector2D(0.5, 0.5));
	Kit.Tick();
	ExpectRect(*Moved, 0, 0, 20, 10);
	// Next sits right below the untransformed rectangle, as if Moved had not been scaled.
	ExpectRect(*Next, 0, 10, 20, 20);
	// The centre is (10, 5). Scaling by 2 about it gives -10..30 by -5..15, and the shift then
	// adds 30 to x: 20..60. The shift itself is not doubled.
	const FSlateRect Drawn = Moved->GetCachedGeometry().GetRenderBoundingRect();
	EXPECT_NEAR(Drawn.Left, 20, 1e-4);
	EXPECT_NEAR(Drawn.Right, 60, 1e-4);
	EXPECT_NEAR(Drawn.Top, -5, 1e-4);
	EXPECT_NEAR(Drawn.Bottom, 15, 1e-4);
}
