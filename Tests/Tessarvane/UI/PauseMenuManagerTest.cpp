/*
 * Checks the actor that fades the pause screen effect in and out, from its reflected properties to
 * the values it writes to the material. On spawning it takes the material registered under a fixed
 * path, makes a dynamic instance and puts that into the tagged post-process volume. Opening or
 * closing then sets the direction, and each tick moves a progress in seconds and writes two scalar
 * parameters. The tests must therefore register the material before they spawn the manager, and
 * tick the world before they read the parameters.
 */
#include "Engine/PostProcessVolume.h"
#include "Kismet/GameplayStatics.h"
#include "Logging/LogMacros.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Testing/EngineTestKit.h"
#include "UI/ACT_PauseMenuManager.h"
#include "UI/MenuController/MenuActionQueue.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
const TCHAR* const PauseMaterialPath =
	TEXT("/Game/Art/Materials/PostProcess/PauseMenuPostProcess_Inst.PauseMenuPostProcess_Inst");
const TCHAR* const MissingMaterialMessage = TEXT("[PauseMenuManager] Could not find pause material instance!");
const TCHAR* const SetUpFailedMessage = TEXT("[TessarvaneUI] Could not properly set up pause material in scene!");
// Binary fractions, so the fill lands exactly on the marks.
constexpr float Dt = 0.125f;

// Call this before spawning a manager, because the path is looked up as the manager begins play.
UMaterialInstanceConstant* RegisterPauseMaterial()
{
	UMaterialInstanceConstant* Material = NewObject<UMaterialInstanceConstant>();
	RegisterAsset(PauseMaterialPath, Material);
	return Material;
}

// Compares whole messages, so a line that merely contains the text is not counted.
int32 CountLogLines(const FEngineTestKit& Kit, const FString& Message)
{
	int32 Count = 0;
	for (const FLogLine& Line : Kit.LogLines())
		if (Line.Message == Message) ++Count;
	return Count;
}

// A level with the pause volume (or, with bVolumeFirst false, a plain actor that carries the
// tag before it), and a pause manager spawned into it as the UI subsystem does.
struct FPauseWorld
{
	explicit FPauseWorld(bool bWithVolume = true, bool bVolumeFirst = true)
	{
		FLevelDescription Level("PauseMap");
		// The plain actor is added ahead of the volume so that a search by tag meets it first.
		if (!bVolumeFirst) Level.AddActor("Actor", "Impostor").WithTag("PP_Pause");
		if (bWithVolume) Level.AddActor("PostProcessVolume", "PauseVolume").WithTag("PP_Pause");
		Kit.Start(Level);
		Volume = Kit.FindActor<APostProcessVolume>("PauseVolume");
	}

	AACT_PauseMenuManager* SpawnManager()
	{
		// The manager has begun play when this returns, so tests can look at its instance and the
		// volume straight away.
		Manager = Kit.Spawn<AACT_PauseMenuManager>();
		return Manager;
	}

	UMaterialInstanceDynamic* Instance() const { return Manager ? Manager->GetPauseMaterialInstance() : nullptr; }

	float Parameter(const TCHAR* Name) const
	{
		// Stands for "no instance or no such parameter". The effect's own values lie between 0 and
		// 1, so -1 cannot be mistaken for one.
		float Value = -1.0f;
		if (!Instance() || !Instance()->GetScalarParameterValue(FName(Name), Value)) return -1.0f;
		return Value;
	}
	float Fill() const { return Parameter(TEXT("FillFactor")); }
	float Lines() const { return Parameter(TEXT("LineDirection")); }

	FEngineTestKit Kit;
	APostProcessVolume* Volume = nullptr;
	AACT_PauseMenuManager* Manager = nullptr;
};
} // namespace

