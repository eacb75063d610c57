// The default level's chapter checkpoint and the save slot in the host's timeline.
//
// BP_ChapterCheckpoint stands where the level's next chapter begins. A little while after
// play starts (the player "reaches" it) it reports the chapter after the slot's progress,
// so each run of the level moves the slot one chapter on until the last one.
#include "ContentScripts.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Host/HostTimeline.h"
#include "Saving/SS_Saving.h"
#include "TimerManager.h"

namespace
{
const TCHAR* const CheckpointPath = TEXT("/Game/Blueprints/Saving/BP_ChapterCheckpoint.BP_ChapterCheckpoint_C");

// Seconds of play before the checkpoint counts as reached.
constexpr float ReachDelaySeconds = 2.0f;

FString ProgressName(ENUM_GameProgress Value)
{
	return StaticEnum<ENUM_GameProgress>()->GetNameStringByValue(static_cast<int64>(Value));
}

USS_Saving* SavingOf(const UWorld* World)
{
	return World ? UGameInstance::GetSubsystem<USS_Saving>(World->GetGameInstance()) : nullptr;
}

FString DescribeProgress(const USS_Saving& Saving)
{
	return FString::Printf(TEXT("progress %s, checkpoint %s"), *ProgressName(Saving.GetActiveSlotProgress()),
	                       *ProgressName(Saving.GetActiveSlotCurrentCheckpoint()));
}

void ReachCheckpoint(AActor* Checkpoint)
{
	USS_Saving* Saving = Checkpoint ? SavingOf(Checkpoint->GetWorld()) : nullptr;
	if (!Saving)
	{
		FHostTimeline::Event(TEXT("save"), TEXT("checkpoint reached, but there is no save subsystem"));
		return;
	}
	const uint8 Last = static_cast<uint8>(ENUM_GameProgress::CHAPTER_7);
	const uint8 Reached = static_cast<uint8>(Saving->GetActiveSlotProgress());
	const auto Chapter = static_cast<ENUM_GameProgress>(Reached < Last ? Reached + 1 : Last);
	Saving->UpdateChapterCheckpoint(Chapter);
	FHostTimeline::Event(TEXT("save"), FString::Printf(TEXT("checkpoint %s reached: %s, %s"), *ProgressName(Chapter),
	                                                   *DescribeProgress(*Saving),
	                                                   Saving->WasLastSaveWritten() ? TEXT("saved")
	                                                                                : TEXT("NOT saved (the slot could not be written)")));
}

// Whether this run has put the slot's start into the timeline yet, and the progress last
// seen, for the summary (which may come after the game instance has gone).
bool GStartReported = false;
FString GLastProgress;
}

TV_CONTENT_SCRIPTS(SavingScripts)
{
	UClass* Checkpoint = UClass::CreateScriptClass(CheckpointPath, AActor::StaticClass());
	UFunction* BeginPlay = ContentScripts::NewSignature<void()>(Checkpoint, TEXT("ReceiveBeginPlay"), {});
	Checkpoint->SetScriptFunction(
	    "ReceiveBeginPlay",
	    [](UObject* Self, void*) {
		    AActor* Actor = Cast<AActor>(Self);
		    UWorld* World = Actor ? Actor->GetWorld() : nullptr;
		    if (!World) return;
		    FTimerHandle Handle;
		    World->GetTimerManager().SetTimer(
		        Handle, FTimerDelegate::CreateWeakLambda(Actor, [Actor] { ReachCheckpoint(Actor); }), ReachDelaySeconds,
		        false);
	    },
	    BeginPlay);
}

TV_HOST_EXTENSION(SavingTimeline)
{
	GStartReported = false;
	GLastProgress.Reset();
	FHostTimeline::AddProbe(TEXT("save"), [](const FHostFrame& Frame) {
		const USS_Saving* Saving = SavingOf(Frame.World);
		if (Saving)
		{
			GLastProgress = DescribeProgress(*Saving);
			if (Saving->GetFailedSaveCount() > 0)
				GLastProgress += FString::Printf(TEXT(" (%d saves NOT written)"), Saving->GetFailedSaveCount());
		}
		if (GStartReported) return;
		GStartReported = true;
		if (!Saving)
		{
			FHostTimeline::Event(TEXT("save"), TEXT("no save subsystem in this game instance"));
			return;
		}
		switch (Saving->GetSlotStart())
		{
		case ESaveSlotStart::Created:
			FHostTimeline::Event(TEXT("save"), TEXT("slot Save created with one new entry: ") + DescribeProgress(*Saving));
			break;
		case ESaveSlotStart::Loaded:
			FHostTimeline::Event(TEXT("save"), FString::Printf(TEXT("slot Save loaded (%d entries): %s"),
			                                                   Saving->GetSaves().Num(), *DescribeProgress(*Saving)));
			break;
		case ESaveSlotStart::Unreadable:
			FHostTimeline::Event(TEXT("save"), TEXT("slot Save is not readable; left untouched, no entries"));
			break;
		case ESaveSlotStart::NotWritten:
			FHostTimeline::Event(TEXT("save"), TEXT("slot Save could not be created; one new entry in memory only: ") +
			                                       DescribeProgress(*Saving));
			break;
		}
	});
	FHostTimeline::AddSummary(TEXT("save"), [](TArray<FString>& OutLines) {
		if (!GLastProgress.IsEmpty()) OutLines.Add(TEXT("slot Save, user 0: ") + GLastProgress);
	});
}
