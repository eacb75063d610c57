/*
 * Runs the lighting manager in a level with a sun, sky light, atmosphere and clouds, and checks
 * what reaches those actors when presets are loaded, blended, applied or saved. Presets are
 * written as JSON into a content folder, which has to exist before the world starts because begin
 * play already looks for TestSettings. The manager keeps a previous, a next and a current record,
 * and a blend mixes the first two into the third and applies it to the level. Some calls change a
 * record, some the level and some both, so the tests check the two separately. The manager and the
 * store each have a preset cache, checked apart as well.
 */
#include "Components/SkyAtmosphereComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/SkyLight.h"
#include "Environment/ACT_TessarvaneLightingManager.h"
#include "Environment/SS_LightingSettings.h"
#include "LightingTestSupport.h"
#include "Math/Quat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// What the level's lights, atmosphere and clouds must hold once the preset is applied.
void ExpectLevelShows(const FLightingWorld& W, const FST_LightingSettings& S)
{
	ADirectionalLight* Sun = W.Sun();
	// A fatal assertion in a helper returns from the helper alone, so the calling test goes on
	// after a missing sun.
	ASSERT_NE(Sun, nullptr);
	// Rotations are compared as quaternions because different pitch, yaw and roll values can
	// describe the same direction.
	EXPECT_TRUE(Sun->GetActorQuat().Equals(FQuat(S._lightDirection), 1e-9))
		<< Sun->GetActorRotation() << " vs " << S._lightDirection;
	ULightComponent* Light = Sun->GetLightComponent();
	EXPECT_FLOAT_EQ(Light->Intensity, S.d_intensityScale);
	EXPECT_EQ(Light->LightColor, S.d_lightColor);
	EXPECT_EQ(Light->bUseTemperature, S.d_useTemperature);
	EXPECT_FLOAT_EQ(Light->Temperature, S.d_temperature);

	USkyAtmosphereComponent* A = W.Atmosphere()->GetComponent();
	EXPECT_FLOAT_EQ(A->AtmosphereHeight, S.a_atmosphereHeight);
	EXPECT_FLOAT_EQ(A->MultiScatteringFactor, S.a_multiScattering);
	EXPECT_FLOAT_EQ(A->RayleighScatteringScale, S.a_rayleighScale);
	// Presets hold byte colours and the atmosphere holds linear ones, so the expected value takes
	// the same FLinearColor conversion before the comparison. The light colours above and below
	// are compared as bytes.
	EXPECT_EQ(A->RayleighScattering, FLinearColor(S.a_rayleighColor));
	EXPECT_FLOAT_EQ(A->RayleighExponentialDistribution, S.a_rayleighExp);
	EXPECT_FLOAT_EQ(A->MieScatteringScale, S.a_mieScale);
	EXPECT_EQ(A->MieScattering, FLinearColor(S.a_mieColor));
	EXPECT_FLOAT_EQ(A->MieAbsorptionScale, S.a_mieAbsorptionScale);
	EXPECT_EQ(A->MieAbsorption, FLinearColor(S.a_mieAbsorptionColor));
	EXPECT_FLOAT_EQ(A->MieAnisotropy, S.a_mieAnistropy);
	EXPECT_FLOAT_EQ(A->MieExponentialDistribution, S.a_mieExponentialDistribution);
	EXPECT_FLOAT_EQ(A->OtherAbsorptionScale, S.a_absorptionScale);
	EXPECT_EQ(A->OtherAbsorption, FLinearColor(S.a_absorptionColor));
	EXPECT_EQ(A->SkyLuminanceFactor, FLinearColor(S.a_luminenceFactor));
	EXPECT_FLOAT_EQ(A->HeightFogContribution, S.a_heightFogContribution);
	EXPECT_FLOAT_EQ(A->AerialPerspectiveStartDepth, S.a_arialPerspectiveStartDistance);

	USkyLightComponent* Sky = W.Sky()->GetLightComponent();
	EXPECT_FLOAT_EQ(Sky->Intensity, S.s_intensityScale);
	EXPECT_EQ(Sky->LightColor, S.s_lightColor);
	EXPECT_EQ(Sky->LowerHemisphereColor, FLinearColor(S.s_lowerHemisphereColor));

	// The clouds' colour is read from the shared record of their script calls, not from a
	// component as with the other actors.
	EXPECT_EQ(CloudsScript().Color, FLinearColor(S.c_cloudAlbedo));
}

