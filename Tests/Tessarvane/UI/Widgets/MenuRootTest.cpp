// The menu root: its three layers and where the rows go, adding and clearing rows, the
// blocker, the overall opacity and logo fades; and the input blocker itself.
#include "MenuWidgetsTestSupport.h"
#include "Testing/SlateTestKit.h"
#include "UI/Widgets/SInputBlocker.h"
#include "UI/Widgets/SLogoWidget.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "UI/Widgets/STessarvaneMenuRoot.h"
#include "UI/Widgets/STessarvaneValueItem.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

using namespace MenuWidgetsTesting;

namespace
{
const FVector2D Screen(1920.0, 1080.0);

FSlateRect LayoutOf(const SWidget& Widget) { return Widget.GetCachedGeometry().GetLayoutBoundingRect(); }

struct FMenuOnScreen
{
	FSlateTestKit Kit{Screen};
	TSharedRef<STessarvaneMenuRoot> Root;
	int32 Activations = 0;

	FMenuOnScreen() : Root((RegisterMenuFonts(), SNew(STessarvaneMenuRoot)))
	{
		Kit.SetContent(Root);
	}
	TSharedRef<STessarvaneMenuItem> AddPlain(const char* Label, EHorizontalAlignment HAlign = HAlign_Fill)
	{
		return Root->AddMenuItem(FText::FromString(Label), FSimpleDelegate::CreateLambda([this] { ++Activations; }), 24,
		                         "Set_Switch_UI_Confirm", HAlign);
	}
	TSharedRef<STessarvaneValueItem> AddSlider(const char* Label)
	{
		FMenuValueRowDesc Desc;
		Desc.Label = FText::FromString(Label);
		Desc.Max = 100.0f;
		Desc.Value = 80.0f;
		return Root->AddValueItem(Desc);
	}
};
}

TEST(MenuRoot, IsMadeWithAnEmptyColumnACollapsedBlockerAndAFadingLogo)
{
	FMenuOnScreen M;
	ASSERT_TRUE(M.Root->GetRowContainer());
	EXPECT_EQ(M.Root->GetRowContainer()->NumSlots(), 0);
	ASSERT_TRUE(M.Root->GetInputBlocker());
	EXPECT_EQ(M.Root->GetInputBlocker()->GetVisibility(), EVisibility::Collapsed);
	ASSERT_TRUE(M.Root->GetLogoWidget());
	// No logo texture in this test: the logo is empty but fades in all the same.
	EXPECT_TRUE(M.Root->GetLogoWidget()->IsFading());
	EXPECT_EQ(M.Root->GetLogoWidget()->GetFadeTargetAlpha(), 1.0f);
	EXPECT_EQ(M.Root->GetRenderOpacity(), 1.0f);
	EXPECT_TRUE(M.Root->GetRowInterfaces().IsEmpty());
	EXPECT_EQ(M.Root->GetType(), FName("STessarvaneMenuRoot"));
	// The three layers fill the widget, logo first, blocker last.
	M.Kit.Tick();
	EXPECT_EQ(LayoutOf(*M.Root), FSlateRect(0, 0, Screen.X, Screen.Y));
}

TEST(MenuRoot, RowsStackInTheRightColumnFourUnitsApartAndValueRowsAreCentred)
{
	FMenuOnScreen M;
	TSharedRef<STessarvaneMenuItem> Start = M.AddPlain("Start");
	TSharedRef<STessarvaneMenuItem> Options = M.AddPlain("Options");
	TSharedRef<STessarvaneValueItem> Volume = M.AddSlider("Master Volume");
	TSharedRef<STessarvaneMenuItem> Narrow = M.AddPlain("Quit", HAlign_Left);
	M.Kit.Tick();

	const SVerticalBox& Column = *M.Root->GetRowContainer();
	EXPECT_EQ(Column.NumSlots(), 4);
	const FSlateRect C = LayoutOf(Column);
	const FVector2D Desired = Column.GetDesiredSize();
	// Centred in the cell from 1.8 / 2.9 to 2.8 / 2.9 of the width ...
	const double Cell = Screen.X / 2.9;
	EXPECT_NEAR(C.Left, Screen.X * 1.8 / 2.9 + (Cell - Desired.X) / 2.0, 1e-3);
	EXPECT_NEAR(C.Right - C.Left, Desired.X, 1e-3);
	// ... with the free height split 0.6 : 0.5 above and below.
	EXPECT_NEAR(C.Top, (Screen.Y - Desired.Y) * 0.6 / 1.1, 1e-3);
	EXPECT_NEAR(C.Bottom - C.Top, Desired.Y, 1e-3);

	// Top to bottom in the order added, 2 above and 2 below each.
	EXPECT_NEAR(LayoutOf(*Start).Top, C.Top + 2.0, 1e-3);
	EXPECT_NEAR(LayoutOf(*Options).Top, LayoutOf(*Start).Bottom + 4.0, 1e-3);
	EXPECT_NEAR(LayoutOf(*Volume).Top, LayoutOf(*Options).Bottom + 4.0, 1e-3);
	EXPECT_NEAR(LayoutOf(*Narrow).Top, LayoutOf(*Volume).Bottom + 4.0, 1e-3);
	// Plain rows fill the column; the value row sits in its middle; the left-aligned row
	// keeps its own width at the column's left edge.
	EXPECT_NEAR(LayoutOf(*Start).Left, C.Left, 1e-3);
	EXPECT_NEAR(LayoutOf(*Start).Right, C.Right, 1e-3);
	const FSlateRect V = LayoutOf(*Volume);
	EXPECT_NEAR((V.Left + V.Right) / 2.0, (C.Left + C.Right) / 2.0, 1e-3);
	EXPECT_NEAR(LayoutOf(*Narrow).Left, C.Left, 1e-3);
	EXPECT_NEAR(LayoutOf(*Narrow).Right - LayoutOf(*Narrow).Left, Narrow->GetDesiredSize().X, 1e-3);

	// The root keeps every row both ways, in order.
	ASSERT_EQ(M.Root->GetRowInterfaces().Num(), 4);
	ASSERT_EQ(M.Root->GetRowWidgets().Num(), 4);
	EXPECT_EQ(M.Root->GetRowInterfaces()[2].get(), static_cast<IMenuRow*>(&*Volume));
	EXPECT_EQ(M.Root->GetRowWidgets()[2].get(), static_cast<SWidget*>(&*Volume));
}

