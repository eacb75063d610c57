// The default level's lighting as shipped: M3_Main loaded from the game's Content folder,
// its tagged lights found by the lighting manager, the begin-play preset on them, the storm
// cue's blend and what the host's timeline shows of it.
#include "Components/LightComponent.h"
#include "Components/SkyLightComponent.h"
#include "../ShippedLevelTest.h"
#include "ContentScripts.h"
#include "Engine/World.h"
#include "Environment/ACT_TessarvaneLightingManager.h"
#include "Environment/SS_LightingSettings.h"
#include "Host/HostTimeline.h"
#include "LevelFiles.h"
#include "Misc/Paths.h"
#include "Scripts/Lighting/LightingScripts.h"
#include "Testing/EngineTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// Drives the shipped level, or a small made-up one, on a stepped world clock and compares what the
// manager reports, what the light components hold and what the timeline recorded. Passing the
// settings class to the base leaves that as the one subsystem the game instance makes, and presets
// are read back through it as expected values. A test starts its level first, since the lookups go
// through the running world, then steps frames. Each step also runs the host's probes, so timeline
// events are read after stepping.
class LightingContentTest : public FShippedLevelTest
{
protected:
	LightingContentTest() : FShippedLevelTest(USS_LightingSettings::StaticClass()) {}

	// Frames until the world clock reaches the time.
	void StepUntil(double WorldTime, float DeltaSeconds)
	{
		while (Kit.World() && Kit.World()->GetTimeSeconds() < WorldTime) Step(DeltaSeconds);
	}

	// Copies the kept events in recorded order, so an index into the result can stand for order.
	// SetUp clears the kept events, which keeps those of an earlier test out.
	static TArray<FHostTimelineEvent> LightingEvents()
	{
		TArray<FHostTimelineEvent> Out;
		for (const FHostTimelineEvent& E : FHostTimelineSession::GetKeptEvents())
			if (E.Category == TEXT("lighting")) Out.Add(E);
		return Out;
	}

	static bool StartsWith(const FHostTimelineEvent& E, const char* Prefix)
	{
		// Searching backwards from position 0 can match at the very start and nowhere else, so
		// this is a prefix test.
		return E.Text.ToStdString().rfind(Prefix, 0) == 0;
	}

	// Gives -1 when the text has no "alpha " or no number after it. That lies below a real blend
	// alpha, so a missing value fails the greater-than checks instead of passing as zero.
	static float AlphaIn(const FHostTimelineEvent& E)
	{
		const std::string Text = E.Text.ToStdString();
		const size_t At = Text.find("alpha ");
		float Alpha = -1.0f;
		if (At != std::string::npos) std::sscanf(Text.c_str() + At, "alpha %f", &Alpha);
		return Alpha;
	}

	AACT_TessarvaneLightingManager* Manager() const { return Kit.FindActorOfClass<AACT_TessarvaneLightingManager>(); }
	USS_LightingSettings* Store() const { return Kit.Subsystem<USS_LightingSettings>(); }
	// Null when the actor is missing and also when it has no light component, so a test asserts on
	// it before reading the light.
	ULightComponent* Sun() const
	{
		AActor* A = Kit.FindActor(TEXT("Lighting_Sun"));
		return A ? A->FindComponentByClass<ULightComponent>() : nullptr;
	}
	USkyLightComponent* Sky() const
	{
		AActor* A = Kit.FindActor(TEXT("Lighting_SkyLight"));
		return A ? A->FindComponentByClass<USkyLightComponent>() : nullptr;
	}

	// Calls the getter by name through reflection. Its one parameter is the returned colour, so
	// the local colour itself serves as the parameter block. The -1 channels survive if the
	// function is missing or writes nothing, and no expected colour matches them.
	static FLinearColor CallGetCloudColor(AActor* Clouds)
	{
		FLinearColor Color(-1.0f, -1.0f, -1.0f, -1.0f);
		UFunction* Get = Clouds ? Clouds->FindFunction(TEXT("GetCloudColor")) : nullptr;
		if (Get) Clouds->ProcessEvent(Get, &Color);
		return Color;
	}

