/*
 * Checks the rain manager's intensity ramp, its timed step from drizzle to full, what it sends to
 * the particle component and how it follows the pawn. SetRainState sets the target at once, and
 * ticks then move the current intensity towards it by a share of the gap equal to the frame time.
 * Turning on aims for 0.2 and starts a six-second wait that ends in a target of 1; turning off
 * aims for 0 and cancels the wait. Frame lengths are passed explicitly because the results depend
 * on them.
 */
#include "Environment/RainManager.h"
#include "GameFramework/Pawn.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "Testing/EngineTestKit.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
constexpr float Dt = 1.0f / 60.0f;
const FName Intensity("RainIntensity");

// Owns one running level with a possessed pawn and a rain manager. The asset is set after the
// start, which is early enough because SetRainState is what puts it on the component.
struct FRainWorld
{
	FRainWorld()
	{
		FLevelDescription Level("RainMap");
		Level.AddActor("Pawn", "Penguin").PossessedByPlayer();
		Level.AddActor("RainManager", "Rain").At(FVector(1, 2, 3));
		Kit.Start(Level);
		APawn* Pawn = Kit.PlayerPawn();
		// An actor's location lives in its root component, so without one the pawn could not be
		// moved and the hover test would have nothing to follow.
		if (Pawn && !Pawn->GetRootComponent())
		{
			USceneComponent* Root = NewObject<USceneComponent>(Pawn, FName("Root"));
			Pawn->SetRootComponent(Root);
			Root->RegisterComponent();
		}
		Rain = Kit.FindActor<ARainManager>("Rain");
		Rain->RainAsset = NewObject<UNiagaraSystem>(nullptr, FName("NS_Rain"));
	}

	UNiagaraComponent* System() const { return Rain->RainSystemComponent; }
	// Counts writes rather than distinct values, so a repeated send of the same intensity shows
	// up.
	int32 Sends() const { return System()->GetFloatParameterHistory().Num(); }

	FEngineTestKit Kit;
	ARainManager* Rain = nullptr;
};
} // namespace

TEST(Rain, TurningOnPutsTheAssetOnTheComponentAndRisesToDrizzleThenFullAfterSixSeconds)
{
	FRainWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	EXPECT_EQ(W.Rain->GetRootComponent(), W.System());
	EXPECT_EQ(W.System()->GetName(), "RainSystem");

	W.Rain->SetRainState(true);
	EXPECT_EQ(W.System()->GetAsset(), W.Rain->RainAsset);
	EXPECT_TRUE(W.System()->IsActive());
	// Turning on activates the system without asking for a reset.
	EXPECT_EQ(W.System()->GetResetActivateCount(), 0);
	EXPECT_FLOAT_EQ(W.Rain->GetTargetRainIntensity(), 0.2f);

	W.Kit.Tick(Dt);
	// The first frame closes the frame time's share of the gap.
	EXPECT_EQ(W.Rain->GetCurrentRainIntensity(), 0.2f * Dt);
	float Sent = -1.0f;
	ASSERT_TRUE(W.System()->GetFloatParameter(Intensity, Sent));
	EXPECT_EQ(Sent, W.Rain->GetCurrentRainIntensity());

	// Brings the total to about 5.92 seconds, just short of the step; the 0.2 seconds after it
	// pass the six-second mark.
	W.Kit.TickFor(5.9f, Dt);
	EXPECT_FLOAT_EQ(W.Rain->GetTargetRainIntensity(), 0.2f);
	EXPECT_GT(W.Rain->GetCurrentRainIntensity(), 0.19f);
	EXPECT_LT(W.Rain->GetCurrentRainIntensity(), 0.2f);
	W.Kit.TickFor(0.2f, Dt);
	EXPECT_FLOAT_EQ(W.Rain->GetTargetRainIntensity(), 1.0f);
	// Some two seconds of closing a gap of 0.8 bring the intensity to about 0.9, well clear of the
	// bound.
	W.Kit.TickFor(2.0f, Dt);
	EXPECT_GT(W.Rain->GetCurrentRainIntensity(), 0.5f);
}