TEST(MenuRoot, RowsAreMadeFromTheirArgumentsAndEntries)
{
	FMenuOnScreen M;
	TSharedRef<STessarvaneMenuItem> Back =
		M.Root->AddMenuItem(FText::FromString("Back"), FSimpleDelegate(), 30, "Set_Switch_UI_Cancel", HAlign_Fill);
	EXPECT_EQ(Back->GetLabelText()->GetText().ToString(), "Back");
	EXPECT_EQ(Back->GetFontSize(), 30);
	EXPECT_EQ(Back->GetSoundSwitch(), FName("Set_Switch_UI_Cancel"));

	FMenuEntry Entry;
	Entry.Label = FText::FromString("Language");
	Entry.bIsValueRow = true;
	Entry.ValueKind = EMenuValueKind::OptionList;
	Entry.Options = {FText::FromString("English"), FText::FromString("Latviesu")};
	Entry.Value = 1.0f;
	int32 Chosen = -1;
	Entry.OnOptionChanged = [&Chosen](int32 Index) { Chosen = Index; };
	TSharedRef<STessarvaneValueItem> Language = M.Root->AddValueItem(FMenuValueRowDesc::FromEntry(Entry));
	EXPECT_EQ(Language->GetValueKind(), EMenuValueKind::OptionList);
	EXPECT_EQ(Language->GetOptionIndex(), 1);
	EXPECT_EQ(Language->GetValueTextBlock()->GetText().ToString(), "Latviesu");
	EXPECT_EQ(Language->GetLabelText()->GetFont(), MakeMenuFont(22));
	Language->SetInteractive(true);
	Language->Adjust(1);
	EXPECT_EQ(Chosen, 0);

	// An entry without callbacks gives a row whose callbacks are unbound.
	const FMenuValueRowDesc Plain = FMenuValueRowDesc::FromEntry(FMenuEntry(), 18);
	EXPECT_FALSE(Plain.OnValueChanged.IsBound());
	EXPECT_FALSE(Plain.OnOptionChanged.IsBound());
	EXPECT_FALSE(Plain.OnActivate.IsBound());
	EXPECT_EQ(Plain.FontSize, 18);
	EXPECT_EQ(Plain.Max, 1.0f);
}

TEST(MenuRoot, ClearingRowsEmptiesTheColumnAndTheListsAndTheNextRowStartsAtTheTop)
{
	FMenuOnScreen M;
	M.Root->ClearRows();
	TSharedPtr<IMenuRow> Kept = M.AddPlain("Start");
	TWeakPtr<SWidget> Dropped = TSharedPtr<SWidget>(M.AddSlider("Music Volume"));
	M.Kit.Tick();
	M.Root->ClearRows();
	EXPECT_EQ(M.Root->GetRowContainer()->NumSlots(), 0);
	EXPECT_TRUE(M.Root->GetRowInterfaces().IsEmpty());
	EXPECT_TRUE(M.Root->GetRowWidgets().IsEmpty());
	// A row the controller still holds lives on, off screen; the other one is gone.
	EXPECT_TRUE(Kept);
	EXPECT_FALSE(Dropped.IsValid());

	TSharedRef<STessarvaneMenuItem> First = M.AddPlain("Resume");
	M.Kit.Tick();
	EXPECT_NEAR(LayoutOf(*First).Top, LayoutOf(*M.Root->GetRowContainer()).Top + 2.0, 1e-3);
}

