/*
 * Makes two script classes: clouds that store and return a colour through callable functions, and
 * a storm cue that starts a lighting blend a few seconds after begin-play. The colours live in one
 * map keyed by weak actor pointers, which both the script function and the C++ GetCloudColor read.
 * The cue acts through the level's lighting manager, found when its timer fires, and writes the
 * outcome to the host's timeline.
 */
#include "Scripts/Lighting/LightingScripts.h"

#include "ContentScripts.h"
#include "Engine/World.h"
#include "Environment/ACT_TessarvaneLightingManager.h"
#include "GameFramework/Actor.h"
#include "Host/HostTimeline.h"
#include "Kismet/GameplayStatics.h"
#include "TimerManager.h"
#include "UObject/WeakObjectPtr.h"

namespace LightingScripts
{
const TCHAR* const CloudsPath = TEXT("/Game/Blueprints/Environment/BP_Clouds.BP_Clouds_C");
const TCHAR* const StormCuePath = TEXT("/Game/Blueprints/Environment/BP_StormCue.BP_StormCue_C");
const TCHAR* const CalmPreset = TEXT("TestSettings");
const TCHAR* const StormPreset = TEXT("StormOvercast");

namespace
{
const FLinearColor UncolouredClouds(1.0f, 1.0f, 1.0f, 1.0f);

// Script classes carry no fields of their own, so each clouds actor's colour is kept here.
TMap<TWeakObjectPtr<AActor>, FLinearColor>& CloudColors()
{
	static TMap<TWeakObjectPtr<AActor>, FLinearColor> Colors;
	return Colors;
}

void SetCloudColorOf(AActor* Clouds, const FLinearColor& Color)
{
	TMap<TWeakObjectPtr<AActor>, FLinearColor>& Colors = CloudColors();
	// Clouds of levels that have gone are dropped, so the map stays as small as the level.
	TArray<TWeakObjectPtr<AActor>> Gone;
	// The dead keys are gathered first and removed afterwards, since removing entries from a map
	// while walking it would upset the walk.
	for (const auto& Entry : Colors)
		if (!Entry.Key.IsValid()) Gone.Add(Entry.Key);
	for (const TWeakObjectPtr<AActor>& Key : Gone) Colors.Remove(Key);
	// Adding a key that is already present replaces its value, so an actor keeps one entry however
	// often it is coloured.
	Colors.Add(TWeakObjectPtr<AActor>(Clouds), Color);
}

FString Seconds(float Value) { return FString::Printf(TEXT("%.1f s"), static_cast<double>(Value)); }

// Starts the blend from the calm preset, so the storm grows out of what the level shows.
void RunStormCue(AActor* Cue)
{
	auto* Manager = Cast<AACT_TessarvaneLightingManager>(
		UGameplayStatics::GetActorOfClass(Cue, AACT_TessarvaneLightingManager::StaticClass()));
	if (!Manager)
	{
		FHostTimeline::Event(TEXT("lighting"), TEXT("storm cue: no lighting manager in the level"));
		return;
	}
	// The order matters: the calm preset is put in place, the storm preset is loaded as the next
	// one, and only then does the blend start, as that call is given a length and no preset name.
	Manager->ForceLoadSettings(CalmPreset);
	Manager->LoadNextSettings(StormPreset);
	Manager->SmoothApplySettings(StormBlendSeconds);
	FHostTimeline::Event(TEXT("lighting"), FString(TEXT("storm cue: blending ")) + CalmPreset + TEXT(" -> ") +
	                                           StormPreset + TEXT(" over ") + Seconds(StormBlendSeconds));
}
} // namespace

FLinearColor GetCloudColor(const AActor* Clouds)
{
	// The cast is there because the map's keys point to non-const actors; the actor itself is not
	// changed.
	if (const FLinearColor* Color = CloudColors().Find(TWeakObjectPtr<AActor>(const_cast<AActor*>(Clouds))))
		return *Color;
	return UncolouredClouds;
}

UClass* CloudsClass()
{
	static UClass* Class = [] {
		UClass* C = UClass::CreateScriptClass(CloudsPath, AActor::StaticClass());
		// The signature describes the parameter block. It is captured by the lambda, which uses it
		// to find parameter 0 in the raw Parms memory, and is also handed over with the function.
		UFunction* Set = ContentScripts::NewSignature<void(FLinearColor)>(C, TEXT("SetCloudColor"), {TEXT("Color")});
		C->SetScriptFunction(
			"SetCloudColor",
			[Set](UObject* Self, void* Parms) {
				if (AActor* Clouds = Cast<AActor>(Self))
					SetCloudColorOf(Clouds, ContentScripts::Param<FLinearColor>(Set, Parms, 0));
			},
			Set);
		UFunction* Get = ContentScripts::NewSignature<void(FLinearColor&)>(C, TEXT("GetCloudColor"), {TEXT("Color")});
		C->SetScriptFunction(
			"GetCloudColor",
			[Get](UObject* Self, void* Parms) {
				// The parameter is a reference, so this assignment writes the colour into the
				// caller's block. A Self that is no actor is looked up as null.
				ContentScripts::Param<FLinearColor>(Get, Parms, 0) = GetCloudColor(Cast<AActor>(Self));
			},
			Get);
		return C;
	}();
	return Class;
}

UClass* StormCueClass()
{
	static UClass* Class = [] {
		UClass* C = UClass::CreateScriptClass(StormCuePath, AActor::StaticClass());
		C->SetScriptFunction("ReceiveBeginPlay", [](UObject* Self, void*) {
			AActor* Cue = Cast<AActor>(Self);
			UWorld* World = Cue ? Cue->GetWorld() : nullptr;
			if (!World) return;
			// World time: the cue waits while the game is paused, as the blend does.
			FTimerHandle Handle;
			// The weak lambda is skipped if the cue has gone by then. With a delay of 3 s and a
			// blend of 4 s, the storm is fully in about 7 s after begin-play.
			World->GetTimerManager().SetTimer(Handle, FTimerDelegate::CreateWeakLambda(Cue, [Cue] { RunStormCue(Cue); }),
			                                  StormCueDelaySeconds, false);
		});
		return C;
	}();
	return Class;
}
} // namespace LightingScripts

TV_CONTENT_SCRIPTS(LightingScripts)
{
	// Called for their effect of making the classes during set-up; later calls return the same
	// ones.
	LightingScripts::CloudsClass();
	LightingScripts::StormCueClass();
}