FST_LightingSettings DefaultPreset() { return FST_LightingSettings(); }

// Every colour channel of every colour field set to one byte.
FST_LightingSettings AllColours(uint8 V)
{
	FST_LightingSettings S;
	const FColor C(V, V, V, V);
	// The chain names all nine colour fields. A field left out would keep its default and fail the
	// midpoint test.
	S.d_lightColor = S.a_rayleighColor = S.a_mieColor = S.a_mieAbsorptionColor = S.a_absorptionColor =
		S.a_luminenceFactor = S.s_lightColor = S.s_lowerHemisphereColor = S.c_cloudAlbedo = C;
	return S;
}

// Provides two presets that differ, Morning at 1.0 and Evening at 0.5, and no TestSettings, so a
// world started after it shows the default preset. Declare it before the world so that the files
// exist when play begins.
struct FManagerFixture
{
	FManagerFixture()
	{
		Content.WritePreset("Morning", PresetJson(MakeSamplePreset(1.0f)));
		Content.WritePreset("Evening", PresetJson(MakeSamplePreset(0.5f)));
	}
	FLightingContentDir Content;
};
}

TEST(LightingManager, BeginPlayAppliesTestSettingsWithoutChangingItsOwnRecords)
{
	FLightingContentDir Content;
	const FST_LightingSettings Test = MakeSamplePreset(0.75f);
	Content.WritePreset("TestSettings", PresetJson(Test));
	FLightingWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	ASSERT_NE(W.Manager(), nullptr);

	EXPECT_EQ(W.Manager()->GetDirectionalLightActor(), W.Sun());
	EXPECT_EQ(W.Manager()->GetSkyLightActor(), W.Sky());
	EXPECT_EQ(W.Manager()->GetSkyAtmosphereActor(), W.Atmosphere());
	EXPECT_NE(W.Manager()->GetCloudsActor(), nullptr);
	ExpectLevelShows(W, Test);
	// One call shows that begin play hands the preset to the clouds a single time.
	EXPECT_EQ(CloudsScript().SetCalls, 1);
	EXPECT_GE(W.Sun()->GetLightComponent()->GetRenderStateDirtyCount(), 1);
	EXPECT_GE(W.Atmosphere()->GetComponent()->GetRenderStateDirtyCount(), 1);
	EXPECT_GE(W.Sky()->GetLightComponent()->GetRenderStateDirtyCount(), 1);

	// Begin play sends the preset straight to the level: the current record stays at its defaults,
	// and the lookup is remembered by the store and not by the manager.
	ExpectSameReflectedFields(DefaultPreset(), W.Manager()->GetCurrentSettings());
	EXPECT_FALSE(W.Manager()->IsPresetCached("TestSettings"));
	EXPECT_TRUE(W.Store()->IsPresetCached("TestSettings"));
}

TEST(LightingManager, BeginPlayWithoutTheFileAppliesTheDefaultPreset)
{
	FLightingContentDir Content;
	FLightingWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	ExpectLevelShows(W, DefaultPreset());
	// The check above compares with the struct's own defaults and would follow if they changed, so
	// one of them is pinned here as a number.
	EXPECT_FLOAT_EQ(W.Atmosphere()->GetComponent()->RayleighExponentialDistribution, 8.0f);
	// The lookup of the missing preset recorded it as the default.
	EXPECT_TRUE(W.Store()->IsPresetCached("TestSettings"));
}