TEST(PauseMenuManagerRegistration, AnActorWithItsThreeTunableProperties)
{
	UClass* Class = AACT_PauseMenuManager::StaticClass();
	EXPECT_EQ(Class->GetPathName(), "/Script/Tessarvane.ACT_PauseMenuManager");
	EXPECT_EQ(Class->GetSuperClass(), AActor::StaticClass());
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config));
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_HasInstancedReference));
	EXPECT_EQ(Class->GetConfigFileName(), "Engine");
	// No function is reflected, so scripts can reach the three properties but cannot open or close
	// the effect through reflection.
	EXPECT_EQ(Class->GetOwnFunctions().Num(), 0);
	ASSERT_EQ(Class->GetOwnProperties().Num(), 3);
	for (const char* Name : {"PauseMenuMaterial", "PAUSE_DURATION", "UNPAUSE_DURATION"})
	{
		const FProperty* P = Class->FindPropertyByName(Name);
		ASSERT_NE(P, nullptr) << Name;
		EXPECT_TRUE(P->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << Name;
		EXPECT_FALSE(P->HasAnyPropertyFlags(CPF_BlueprintReadOnly)) << Name;
	}
	EXPECT_NE(CastField<FObjectProperty>(Class->FindPropertyByName("PauseMenuMaterial")), nullptr);

	const AACT_PauseMenuManager* Defaults = Class->GetDefaultObject<AACT_PauseMenuManager>();
	EXPECT_EQ(Defaults->PAUSE_DURATION, 2.0f);
	EXPECT_EQ(Defaults->UNPAUSE_DURATION, 2.0f);
	EXPECT_EQ(Defaults->PauseMenuMaterial, nullptr);
	EXPECT_TRUE(Defaults->PrimaryActorTick.bCanEverTick);
	EXPECT_TRUE(Defaults->PrimaryActorTick.bTickEvenWhenPaused);
	// Until the first open there is no duration, although the direction already reads as opening.
	EXPECT_EQ(Defaults->GetFillDuration(), 0.0f);
	EXPECT_EQ(Defaults->GetFillDirection(), 1);
}

TEST(PauseMenuManager, BeginPlayInstallsTheDynamicInstanceAsTheVolumesOnlyBlendable)
{
	UMaterialInstanceConstant* Material = RegisterPauseMaterial();
	FPauseWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	ASSERT_NE(W.Volume, nullptr);
	// Whatever the volume held before is replaced, not added to.
	UObject* Earlier = NewObject<UMaterialInstanceConstant>();
	W.Volume->Settings.WeightedBlendables.Array.Add(FWeightedBlendable(0.5f, Earlier));
	W.Volume->Settings.WeightedBlendables.Array.Add(FWeightedBlendable(0.25f, nullptr));

	ASSERT_NE(W.SpawnManager(), nullptr);
	EXPECT_EQ(W.Manager->PauseMenuMaterial, Material);
	UMaterialInstanceDynamic* Instance = W.Instance();
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->Parent, Material);
	const TArray<FWeightedBlendable>& Blendables = W.Volume->Settings.WeightedBlendables.Array;
	ASSERT_EQ(Blendables.Num(), 1);
	EXPECT_EQ(Blendables[0].Weight, 1.0f);
	EXPECT_EQ(Blendables[0].Object, Instance);
	EXPECT_FALSE(W.Kit.LogContains(MissingMaterialMessage));
}

TEST(PauseMenuManager, WritesNothingBeforeTheFirstOpen)
{
	RegisterPauseMaterial();
	FPauseWorld W;
	ASSERT_NE(W.SpawnManager(), nullptr);
	W.Kit.TickFor(3.0f, Dt);
	ASSERT_NE(W.Instance(), nullptr);
	// Three seconds are 24 ticks, and none of them may touch the material while the effect was
	// never opened.
	EXPECT_EQ(W.Instance()->GetNumScalarParameterWrites(), 0);
	EXPECT_EQ(W.Manager->GetFillProgress(), 0.0f);
}

