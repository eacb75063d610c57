// Painting into the draw list: layers, tints, render opacity down the tree, clipping.
#include "SlateTestWidgets.h"
#include "Testing/SlateTestKit.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

namespace
{
// The result holds pointers to the list's own elements, in the list's order, which the tests rely
// on when they index it. Fetch it again after another Tick instead of keeping it.
TArray<const FSlateDrawElement*> ElementsOfType(const FSlateWindowElementList& List, FSlateDrawElement::EElementType Type)
{
	TArray<const FSlateDrawElement*> Out;
	for (const FSlateDrawElement& E : List.GetDrawElements())
		if (E.GetElementType() == Type) Out.Add(&E);
	return Out;
}
}

TEST(Paint, OverlayLayersPaintOnRisingLayersAndPanelChildrenShareOne)
{
	FSlateTestKit Kit(FVector2D(100, 100));
	Kit.SetContent(SNew(SOverlay)
	               + SOverlay::Slot()[SNew(SHorizontalBox) + SHorizontalBox::Slot()[SNew(STestLeaf)] +
	                                  SHorizontalBox::Slot()[SNew(STestLeaf)]]
	               + SOverlay::Slot()[SNew(STestLeaf)]);
	Kit.Tick();
	const TArray<const FSlateDrawElement*> Boxes = ElementsOfType(*Kit.DrawList(), FSlateDrawElement::EElementType::Box);
	// ASSERT and not EXPECT, so that a wrong count ends the test before the elements are indexed.
	ASSERT_EQ(Boxes.Num(), 3);
	// Elements 0 and 1 are the leaves side by side in the lower overlay slot, and 2 is the leaf in
	// the upper one. Only the order of the layers is checked, not their numbers.
	EXPECT_EQ(Boxes[0]->GetLayer(), Boxes[1]->GetLayer());
	EXPECT_GT(Boxes[2]->GetLayer(), Boxes[1]->GetLayer());
}

TEST(Paint, RenderOpacityMultipliesDownTheTreeIntoEveryElement)
{
	FSlateTestKit Kit(FVector2D(100, 100));
	TSharedRef<SBox> Outer = SNew(SBox);
	TSharedRef<SBox> Inner = SNew(SBox)[SNew(STestLeaf).Color(FLinearColor(1, 0, 0, 0.8f))];
	Outer->SetContent(Inner);
	Outer->SetRenderOpacity(0.5f);
	Inner->SetRenderOpacity(0.5f);
	Kit.SetContent(Outer);
	Kit.Tick();
	const TArray<const FSlateDrawElement*> Boxes = ElementsOfType(*Kit.DrawList(), FSlateDrawElement::EElementType::Box);
	ASSERT_EQ(Boxes.Num(), 1);
	// 0.5 from Outer times 0.5 from Inner.
	EXPECT_FLOAT_EQ(Boxes[0]->GetInheritedOpacity(), 0.25f);
	// The leaf's own alpha is multiplied in last: 0.8 * 0.25 = 0.2. Red stays at 1, so opacity
	// goes into the alpha alone and the colour is not premultiplied.
	EXPECT_FLOAT_EQ(Boxes[0]->GetTint().A, 0.2f);
	EXPECT_FLOAT_EQ(Boxes[0]->GetTint().R, 1.0f);
}

TEST(Paint, HiddenAndCollapsedWidgetsDrawNothing)
{
	FSlateTestKit Kit(FVector2D(100, 100));
	TSharedRef<STestLeaf> Hidden = SNew(STestLeaf), Collapsed = SNew(STestLeaf), Shown = SNew(STestLeaf);
	Hidden->SetVisibility(EVisibility::Hidden);
	Collapsed->SetVisibility(EVisibility::Collapsed);
	Kit.SetContent(SNew(SVerticalBox) + SVerticalBox::Slot()[Hidden] + SVerticalBox::Slot()[Collapsed] +
	               SVerticalBox::Slot()[Shown]);
	Kit.Tick();
	// A visible leaf draws one box, so a count of 1 means that only Shown was painted.
	EXPECT_EQ(ElementsOfType(*Kit.DrawList(), FSlateDrawElement::EElementType::Box).Num(), 1);
	// Hidden keeps its space and is laid out, collapsed is not.
	EXPECT_TRUE(Hidden->HasBeenLaidOut());
	EXPECT_FALSE(Collapsed->HasBeenLaidOut());
}