TEST(LightingManager, AMissingDirectionalLightHoldsBackTheOtherSearches)
{
	FLightingContentDir Content;
	Content.WritePreset("TestSettings", PresetJson(MakeSamplePreset()));
	FLightingLevelOptions Options;
	// The sun is the first actor searched for. Without it the search stops, so the sky light,
	// atmosphere and clouds stay unknown to the manager although they are in the level.
	Options.bDirectionalLight = false;
	FLightingWorld W(Options);
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();

	AACT_TessarvaneLightingManager* M = W.Manager();
	EXPECT_EQ(M->GetDirectionalLightActor(), nullptr);
	EXPECT_EQ(M->GetSkyLightActor(), nullptr);
	EXPECT_EQ(M->GetSkyAtmosphereActor(), nullptr);
	EXPECT_EQ(M->GetCloudsActor(), nullptr);
	// Nothing received the preset.
	EXPECT_FLOAT_EQ(W.Sky()->GetLightComponent()->Intensity, 1.0f);
	EXPECT_EQ(W.Sky()->GetLightComponent()->GetRenderStateDirtyCount(), 0);
	EXPECT_EQ(CloudsScript().SetCalls, 0);

	ADirectionalLight* Late = W.Kit.Spawn<ADirectionalLight>();
	ASSERT_NE(Late, nullptr);
	// The light gets its tag before the next call, because that call repeats the search and, once
	// it has a sun, goes on to the other three.
	Late->Tags.Add("TV_DirectionalLight");
	M->InterpSettings(1.0f);
	EXPECT_EQ(M->GetDirectionalLightActor(), Late);
	EXPECT_EQ(M->GetSkyLightActor(), W.Sky());
	EXPECT_EQ(M->GetSkyAtmosphereActor(), W.Atmosphere());
	EXPECT_NE(M->GetCloudsActor(), nullptr);
	// The count rises from 0 to exactly 1, so a call that both finds the actors and applies the
	// settings refreshes the sky light once.
	EXPECT_EQ(W.Sky()->GetLightComponent()->GetRenderStateDirtyCount(), 1);
}

TEST(LightingManager, InterpSettingsClampsTheFraction)
{
	struct FCase
	{
		float T;
		bool bExpectNext;
	};
	// Values outside 0 to 1 end at the nearer preset: -1 acts as 0 and 2 acts as 1. NaN fails
	// every ordered comparison, and its expected result is the next preset with an alpha of 1.
	const FCase Cases[] = {{-1.0f, false}, {0.0f, false}, {1.0f, true}, {2.0f, true},
	                       {std::numeric_limits<float>::quiet_NaN(), true}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.T);
		// The presets and the world are built anew for each fraction, so no record or cache
		// carries over from the case before.
		FManagerFixture F;
		FLightingWorld W;
		AACT_TessarvaneLightingManager* M = W.Manager();
		M->LoadPrevSettings("Morning");
		M->LoadNextSettings("Evening");
		M->InterpSettings(Case.T);
		const FST_LightingSettings& Expected = Case.bExpectNext ? M->GetNextSettings() : M->GetPreviousSettings();
		ExpectLevelShows(W, Expected);
		EXPECT_FLOAT_EQ(M->GetBlendAlpha(), Case.bExpectNext ? 1.0f : 0.0f);
		// Setting a fraction by hand applies it at once and does not start a timed blend.
		EXPECT_FALSE(M->IsInterpolating());
		// The current record is the blend's output; the flag from the files is not copied.
		EXPECT_FALSE(M->GetCurrentSettings()._loaded);
		// A flag has no halfway value. It must equal the next preset's at every fraction, 0
		// included.
		EXPECT_EQ(M->GetCurrentSettings().d_useTemperature, M->GetNextSettings().d_useTemperature);
	}
}

