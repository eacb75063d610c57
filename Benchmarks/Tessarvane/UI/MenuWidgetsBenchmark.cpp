// One frame of a full menu on a 1920 x 1080 screen (timers, pre-pass, arrangement and paint
// into the draw list, without rasterising): the menu root with plain and value rows lined
// up as a page's, and the credits with every line. The logo's texture is not loaded here,
// so its effect pass stays out of the figure; the menu fonts are real faces.
#include "Engine/Font.h"
#include "Testing/SlateTestKit.h"
#include "UI/MenuController/MenuEntry.h"
#include "UI/Widgets/STessarvaneCreditsPanel.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "UI/Widgets/STessarvaneMenuRoot.h"
#include "UI/Widgets/STessarvaneValueItem.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

namespace
{
void RegisterMenuFont()
{
	static bool bDone = false;
	if (bDone) return;
	bDone = true;
	RegisterAsset(GetMenuFontPathForCulture("en"),
	              UFont::CreateFontAsset("/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf", 0, "fonts-noto-core"));
}

// An options page: six plain rows, four sliders, two toggles and an option list, and Back.
void FillMenu(STessarvaneMenuRoot& Root)
{
	for (const char* Label : {"Start", "Chapter Select", "Options", "Credits", "Quit to Title", "Quit to Desktop"})
		Root.AddMenuItem(FText::FromString(Label), FSimpleDelegate(), 24, "Set_Switch_UI_Confirm", HAlign_Fill);
	TArray<TSharedRef<STessarvaneValueItem>> Values;
	for (const char* Label : {"Master Volume", "SFX Volume", "Music Volume", "Ambience Volume"})
	{
		FMenuValueRowDesc Desc;
		Desc.Label = FText::FromString(Label);
		Desc.Max = 100.0f;
		Desc.Value = 100.0f;
		Desc.Step = 5.0f;
		Values.Add(Root.AddValueItem(Desc));
	}
	for (const char* Label : {"Fullscreen", "VSync"})
	{
		FMenuValueRowDesc Desc;
		Desc.Label = FText::FromString(Label);
		Desc.ValueKind = EMenuValueKind::Toggle;
		Values.Add(Root.AddValueItem(Desc));
	}
	FMenuValueRowDesc Resolution;
	Resolution.Label = FText::FromString("Screen Resolution");
	Resolution.ValueKind = EMenuValueKind::OptionList;
	for (const char* Option : {"1280x720", "1920x1080", "2560x1440", "3840x2160"})
		Resolution.Options.Add(FText::FromString(Option));
	Values.Add(Root.AddValueItem(Resolution));
	Root.AddMenuItem(FText::FromString("Back"), FSimpleDelegate(), 24, "Set_Switch_UI_Cancel", HAlign_Fill);
	float B = 0.0f;
	for (const TSharedRef<STessarvaneValueItem>& V : Values) B = FMath::Max(B, V->GetValueColumnWidth());
	for (const TSharedRef<STessarvaneValueItem>& V : Values)
	{
		V->SetLabelColumnWidth(B + 160.0f);
		V->SetValueColumnWidths(B, B + 160.0f);
		V->SetInteractive(true);
	}
	Values[0]->SetHighlighted(true);
}

// The filled menu on screen, laid out and painted a few times.
struct FMenuOnScreen
{
	FSlateTestKit Kit{FVector2D(1920.0, 1080.0)};
	TSharedRef<STessarvaneMenuRoot> Root = (RegisterMenuFont(), SNew(STessarvaneMenuRoot));
	FMenuOnScreen()
	{
		FillMenu(*Root);
		Kit.SetContent(Root);
		Kit.TickFrames(3);
	}
};

void BM_MenuRootFrame(benchmark::State& State)
{
	FMenuOnScreen Menu;
	for (auto _ : State) Menu.Kit.Tick();
	State.counters["rows"] = static_cast<double>(Menu.Root->GetRowWidgets().Num());
	State.counters["draw elements"] = static_cast<double>(Menu.Kit.DrawList()->GetDrawElements().Num());
}
BENCHMARK(BM_MenuRootFrame)->Unit(benchmark::kMicrosecond);

void BM_CreditsFrame(benchmark::State& State)
{
	RegisterMenuFont();
	FSlateTestKit Kit(FVector2D(1920.0, 1080.0));
	Kit.SetContent(SNew(STessarvaneCreditsPanel));
	Kit.TickFrames(3);
	for (auto _ : State) Kit.Tick();
	State.counters["draw elements"] = static_cast<double>(Kit.DrawList()->GetDrawElements().Num());
}
BENCHMARK(BM_CreditsFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuRootScreenshot(benchmark::State& State)
{
	FMenuOnScreen Menu;
	for (auto _ : State) benchmark::DoNotOptimize(Menu.Kit.Screenshot());
}
BENCHMARK(BM_MenuRootScreenshot)->Unit(benchmark::kMillisecond);
}