TEST(Paint, ClippingToBoundsRecordsTheBoxOnEverythingInsideIt)
{
	FSlateTestKit Kit(FVector2D(200, 200));
	// The outer box aligns to the top left so that the inner one keeps its 50 x 40; filling the
	// window, it would clip nothing of the leaf.
	Kit.SetContent(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)
	               [
	                   SNew(SBox).WidthOverride(50.0f).HeightOverride(40.0f).Clipping(EWidgetClipping::ClipToBounds)
	                   [SNew(STestLeaf).Size(FVector2D(120, 120))]
	               ]);
	Kit.Tick();
	const TArray<const FSlateDrawElement*> Boxes = ElementsOfType(*Kit.DrawList(), FSlateDrawElement::EElementType::Box);
	ASSERT_EQ(Boxes.Num(), 1);
	// An element stores an index into the list's clipping states, not the state itself, so the
	// list has to look it up.
	const FSlateClippingState* Clip = Kit.DrawList()->GetClippingState(Boxes[0]->GetClippingIndex());
	ASSERT_NE(Clip, nullptr);
	// One widget in this tree clips, hence one zone.
	ASSERT_EQ(Clip->Zones.Num(), 1);
	// The far corner of the 50 x 40 box still counts as inside; one unit further right does not.
	EXPECT_TRUE(Clip->IsPointInside(FVector2D(50, 40)));
	EXPECT_FALSE(Clip->IsPointInside(FVector2D(51, 20)));
}

TEST(Paint, ATextBlockDrawsItsTextInItsColourWithTheShadowUnderIt)
{
	FSlateTestKit Kit(FVector2D(300, 100));
	TSharedRef<STextBlock> Text = SNew(STextBlock)
	                                  .Text(FText::FromString("Credits"))
	                                  .ColorAndOpacity(FLinearColor(1, 0.5f, 0, 1))
	                                  .ShadowOffset(FVector2D(2, 2))
	                                  .ShadowColorAndOpacity(FLinearColor(0, 0, 0, 0.5f));
	Kit.SetContent(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Text]);
	Kit.Tick();
	const TArray<const FSlateDrawElement*> Texts = ElementsOfType(*Kit.DrawList(), FSlateDrawElement::EElementType::Text);
	// One text block gives two text elements when it has a shadow: the shadow first, then the
	// text.
	ASSERT_EQ(Texts.Num(), 2);
	EXPECT_LT(Texts[0]->GetLayer(), Texts[1]->GetLayer());
	EXPECT_EQ(Texts[0]->GetTint(), FLinearColor(0, 0, 0, 0.5f));
	EXPECT_EQ(Texts[1]->GetTint(), FLinearColor(1, 0.5f, 0, 1));
	// Taking the difference leaves just the shadow's offset, wherever the block itself was placed.
	EXPECT_EQ(Texts[0]->GetPaintGeometry().Transform.GetTranslation() - Texts[1]->GetPaintGeometry().Transform.GetTranslation(),
	          FVector2D(2, 2));

	// A shadow with no offset is not drawn, whatever its colour.
	Text->SetShadowOffset(FVector2D::ZeroVector);
	// The new offset shows only after another paint.
	Kit.Tick();
	EXPECT_EQ(ElementsOfType(*Kit.DrawList(), FSlateDrawElement::EElementType::Text).Num(), 1);
}

TEST(Paint, SettingTheSameOpacityAgainDoesNotInvalidate)
{
	// No window is needed, as the widget counts its own invalidations.
	TSharedRef<STestLeaf> W = SNew(STestLeaf);
	W->SetRenderOpacity(0.5f);
	W->SetRenderOpacity(0.5f);
	// The first call changes the opacity and counts; the second finds the same value and does not.
	EXPECT_EQ(W->GetInvalidationCount(EInvalidateWidgetReason::Paint), 1);
	W->Invalidate(EInvalidateWidgetReason::Paint);
	// A direct Invalidate is counted even though nothing has changed.
	EXPECT_EQ(W->GetInvalidationCount(EInvalidateWidgetReason::Paint), 2);
	// Opacity affects drawing only, so it must not cause a new layout.
	EXPECT_EQ(W->GetInvalidationCount(EInvalidateWidgetReason::Layout), 0);
}

TEST(Paint, AColourBlockFillsItsGeometry)
{
	FSlateTestKit Kit(FVector2D(64, 32));
	Kit.SetContent(SNew(SOverlay) + SOverlay::Slot()[SNew(SColorBlock).Color(FLinearColor(0, 0, 0, 1))]);
	Kit.Tick();
	const TArray<const FSlateDrawElement*> Boxes = ElementsOfType(*Kit.DrawList(), FSlateDrawElement::EElementType::Box);
	ASSERT_EQ(Boxes.Num(), 1);
	// The slot has no alignment, so the block takes the whole window regardless of the size it
	// would ask for.
	EXPECT_EQ(Boxes[0]->GetPaintGeometry().GetLocalSize(), FVector2D(64, 32));
	EXPECT_EQ(Boxes[0]->GetTint(), FLinearColor(0, 0, 0, 1));
}