TEST(LightingManager, ColourChannelsRoundHalfUpAtTheMidpoint)
{
	FLightingContentDir Content;
	Content.WritePreset("Dark", PresetJson(AllColours(0)));
	Content.WritePreset("Bright", PresetJson(AllColours(255)));
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	M->LoadPrevSettings("Dark");
	M->LoadNextSettings("Bright");
	M->InterpSettings(0.5f);
	// Smoothstep leaves the midpoint where it is: 3 x 0.25 - 2 x 0.125 = 0.5.
	EXPECT_EQ(M->GetBlendAlpha(), 0.5f);
	const FST_LightingSettings& C = M->GetCurrentSettings();
	// Going up from 0, 0.5 x 255 + 0.5 = 128, where cutting off 127.5 would give 127. Alpha is
	// blended in the same way as the other channels.
	const FColor Half(128, 128, 128, 128);
	for (const FColor& Channel : {C.d_lightColor, C.a_rayleighColor, C.a_mieColor, C.a_mieAbsorptionColor,
	                              C.a_absorptionColor, C.a_luminenceFactor, C.s_lightColor, C.s_lowerHemisphereColor,
	                              C.c_cloudAlbedo})
		EXPECT_EQ(Channel, Half);
	ExpectLevelShows(W, C);

	// Down from 255 lands on the same byte: 0.5 * 255 + 0.5 = 128.
	M->LoadPrevSettings("Bright");
	M->LoadNextSettings("Dark");
	M->InterpSettings(0.5f);
	EXPECT_EQ(M->GetCurrentSettings().s_lightColor, Half);
}

TEST(LightingManager, LightDirectionTakesTheShorterArc)
{
	FLightingContentDir Content;
	FST_LightingSettings West;
	// Yaw -170 and 170 are 20 degrees apart across the 180 line and 340 degrees apart the other
	// way. Blending the plain numbers would pass through 0 and point the light in the opposite
	// direction.
	West._lightDirection = FRotator(-30.0, -170.0, 0.0);
	FST_LightingSettings East;
	East._lightDirection = FRotator(-30.0, 170.0, 0.0);
	Content.WritePreset("West", PresetJson(West));
	Content.WritePreset("East", PresetJson(East));
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	M->LoadPrevSettings("West");
	M->LoadNextSettings("East");

	M->InterpSettings(0.5f);
	const FRotator Mid = M->GetCurrentSettings()._lightDirection;
	// 180 and -180 are the same heading, so the sign is dropped before comparing.
	EXPECT_NEAR(std::fabs(Mid.Yaw), 180.0, 1e-6) << Mid;
	EXPECT_NEAR(Mid.Pitch, -30.0, 1e-6) << Mid;
	EXPECT_TRUE(W.Sun()->GetActorQuat().Equals(FQuat(Mid), 1e-9));

	// A quarter of the way (smoothstep of 0.25 is 0.15625) is 3.125 degrees past -170.
	M->InterpSettings(0.25f);
	EXPECT_NEAR(M->GetCurrentSettings()._lightDirection.Yaw, -173.125, 1e-3) << M->GetCurrentSettings()._lightDirection;
}

TEST(LightingManager, TimedBlendEndsAFractionOfAFrameShort)
{
	FLightingContentDir Content;
	FST_LightingSettings Target;
	Target.d_intensityScale = 100.0f;
	Content.WritePreset("Target", PresetJson(Target));
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	M->LoadNextSettings("Target");
	// The blend starts from the current record, which begin play left at its defaults with an
	// intensity of 0, so the sun's intensity below is simply 100 times the smoothed fraction.
	M->SmoothApplySettings(1.0f);
	EXPECT_TRUE(M->IsInterpolating());

	auto Smooth = [](double T) { return 3.0 * T * T - 2.0 * T * T * T; };
	// A tick applies the time elapsed so far and then adds its own step, so the first tick shows
	// fraction 0. The fourth applies 0.9 and moves the time to 1.2, past the duration, which ends
	// the blend.
	for (const double Fraction : {0.0, 0.3, 0.6, 0.9})
	{
		SCOPED_TRACE(Fraction);
		W.Kit.Tick(0.3f);
		EXPECT_NEAR(W.Sun()->GetLightComponent()->Intensity, 100.0 * Smooth(Fraction), 1e-3);
	}
	EXPECT_FALSE(M->IsInterpolating());
	// Smoothstep of 0.9 is 0.972, so the intensity rests at about 97.2. Callers that need the
	// exact target cannot count on a timed blend for it.
	const float Last = W.Sun()->GetLightComponent()->Intensity;
	EXPECT_LT(Last, 100.0f);
	// Once the blend has ended, further ticks must leave the light alone, hence the exact
	// comparison.
	W.Kit.TickFrames(3, 0.3f);
	EXPECT_EQ(W.Sun()->GetLightComponent()->Intensity, Last);
}