	// Compares alpha as well as the colour channels. A tolerance of 0 demands exact equality.
	static void ExpectColorNear(const FLinearColor& Expected, const FLinearColor& Actual, float Tolerance)
	{
		EXPECT_NEAR(Expected.R, Actual.R, Tolerance);
		EXPECT_NEAR(Expected.G, Actual.G, Tolerance);
		EXPECT_NEAR(Expected.B, Actual.B, Tolerance);
		EXPECT_NEAR(Expected.A, Actual.A, Tolerance);
	}

	// The shipped preset, read without touching any cache.
	FST_LightingSettings Shipped(const TCHAR* Name) const
	{
		const FST_LightingSettings Preset = Store()->LoadLightingSettings(Name, true);
		// An ASSERT cannot be used in a function that returns a value, so a failed load is
		// recorded and the caller carries on with the preset as it came back.
		EXPECT_TRUE(Preset._loaded) << Name;
		return Preset;
	}

};
} // namespace

TEST_F(LightingContentTest, TheMainLevelPlacesTheTaggedLightsAndTheManagerFindsThem)
{
	const TArray<FString> Files = FLevelFiles::FindMapFiles(ShippedContentDir, TEXT("M3_Main"));
	bool bHasLighting = false;
	// The leading slash makes the whole file name match, not just its ending.
	for (const FString& F : Files) bHasLighting |= F.ToStdString().ends_with("/40_Lighting.json");
	EXPECT_TRUE(bHasLighting);

	ASSERT_TRUE(StartMainLevel()) << Kit.GetStartError();
	AACT_TessarvaneLightingManager* M = Manager();
	ASSERT_NE(M, nullptr);
	// The getters run while this table is built, after the level has started, so the rows hold
	// what the manager had found by then.
	const struct
	{
		const char* Actor;
		const char* Tag;
		AActor* Found;
	} Rows[] = {
		{"Lighting_Sun", "TV_DirectionalLight", M->GetDirectionalLightActor()},
		{"Lighting_SkyLight", "TV_SkyLight", M->GetSkyLightActor()},
		{"Lighting_SkyAtmosphere", "TV_SkyAtmosphere", M->GetSkyAtmosphereActor()},
		{"Lighting_Clouds", "TV_Clouds", M->GetCloudsActor()},
	};
	for (const auto& Row : Rows)
	{
		SCOPED_TRACE(Row.Actor);
		AActor* Placed = Kit.FindActor(FName(Row.Actor));
		ASSERT_NE(Placed, nullptr);
		EXPECT_TRUE(Placed->ActorHasTag(FName(Row.Tag)));
		// Compares pointers: the manager must hold the very actor placed under that name, not
		// another one with the same tag.
		EXPECT_EQ(Row.Found, Placed);
	}
	EXPECT_EQ(M->GetCloudsActor()->GetClass()->GetPathName(), FString(LightingScripts::CloudsPath));
}

TEST_F(LightingContentTest, BeginPlayPutsTheCalmPresetOnEveryLightAndTheTimelineSaysSo)
{
	ASSERT_TRUE(StartMainLevel()) << Kit.GetStartError();
	ASSERT_NE(Store(), nullptr);
	ASSERT_NE(Sun(), nullptr);
	ASSERT_NE(Sky(), nullptr);
	const FST_LightingSettings Calm = Shipped(LightingScripts::CalmPreset);

	// Read before the test takes its first step, so the preset has to be on the lights from
	// begin-play and cannot arrive with a later frame.
	const FRotator SunRotation = Manager()->GetDirectionalLightActor()->GetActorRotation();
	EXPECT_NEAR(SunRotation.Pitch, Calm._lightDirection.Pitch, 1e-6);
	EXPECT_NEAR(SunRotation.Yaw, Calm._lightDirection.Yaw, 1e-6);
	EXPECT_FLOAT_EQ(Sun()->Intensity, Calm.d_intensityScale);
	EXPECT_EQ(Sun()->LightColor, Calm.d_lightColor);
	EXPECT_FLOAT_EQ(Sky()->Intensity, Calm.s_intensityScale);
	ExpectColorNear(FLinearColor(Calm.c_cloudAlbedo), CallGetCloudColor(Manager()->GetCloudsActor()), 1e-6f);

	Step(1.0f / 30.0f);
	const TArray<FHostTimelineEvent> Events = LightingEvents();
	ASSERT_EQ(Events.Num(), 1);
	EXPECT_TRUE(StartsWith(Events[0], "preset applied at begin-play: TestSettings;")) << Events[0].Text;
	// Formats the intensity with two decimals as the event text does: 3.14159 would be looked for
	// as "sun 3.14".
	const std::string SunText = "sun " + FString::Printf(TEXT("%.2f"), static_cast<double>(Calm.d_intensityScale)).ToStdString();
	EXPECT_NE(Events[0].Text.ToStdString().find(SunText), std::string::npos) << Events[0].Text;
}

