// The widget toolkit: shaping text with a cold and a warm cache, one frame of a menu-sized
// widget tree (timers, pre-pass, arrangement and paint into the draw list, without
// rasterising), and one full-HD screenshot of it.
#include "Fonts/TextShaper.h"
#include "Testing/SlateTestKit.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <benchmark/benchmark.h>

namespace
{
// MakeMenu splits this table by index: 0 to 9 become plain rows and 10 to 14 value rows. A change
// in the number or order of labels must be matched by its loop bounds, and it also changes the
// work per iteration of the shaping benchmarks.
const char* const Labels[] = {"Start",     "Chapter Select", "Options",   "Language", "Audio",
                              "Graphics",  "Controls",       "Credits",   "Back",     "Quit to Desktop",
                              "Master Volume", "Music Volume", "Fullscreen", "Resolution", "Invert Controls"};

// Shared by the shaping benchmarks and the menu, so both work on outlined text with the same
// outline settings and differ only in size.
FSlateFontInfo MenuFont(float Size)
{
	FSlateFontInfo Font(nullptr, Size);
	Font.OutlineSettings.OutlineSize = 4;
	Font.OutlineSettings.bSeparateFillAlpha = true;
	Font.OutlineSettings.OutlineColor = FLinearColor(1.0f, 0.871367f, 0.701102f, 0.25f);
	return Font;
}

void ShapeAll(const FSlateFontInfo& Font)
{
	// DoNotOptimize keeps the compiler from dropping a shaping call whose result is otherwise
	// unused.
	for (const char* Label : Labels) benchmark::DoNotOptimize(FTextShaper::Get().ShapeLine(Label, Font, 1.0f));
}

void BM_ShapeMenuLabels_ColdCache(benchmark::State& State)
{
	const FSlateFontInfo Font = MenuFont(24);
	ShapeAll(Font); // faces opened once, as in a running game
	for (auto _ : State)
	{
		// The flush sits inside the timed loop, so its own cost is part of the figure; without it
		// only the first pass would be cold.
		FTextShaper::Get().FlushCache();
		ShapeAll(Font);
	}
	// Fifteen labels count as fifteen items per iteration, so 1000 iterations report 15000 items
	// and the rate reads as labels per second.
	State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(std::size(Labels)));
}
BENCHMARK(BM_ShapeMenuLabels_ColdCache);

void BM_ShapeMenuLabels_WarmCache(benchmark::State& State)
{
	const FSlateFontInfo Font = MenuFont(24);
	// This untimed pass fills the cache with the same labels, font and scale that the loop asks
	// for, so the result does not depend on whether the cold benchmark, which flushes the cache,
	// ran before.
	ShapeAll(Font);
	for (auto _ : State) ShapeAll(Font);
	State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(std::size(Labels)));
}
BENCHMARK(BM_ShapeMenuLabels_WarmCache);

