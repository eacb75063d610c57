// Pictures of small fixed layouts of the menu widgets, compared with references committed
// beside this file (References/*.png; see Testing/SlateScreenshotCompare.h), and direct
// checks of their pixels.
#include "Fonts/FontMeasure.h"
#include "MenuWidgetsTestSupport.h"
#include "Testing/SlateScreenshotCompare.h"
#include "Testing/SlateTestKit.h"
#include "UI/MenuController/MenuActionQueue.h"
#include "UI/Widgets/STessarvaneCreditsPanel.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "UI/Widgets/STessarvaneMenuRoot.h"
#include "UI/Widgets/STessarvaneValueItem.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

using namespace MenuWidgetsTesting;

namespace
{
// Has to stay under CountLit's threshold of 120, or bare ground would count as lit.
const FLinearColor Ground(0.01f, 0.015f, 0.03f, 1.0f);

FString CompareWithReference(const FSlateRasterImage& Actual, const FString& Name)
{
	// An empty result means the picture matches; otherwise the tests print the text as the reason
	// for the failure.
	return TvSlateTesting::CompareWithReference(
		Actual, FString(TESSARVANE_SOURCE_DIR) + "/Tests/Tessarvane/UI/Widgets/References", Name);
}

// The ground sits in the first overlay slot so that the content in the second is painted over it.
TSharedRef<SWidget> OnGround(const TSharedRef<SWidget>& Content)
{
	return SNew(SOverlay) + SOverlay::Slot()[SNew(SColorBlock).Color(Ground)] + SOverlay::Slot()[Content];
}

TSharedRef<STessarvaneMenuItem> Row(const char* Label)
{
	return SNew(STessarvaneMenuItem).Label(FText::FromString(Label));
}

// Pixels brighter than the ground in the rectangle, and outside it.
struct FLitCount
{
	int32 Inside = 0;
	int32 Outside = 0;
	int32 Brightest = 0;
};
// Counts pixels whose red, green and blue add up to at least 120. The box is widened to whole
// pixels so that glyph edges on a fractional border still count as inside: with Left 20.5 and
// Right 340, columns 20 to 340 are in.
FLitCount CountLit(const FSlateRasterImage& Image, const FSlateRect& Box)
{
	FLitCount Count;
	for (int32 Y = 0; Y < Image.Height; ++Y)
		for (int32 X = 0; X < Image.Width; ++X)
		{
			const FColor P = Image.GetPixel(X, Y);
			const int32 Brightness = P.R + P.G + P.B;
			if (Brightness < 120) continue;
			const bool bIn = X + 1 > Box.Left && X < Box.Right + 1 && Y + 1 > Box.Top && Y < Box.Bottom + 1;
			(bIn ? Count.Inside : Count.Outside)++;
			// Tracked inside the box only, so a bright pixel elsewhere can't hide a dimmed widget.
			if (bIn) Count.Brightest = FMath::Max(Count.Brightest, Brightness);
		}
	return Count;
}
}

