// Shows the level's lighting in the host's timeline: the preset put on at begin-play, the
// progress of every preset blend (every half second of blend time) and how it ended.
#include "Components/LightComponent.h"
#include "Components/SkyLightComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Environment/ACT_TessarvaneLightingManager.h"
#include "Environment/SS_LightingSettings.h"
#include "Host/HostTimeline.h"
#include "Kismet/GameplayStatics.h"
#include "Scripts/Lighting/LightingScripts.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
const TCHAR* const Category = TEXT("lighting");
constexpr float ProgressInterval = 0.5f;

struct FLightingTrace
{
	// Weak, so it keeps no manager alive. A different manager here is how Probe notices a new
	// level.
	TWeakObjectPtr<AACT_TessarvaneLightingManager> Manager;
	bool bReportedBeginPlay = false;
	bool bBlending = false;
	float LastElapsed = 0.0f;
	float NextMark = 0.0f;
	// The three counts run over all levels of a run, unlike the blend fields, which Probe resets
	// for each manager.
	int32 PresetsApplied = 0;
	int32 BlendsStarted = 0;
	int32 BlendsEnded = 0;
	FString LastLights;
};

FLightingTrace& Trace()
{
	static FLightingTrace State;
	return State;
}

FString Num(double Value, int32 Digits) { return FString::Printf(TEXT("%.*f"), Digits, Value); }

// What the level's lights show now, read from the lights themselves.
FString DescribeLights(const AACT_TessarvaneLightingManager& Manager)
{
	TArray<FString> Parts;
	// Each light is optional and adds its part when it is found, so a level without clouds still
	// describes its sun and sky.
	if (AActor* Sun = Manager.GetDirectionalLightActor())
	{
		const FRotator R = Sun->GetActorRotation();
		FString Text = TEXT("sun");
		if (const ULightComponent* Light = Sun->FindComponentByClass<ULightComponent>())
			Text += TEXT(" ") + Num(Light->Intensity, 2);
		Text += TEXT(" at (") + Num(R.Pitch, 1) + TEXT(", ") + Num(R.Yaw, 1) + TEXT(", ") + Num(R.Roll, 1) + TEXT(")");
		Parts.Add(Text);
	}
	if (AActor* Sky = Manager.GetSkyLightActor())
		if (const USkyLightComponent* Light = Sky->FindComponentByClass<USkyLightComponent>())
			Parts.Add(TEXT("sky ") + Num(Light->Intensity, 2));
	if (AActor* Clouds = Manager.GetCloudsActor())
	{
		UFunction* Get = Clouds->FindFunction(FName(TEXT("GetCloudColor")));
		// ProcessEvent is given the address of a single colour as the whole parameter block. The
		// size check keeps a function with other parameters from reading or writing past it.
		if (Get && Get->ParmsSize == static_cast<int32>(sizeof(FLinearColor)))
		{
			FLinearColor C(0.0f, 0.0f, 0.0f, 0.0f);
			Clouds->ProcessEvent(Get, &C);
			Parts.Add(TEXT("clouds (") + Num(C.R, 3) + TEXT(", ") + Num(C.G, 3) + TEXT(", ") + Num(C.B, 3) + TEXT(")"));
		}
	}
	if (Parts.IsEmpty()) return TEXT("no tagged lights found");
	FString Out;
	for (int32 i = 0; i < Parts.Num(); ++i) Out += (i ? TEXT(", ") : TEXT("")) + Parts[i];
	return Out;
}

void Emit(const FString& Text) { FHostTimeline::Event(Category, Text); }

void ReportBeginPlay(AACT_TessarvaneLightingManager& Manager)
{
	FLightingTrace& T = Trace();
	// Set before anything can return, so a missing store is reported once and not on each frame.
	T.bReportedBeginPlay = true;
	UGameInstance* GameInstance = UGameplayStatics::GetGameInstance(&Manager);
	USS_LightingSettings* Store = GameInstance ? GameInstance->GetSubsystem<USS_LightingSettings>() : nullptr;
	if (!Store)
	{
		Emit(TEXT("no preset applied at begin-play: no lighting settings store"));
		return;
	}
	// Begin-play has already looked this name up, so asking again adds nothing to the cache.
	const FST_LightingSettings Applied = Store->GetLightingSettings(LightingScripts::CalmPreset);
	// Counted even if the named preset could not be read, because the default is then reported as
	// the one applied.
	++T.PresetsApplied;
	const FString What = Applied._loaded ? FString(LightingScripts::CalmPreset)
	                                     : FString(TEXT("the default preset (")) + LightingScripts::CalmPreset +
	                                           TEXT(" could not be read)");
	Emit(TEXT("preset applied at begin-play: ") + What + TEXT("; ") + DescribeLights(Manager));
}