TEST(LightingManager, TimedBlendReachesTheTargetWhenAStepLandsOnTheDuration)
{
	FManagerFixture F;
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	M->LoadNextSettings("Morning");
	M->SmoothApplySettings(1.0f);
	// Four steps of 0.25 apply 0, 0.25, 0.5 and 0.75 and bring the time to exactly 1.0. That
	// equals the duration without passing it, so the blend is still running and the fifth tick
	// applies the full target.
	W.Kit.TickFrames(4, 0.25f);
	EXPECT_TRUE(M->IsInterpolating());
	W.Kit.Tick(0.25f);
	EXPECT_FALSE(M->IsInterpolating());
	EXPECT_EQ(M->GetBlendAlpha(), 1.0f);
	ExpectLevelShows(W, MakeSamplePreset(1.0f));
}

TEST(LightingManager, ZeroDurationAppliesTheTargetOnTheNextTick)
{
	FManagerFixture F;
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	M->LoadNextSettings("Evening");
	M->SmoothApplySettings(0.0f);
	// Even with a duration of zero the call itself changes nothing in the level. The work is left
	// to the tick.
	ExpectLevelShows(W, DefaultPreset());
	W.Kit.Tick(1.0f / 60.0f);
	EXPECT_FALSE(M->IsInterpolating());
	// The fraction cannot come from dividing by a zero duration, so it has to count as complete:
	// alpha is 1 on the first tick.
	EXPECT_EQ(M->GetBlendAlpha(), 1.0f);
	ExpectLevelShows(W, MakeSamplePreset(0.5f));
}

TEST(LightingManager, BlendBetweenEqualPresetsChangesNothing)
{
	FManagerFixture F;
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	M->LoadNextSettings("Morning");
	// This puts Morning into the current record, which the smooth call then takes as its start, so
	// both ends of the blend are equal.
	M->ApplyNextSettings();
	M->SmoothApplySettings(0.5f);
	// Six steps of 0.1 pass the duration of 0.5, so the loop covers the start, the middle and the
	// end of the blend.
	for (int32 Frame = 0; Frame < 6; ++Frame)
	{
		SCOPED_TRACE(Frame);
		W.Kit.Tick(0.1f);
		ExpectLevelShows(W, MakeSamplePreset(1.0f));
	}
	EXPECT_FALSE(M->IsInterpolating());
}

TEST(LightingManager, ApplyNextThenSmoothBlendsFromTheFirstPresetToTheSecond)
{
	FManagerFixture F;
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	M->LoadNextSettings("Morning");
	// Loading alone fills the next record. Without this call the current record would still be the
	// default, and the blend below would start from that instead of Morning.
	M->ApplyNextSettings();
	ExpectSameReflectedFields(MakeSamplePreset(1.0f), M->GetCurrentSettings());
	ExpectLevelShows(W, MakeSamplePreset(1.0f));

	M->LoadNextSettings("Evening");
	M->SmoothApplySettings(1.0f);
	// Starting a blend copies the current record into the previous one, and that copy stays fixed
	// as the starting point while the current record changes.
	ExpectSameReflectedFields(MakeSamplePreset(1.0f), M->GetPreviousSettings());
	W.Kit.Tick(0.5f);
	ExpectLevelShows(W, MakeSamplePreset(1.0f));
	W.Kit.Tick(0.5f);
	// The three ticks apply 0, 0.5 and 1. At 0.5 smoothstep gives 0.5 again, so the plain average
	// of the two intensities is expected.
	const float Halfway = (MakeSamplePreset(1.0f).d_intensityScale + MakeSamplePreset(0.5f).d_intensityScale) / 2.0f;
	EXPECT_FLOAT_EQ(W.Sun()->GetLightComponent()->Intensity, Halfway);
	W.Kit.Tick(0.5f);
	ExpectLevelShows(W, MakeSamplePreset(0.5f));
	EXPECT_FALSE(M->IsInterpolating());
}