TEST_F(LightingContentTest, TheStormCueBlendsToTheOvercastPresetOverItsDuration)
{
	ASSERT_TRUE(StartMainLevel()) << Kit.GetStartError();
	AACT_TessarvaneLightingManager* M = Manager();
	ASSERT_NE(M, nullptr);
	ASSERT_NE(Sun(), nullptr);
	const FST_LightingSettings Calm = Shipped(LightingScripts::CalmPreset);
	const FST_LightingSettings Storm = Shipped(LightingScripts::StormPreset);
	// With equal intensities the strict between-checks at mid-blend could not hold, and the start
	// of the blend would look the same as its end.
	ASSERT_NE(Calm.d_intensityScale, Storm.d_intensityScale);
	constexpr float Dt = 1.0f / 30.0f;

	// StepUntil overshoots by less than one frame of about 0.033 s, so this stops at least 0.066 s
	// before the cue is due.
	StepUntil(LightingScripts::StormCueDelaySeconds - 0.1, Dt);
	EXPECT_FALSE(M->IsInterpolating());
	EXPECT_FLOAT_EQ(Sun()->Intensity, Calm.d_intensityScale);

	StepUntil(LightingScripts::StormCueDelaySeconds + 0.1, Dt);
	ASSERT_TRUE(M->IsInterpolating());
	EXPECT_FLOAT_EQ(M->GetBlendDuration(), LightingScripts::StormBlendSeconds);
	// The blend grows out of the calm preset, not out of the default one.
	EXPECT_FLOAT_EQ(M->GetPreviousSettings().d_intensityScale, Calm.d_intensityScale);
	EXPECT_FLOAT_EQ(M->GetNextSettings().d_intensityScale, Storm.d_intensityScale);

	// A frame is 0.033 s, under 0.01 of a 4 s blend, so stopping a frame late hardly moves alpha
	// within the 0.3 to 0.7 window.
	StepUntil(LightingScripts::StormCueDelaySeconds + LightingScripts::StormBlendSeconds / 2.0f, Dt);
	ASSERT_TRUE(M->IsInterpolating());
	const float MidAlpha = M->GetBlendAlpha();
	EXPECT_GT(MidAlpha, 0.3f);
	EXPECT_LT(MidAlpha, 0.7f);
	const float Low = std::min(Calm.d_intensityScale, Storm.d_intensityScale);
	const float High = std::max(Calm.d_intensityScale, Storm.d_intensityScale);
	EXPECT_GT(Sun()->Intensity, Low);
	EXPECT_LT(Sun()->Intensity, High);

	StepUntil(LightingScripts::StormCueDelaySeconds + LightingScripts::StormBlendSeconds + 0.5, Dt);
	EXPECT_FALSE(M->IsInterpolating());
	// The blend can end on the last step before its full duration. At 30 frames a second over 4 s,
	// one frame short is 1 - 0.033 / 4, about 0.992, hence a bound of 0.99 and not exactly 1. The
	// sun's intensity is then checked against this alpha, not against the storm preset itself.
	const float EndAlpha = M->GetBlendAlpha();
	EXPECT_GT(EndAlpha, 0.99f);
	EXPECT_LE(EndAlpha, 1.0f);
	// The lights hold the last step the manager took.
	EXPECT_FLOAT_EQ(Sun()->Intensity,
	                Calm.d_intensityScale + (Storm.d_intensityScale - Calm.d_intensityScale) * EndAlpha);
	EXPECT_NEAR(Sky()->Intensity, Storm.s_intensityScale, 0.01f);
	const FRotator SunRotation = M->GetDirectionalLightActor()->GetActorRotation();
	// With less than 1% of the blend left, half a degree covers a turn of up to 50 degrees.
	EXPECT_NEAR(SunRotation.Pitch, Storm._lightDirection.Pitch, 0.5);
	EXPECT_NEAR(SunRotation.Yaw, Storm._lightDirection.Yaw, 0.5);
	ExpectColorNear(FLinearColor(Storm.c_cloudAlbedo), CallGetCloudColor(M->GetCloudsActor()), 0.01f);
}