TEST(PauseMenuManager, OpensAndClosesAlongTheSmoothstepInRealSeconds)
{
	RegisterPauseMaterial();
	FPauseWorld W;
	ASSERT_NE(W.SpawnManager(), nullptr);
	W.Manager->OpenPauseEffect();
	W.Kit.TickFor(1.0f, Dt);
	// One of two seconds is half way, where the smoothstep also gives one half.
	EXPECT_FLOAT_EQ(W.Fill(), 0.5f);
	EXPECT_EQ(W.Lines(), 1.0f);
	W.Kit.TickFor(1.0f, Dt);
	EXPECT_EQ(W.Fill(), 1.0f);
	// Held full while open.
	W.Kit.TickFor(0.5f, Dt);
	EXPECT_EQ(W.Fill(), 1.0f);
	// Progress is kept in seconds and stops at the duration: 2.5 s were ticked, yet it stays at 2.
	EXPECT_EQ(W.Manager->GetFillProgress(), 2.0f);

	W.Manager->ClosePauseEffect();
	W.Kit.TickFor(1.0f, Dt);
	EXPECT_EQ(W.Lines(), 0.0f);
	EXPECT_FLOAT_EQ(W.Fill(), 0.5f);
	W.Kit.TickFor(1.0f, Dt);
	EXPECT_EQ(W.Fill(), 0.0f);
	// Closed, it keeps writing its zeros every frame.
	const int32 Writes = W.Instance()->GetNumScalarParameterWrites();
	W.Kit.TickFrames(4, Dt);
	// Four frames with two parameters each make eight writes.
	EXPECT_EQ(W.Instance()->GetNumScalarParameterWrites(), Writes + 8);
	EXPECT_EQ(W.Fill(), 0.0f);
	EXPECT_EQ(W.Manager->GetFillProgress(), 0.0f);
}

TEST(PauseMenuManager, ClosingPartWayGoesBackFromWhereTheFillStood)
{
	RegisterPauseMaterial();
	FPauseWorld W;
	ASSERT_NE(W.SpawnManager(), nullptr);
	W.Manager->OpenPauseEffect();
	W.Kit.TickFor(0.75f, Dt);
	ASSERT_EQ(W.Manager->GetFillProgress(), 0.75f);
	W.Manager->ClosePauseEffect();
	// Closing only turns the direction round; the progress moves with the next tick. Half a second
	// later it is 0.75 - 0.5 = 0.25 s, which is 0.125 of the two seconds.
	EXPECT_EQ(W.Manager->GetFillProgress(), 0.75f);
	W.Kit.TickFor(0.5f, Dt);
	EXPECT_EQ(W.Manager->GetFillProgress(), 0.25f);
	EXPECT_FLOAT_EQ(W.Fill(), EaseSmoothStep(0.125f));
	W.Kit.TickFor(0.25f, Dt);
	EXPECT_EQ(W.Fill(), 0.0f);
	// Opening again starts from the empty fill.
	W.Manager->OpenPauseEffect();
	W.Kit.Tick(Dt);
	EXPECT_EQ(W.Manager->GetFillProgress(), Dt);
	EXPECT_EQ(W.Lines(), 1.0f);
}

TEST(PauseMenuManager, ShorterOpeningCarriesItsSecondsIntoTheLongerClosing)
{
	RegisterPauseMaterial();
	FPauseWorld W;
	ASSERT_NE(W.SpawnManager(), nullptr);
	W.Manager->PAUSE_DURATION = 1.0f;
	W.Manager->UNPAUSE_DURATION = 2.0f;
	W.Manager->OpenPauseEffect();
	W.Kit.TickFor(1.5f, Dt);
	EXPECT_EQ(W.Fill(), 1.0f);
	W.Manager->ClosePauseEffect();
	// One second of fill measured against two: the closing starts from half.
	W.Kit.Tick(0.0f);
	EXPECT_FLOAT_EQ(W.Fill(), 0.5f);

	// The other way round the carried progress is cut to the closing duration.
	W.Manager->PAUSE_DURATION = 2.0f;
	W.Manager->UNPAUSE_DURATION = 0.5f;
	W.Manager->OpenPauseEffect();
	W.Kit.TickFor(2.0f, Dt);
	// The opening ended at 2 s, more than the closing lasts, so the progress becomes 0.5 at once,
	// before any tick.
	W.Manager->ClosePauseEffect();
	EXPECT_EQ(W.Manager->GetFillProgress(), 0.5f);
}

TEST(PauseMenuManager, RunsAtRealSpeedWhilePausedAndDilated)
{
	RegisterPauseMaterial();
	FPauseWorld W;
	ASSERT_NE(W.SpawnManager(), nullptr);
	// Dilation would halve the step and the pause would stop it, so a full second of progress
	// shows that neither is applied.
	UGameplayStatics::SetGlobalTimeDilation(W.Manager, 0.5f);
	W.Kit.SetPaused(true);
	ASSERT_TRUE(W.Kit.IsPaused());
	W.Manager->OpenPauseEffect();
	W.Kit.TickFor(1.0f, Dt);
	EXPECT_FLOAT_EQ(W.Manager->GetFillProgress(), 1.0f);
	EXPECT_FLOAT_EQ(W.Fill(), 0.5f);
}