TEST(LightingManager, SmoothApplyDuringABlendRestartsFromTheCurrentRecord)
{
	FManagerFixture F;
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	M->LoadNextSettings("Morning");
	M->SmoothApplySettings(1.0f);
	// Two ticks of 0.5 apply 0 and then 0.5, so the record is halfway and the blend is still
	// running when the next call interrupts it.
	W.Kit.TickFrames(2, 0.5f);
	const FST_LightingSettings Midway = M->GetCurrentSettings();
	M->SmoothApplySettings(2.0f);
	// The new blend starts from the mixed values, not from either preset, so the light does not
	// jump. Its time goes back to zero and it takes the new duration.
	ExpectSameReflectedFields(Midway, M->GetPreviousSettings());
	EXPECT_EQ(M->GetBlendElapsed(), 0.0f);
	EXPECT_EQ(M->GetBlendDuration(), 2.0f);
}

TEST(LightingManager, ForceLoadOfAMissingNameAppliesWhatWasLastLoadedUnderIt)
{
	FManagerFixture F;
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();

	// Nothing was loaded under this name before, so the default is used for the record and the
	// level and is then remembered under the name.
	M->ForceLoadSettings("Nowhere");
	ExpectSameReflectedFields(DefaultPreset(), M->GetCurrentSettings());
	ExpectLevelShows(W, DefaultPreset());
	EXPECT_TRUE(M->IsPresetCached("Nowhere"));

	M->ForceLoadSettings("Morning");
	EXPECT_TRUE(M->GetCurrentSettings()._loaded);
	ExpectSameReflectedFields(MakeSamplePreset(1.0f), M->GetCurrentSettings());
	ExpectLevelShows(W, MakeSamplePreset(1.0f));

	// With the file gone, the current record goes back to the default, marked as not loaded, while
	// the level keeps the Morning values loaded earlier. The record and the level differ after
	// such a call, so one cannot be read in place of the other.
	F.Content.RemovePreset("Morning");
	M->ForceLoadSettings("Morning");
	ExpectSameReflectedFields(DefaultPreset(), M->GetCurrentSettings());
	EXPECT_FALSE(M->GetCurrentSettings()._loaded);
	ExpectLevelShows(W, MakeSamplePreset(1.0f));
}

TEST(LightingManager, LoadPrevAndNextFillTheirRecordsWithoutApplying)
{
	FManagerFixture F;
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	// Begin play has already marked the light dirty, so the later check compares with this count
	// and not with zero.
	const int32 DirtyBefore = W.Sun()->GetLightComponent()->GetRenderStateDirtyCount();
	M->LoadPrevSettings("Morning");
	M->LoadNextSettings("Evening");
	ExpectSameReflectedFields(MakeSamplePreset(1.0f), M->GetPreviousSettings());
	ExpectSameReflectedFields(MakeSamplePreset(0.5f), M->GetNextSettings());
	EXPECT_EQ(W.Sun()->GetLightComponent()->GetRenderStateDirtyCount(), DirtyBefore);
	ExpectLevelShows(W, DefaultPreset());
	EXPECT_TRUE(M->IsPresetCached("Morning"));
	EXPECT_TRUE(W.Store()->IsPresetCached("Evening"));

	// A missing name gives the default, recorded in the manager's cache.
	M->LoadNextSettings("Nowhere");
	ExpectSameReflectedFields(DefaultPreset(), M->GetNextSettings());
	EXPECT_TRUE(M->IsPresetCached("Nowhere"));
	// The store stays unaware of this missing name, unlike the missing TestSettings at begin play,
	// which the store itself records.
	EXPECT_FALSE(W.Store()->IsPresetCached("Nowhere"));
}