FString BlendState(const AACT_TessarvaneLightingManager& Manager)
{
	return Num(Manager.GetBlendElapsed(), 2) + TEXT(" / ") + Num(Manager.GetBlendDuration(), 2) + TEXT(" s, alpha ") +
	       Num(Manager.GetBlendAlpha(), 3) + TEXT("; ") + DescribeLights(Manager);
}

void Probe(const FHostFrame& Frame)
{
	if (!Frame.World) return;
	auto* Manager = Cast<AACT_TessarvaneLightingManager>(
		UGameplayStatics::GetActorOfClass(Frame.World, AACT_TessarvaneLightingManager::StaticClass()));
	if (!Manager) return;
	FLightingTrace& T = Trace();
	if (T.Manager.Get() != Manager)
	{
		// A new level: its manager starts from scratch; the counts run on.
		T.Manager = Manager;
		T.bReportedBeginPlay = false;
		T.bBlending = false;
		T.LastElapsed = 0.0f;
	}
	// Nothing is read from the manager before its begin-play, as its lights would not yet show the
	// opening preset.
	if (!Manager->HasActorBegunPlay()) return;
	if (!T.bReportedBeginPlay) ReportBeginPlay(*Manager);

	const bool bInterpolating = Manager->IsInterpolating();
	const float Elapsed = Manager->GetBlendElapsed();
	// A blend restarted mid-way shows as the elapsed time going back.
	const bool bRestarted = T.bBlending && bInterpolating && Elapsed < T.LastElapsed;
	// A blend short enough to start and end between two frames is only seen by its clock.
	const bool bUnseen = !T.bBlending && !bInterpolating && Elapsed != T.LastElapsed && Elapsed > 0.0f;
	// Three ways to start: interpolation has begun, the clock ran backwards during a blend, or the
	// clock moved though no blend was seen running. Elapsed going from 2.1 to 0.1 while blending
	// is a restart.
	if ((bInterpolating && !T.bBlending) || bRestarted || bUnseen)
	{
		// Also set for a blend that is already over, so that the check further down writes its end
		// on the same frame and the two counts stay level.
		T.bBlending = true;
		++T.BlendsStarted;
		// Marks are half seconds of blend time, moved past the present time by the loop below. At
		// 0.52 s one progress line is written and the mark becomes 1.0; a slow frame landing on
		// 1.7 writes one line, not two, and the next mark is 2.0.
		T.NextMark = ProgressInterval;
		Emit(TEXT("blend started: ") + BlendState(*Manager));
	}
	else if (T.bBlending && bInterpolating && Elapsed >= T.NextMark)
	{
		Emit(TEXT("blend progress: ") + BlendState(*Manager));
	}
	while (T.NextMark <= Elapsed) T.NextMark += ProgressInterval;

	if (T.bBlending && !bInterpolating)
	{
		T.bBlending = false;
		// A blend replaced by a restart has no end of its own, so starts can outnumber ends.
		++T.BlendsEnded;
		Emit(TEXT("blend ended: ") + BlendState(*Manager));
	}
	// Stored last, because the restart and unseen checks need the previous frame's value.
	T.LastElapsed = Elapsed;
	// Refreshed on each frame so that the summary has text to print without reaching for a manager
	// that may be gone.
	T.LastLights = DescribeLights(*Manager);
}

void Summary(TArray<FString>& OutLines)
{
	const FLightingTrace& T = Trace();
	OutLines.Add(TEXT("presets applied at begin-play: ") + FString::FromInt(T.PresetsApplied) +
	             TEXT(", blends started: ") + FString::FromInt(T.BlendsStarted) + TEXT(", ended: ") +
	             FString::FromInt(T.BlendsEnded));
	if (!T.LastLights.IsEmpty()) OutLines.Add(TEXT("last seen: ") + T.LastLights);
}
} // namespace

TV_HOST_EXTENSION(LightingTimeline)
{
	// Run-wide counts go back to zero here; a change of level alone leaves them standing.
	Trace() = FLightingTrace();
	FHostTimeline::AddProbe(TEXT("lighting"), &Probe);
	FHostTimeline::AddSummary(TEXT("lighting"), &Summary);
}