TEST_F(LightingContentTest, TheTimelineShowsTheCueAndTheBlendEveryHalfSecondUntilItEnds)
{
	ASSERT_TRUE(StartMainLevel()) << Kit.GetStartError();
	constexpr float Dt = 1.0f / 30.0f;
	// The extra second lets the end of the blend reach the timeline before the events are read.
	StepUntil(LightingScripts::StormCueDelaySeconds + LightingScripts::StormBlendSeconds + 1.0, Dt);

	const TArray<FHostTimelineEvent> Events = LightingEvents();
	// Indexes into Events, -1 while not seen. Comparing indexes also orders events that share one
	// frame's time.
	int32 Cue = -1, Started = -1, Ended = -1;
	TArray<FHostTimelineEvent> Progress;
	for (int32 i = 0; i < Events.Num(); ++i)
	{
		const FHostTimelineEvent& E = Events[i];
		if (StartsWith(E, "storm cue: blending TestSettings -> StormOvercast over 4.0 s")) Cue = i;
		else if (StartsWith(E, "blend started: ")) { EXPECT_EQ(Started, -1) << "one blend only"; Started = i; }
		else if (StartsWith(E, "blend progress: ")) Progress.Add(E);
		else if (StartsWith(E, "blend ended: ")) { EXPECT_EQ(Ended, -1) << "one blend only"; Ended = i; }
	}
	ASSERT_TRUE(StartsWith(Events[0], "preset applied at begin-play: TestSettings;"));
	ASSERT_NE(Cue, -1);
	ASSERT_NE(Started, -1);
	ASSERT_NE(Ended, -1);
	EXPECT_LT(Cue, Started);
	EXPECT_LT(Started, Ended);
	// Events fall on frames, so a time can be off by one frame; the extra 1e-3 absorbs rounding.
	EXPECT_NEAR(Events[Cue].Time, LightingScripts::StormCueDelaySeconds, Dt + 1e-3);
	EXPECT_NEAR(Events[Ended].Time - Events[Started].Time, LightingScripts::StormBlendSeconds, Dt + 1e-3);

	// Marks at 0.5, 1.0, ... 3.5 s of blend time (the blend stops short of 4.0).
	ASSERT_GE(Progress.Num(), 7);
	// Seven marks fit from 0.5 to 3.5 s; an eighth is tolerated for a last frame that reaches the
	// 4.0 mark.
	ASSERT_LE(Progress.Num(), 8);
	// The start event seeds the comparison, so the first mark must also come 0.5 s after it and
	// with a higher alpha.
	float PreviousAlpha = AlphaIn(Events[Started]);
	double PreviousTime = Events[Started].Time;
	EXPECT_FLOAT_EQ(PreviousAlpha, 0.0f);
	for (const FHostTimelineEvent& E : Progress)
	{
		SCOPED_TRACE(*E.Text);
		EXPECT_NEAR(E.Time - PreviousTime, 0.5, Dt + 1e-3);
		EXPECT_GT(AlphaIn(E), PreviousAlpha);
		PreviousAlpha = AlphaIn(E);
		PreviousTime = E.Time;
	}
	EXPECT_GT(AlphaIn(Events[Ended]), 0.99f);

	TArray<FString> Summary;
	for (const FHostSummaryInfo& S : FHostTimelineSession::GetSummaries())
		if (S.Name == TEXT("lighting")) S.Summary(Summary);
	ASSERT_FALSE(Summary.IsEmpty());
	EXPECT_EQ(Summary[0], FString(TEXT("presets applied at begin-play: 1, blends started: 1, ended: 1")));
}