TEST(MenuWidgetScreenshot, PlainRowsNormalLitAndLocked)
{
	RegisterMenuFonts();
	FSlateTestKit Kit(FVector2D(360.0, 220.0));
	TSharedRef<STessarvaneMenuItem> Start = Row("Start");
	TSharedRef<STessarvaneMenuItem> Options = Row("Options");
	TSharedRef<STessarvaneMenuItem> Locked = Row("Chapter 7 My Turn");
	Options->bInteractive = true;
	Options->SetHighlighted(true);
	Locked->SetLocked(true);
	Kit.SetContent(OnGround(SNew(SBox).Padding(FMargin(20.0f, 10.0f))
	                        [
	                            SNew(SVerticalBox)
	                            + SVerticalBox::Slot().AutoHeight().Padding(0, 2)[Start]
	                            + SVerticalBox::Slot().AutoHeight().Padding(0, 2)[Options]
	                            + SVerticalBox::Slot().AutoHeight().Padding(0, 2)[Locked]
	                        ]));
	Kit.Tick();
	const FSlateRasterImage Image = Kit.Screenshot();
	const FString Error = CompareWithReference(Image, "PlainRowsNormalLitAndLocked");
	EXPECT_TRUE(Error.IsEmpty()) << *Error;

	// The lit row is amber (red over blue), the normal one white, the locked one grey-blue;
	// each row's pixels lie inside its label's measured text.
	struct FCase
	{
		TSharedRef<STessarvaneMenuItem> Item;
		// True if the glyph cores should have red more than 60 above blue; false for white and
		// grey-blue.
		bool bWarm;
	};
	for (const FCase& C : {FCase{Start, false}, FCase{Options, true}, FCase{Locked, false}})
	{
		const FSlateRect Text = C.Item->GetLabelText()->GetCachedGeometry().GetLayoutBoundingRect();
		int32 Warm = 0, Cold = 0;
		// Both ends are cut down to whole pixels, so a text bottom of 45.7 ends the scan at row
		// 44.
		for (int32 Y = static_cast<int32>(Text.Top); Y < static_cast<int32>(Text.Bottom); ++Y)
			for (int32 X = static_cast<int32>(Text.Left); X < static_cast<int32>(Text.Right); ++X)
			{
				const FColor P = Image.GetPixel(X, Y);
				// The glyphs' cores; their edges blend with the outline and the ground.
				if (P.R + P.G + P.B < 450) continue;
				(P.R > P.B + 60 ? Warm : Cold)++;
			}
		// Over 50 core pixels must have the expected tone and none the other, so one stray amber
		// pixel in a white row fails. Pure white (255, 255, 255) passes the 450 cut and counts as
		// cold, since its red isn't above its blue.
		EXPECT_GT(C.bWarm ? Warm : Cold, 50) << *C.Item->GetLabelText()->GetText().ToString();
		EXPECT_EQ(C.bWarm ? Cold : Warm, 0) << *C.Item->GetLabelText()->GetText().ToString();
	}
	// The 360 by 220 picture less the padding of 20 at the sides and 10 above and below. Nothing
	// lit may reach the padding.
	FLitCount Outside = CountLit(Image, FSlateRect(20.0, 10.0, 340.0, 210.0));
	EXPECT_EQ(Outside.Outside, 0);
}

TEST(MenuWidgetScreenshot, ValueRowsLinedUpWithTheArrowsOfTheHighlightedOne)
{
	RegisterMenuFonts();
	FSlateTestKit Kit(FVector2D(560.0, 200.0));
	// All three kinds share the range 0 to 100 and step 5. For the option list the value is an
	// index, so 0 shows "English".
	auto Value = [](const char* Label, EMenuValueKind Kind, float V, TArray<FText> Options = {}) {
		return SNew(STessarvaneValueItem).Label(FText::FromString(Label)).ValueKind(Kind).Min(0).Max(100).Value(V)
		       .Step(5).Options(std::move(Options));
	};
	TSharedRef<STessarvaneValueItem> Rows[] = {
		Value("Master Volume", EMenuValueKind::Slider, 80.0f),
		Value("VSync", EMenuValueKind::Toggle, 1.0f),
		Value("Language", EMenuValueKind::OptionList, 0.0f, {FText::FromString("English"), FText::FromString("Latviesu")}),
	};
	// As the controller lines a page up: the widest label and value, plus 10.
	float A = 0.0f, B = 0.0f;
	// All rows are measured before any column width is set, because the shared width depends on
	// the widest of them.
	for (const TSharedRef<STessarvaneValueItem>& R : Rows)
	{
		A = FMath::Max(A, static_cast<float>(FSlateFontMeasure::Get().Measure(R->GetLabelText()->GetText().ToString(),
		                                                                       MakeMenuFont(22)).X));
		B = FMath::Max(B, R->GetValueColumnWidth());
	}
	// One width serves both the label column and the value side, which makes the rows equally
	// wide. With A = 150 and B = 90, F is 160. As each row is centred on its own, unequal widths
	// would put the dots out of line.
	const float F = FMath::Max(A, B) + 10.0f;
	TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
	for (const TSharedRef<STessarvaneValueItem>& R : Rows)
	{
		R->SetLabelColumnWidth(F);
		R->SetValueColumnWidths(B, F);
		R->SetGamepadMode(true);
		R->SetInteractive(true);
		Column->AddSlot().AutoHeight().HAlign(HAlign_Center).Padding(0, 2)[R];
	}
	// Every row is interactive and in gamepad mode, so the highlight is the only difference that
	// can explain whose arrows show.
	Rows[0]->SetHighlighted(true);
	Kit.SetContent(OnGround(SNew(SBox).VAlign(VAlign_Center)[Column]));
	Kit.Tick();
	const FSlateRasterImage Image = Kit.Screenshot();
	const FString Error = CompareWithReference(Image, "ValueRowsLinedUpWithTheArrowsOfTheHighlightedOne");
	EXPECT_TRUE(Error.IsEmpty()) << *Error;

	// The dots stand one under the other.
	const double DotX = Rows[0]->GetValueBox()->GetCachedGeometry().GetLayoutBoundingRect().Left;
	for (const TSharedRef<STessarvaneValueItem>& R : Rows)
		EXPECT_NEAR(R->GetValueBox()->GetCachedGeometry().GetLayoutBoundingRect().Left, DotX, 1e-3);
	// The highlighted row's arrows are drawn, the others' are not.
	for (int32 i = 0; i < 3; ++i)
	{
		// The arrows' rectangles come from layout, so the places where the other rows must stay
		// dark can be checked too.
		const FSlateRect Arrow = Rows[i]->GetLeftArrow()->GetCachedGeometry().GetLayoutBoundingRect();
		const FLitCount Lit = CountLit(Image, Arrow);
		if (i == 0)
			EXPECT_GT(Lit.Inside, 10);
		else
			EXPECT_EQ(Lit.Inside, 0) << i;
	}
}