// A menu on screen: a logo layer, a column of plain and value rows, and a blocker layer.
TSharedRef<SWidget> MakeMenu()
{
	TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
	FButtonStyle Arrows = FButtonStyle::GetDefault();
	Arrows.SetNormal(FSlateNoResource()).SetHovered(FSlateNoResource()).SetPressed(FSlateNoResource());
	Arrows.SetNormalPadding(FMargin(0)).SetPressedPadding(FMargin(0));
	const FLinearColor Normal(0.982251f, 0.991102f, 1.0f, 1.0f);
	// Plain rows, one wrapped and centred text block each.
	for (int32 i = 0; i < 10; ++i)
		Column->AddSlot().AutoHeight().Padding(0, 2)
		[
			SNew(SBox).Padding(FMargin(0, 4))
			[SNew(STextBlock).Text(FText::FromString(Labels[i])).Font(MenuFont(24)).ColorAndOpacity(Normal)
			     .AutoWrapText(true).Justification(ETextJustify::Center)]
		];
	// Each value row holds five text blocks: the label, a middle dot (written as its UTF-8 bytes),
	// "<", "75" and ">". The label box is 300 wide and the rest is the same in each row, so the
	// rows are equally wide and their parts line up when centred.
	for (int32 i = 10; i < 15; ++i)
		Column->AddSlot().AutoHeight().HAlign(HAlign_Center).Padding(0, 2)
		[
			SNew(SBox).Padding(FMargin(0, 4))
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth()
				[SNew(SBox).WidthOverride(300.0f).HAlign(HAlign_Right)[SNew(STextBlock).Text(FText::FromString(Labels[i])).Font(MenuFont(22))]]
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(16, 0)
				[SNew(STextBlock).Text(FText::FromString("\xC2\xB7")).Font(MenuFont(22))]
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 4, 0)[SNew(SButton).ButtonStyle(&Arrows)[SNew(STextBlock).Text(FText::FromString("<")).Font(MenuFont(22))]]
					+ SHorizontalBox::Slot().AutoWidth()[SNew(STextBlock).Text(FText::FromString("75")).Font(MenuFont(22))]
					+ SHorizontalBox::Slot().AutoWidth().Padding(4, 0, 0, 0)[SNew(SButton).ButtonStyle(&Arrows)[SNew(STextBlock).Text(FText::FromString(">")).Font(MenuFont(22))]]
				]
			]
		];
	// Collapsed, the blocker takes no space and paints nothing, yet it remains a child of the
	// overlay that the frame has to pass over.
	TSharedRef<SColorBlock> Blocker = SNew(SColorBlock).Color(FLinearColor::Transparent);
	Blocker->SetVisibility(EVisibility::Collapsed);
	// Later overlay slots lie above earlier ones. Fill slots share what the auto-sized ones leave:
	// at 1920 x 1080 and unit scale the logo row takes 483.2, and the remaining 596.8 is split
	// 0.75 to 0.55, about 344 above and 252 below. In the second layer the widths 1.8, 1.0 and 0.1
	// give the column about 662 of the 1920, starting near 1192.
	return SNew(SOverlay)
	       + SOverlay::Slot()
	       [
	           SNew(SVerticalBox)
	           + SVerticalBox::Slot().FillHeight(0.75f)
	           + SVerticalBox::Slot().AutoHeight()
	           [
	               SNew(SHorizontalBox)
	               + SHorizontalBox::Slot().FillWidth(6.0f).HAlign(HAlign_Center).VAlign(VAlign_Center)
	               [SNew(SBox).WidthOverride(792.0f).HeightOverride(483.2f)[SNew(SColorBlock).Color(FLinearColor(0.1f, 0.2f, 0.4f, 1))]]
	               + SHorizontalBox::Slot().FillWidth(1.31f)
	           ]
	           + SVerticalBox::Slot().FillHeight(0.55f)
	       ]
	       + SOverlay::Slot()
	       [
	           SNew(SVerticalBox)
	           + SVerticalBox::Slot().FillHeight(0.6f)
	           + SVerticalBox::Slot().AutoHeight()
	           [
	               SNew(SHorizontalBox)
	               + SHorizontalBox::Slot().FillWidth(1.8f)
	               + SHorizontalBox::Slot().FillWidth(1.0f).HAlign(HAlign_Center).VAlign(VAlign_Center)[Column]
	               + SHorizontalBox::Slot().FillWidth(0.1f)
	           ]
	           + SVerticalBox::Slot().FillHeight(0.5f)
	       ]
	       + SOverlay::Slot()[Blocker];
}

void BM_MenuFrame_LayoutAndPaint(benchmark::State& State)
{
	FSlateTestKit Kit(FVector2D(1920, 1080));
	Kit.SetContent(MakeMenu());
	// Frames run before the loop keep the first-time work of a new tree, such as shaping its
	// labels, out of the timing.
	Kit.TickFrames(3);
	for (auto _ : State) Kit.Tick();
	// Read once after the loop, so it describes the draw list of the last frame and is not a rate.
	// A changed count shows that two timings did not paint the same amount.
	State.counters["draw elements"] = static_cast<double>(Kit.DrawList()->GetDrawElements().Num());
}
BENCHMARK(BM_MenuFrame_LayoutAndPaint)->Unit(benchmark::kMicrosecond);

void BM_MenuScreenshot_1920x1080(benchmark::State& State)
{
	FSlateTestKit Kit(FVector2D(1920, 1080));
	Kit.SetContent(MakeMenu());
	Kit.TickFrames(3);
	// Building the kit and the tree stays outside the loop, so an iteration is one whole
	// screenshot of an already ticked menu; DoNotOptimize keeps the returned picture from being
	// discarded.
	for (auto _ : State) benchmark::DoNotOptimize(Kit.Screenshot());
}
BENCHMARK(BM_MenuScreenshot_1920x1080)->Unit(benchmark::kMillisecond);
}