TEST(PauseMenuManager, WithoutAVolumeTheInstanceStillRuns)
{
	RegisterPauseMaterial();
	FPauseWorld W(false);
	ASSERT_NE(W.SpawnManager(), nullptr);
	ASSERT_NE(W.Instance(), nullptr);
	W.Manager->OpenPauseEffect();
	W.Kit.TickFor(1.0f, Dt);
	EXPECT_FLOAT_EQ(W.Fill(), 0.5f);
	// The failure message is about the missing instance, not about a missing volume.
	EXPECT_FALSE(W.Kit.LogContains(SetUpFailedMessage));
}

TEST(PauseMenuManager, OnlyTheFirstTaggedActorCountsAndItMustBeAVolume)
{
	RegisterPauseMaterial();
	FPauseWorld W(true, false);
	ASSERT_NE(W.Volume, nullptr);
	W.Volume->Settings.WeightedBlendables.Array.Add(FWeightedBlendable(0.5f, nullptr));
	ASSERT_NE(W.SpawnManager(), nullptr);
	// The volume behind the first tagged actor keeps its old entry, so the search does not go on
	// to later matches.
	ASSERT_EQ(W.Volume->Settings.WeightedBlendables.Array.Num(), 1);
	EXPECT_EQ(W.Volume->Settings.WeightedBlendables.Array[0].Weight, 0.5f);
	EXPECT_NE(W.Instance(), nullptr);
}

TEST(PauseMenuManager, MissingMaterialInstallsAnEmptyBlendableAndRetriesEveryFrame)
{
	// Something else at the material's path counts as missing too.
	RegisterAsset(PauseMaterialPath, NewObject<UObject>());
	FPauseWorld W;
	ASSERT_NE(W.SpawnManager(), nullptr);
	EXPECT_EQ(W.Manager->PauseMenuMaterial, nullptr);
	EXPECT_EQ(CountLogLines(W.Kit, MissingMaterialMessage), 1);
	EXPECT_EQ(W.Instance(), nullptr);
	// This reference follows the volume's own array, so the checks after the retry see its new
	// contents.
	const TArray<FWeightedBlendable>& Blendables = W.Volume->Settings.WeightedBlendables.Array;
	ASSERT_EQ(Blendables.Num(), 1);
	EXPECT_EQ(Blendables[0].Weight, 1.0f);
	EXPECT_EQ(Blendables[0].Object, nullptr);

	W.Kit.TickFrames(3, Dt);
	EXPECT_EQ(CountLogLines(W.Kit, SetUpFailedMessage), 0);
	W.Manager->OpenPauseEffect();
	W.Kit.TickFrames(3, Dt);
	EXPECT_EQ(CountLogLines(W.Kit, SetUpFailedMessage), 3);
	// Progress runs on without an instance, so a material that arrives late joins the effect at
	// the right moment instead of at its start.
	EXPECT_EQ(W.Manager->GetFillProgress(), 3 * Dt);

	// A material given later (as a script may) is taken up by the next retry.
	UMaterialInstanceConstant* Material = NewObject<UMaterialInstanceConstant>();
	W.Manager->PauseMenuMaterial = Material;
	W.Kit.Tick(Dt);
	ASSERT_NE(W.Instance(), nullptr);
	EXPECT_EQ(W.Instance()->Parent, Material);
	// The retry replaces the empty entry; adding to it would leave two.
	ASSERT_EQ(Blendables.Num(), 1);
	EXPECT_EQ(Blendables[0].Object, W.Instance());
	W.Kit.Tick(Dt);
	EXPECT_EQ(CountLogLines(W.Kit, SetUpFailedMessage), 3);
	// Five ticks since opening are 0.625 s, or 0.3125 of the two seconds, including the three that
	// had no instance.
	EXPECT_FLOAT_EQ(W.Fill(), EaseSmoothStep(5 * Dt / 2.0f));
}