TEST(MenuWidgetScreenshot, AFadedMenuWithARowFlyingIn)
{
	RegisterMenuFonts();
	FSlateTestKit Kit(FVector2D(640.0, 360.0));
	TSharedRef<STessarvaneMenuRoot> Root = SNew(STessarvaneMenuRoot);
	TSharedRef<STessarvaneMenuItem> Resume =
		Root->AddMenuItem(FText::FromString("Resume"), FSimpleDelegate(), 24, "Set_Switch_UI_Confirm", HAlign_Fill);
	TSharedRef<STessarvaneMenuItem> Quit =
		Root->AddMenuItem(FText::FromString("Quit"), FSimpleDelegate(), 24, "Set_Switch_UI_Confirm", HAlign_Fill);
	Kit.SetContent(OnGround(Root));
	Kit.Tick();
	// Both baselines, the row's resting place and the full text brightness, must be taken before
	// the offset and the opacity change.
	const FSlateRect Home = Quit->GetCachedGeometry().GetRenderBoundingRect();
	const int32 FullBrightest = CountLit(Kit.Screenshot(), Resume->GetCachedGeometry().GetRenderBoundingRect()).Brightest;

	// The second row halfway along a linear 1 s flight from 200 units to the left.
	FMenuActionQueue Queue;
	Queue.Append(MakeShared<FMenuOffsetTween>(TSharedPtr<IMenuRow>(Quit), FVector2D(-200.0, 0.0), FVector2D::ZeroVector,
	                                          1.0f, nullptr));
	// The queue is local to the test and is advanced by hand. Half of the 1 s flight takes the
	// offset from -200 to -100.
	Queue.Tick(0.5f);
	Root->SetOpacity(0.6f);
	// Another tick is needed before the picture and the rectangles below show the new offset and
	// opacity.
	Kit.Tick();
	const FSlateRasterImage Image = Kit.Screenshot();
	const FString Error = CompareWithReference(Image, "AFadedMenuWithARowFlyingIn");
	EXPECT_TRUE(Error.IsEmpty()) << *Error;

	// The flying row is drawn 100 units left of its place, and nowhere near the place.
	const FSlateRect Moved = Quit->GetCachedGeometry().GetRenderBoundingRect();
	EXPECT_NEAR(Moved.Left, Home.Left - 100.0, 1e-3);
	const FSlateRect Label = Quit->GetLabelText()->GetCachedGeometry().GetRenderBoundingRect();
	EXPECT_GT(CountLit(Image, Label).Inside, 20);
	const FSlateRect HomeLabel(Label.Left + 100.0, Label.Top, Label.Right + 100.0, Label.Bottom);
	// The part of the old label place that the moved label doesn't cover. A label now at 200 to
	// 330 had its home at 300 to 430, so only 331 to 430 is checked. The extra 1 keeps out a last
	// pixel column that the moved label covers in part.
	const FSlateRect OnlyHome(FMath::Max(HomeLabel.Left, Label.Right + 1.0), HomeLabel.Top, HomeLabel.Right, HomeLabel.Bottom);
	EXPECT_EQ(CountLit(Image, OnlyHome).Inside, 0);
	// At 0.6 opacity the text is dimmer than at full.
	const int32 FadedBrightest = CountLit(Image, Resume->GetCachedGeometry().GetRenderBoundingRect()).Brightest;
	// Resume is compared because it stays in place. If its brightest pixel was 765 at full
	// opacity, the faded one must lie between 255 and 705: clearly dimmer, yet still visible.
	EXPECT_LT(FadedBrightest, FullBrightest - 60);
	EXPECT_GT(FadedBrightest, FullBrightest / 3);
}