// Recomputes the ramp by the same recurrence next to the manager. After one second, 60 short
// frames reach 0.2 * (1 - (59/60)^60), about 0.127, and 4 long ones 0.2 * (1 - 0.75^4), about
// 0.137.
TEST(Rain, TheRampDependsOnTheFrameRateAndALongFrameClosesTheGap)
{
	struct FCase
	{
		float Delta;
		int32 Frames;
	};
	float AfterOneSecond[2] = {0.0f, 0.0f};
	const FCase Cases[] = {{1.0f / 60.0f, 60}, {0.25f, 4}};
	for (int32 i = 0; i < 2; ++i)
	{
		FRainWorld W;
		W.Rain->SetRainState(true);
		float Expected = 0.0f;
		for (int32 Frame = 0; Frame < Cases[i].Frames; ++Frame)
		{
			W.Kit.Tick(Cases[i].Delta);
			Expected += (0.2f - Expected) * Cases[i].Delta;
			EXPECT_FLOAT_EQ(W.Rain->GetCurrentRainIntensity(), Expected) << Cases[i].Delta << " frame " << Frame;
		}
		AfterOneSecond[i] = W.Rain->GetCurrentRainIntensity();
	}
	// The same second gets further at the lower frame rate.
	EXPECT_GT(AfterOneSecond[1], AfterOneSecond[0]);

	FRainWorld W;
	W.Rain->SetRainState(true);
	// The share is capped at the whole gap; uncapped, two seconds would overshoot to 0.4.
	W.Kit.Tick(2.0f);
	EXPECT_EQ(W.Rain->GetCurrentRainIntensity(), 0.2f);
}

TEST(Rain, TurningOffDuringTheWaitCancelsTheStepToFull)
{
	FRainWorld W;
	W.Rain->SetRainState(true);
	W.Kit.TickFor(3.0f, Dt);
	const float Reached = W.Rain->GetCurrentRainIntensity();
	W.Rain->SetRainState(false);
	EXPECT_FALSE(W.Rain->GetRainTimerHandle().IsValid());
	EXPECT_EQ(W.Rain->GetTargetRainIntensity(), 0.0f);
	// The system keeps running while the rain fades.
	EXPECT_TRUE(W.System()->IsActive());
	// Runs well past the moment the cancelled step was due, three seconds on, so a timer left
	// alive would show as a target of 1.
	W.Kit.TickFor(10.0f, Dt);
	EXPECT_EQ(W.Rain->GetTargetRainIntensity(), 0.0f);
	EXPECT_LT(W.Rain->GetCurrentRainIntensity(), Reached / 100.0f);
}

TEST(Rain, TurningOnAgainRestartsTheWaitAndDropsBackToDrizzle)
{
	FRainWorld W;
	W.Rain->SetRainState(true);
	W.Kit.TickFor(4.0f, Dt);
	W.Rain->SetRainState(true);
	// Only four seconds into the second wait. Had the first timer survived, it would have raised
	// the target two seconds ago.
	W.Kit.TickFor(4.0f, Dt);
	EXPECT_FLOAT_EQ(W.Rain->GetTargetRainIntensity(), 0.2f); // eight seconds after the first call
	W.Kit.TickFor(2.1f, Dt);
	EXPECT_FLOAT_EQ(W.Rain->GetTargetRainIntensity(), 1.0f);

	W.Rain->SetRainState(true);
	EXPECT_FLOAT_EQ(W.Rain->GetTargetRainIntensity(), 0.2f);
	// Three calls with the same asset count as one change, so turning on again does not swap the
	// system.
	EXPECT_EQ(W.System()->GetAssetChangeCount(), 1);
}

