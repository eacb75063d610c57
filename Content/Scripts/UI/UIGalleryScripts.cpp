/*
 * Plays a scripted show of the menu widgets and reports its progress to the host's timeline. When
 * the director actor begins play, a menu is built in the viewport and a queue of named steps is
 * filled; nothing moves until the actor ticks. Each tick advances the clock, then the queue, then
 * reports step changes, then drives the credits. The last queued step puts up the credits panel,
 * which from then on follows elapsed time instead of the queue. One FGallery at a time holds all
 * of this state, and FindGallery hands out a snapshot of it.
 */
#include "Scripts/UI/UIGalleryScripts.h"

#include "ContentScripts.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/Actor.h"
#include "Host/HostTimeline.h"
#include "UI/MenuController/MenuEntry.h"
#include "UI/Widgets/SLogoWidget.h"
#include "UI/Widgets/STessarvaneCreditsPanel.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "UI/Widgets/STessarvaneMenuRoot.h"
#include "UI/Widgets/STessarvaneValueItem.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Text/STextBlock.h"

namespace UIGalleryScripts
{
const TCHAR* const GalleryPath = TEXT("/Game/Blueprints/UI/BP_UIGallery.BP_UIGallery_C");

namespace
{
const TCHAR* const Category = TEXT("ui");
// The viewport layers of the menus.
constexpr int32 MenuLayer = 10;
// Higher than the menu's layer, so the credits are drawn over it.
constexpr int32 CreditsLayer = 20;
// Where the rows fly in from (to the right of their place).
const FVector2D FlyInOffset(360.0, 0.0);
constexpr float HighlightHoldSeconds = 0.4f;
constexpr float SliderStepSeconds = 0.2f;
// Tied to the Master Volume entry: from 80, four steps of 5 reach its maximum of 100. Change the
// entry's Value, Step or Max and this count has to follow.
constexpr int32 SliderSteps = 4;
constexpr float PulseSeconds = 0.15f;
// The rows the show works with, by their place in the column.
constexpr int32 OptionsRow = 1;
// These indices follow the order in GalleryEntries: Start 0, Options 1, Chapter 7 2, Master Volume
// 3, VSync 4, Language 5, Back 6. Inserting an entry there shifts them.
constexpr int32 VolumeRow = 3;
constexpr int32 VSyncRow = 4;
// After the credits show: a wheel notch, then the navigation held down.
constexpr double WheelNotchAfter = 0.5;
constexpr double NavigationAfter = 1.0;
constexpr double NavigationRepeat = 0.35;

void Emit(const FString& Text) { FHostTimeline::Event(Category, Text); }

FString Num(double Value, int32 Digits = 2) { return FString::Printf(TEXT("%.*f"), Digits, Value); }

// Hidden is only the starting value. PhaseOf never returns it, so the first phase of a laid-out
// panel always counts as a change and is reported.
enum class ECreditsPhase : uint8
{
	Hidden,
	Rolling,
	Holding,
	Fading,
	FadedOut,
};

// Kept alive here, so a step the queue has dropped can still be seen finished.
struct FNamedStep
{
	FString Name;
	TSharedPtr<FMenuAction> Action;
	// The state ReportSteps last saw; the difference from the action's current state decides which
	// line is written.
	EMenuActionState Seen = EMenuActionState::New;
};

// One show. The viewport owns the widgets; the show only looks at them.
struct FGallery
{
	// DirectorTick compares this with the ticking actor, so only the actor that started the
	// current show advances it.
	TWeakObjectPtr<AActor> Director;
	TWeakObjectPtr<UWorld> World;
	TWeakPtr<STessarvaneMenuRoot> Root;
	TWeakPtr<STessarvaneCreditsPanel> Credits;
	// Every row in column order, which is what the row indices refer to. Items and Values hold the
	// same rows again, split by type for the calls IMenuRow is not used for.
	TArray<TWeakPtr<IMenuRow>> Rows;
	TArray<TWeakPtr<STessarvaneMenuItem>> Items;
	TArray<TWeakPtr<STessarvaneValueItem>> Values;
	FMenuActionQueue Queue;
	TArray<FNamedStep> Steps;
	int32 StepsStarted = 0;
	int32 StepsFinished = 0;
	// The show's own clock, the sum of the tick deltas. The credits' times below are measured on
	// it.
	double Time = 0.0;
	double CreditsShownAt = -1.0;
	double NextNavigationAt = 0.0;
	bool bWheelSent = false;
	int32 NavigationBursts = 0;
	ECreditsPhase Phase = ECreditsPhase::Hidden;
	// Set by the panel's close callback and acted on later in DriveCredits, so the panel is not
	// taken out of the viewport from inside its own call.
	bool bCloseRequested = false;
	bool bCreditsClosed = false;
};

TUniquePtr<FGallery>& Current()
{
	static TUniquePtr<FGallery> Gallery;
	return Gallery;
}

// ---- The menu ---------------------------------------------------------------------------

TArray<FMenuEntry> GalleryEntries()
{
	TArray<FMenuEntry> Entries;
	for (const FText& Label : {NSLOCTEXT("TessarvaneMenu", "Start", "Start"), NSLOCTEXT("TessarvaneMenu", "Options", "Options"),
	                           NSLOCTEXT("TessarvaneMenu", "Chapter7", "Chapter 7 My Turn")})
	{
		// The reference holds only until the next entry is added, since growing the array can move
		// its elements. Each entry is therefore filled in completely before another is added.
		FMenuEntry& Entry = Entries.AddDefaulted_GetRef();
		Entry.Label = Label;
		Entry.OnActivate = [Name = Label.ToString()] { Emit(TEXT("row activated: ") + Name); };
	}
	// A chapter not reached yet.
	Entries.Last().bLocked = true;

	FMenuEntry& Volume = Entries.AddDefaulted_GetRef();
	Volume.Label = NSLOCTEXT("TessarvaneMenu", "MasterVolume", "Master Volume");
	Volume.bIsValueRow = true;
	Volume.Min = 0.0f;
	Volume.Max = 100.0f;
	Volume.Step = 5.0f;
	Volume.Value = 80.0f;
	Volume.OnValueChanged = [](float V) { Emit(TEXT("Master Volume changed to ") + Num(V, 0)); };

	FMenuEntry& VSync = Entries.AddDefaulted_GetRef();
	VSync.Label = NSLOCTEXT("TessarvaneMenu", "VSync", "VSync");
	VSync.bIsValueRow = true;
	VSync.ValueKind = EMenuValueKind::Toggle;
	VSync.Value = 1.0f;
	// A toggle's value is a float as well; anything above 0.5 counts as on.
	VSync.OnValueChanged = [](float V) { Emit(FString(TEXT("VSync turned ")) + (V > 0.5f ? TEXT("on") : TEXT("off"))); };

	FMenuEntry& Language = Entries.AddDefaulted_GetRef();
	Language.Label = NSLOCTEXT("TessarvaneMenu", "Language", "Language");
	Language.bIsValueRow = true;
	Language.ValueKind = EMenuValueKind::OptionList;
	Language.Value = 0.0f;
	Language.Options = {NSLOCTEXT("TessarvaneMenu", "Lang_English", "English"),
	                    NSLOCTEXT("TessarvaneMenu", "Lang_Chinese", "Chinese"),
	                    NSLOCTEXT("TessarvaneMenu", "Lang_Japanese", "Japanese"),
	                    NSLOCTEXT("TessarvaneMenu", "Lang_BahasaMelayu", "Bahasa Melayu"),
	                    NSLOCTEXT("TessarvaneMenu", "Lang_Latvian", "Latviesu"),
	                    NSLOCTEXT("TessarvaneMenu", "Lang_Russian", "Русский")};

	FMenuEntry& Back = Entries.AddDefaulted_GetRef();
	Back.Label = NSLOCTEXT("TessarvaneMenu", "Back", "Back");
	Back.SoundSwitch = FName(TEXT("Set_Switch_UI_Cancel"));
	Back.OnActivate = [] { Emit(TEXT("row activated: Back")); };
	return Entries;
}

// Measures a label with a temporary text block that is never shown. The prepass has to run first,
// because it computes the desired size. The font size of 22 must match the one BuildRows gives the
// value rows, or the column would be sized for other text.
float LabelWidth(const FText& Label)
{
	TSharedRef<STextBlock> Probe = SNew(STextBlock).Text(Label).Font(MakeMenuFont(22));
	Probe->SlatePrepass(FSlateApplication::Get().GetApplicationScale());
	return static_cast<float>(Probe->GetDesiredSize().X);
}

// The rows of the entries, as the menu controller makes a page's rows: the value rows'
// columns lined up so their dots stand one under the other. The show runs without a
// pointer, in gamepad mode.
void BuildRows(FGallery& G, STessarvaneMenuRoot& Root, const TArray<FMenuEntry>& Entries)
{
	float LabelColumn = 0.0f;
	float ValueColumn = 0.0f;
	TArray<TSharedRef<STessarvaneValueItem>> Values;
	for (const FMenuEntry& Entry : Entries)
	{
		if (Entry.bIsValueRow)
		{
			TSharedRef<STessarvaneValueItem> Item = Root.AddValueItem(FMenuValueRowDesc::FromEntry(Entry, 22));
			if (Entry.bLocked) Item->SetLocked(true);
			Item->SetGamepadMode(true);
			LabelColumn = FMath::Max(LabelColumn, LabelWidth(Entry.Label));
			// Shared references for the width passes below; the gallery itself keeps only weak
			// ones.
			Values.Add(Item);
			G.Values.Add(Item);
			G.Rows.Add(TSharedPtr<IMenuRow>(Item));
			continue;
		}
		const FSimpleDelegate OnActivate =
			Entry.OnActivate ? FSimpleDelegate::CreateLambda(Entry.OnActivate) : FSimpleDelegate();
		TSharedRef<STessarvaneMenuItem> Item =
			Root.AddMenuItem(Entry.Label, OnActivate, Entry.FontSize, Entry.SoundSwitch, Entry.HorizontalAlignment);
		if (Entry.bLocked) Item->SetLocked(true);
		Item->SetTextJustification(Entry.TextJustification);
		Item->SetGamepadMode(true);
		G.Items.Add(Item);
		G.Rows.Add(TSharedPtr<IMenuRow>(Item));
	}
	// The widths can be applied only after every value row exists, because the widest one decides
	// for all of them.
	for (const TSharedRef<STessarvaneValueItem>& Item : Values) ValueColumn = FMath::Max(ValueColumn, Item->GetValueColumnWidth());
	// Both sides get the wider of the two columns plus a margin: labels of 180 and values of 150
	// give 190.
	const float Column = FMath::Max(LabelColumn, ValueColumn) + 10.0f;
	for (const TSharedRef<STessarvaneValueItem>& Item : Values) Item->SetLabelColumnWidth(Column);
	for (const TSharedRef<STessarvaneValueItem>& Item : Values) Item->SetValueColumnWidths(ValueColumn, Column);
}

// ---- The show ---------------------------------------------------------------------------

template <typename T>
void ForEachLive(const TArray<TWeakPtr<T>>& Weak, const TFunction<void(T&)>& Do)
{
	// Widgets that are gone are skipped, and the pinned pointer keeps each row alive during its
	// call.
	for (const TWeakPtr<T>& Each : Weak)
		if (const TSharedPtr<T> Live = Each.Pin()) Do(*Live);
}

// Returns null for an index outside the column and for a row that no longer exists, so callers
// have to check.
TSharedPtr<IMenuRow> RowOf(const FGallery& G, int32 Index)
{
	return G.Rows.IsValidIndex(Index) ? G.Rows[Index].Pin() : nullptr;
}

// Clearing every row first leaves at most one highlighted. A null row just clears them all.
void Highlight(FGallery& G, IMenuRow* Row)
{
	ForEachLive<IMenuRow>(G.Rows, [](IMenuRow& R) { R.ClearHighlight(); });
	if (Row) Row->SetHighlighted(true);
}

TSharedPtr<FMenuAction> Call(TFunction<void()>&& Function) { return MakeShared<FMenuCallAction>(MoveTemp(Function)); }

TSharedPtr<FMenuAction> Delay(float Seconds) { return MakeShared<FMenuDelayAction>(Seconds); }

void ShowCredits(FGallery& G);

// Builds the whole show in advance; the lambdas run later, when the queue gets to them. They hold
// G by reference, which relies on FGallery staying at one heap address and owning the queue that
// runs them.
void QueueShow(FGallery& G)
{
	const TSharedPtr<STessarvaneMenuRoot> Root = G.Root.Pin();
	// The same action goes into both lists: the queue runs it, and Steps keeps it with its name
	// for ReportSteps.
	auto Step = [&G](const FString& Name, const TSharedPtr<FMenuAction>& Action) {
		G.Steps.Add(FNamedStep{Name, Action});
		G.Queue.Append(Action);
	};

	// Every row waits off to the right, transparent, until its flight starts.
	Step(TEXT("rows to their start"), Call([&G] {
		     ForEachLive<IMenuRow>(G.Rows, [](IMenuRow& R) {
			     R.SetOpacity(0.0f);
			     R.SetTranslation(FlyInOffset);
		     });
	     }));
	TArray<TSharedPtr<FMenuAction>> Flights;
	for (int32 i = 0; i < G.Rows.Num(); ++i)
	{
		const TSharedPtr<IMenuRow> Row = G.Rows[i].Pin();
		// The tweens begin at the offset and opacity the first step has set, so a row does not
		// jump when its flight starts.
		TArray<TSharedPtr<FMenuAction>> Together = {
			MakeShared<FMenuOffsetTween>(Row, FlyInOffset, FVector2D::ZeroVector, RowsFlyInSeconds, &EaseOutQuad),
			MakeShared<FMenuOpacityTween>(Row, 0.0f, 1.0f, RowsFlyInSeconds, nullptr)};
		// Row i waits i times the stagger and then moves and fades in together. With seven rows
		// the last one starts after six staggers.
		TArray<TSharedPtr<FMenuAction>> Flight = {Delay(RowStaggerSeconds * i),
		                                           MakeShared<FMenuParallelAction>(MoveTemp(Together))};
		Flights.Add(MakeShared<FMenuSequenceAction>(MoveTemp(Flight)));
	}
	Step(TEXT("rows fly in"), MakeShared<FMenuParallelAction>(MoveTemp(Flights)));
	// Queued after the flights, so input stays blocked while rows are still moving.
	Step(TEXT("input unblocked, rows interactive"), Call([&G] {
		     if (const TSharedPtr<STessarvaneMenuRoot> R = G.Root.Pin()) R->SetInputBlocked(false);
		     ForEachLive<STessarvaneMenuItem>(G.Items, [](STessarvaneMenuItem& Item) {
			     // A locked row, here Chapter 7, stays out of reach even after the input is
			     // unblocked.
			     Item.bInteractive = !Item.IsLocked();
			     Item.UpdateItemVisual();
		     });
		     ForEachLive<STessarvaneValueItem>(G.Values, [](STessarvaneValueItem& Item) { Item.SetInteractive(true); });
	     }));
	Step(TEXT("\"Options\" highlighted"), Call([&G] { Highlight(G, RowOf(G, OptionsRow).get()); }));
	Step(TEXT("hold"), Delay(HighlightHoldSeconds));

	// Highlight first, then four pairs of a 0.2 s delay and an adjustment, 0.8 s in all. Being one
	// sequence, it appears in the timeline as one step and not nine.
	TArray<TSharedPtr<FMenuAction>> Slider = {Call([&G] { Highlight(G, RowOf(G, VolumeRow).get()); })};
	for (int32 i = 0; i < SliderSteps; ++i)
	{
		Slider.Add(Delay(SliderStepSeconds));
		Slider.Add(Call([&G] {
			if (const TSharedPtr<IMenuRow> Row = RowOf(G, VolumeRow)) Row->Adjust(+1);
		}));
	}
	Step(TEXT("the Master Volume slider moves up to its end"), MakeShared<FMenuSequenceAction>(MoveTemp(Slider)));
	Step(TEXT("VSync flips"), MakeShared<FMenuSequenceAction>(TArray<TSharedPtr<FMenuAction>>{
		                          Delay(SliderStepSeconds), Call([&G] {
			                          const TSharedPtr<IMenuRow> Row = RowOf(G, VSyncRow);
			                          Highlight(G, Row.get());
			                          if (Row) Row->Activate();
		                          })}));
	// Back is the last entry, so it is found by position from the end. The row is looked up now,
	// while the queue is built, unlike the Options, Volume and VSync rows, which are looked up
	// when their steps run.
	const TSharedPtr<IMenuRow> Back = G.Rows.IsEmpty() ? nullptr : G.Rows.Last().Pin();
	Step(TEXT("\"Back\" pulses"),
	     MakeShared<FMenuSequenceAction>(TArray<TSharedPtr<FMenuAction>>{
		     Call([&G, Back] { Highlight(G, Back.get()); }),
		     MakeShared<FMenuScaleTween>(Back, 1.0f, 1.15f, PulseSeconds, &EaseOutQuad),
		     MakeShared<FMenuScaleTween>(Back, 1.15f, 1.0f, PulseSeconds, &EaseInQuad)}));
	// The logo has a fade of its own, started together with the root's and given the same length.
	// The fade changes only opacity; the root is not removed from the viewport here.
	Step(TEXT("the menu fades out"),
	     MakeShared<FMenuParallelAction>(TArray<TSharedPtr<FMenuAction>>{
		     Call([&G] {
			     if (const TSharedPtr<STessarvaneMenuRoot> R = G.Root.Pin()) R->FadeLogo(0.0f, MenuFadeSeconds);
		     }),
		     MakeShared<FMenuRootFade>(Root, 1.0f, 0.0f, MenuFadeSeconds)}));
	Step(TEXT("the credits roll"), Call([&G] { ShowCredits(G); }));
}

void ShowCredits(FGallery& G)
{
	// Without a viewport no panel is made, G.Credits stays empty and DriveCredits has nothing to
	// do.
	if (!GEngine || !GEngine->GameViewport) return;
	TSharedRef<STessarvaneCreditsPanel> Panel =
		SNew(STessarvaneCreditsPanel).OnClose(FSimpleDelegate::CreateLambda([&G] { G.bCloseRequested = true; }));
	GEngine->GameViewport->AddViewportWidgetContent(Panel, CreditsLayer);
	G.Credits = Panel;
	// G.Time already includes this frame's delta, because DirectorTick advances the clock before
	// the queue.
	G.CreditsShownAt = G.Time;
	G.NextNavigationAt = G.Time + NavigationAfter;
}

// The order of the tests matters: the hold is looked at only once the roll is at its end, and the
// fade only once the hold has run out. At the end with no hold left and 0.4 s of fade left, the
// phase is Fading.
ECreditsPhase PhaseOf(const STessarvaneCreditsPanel& Panel)
{
	if (!Panel.IsAtEnd()) return ECreditsPhase::Rolling;
	if (Panel.GetEndHoldLeft() > 0.0f) return ECreditsPhase::Holding;
	if (Panel.GetFadeLeft() > 0.0f) return ECreditsPhase::Fading;
	return ECreditsPhase::FadedOut;
}

const TCHAR* PhaseText(ECreditsPhase Phase)
{
	switch (Phase)
	{
	case ECreditsPhase::Hidden:
		return TEXT("hidden");
	case ECreditsPhase::Rolling:
		return TEXT("rolling");
	case ECreditsPhase::Holding:
		return TEXT("at the end, holding 3 s");
	case ECreditsPhase::Fading:
		return TEXT("fading out over 1 s");
	case ECreditsPhase::FadedOut:
		return TEXT("faded out");
	}
	return TEXT("");
}

FString CreditsPlace(const STessarvaneCreditsPanel& Panel)
{
	const TSharedPtr<SScrollBox>& Box = Panel.GetScrollBox();
	return TEXT("offset ") + Num(Panel.GetScrollOffset(), 0) + TEXT(" of ") +
	       Num(Box ? Box->GetScrollOffsetOfEnd() : 0.0f, 0);
}

// Timeline lines for the named steps that started or finished in this frame.
void ReportSteps(FGallery& G)
{
	for (FNamedStep& Step : G.Steps)
	{
		const TSharedPtr<FMenuAction>& Action = Step.Action;
		if (!Action || Action->State == Step.Seen) continue;
		// A step that goes from New to Finished between two reports is written as "ran" and raises
		// both counters. One that spans several frames gets a "started" line and later a
		// "finished" line.
		const bool bStarted = Step.Seen == EMenuActionState::New;
		const bool bFinished = Action->State == EMenuActionState::Finished;
		G.StepsStarted += bStarted ? 1 : 0;
		G.StepsFinished += bFinished ? 1 : 0;
		const TCHAR* What = bStarted && bFinished ? TEXT("ran") : bStarted ? TEXT("started") : TEXT("finished");
		Emit(FString(TEXT("queue: ")) + What + TEXT(": ") + Step.Name);
		Step.Seen = Action->State;
	}
}

// The credits: a wheel notch over the frame, then the navigation held down until the end;
// every change of state to the timeline; the panel taken away once it asks to close.
void DriveCredits(FGallery& G)
{
	// Pinned for the whole function, so the panel outlives its removal from the viewport further
	// down.
	const TSharedPtr<STessarvaneCreditsPanel> Panel = G.Credits.Pin();
	if (!Panel) return;
	const double Shown = G.Time - G.CreditsShownAt;
	if (!G.bWheelSent && Shown >= WheelNotchAfter && FSlateApplication::IsInitialized() && Panel->GetScrollFrame())
	{
		// Set whether or not the notch is taken, so it is sent once per show.
		G.bWheelSent = true;
		const FSlateRect Frame = Panel->GetScrollFrame()->GetCachedGeometry().GetRenderBoundingRect();
		const FVector2D Centre((Frame.Left + Frame.Right) * 0.5, (Frame.Top + Frame.Bottom) * 0.5);
		// Sent through Slate at a screen position and not to the panel directly, so the result
		// tells whether the event is handled at that point.
		const bool bTaken = FSlateApplication::Get().OnMouseWheel(-1.0f, Centre);
		Emit(FString(TEXT("credits: a wheel notch toward the player over the frame, ")) +
		     (bTaken ? TEXT("taken by the panel") : TEXT("not taken")) + TEXT("; ") + CreditsPlace(*Panel));
	}
	// Held until the roll gets to its end; held on, it would keep the roll from ever
	// reaching its end state there.
	const TSharedPtr<SScrollBox>& Box = Panel->GetScrollBox();
	// False while there is no scroll box, so a missing box does not count as the end.
	const bool bAtLastLine = Box && Panel->GetScrollOffset() >= Box->GetScrollOffsetOfEnd();
	if (Shown >= NavigationAfter && G.Time >= G.NextNavigationAt && !bAtLastLine)
	{
		if (G.NavigationBursts == 0)
			Emit(TEXT("credits: navigation held down, a burst every ") + Num(NavigationRepeat) + TEXT(" s; ") +
			     CreditsPlace(*Panel));
		Panel->ScrollByDirection(+1);
		++G.NavigationBursts;
		// Counted from this frame, so the gap is at least 0.35 s and a long frame gives one burst,
		// not several.
		G.NextNavigationAt = G.Time + NavigationRepeat;
	}
	// Its end is known once it has been laid out.
	const ECreditsPhase Phase = PhaseOf(*Panel);
	if (Phase != G.Phase && Panel->GetScrollBox() && Panel->GetScrollBox()->HasBeenLaidOut())
	{
		// Only the phase at the time of the tick is compared, so a phase that passes entirely
		// within one long frame gets no line.
		G.Phase = Phase;
		Emit(FString(TEXT("credits: ")) + PhaseText(Phase) + TEXT("; ") + CreditsPlace(*Panel) + TEXT(", opacity ") +
		     Num(Panel->GetRenderOpacity()));
	}
	// Handled last, so a close requested during this tick still gets its final phase line first.
	if (G.bCloseRequested)
	{
		G.bCloseRequested = false;
		G.bCreditsClosed = true;
		if (GEngine && GEngine->GameViewport) GEngine->GameViewport->RemoveViewportWidgetContent(Panel.ToSharedRef());
		Emit(TEXT("credits closed after ") + Num(G.Time - G.CreditsShownAt, 1) + TEXT(" s; ") +
		     FString::FromInt(G.NavigationBursts) + TEXT(" navigation bursts; the show is over"));
		// From the next tick on, the check at the top returns at once. bCreditsClosed stays set
		// for FindGallery.
		G.Credits.Reset();
	}
}

void DirectorBeginPlay(UObject* Self, void*)
{
	AActor* Director = Cast<AActor>(Self);
	// Without a viewport or Slate no show is made, and whatever Current() holds is left as it was.
	if (!Director || !GEngine || !GEngine->GameViewport || !FSlateApplication::IsInitialized()) return;
	TUniquePtr<FGallery>& G = Current();
	// Replaces any earlier show, together with its queue and steps.
	G = MakeUnique<FGallery>();
	G->Director = Director;
	G->World = Director->GetWorld();
	// A plain AActor does not tick by default, and the show moves forward only through
	// ReceiveTick.
	Director->PrimaryActorTick.bCanEverTick = true;
	Director->SetActorTickEnabled(true);

	TSharedRef<STessarvaneMenuRoot> Root = SNew(STessarvaneMenuRoot);
	GEngine->GameViewport->AddViewportWidgetContent(Root, MenuLayer);
	G->Root = Root;
	// Blocked while the rows fly in.
	Root->SetInputBlocked(true);
	// The rows have to exist before QueueShow, which makes one flight per row and looks up Back.
	BuildRows(*G, *Root, GalleryEntries());
	const SLogoWidget& Logo = *Root->GetLogoWidget();
	Emit(FString::Printf(TEXT("menu root shown with %d rows (%d plain, %d value), input blocked; logo %s"),
	                     G->Rows.Num(), G->Items.Num(), G->Values.Num(),
	                     Logo.GetLogoRenderer() ? TEXT("fading in over 0.6 s") : TEXT("texture missing")));
	QueueShow(*G);
}

void DirectorTick(UObject* Self, void* Parms, const UFunction* Signature)
{
	FGallery* G = Current().get();
	if (!G || G->Director.Get() != Self) return;
	const float DeltaSeconds = ContentScripts::Param<float>(Signature, Parms, 0);
	// The order counts: the clock goes first so ShowCredits stamps the current time, and the
	// reports come after the queue so they show this frame's changes.
	G->Time += DeltaSeconds;
	G->Queue.Tick(DeltaSeconds);
	ReportSteps(*G);
	DriveCredits(*G);
}
} // namespace

UClass* GalleryClass()
{
	// The static makes the class once, on the first call; later calls return the same pointer.
	static UClass* Class = [] {
		UClass* C = UClass::CreateScriptClass(GalleryPath, AActor::StaticClass());
		C->SetScriptFunction("ReceiveBeginPlay", &DirectorBeginPlay);
		// The inherited event is looked up for its signature, which DirectorTick needs to read the
		// delta time out of Parms.
		if (UFunction* TickEvent = C->FindFunctionByName("ReceiveTick"))
			C->SetScriptFunction("ReceiveTick",
			                     [TickEvent](UObject* Self, void* Parms) { DirectorTick(Self, Parms, TickEvent); });
		return C;
	}();
	return Class;
}

// Returns a default view when there is no show or it belongs to another world. The view holds
// shared pointers, so a caller that keeps it also keeps the widgets alive.
FGalleryView FindGallery(const UWorld* World)
{
	FGalleryView View;
	const FGallery* G = Current().get();
	if (!G || !World || G->World.Get() != World) return View;
	View.Root = G->Root.Pin();
	View.Credits = G->Credits.Pin();
	View.StepsStarted = G->StepsStarted;
	View.StepsFinished = G->StepsFinished;
	View.bCreditsClosed = G->bCreditsClosed;
	return View;
}

FMenuRootFade::FMenuRootFade(const TSharedPtr<STessarvaneMenuRoot>& InRoot, float InFrom, float InTo, float InDuration)
	: Root(InRoot), From(InFrom), To(InTo)
{
	Duration = InDuration;
}

void FMenuRootFade::Start()
{
	State = EMenuActionState::Running;
	Elapsed = 0.0f;
	if (const TSharedPtr<STessarvaneMenuRoot> R = Root.Pin()) R->SetOpacity(From);
}

bool FMenuRootFade::Tick(float DeltaTime)
{
	const TSharedPtr<STessarvaneMenuRoot> R = Root.Pin();
	Elapsed += DeltaTime;
	// A duration of zero or less counts as complete on the first tick. Otherwise the fade is
	// linear: 0.3 s into a 0.6 s fade from 1 to 0 the opacity is 0.5.
	const float T = Duration > 0.0f ? FMath::Clamp(Elapsed / Duration, 0.0f, 1.0f) : 1.0f;
	if (R) R->SetOpacity(From + (To - From) * T);
	// A root that is gone also ends the fade, so the action does not keep running for a widget
	// that no longer exists.
	const bool bFinished = !R || !(Duration > Elapsed);
	if (bFinished) State = EMenuActionState::Finished;
	return bFinished;
}

// Jumps straight to the end value, whatever time is left, so a fade cut short still leaves the
// root at its target opacity.
void FMenuRootFade::Finish()
{
	if (const TSharedPtr<STessarvaneMenuRoot> R = Root.Pin()) R->SetOpacity(To);
	State = EMenuActionState::Finished;
}
} // namespace UIGalleryScripts

// Called for its side effect: the first call registers the class under its path, and the returned
// pointer is not needed.
TV_CONTENT_SCRIPTS(UIGalleryScripts) { UIGalleryScripts::GalleryClass(); }