TEST(MenuWidgetScreenshot, TheCreditsShowOnlyInsideTheirFrame)
{
	RegisterMenuFonts();
	FSlateTestKit Kit(FVector2D(800.0, 600.0));
	TSharedRef<STessarvaneCreditsPanel> Panel = SNew(STessarvaneCreditsPanel);
	Kit.SetContent(OnGround(Panel));
	// Four notches and a second of rolling: lines run past both edges of the frame.
	Kit.Tick();
	// Time passes after each notch, so the scrolling advances 1.4 s in the loop before the final
	// second.
	for (int32 Notch = 0; Notch < 4; ++Notch)
	{
		Panel->ScrollByDirection(1);
		Kit.Tick(0.35f);
	}
	Kit.Tick(1.0f);
	const FSlateRasterImage Image = Kit.Screenshot();
	const FString Error = CompareWithReference(Image, "TheCreditsShowOnlyInsideTheirFrame");
	EXPECT_TRUE(Error.IsEmpty()) << *Error;

	const FSlateRect Frame = Panel->GetScrollFrame()->GetCachedGeometry().GetLayoutBoundingRect();
	// The left edge works out at 84.5.
	EXPECT_NEAR(Frame.Left, 100.0 * 1.69 / 2.0, 1e-3);
	const FLitCount Lit = CountLit(Image, Frame);
	EXPECT_GT(Lit.Inside, 500);
	EXPECT_EQ(Lit.Outside, 0);
	// Some line is laid out across an edge of the frame, so the clip is what keeps it in.
	const TSharedRef<SWidget> Column = Panel->GetScrollBox()->GetChildren()->GetChildAt(1);
	int32 Straddling = 0;
	for (int32 i = 0; i < Column->GetChildren()->Num(); ++i)
	{
		const FSlateRect Line = Column->GetChildren()->GetChildAt(i)->GetCachedGeometry().GetLayoutBoundingRect();
		// A line must reach more than 4 units into the frame to count. With the frame's top at
		// 100, a line from 90 to 105 straddles it, but one from 90 to 103 doesn't.
		const bool bAcrossTop = Line.Top < Frame.Top && Line.Bottom > Frame.Top + 4.0;
		const bool bAcrossBottom = Line.Top < Frame.Bottom - 4.0 && Line.Bottom > Frame.Bottom;
		// Items 100 units wide or less are passed over, so a spacer or a very short line can't
		// satisfy the check.
		if (Line.Right - Line.Left > 100.0 && (bAcrossTop || bAcrossBottom)) ++Straddling;
	}
	// Without a straddling line, the check for no lit pixels outside would prove nothing about
	// clipping.
	EXPECT_GT(Straddling, 0);
}
