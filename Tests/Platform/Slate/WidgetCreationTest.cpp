// Declarative creation and the ownership rules of widgets.
#include "SlateTestWidgets.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWeakWidget.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

TEST(WidgetCreation, SNewRecordsTheTypeAndTheCreationSiteAndRunsConstructWithTheBlock)
{
	// The expected line is taken one line above the SNew, so nothing may be put between these two
	// statements.
	const int32 Line = __LINE__ + 1;
	TSharedRef<STestRow> Row = SNew(STestRow).RowNumber(3);
	EXPECT_EQ(Row->GetTypeAsString(), FString("STestRow"));
	EXPECT_TRUE(Row->GetCreatedInFile().EndsWith("WidgetCreationTest.cpp"));
	EXPECT_EQ(Row->GetCreatedInLine(), Line);
	EXPECT_EQ(Row->GetReadableLocation(), FString::Printf("WidgetCreationTest.cpp(%d)", Line));
	EXPECT_EQ(Row->RowNumber, 3);
	// Block defaults, and arguments after the type go to Construct.
	EXPECT_EQ((SNew(STestRow))->RowNumber, 7);
	// The 5 arrives as InExtra and is added to the block's row number: 1 + 5 = 6.
	EXPECT_EQ((SNew(STestRow, 5).RowNumber(1))->RowNumber, 6);
}

TEST(WidgetCreation, TheCommonArgumentsApplyBeforeConstruct)
{
	TSharedRef<STestLeaf> Leaf = SNew(STestLeaf)
	                                 .Visibility(EVisibility::Hidden)
	                                 .RenderOpacity(0.25f)
	                                 .RenderTransform(FSlateRenderTransform(2.0f, FVector2D(3, 4)))
	                                 .RenderTransformPivot(FVector2D(0.5, 0.5))
	                                 .Clipping(EWidgetClipping::ClipToBounds)
	                                 .IsEnabled(false)
	                                 .Tag(FName("Leafy"));
	EXPECT_EQ(Leaf->GetVisibility(), EVisibility::Hidden);
	EXPECT_FLOAT_EQ(Leaf->GetRenderOpacity(), 0.25f);
	ASSERT_TRUE(Leaf->GetRenderTransform().IsSet());
	// The scale applies before the translation: (1, 1) * 2 + (3, 4) = (5, 6).
	EXPECT_EQ(Leaf->GetRenderTransform().GetValue().TransformPoint(FVector2D(1, 1)), FVector2D(5, 6));
	EXPECT_EQ(Leaf->GetRenderTransformPivot(), FVector2D(0.5, 0.5));
	EXPECT_EQ(Leaf->GetClipping(), EWidgetClipping::ClipToBounds);
	EXPECT_FALSE(Leaf->IsEnabled());
	EXPECT_EQ(Leaf->GetTag(), FName("Leafy"));
}

TEST(WidgetCreation, SAssignNewExposesTheWidgetAndItsWeakSelfReferenceIsSet)
{
	TSharedPtr<STestRow> Row;
	TSharedRef<SVerticalBox> Box = SNew(SVerticalBox) + SVerticalBox::Slot()[SAssignNew(Row, STestRow)];
	ASSERT_TRUE(Row.IsValid());
	EXPECT_EQ(Row->AsShared().Get(), static_cast<SWidget*>(Row.Get()));
	EXPECT_EQ(Row->GetParentWidget().Get(), static_cast<SWidget*>(&*Box));
	// One shared count for the box's slot and one for Row.
	EXPECT_EQ(Row.GetSharedReferenceCount(), 2);
}

TEST(WidgetCreation, AnInterfacePointerSharesTheWidgetsCountsAndDestroysTheWholeWidget)
{
	// Declared before the pointers so that it outlives them: the callback writes to it by
	// reference from the widget's destructor.
	bool bDestroyed = false;
	TSharedPtr<ITestRow> AsRow;
	TWeakPtr<SWidget> AsWidget;
	{
		TSharedRef<STestRow> Row = SNew(STestRow).RowNumber(2);
		Row->OnDestroyed = [&] { bDestroyed = true; };
		AsRow = Row;
		AsWidget = Row;
		// Row and AsRow count; the weak pointer does not.
		EXPECT_EQ(AsRow.GetSharedReferenceCount(), 2);
	}
	EXPECT_FALSE(bDestroyed);
	EXPECT_EQ(AsRow->GetRowNumber(), 2);
	EXPECT_TRUE(AsWidget.IsValid());
	// This drops the last strong reference. The widget is then deleted although the pointer names
	// just its interface base, and its destructor runs OnDestroyed.
	AsRow.Reset();
	EXPECT_TRUE(bDestroyed);
	EXPECT_FALSE(AsWidget.IsValid());
}

TEST(WidgetCreation, MethodEventsBindWeaklyToWidgets)
{
	TSharedPtr<STestRow> Target = SNew(STestRow);
	TSharedRef<STestRow> Caller = SNew(STestRow).OnActivate(Target.Get(), &STestRow::HandleActivate);
	Caller->OnActivate.ExecuteIfBound();
	EXPECT_EQ(Target->Activations, 1);
	// Target is the sole owner, since the event was bound from a raw pointer and holds no count,
	// so this destroys the row.
	Target.Reset();
	// The binding reads unbound once the target is gone rather than calling into it.
	EXPECT_FALSE(Caller->OnActivate.IsBound());
	EXPECT_FALSE(Caller->OnActivate.ExecuteIfBound());
}

TEST(WidgetCreation, AWeakWidgetShowsItsContentWithoutKeepingItAndIsItsParent)
{
	TSharedPtr<STestLeaf> Leaf = SNew(STestLeaf);
	TSharedRef<SWeakWidget> Wrapper = SNew(SWeakWidget).PossiblyNullContent(Leaf);
	EXPECT_TRUE(Wrapper->ChildWidgetIsValid());
	EXPECT_EQ(Leaf->GetParentWidget().Get(), static_cast<SWidget*>(&*Wrapper));
	EXPECT_EQ(Wrapper->GetChildren()->Num(), 1);
	// Leaf holds the only count, as the wrapper keeps a weak reference; resetting it empties the
	// wrapper at once, with no tick or prepass in between.
	Leaf.Reset();
	EXPECT_FALSE(Wrapper->ChildWidgetIsValid());
	EXPECT_EQ(Wrapper->GetChildren()->Num(), 0);
	// The desired size is computed by the prepass, so it has to run before the size is read. With
	// the leaf gone it is zero, not the leaf's default 10 by 10.
	Wrapper->SlatePrepass(1.0f);
	EXPECT_EQ(Wrapper->GetDesiredSize(), FVector2D::ZeroVector);
}