TEST(MenuRoot, TheOverallOpacityIsClampedAndFadesEverythingInside)
{
	FMenuOnScreen M;
	M.AddPlain("Start");
	struct FCase
	{
		float In;
		float Out;
	};
	for (const FCase& C : {FCase{1.7f, 1.0f}, FCase{-0.2f, 0.0f}, FCase{0.5f, 0.5f}})
	{
		M.Root->SetOpacity(C.In);
		EXPECT_EQ(M.Root->GetRenderOpacity(), C.Out) << C.In;
	}
	const int32 Paints = M.Root->GetInvalidationCount(EInvalidateWidgetReason::Paint);
	M.Root->SetOpacity(0.5f);
	EXPECT_EQ(M.Root->GetInvalidationCount(EInvalidateWidgetReason::Paint), Paints);

	M.Kit.Tick();
	int32 Texts = 0;
	for (const FSlateDrawElement& E : M.Kit.DrawList()->GetDrawElements())
		if (E.GetElementType() == FSlateDrawElement::EElementType::Text)
		{
			++Texts;
			EXPECT_FLOAT_EQ(E.GetInheritedOpacity(), 0.5f);
		}
	EXPECT_EQ(Texts, 1);
}

TEST(MenuRoot, LogoFadesGoToTheLogo)
{
	FMenuOnScreen M;
	M.Root->FadeLogo(0.0f, 3.5f);
	const SLogoWidget& Logo = *M.Root->GetLogoWidget();
	EXPECT_TRUE(Logo.IsFading());
	EXPECT_EQ(Logo.GetFadeTargetAlpha(), 0.0f);
	EXPECT_EQ(Logo.GetFadeDuration(), 3.5f);
}

// ---- The blocker ---------------------------------------------------------------------------

TEST(MenuRoot, BlockingTakesEveryPressButLeavesTheWheelAndCountsNothing)
{
	FMenuOnScreen M;
	TSharedRef<STessarvaneMenuItem> Row = M.AddPlain("Options");
	Row->bInteractive = true;
	M.Kit.Tick();
	const FVector2D OnRow = M.Kit.CenterOf(*Row);

	M.Root->SetInputBlocked(true);
	M.Root->SetInputBlocked(true);
	EXPECT_EQ(M.Root->GetInputBlocker()->GetVisibility(), EVisibility::Visible);
	M.Kit.Tick();
	// The blocker lies over the whole menu.
	EXPECT_EQ(LayoutOf(*M.Root->GetInputBlocker()), FSlateRect(0, 0, Screen.X, Screen.Y));
	M.Kit.MoveMouse(OnRow);
	EXPECT_FALSE(Row->IsHovered());
	EXPECT_FALSE(Row->IsHoverLookOn());
	EXPECT_TRUE(M.Kit.Press(OnRow));
	EXPECT_TRUE(M.Kit.Release(OnRow));
	EXPECT_TRUE(M.Kit.App().OnMouseDoubleClick(EKeys::LeftMouseButton, OnRow));
	EXPECT_TRUE(Row->bInteractive);
	// Nothing in the menu takes the wheel, so it travels on unhandled.
	EXPECT_FALSE(M.Kit.Wheel(1.0f, OnRow));
	// Nor keys.
	EXPECT_FALSE(M.Root->GetInputBlocker()->OnKeyDown(FGeometry(), FKeyEvent(EKeys::Enter)).IsEventHandled());

	// One unblock is enough, whatever came before.
	M.Root->SetInputBlocked(false);
	EXPECT_EQ(M.Root->GetInputBlocker()->GetVisibility(), EVisibility::Collapsed);
	M.Kit.Tick();
	EXPECT_TRUE(Row->IsHovered());
	EXPECT_FALSE(M.Kit.Press(OnRow, EKeys::RightMouseButton));
}

TEST(InputBlocker, DesiresNothingDrawsNothingAndAnswersPressesReleasesAndDoubleClicks)
{
	FSlateTestKit Kit(FVector2D(100.0, 100.0));
	TSharedRef<SInputBlocker> Blocker = SNew(SInputBlocker);
	Kit.SetContent(Blocker);
	Kit.Tick();
	EXPECT_EQ(Blocker->GetDesiredSize(), FVector2D::ZeroVector);
	EXPECT_TRUE(Kit.DrawList()->GetDrawElements().IsEmpty());
	const FPointerEvent Event;
	EXPECT_TRUE(Blocker->OnMouseButtonDown(FGeometry(), Event).IsEventHandled());
	EXPECT_TRUE(Blocker->OnMouseButtonUp(FGeometry(), Event).IsEventHandled());
	EXPECT_TRUE(Blocker->OnMouseButtonDoubleClick(FGeometry(), Event).IsEventHandled());
	EXPECT_FALSE(Blocker->OnMouseWheel(FGeometry(), Event).IsEventHandled());
	EXPECT_FALSE(Blocker->OnMouseMove(FGeometry(), Event).IsEventHandled());
	EXPECT_FALSE(Blocker->SupportsKeyboardFocus());
	// Laid out, it is hit over the whole slot it fills.
	EXPECT_TRUE(Kit.Press(FVector2D(99.0, 1.0)));
}