TEST_F(LightingContentTest, EachCloudsActorKeepsItsOwnColourAndStartsWhite)
{
	FLevelDescription Level(TEXT("CloudsTest"));
	ASSERT_TRUE(StartLevel(Level)) << Kit.GetStartError();
	AActor* A = Kit.Spawn<AActor>(LightingScripts::CloudsClass());
	AActor* B = Kit.Spawn<AActor>(LightingScripts::CloudsClass());
	ASSERT_NE(A, nullptr);
	ASSERT_NE(B, nullptr);
	// ProcessEvent works directly on the caller's colour as parameter memory. A larger block would
	// make it read or write past that local variable.
	for (const char* Name : {"SetCloudColor", "GetCloudColor"})
	{
		UFunction* F = A->FindFunction(FName(Name));
		ASSERT_NE(F, nullptr) << Name;
		// The manager passes exactly one linear colour.
		EXPECT_EQ(F->ParmsSize, static_cast<int32>(sizeof(FLinearColor))) << Name;
	}
	ExpectColorNear(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), CallGetCloudColor(A), 0.0f);

	// Four different channel values, so swapped channels would show.
	FLinearColor Grey(0.25f, 0.3f, 0.35f, 0.5f);
	A->ProcessEvent(A->FindFunction(TEXT("SetCloudColor")), &Grey);
	ExpectColorNear(Grey, CallGetCloudColor(A), 0.0f);
	// Read after A was changed: a colour shared through the class would turn B grey too.
	ExpectColorNear(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), CallGetCloudColor(B), 0.0f);
	// The native helper must see the same colour as the reflected getter.
	ExpectColorNear(Grey, LightingScripts::GetCloudColor(A), 0.0f);

	// Clouds made after others went away start white again.
	A->Destroy();
	// A frame passes after Destroy before the next spawn. A colour that outlived A and was picked
	// up by a new actor would show as grey in C.
	Step(1.0f / 60.0f);
	AActor* C = Kit.Spawn<AActor>(LightingScripts::CloudsClass());
	ASSERT_NE(C, nullptr);
	ExpectColorNear(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), CallGetCloudColor(C), 0.0f);
}

TEST_F(LightingContentTest, TheStormCueWithoutAManagerOnlyReportsIt)
{
	FLevelDescription Level(TEXT("CueOnly"));
	Level.AddActor(LightingScripts::StormCuePath, "Cue");
	ASSERT_TRUE(StartLevel(Level)) << Kit.GetStartError();
	// Half a second past the cue is about 15 frames, so a cue that reported again on each frame
	// would break the count of one below.
	StepUntil(LightingScripts::StormCueDelaySeconds + 0.5, 1.0f / 30.0f);
	const TArray<FHostTimelineEvent> Events = LightingEvents();
	ASSERT_EQ(Events.Num(), 1);
	EXPECT_EQ(Events[0].Text, FString(TEXT("storm cue: no lighting manager in the level")));
}

TEST_F(LightingContentTest, TheStormCueWaitsWhileTheGameIsPaused)
{
	ASSERT_TRUE(StartMainLevel()) << Kit.GetStartError();
	AACT_TessarvaneLightingManager* M = Manager();
	ASSERT_NE(M, nullptr);
	Kit.SetPaused(true);
	// Counts frames, 150 / 30 = 5 s of them, because the world clock stands still while paused and
	// StepUntil would never return.
	for (int32 i = 0; i < 150; ++i) Step(1.0f / 30.0f);
	EXPECT_FALSE(M->IsInterpolating());
	Kit.SetPaused(false);
	// The paused frames added nothing to world time, so the cue is still due at its usual delay on
	// that clock.
	StepUntil(LightingScripts::StormCueDelaySeconds + 0.1, 1.0f / 30.0f);
	EXPECT_TRUE(M->IsInterpolating());
}