TEST(Rain, ASmallGapSnapsToTheTargetAndIsSentOnceMore)
{
	FRainWorld W;
	W.Rain->SetRainState(true);
	// The loop ends near full rain, not drizzle: after six seconds, or 120 frames, the gap to 0.2
	// is still about 0.0004, and then the target steps to 1. The frame cap keeps a ramp that never
	// closes from hanging the test.
	for (int32 Frame = 0; Frame < 100000; ++Frame)
	{
		const float Gap = W.Rain->GetTargetRainIntensity() - W.Rain->GetCurrentRainIntensity();
		if (Gap < 1e-4f) break;
		W.Kit.Tick(0.05f);
	}
	const float Gap = W.Rain->GetTargetRainIntensity() - W.Rain->GetCurrentRainIntensity();
	ASSERT_LT(Gap, 1e-4f);
	// The gap must still be open, or the next tick would have nothing to snap. An ordinary step of
	// 0.05 would close only a twentieth of it, so equality afterwards proves the snap.
	ASSERT_GT(Gap, 1e-8f);
	const int32 Before = W.Sends();
	W.Kit.Tick(0.05f);
	EXPECT_EQ(W.Rain->GetCurrentRainIntensity(), W.Rain->GetTargetRainIntensity());
	EXPECT_EQ(W.Sends(), Before + 1);
	EXPECT_EQ(W.System()->GetFloatParameterHistory().Last().Value, W.Rain->GetTargetRainIntensity());
	// Once at the target, further frames send nothing.
	W.Kit.TickFrames(10, 0.05f);
	EXPECT_EQ(W.Sends(), Before + 1);
}

TEST(Rain, TheActorHovers900UnitsAboveThePawnWhateverTheState)
{
	FRainWorld W;
	APawn* Pawn = W.Kit.PlayerPawn();
	ASSERT_NE(Pawn, nullptr);
	// Set while the rain is off, and again below while it is on, since following the pawn must not
	// depend on the state: 50 + 900 = 950.
	Pawn->SetActorLocation(FVector(100, -200, 50));
	W.Kit.Tick(Dt);
	EXPECT_EQ(W.Rain->GetActorLocation(), FVector(100, -200, 950));
	EXPECT_EQ(W.Sends(), 0); // off and at zero: nothing to send
	W.Rain->SetRainState(true);
	Pawn->SetActorLocation(FVector(-5, 7, 0));
	W.Kit.Tick(Dt);
	EXPECT_EQ(W.Rain->GetActorLocation(), FVector(-5, 7, 900));
}

TEST(Rain, AnEmptyAssetTakesTheSystemOffTheComponent)
{
	FRainWorld W;
	UNiagaraSystem* Other = NewObject<UNiagaraSystem>(nullptr, FName("NS_Other"));
	// Starting from another asset and an override shows that the empty asset is really assigned; a
	// manager that skipped null would leave both in place.
	W.System()->SetAsset(Other);
	W.System()->SetFloatParameter(Intensity, 0.7f);
	W.Rain->RainAsset = nullptr;
	W.Rain->SetRainState(true);
	EXPECT_EQ(W.System()->GetAsset(), nullptr);
	float Value = 0.0f;
	EXPECT_FALSE(W.System()->GetFloatParameter(Intensity, Value)); // overrides reset with the asset
}

TEST(Rain, IsRegisteredWithItsComponentAssetAndFunction)
{
	UClass* Class = ARainManager::StaticClass();
	EXPECT_EQ(Class->GetPathName(), "/Script/Tessarvane.RainManager");
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_HasInstancedReference));
	// The exact count and the indices below pin the order of the properties as well as their
	// names.
	ASSERT_EQ(Class->GetOwnProperties().Num(), 2);
	const FProperty* System = Class->GetOwnProperties()[0];
	EXPECT_EQ(System->GetName(), "RainSystemComponent");
	EXPECT_TRUE(System->HasAllPropertyFlags(CPF_Edit | CPF_EditConst | CPF_InstancedReference));
	// The component can be seen in the editor but not from Blueprint, unlike the asset, which
	// Blueprint may read.
	EXPECT_FALSE(System->HasAnyPropertyFlags(CPF_BlueprintVisible));
	const FProperty* Asset = Class->GetOwnProperties()[1];
	EXPECT_EQ(Asset->GetName(), "RainAsset");
	EXPECT_TRUE(Asset->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly));
	ASSERT_EQ(Class->GetOwnFunctions().Num(), 1);
	UFunction* Set = Class->FindFunctionByName("SetRainState");
	ASSERT_NE(Set, nullptr);
	EXPECT_TRUE(Set->HasAllFunctionFlags(FUNC_Native | FUNC_Final | FUNC_BlueprintCallable));
	EXPECT_EQ(Set->GetParameters()[0]->GetName(), "bTurnOn");
}