TEST(LightingManager, LoadSettingsAppliesTheNamedPresetWithoutCaching)
{
	FManagerFixture F;
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	M->_fileName = "Evening";
	// LoadSettings takes its name from _fileName and sends the preset straight to the level. The
	// current record and both caches stay as they were, so a blend started afterwards would still
	// begin from the old record.
	M->LoadSettings();
	ExpectLevelShows(W, MakeSamplePreset(0.5f));
	ExpectSameReflectedFields(DefaultPreset(), M->GetCurrentSettings());
	EXPECT_FALSE(M->IsPresetCached("Evening"));
	EXPECT_FALSE(W.Store()->IsPresetCached("Evening"));

	// With the name cleared the call still applies something: the default preset replaces Evening
	// in the level.
	M->_fileName.Reset();
	M->LoadSettings();
	ExpectLevelShows(W, DefaultPreset());
}

TEST(LightingManager, LoadAndSaveSettingsAreReflectedButNotScriptCallable)
{
	UClass* Class = AACT_TessarvaneLightingManager::StaticClass();
	// These two can be found by name through reflection but must lack the callable flag, while the
	// six below must have it.
	for (const char* Name : {"LoadSettings", "SaveSettings"})
	{
		UFunction* F = Class->FindFunctionByName(Name);
		ASSERT_NE(F, nullptr) << Name;
		EXPECT_FALSE(F->HasAnyFunctionFlags(FUNC_BlueprintCallable)) << Name;
	}
	for (const char* Name : {"ApplyNextSettings", "ForceLoadSettings", "InterpSettings", "LoadNextSettings",
	                         "LoadPrevSettings", "SmoothApplySettings"})
	{
		UFunction* F = Class->FindFunctionByName(Name);
		ASSERT_NE(F, nullptr) << Name;
		EXPECT_TRUE(F->HasAnyFunctionFlags(FUNC_BlueprintCallable)) << Name;
	}
}

TEST(LightingManager, SaveSettingsWritesTheLevelsLightingIncludingRotationAndCloudColour)
{
	FLightingContentDir Content;
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();

	// No file name has been set yet, so the save must leave the folder empty.
	M->SaveSettings();
	EXPECT_TRUE(Content.PresetFolderEntries().IsEmpty());

	// The values are set on the actors themselves, past the manager, so the file can match them
	// only if saving reads the level and not the manager's records.
	W.Sun()->SetActorRotation(FRotator(-42.0, 75.0, 0.0));
	W.Sun()->GetLightComponent()->Intensity = 7.5f;
	W.Sky()->GetLightComponent()->LowerHemisphereColor = FLinearColor(FColor(40, 80, 120, 255));
	CloudsScript().Color = FLinearColor(FColor(200, 210, 220, 255));
	M->_fileName = "Captured";
	M->SaveSettings();
	// Two saves but one read of the clouds: the save without a name stopped before it asked for
	// their colour.
	EXPECT_EQ(CloudsScript().GetCalls, 1);

	const FST_LightingSettings Read = W.Store()->LoadLightingSettings("Captured", true);
	// A failed load yields default values, so the test stops here rather than compare those with
	// the captured ones.
	ASSERT_TRUE(Read._loaded);
	EXPECT_TRUE(FQuat(Read._lightDirection).Equals(FQuat(FRotator(-42.0, 75.0, 0.0)), 1e-9)) << Read._lightDirection;
	EXPECT_EQ(Read.d_intensityScale, 7.5f);
	EXPECT_EQ(Read.s_lowerHemisphereColor, FColor(40, 80, 120, 255));
	EXPECT_EQ(Read.c_cloudAlbedo, FColor(200, 210, 220, 255));
}

TEST(LightingManager, CapturingAnAppliedPresetGivesItBack)
{
	FManagerFixture F;
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	M->ForceLoadSettings("Morning");
	M->_fileName = "Copy";
	M->SaveSettings();
	const FST_LightingSettings Copy = W.Store()->LoadLightingSettings("Copy", true);
	const FST_LightingSettings Morning = MakeSamplePreset(1.0f);
	// The saved direction has been through the sun's quaternion, and its angles may come back
	// written differently. It is compared as a rotation first, then replaced with Morning's angles
	// so that the field by field check covers the remaining values exactly.
	EXPECT_TRUE(FQuat(Copy._lightDirection).Equals(FQuat(Morning._lightDirection), 1e-9));
	FST_LightingSettings CopyWithSameRotation = Copy;
	CopyWithSameRotation._lightDirection = Morning._lightDirection;
	ExpectSameReflectedFields(Morning, CopyWithSameRotation);
}

TEST(LightingManager, CloudsWithAnotherFunctionShapeAreLeftAlone)
{
	FLightingContentDir Content;
	Content.WritePreset("TestSettings", PresetJson(MakeSamplePreset()));
	FLightingLevelOptions Options;
	Options.CloudsClass = OddCloudsClassPath();
	FLightingWorld W(Options);
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	// The actor itself is still found. What is held back is the call, because its function does
	// not have the expected shape.
	EXPECT_NE(W.Manager()->GetCloudsActor(), nullptr);
	EXPECT_EQ(CloudsScript().SetCalls, 0);

	W.Manager()->_fileName = "Odd";
	W.Manager()->SaveSettings();
	EXPECT_EQ(CloudsScript().GetCalls, 0);
	// Since the colour cannot be read from these clouds, the saved preset holds a zero colour,
	// alpha included, and the save still writes the file.
	EXPECT_EQ(W.Store()->LoadLightingSettings("Odd", true).c_cloudAlbedo, FColor(0, 0, 0, 0));
}

TEST(LightingManager, TheStoreCacheOutlivesTheManagerAcrossATravel)
{
	FManagerFixture F;
	FLightingWorld W;
	// One load puts the preset into the manager's cache and the store's, which gives the travel
	// something to tell apart.
	W.Manager()->LoadNextSettings("Morning");
	FLevelDescription Second = MakeLightingLevel();
	Second.MapName = "LightingTestTwo";
	W.Kit.AddLevel(Second);
	ASSERT_TRUE(W.Kit.Travel("LightingTestTwo"));
	// The manager is fetched again after the travel, since the new level has its own. Its cache
	// starts empty, while the store carries Morning across.
	ASSERT_NE(W.Manager(), nullptr);
	EXPECT_FALSE(W.Manager()->IsPresetCached("Morning"));
	EXPECT_TRUE(W.Store()->IsPresetCached("Morning"));
}

TEST(LightingManager, APausedGameHoldsTheBlend)
{
	FManagerFixture F;
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	M->LoadNextSettings("Morning");
	M->SmoothApplySettings(1.0f);
	W.Kit.Tick(0.25f);
	const float Elapsed = M->GetBlendElapsed();
	W.Kit.SetPaused(true);
	// Four frames of 0.25 would use up the rest of the one second blend if paused time counted.
	W.Kit.TickFrames(4, 0.25f);
	EXPECT_EQ(M->GetBlendElapsed(), Elapsed);
	EXPECT_TRUE(M->IsInterpolating());
	W.Kit.SetPaused(false);
	W.Kit.Tick(0.25f);
	// After the pause the blend goes on from the time it had reached and does not start over.
	EXPECT_GT(M->GetBlendElapsed(), Elapsed);
}

TEST(LightingManager, ADestroyedLightIsLookedForAgain)
{
	FManagerFixture F;
	FLightingWorld W;
	AACT_TessarvaneLightingManager* M = W.Manager();
	W.Sun()->Destroy();
	W.Kit.Tick();
	M->ForceLoadSettings("Morning");
	// The destroyed sun must not linger in the manager: the search runs again and finds none, and
	// the getter gives null instead of the old actor.
	EXPECT_EQ(M->GetDirectionalLightActor(), nullptr);

	ADirectionalLight* NewSun = W.Kit.Spawn<ADirectionalLight>();
	ASSERT_NE(NewSun, nullptr);
	NewSun->Tags.Add("TV_DirectionalLight");
	// Each apply repeats the search while the sun is missing, so the new light is picked up by
	// this call and receives Evening in the same step.
	M->ForceLoadSettings("Evening");
	EXPECT_EQ(M->GetDirectionalLightActor(), NewSun);
	EXPECT_FLOAT_EQ(NewSun->GetLightComponent()->Intensity, MakeSamplePreset(0.5f).d_intensityScale);
}
