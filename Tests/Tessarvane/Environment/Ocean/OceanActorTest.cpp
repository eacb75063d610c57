/*
 * Runs the ocean actor in a small test level and checks its defaults, the resources it makes, its
 * clock and the render passes of each frame. The evidence comes mostly from the global render pass
 * log: a test clears it, ticks the level, then reads which commands, clears and compute passes
 * were recorded. Clearing just before the tick matters, because the log also holds earlier frames.
 * Several tests make a resource fail on purpose and check that the affected passes are skipped and
 * that a later tick recovers.
 */
#include "Engine/LevelDescription.h"
#include "Environment/Ocean.h"
#include "Environment/OceanReadback.h"
#include "OceanTestSupport.h"
#include "Testing/EngineTestKit.h"
#include "TextureResource.h"
#include "UObject/UnrealType.h"

namespace
{
class OceanActor : public FOceanGpuTest
{
protected:
	// The grid has 2^Log2N texels per side, so the default 8 gives 256. One iteration keeps the
	// transforms short; tests that need complete ones ask for 17. A failed start is reported
	// without stopping, so callers assert the returned pointer themselves.
	AOcean* StartOcean(const TArray<int32>& LengthScales, uint32 Log2N = 8, uint32 Iterations = 1)
	{
		FLevelDescription Level(TEXT("OceanTestMap"));
		AddOceanToLevel(Level, LengthScales, Log2N, Iterations);
		Kit = std::make_unique<FEngineTestKit>(Level);
		EXPECT_TRUE(Kit->IsRunning()) << *Kit->GetStartError();
		return Kit->FindActor<AOcean>(TEXT("Ocean"));
	}

	void TearDown() override
	{
		// The level goes first, while the GPU set-up of the base fixture is still in place for the
		// resources it releases.
		Kit.reset();
		FOceanGpuTest::TearDown();
	}

	std::unique_ptr<FEngineTestKit> Kit;
};

// The names of the ocean's render commands and the clears, in the order they started.
TArray<FString> OceanCommands()
{
	// Commands outside this list are dropped, so expected sequences need not mention unrelated
	// rendering work. A new ocean command has to be added here before a test can see it.
	static const TArray<FString> Known = {TEXT("ClearRTCommand"), TEXT("UpdateSpectrumTexture"), TEXT("OceanIFFTPass"),
	                                      TEXT("ScaleAndPermuteIFFT"), TEXT("OceanFFTResultPacking"),
	                                      TEXT("ReadbackTarget")};
	TArray<FString> Out;
	for (const FRenderLogEntry& E : FRenderPassLog::Get().GetEntries(ERenderLogKind::Command))
		if (Known.Contains(E.Name)) Out.Add(E.Name);
	return Out;
}

void ExpectOceanTarget(const UTextureRenderTarget2D* Target, int32 N)
{
	// A fatal check here leaves only this helper; the calling test goes on.
	ASSERT_NE(Target, nullptr);
	EXPECT_EQ(Target->SizeX, N);
	EXPECT_EQ(Target->SizeY, N);
	EXPECT_EQ(Target->RenderTargetFormat, RTF_RGBA32f);
	EXPECT_TRUE(Target->bCanCreateUAV);
	EXPECT_FALSE(Target->bAutoGenerateMips);
	// The target's own clear colour is opaque black, unlike the transparent black used for the
	// ping-pong target each frame.
	EXPECT_EQ(Target->ClearColor, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_NE(Target->GameThread_GetRenderTargetResource(), nullptr);
}
}

TEST_F(OceanActor, DefaultsAndReflectedProperties)
{
	// Made without a level, so BeginPlay and Tick have not touched the values.
	AOcean* Ocean = NewObject<AOcean>();
	EXPECT_TRUE(Ocean->oceanUpdateEnabled);
	EXPECT_EQ(Ocean->oceanTime, 0.0);
	EXPECT_TRUE(Ocean->PrimaryActorTick.bCanEverTick);
	EXPECT_TRUE(Ocean->PrimaryActorTick.bStartWithTickEnabled);
	EXPECT_EQ(Ocean->spectrumType, SpectrumType::JONSWAP);
	EXPECT_EQ(Ocean->dispersionRelationType, DispersionRelations::DEEP_WATER);
	EXPECT_EQ(Ocean->directionalSpreadingType, DirectionalSpreadingFunctions::FLAT);
	EXPECT_EQ(Ocean->scaleAsPowerOf2, 8u);
	EXPECT_EQ(Ocean->iterationBreakNum, 1u);
	// The comparison is exact, so the field has to hold the double 3.3; a value stored as a float
	// would differ.
	EXPECT_EQ(Ocean->spectrumGamma, 3.3);
	EXPECT_EQ(Ocean->spectrumGravity, 9.8);
	EXPECT_EQ(Ocean->spectrumWindSpeed, 20.0);
	EXPECT_EQ(Ocean->spectrumFetch, 100.0);
	EXPECT_EQ(Ocean->meanOceanDepth, 100.0);
	EXPECT_EQ(Ocean->windDirectionRadians, 0.0);
	EXPECT_EQ(Ocean->simulationSpeed, 1.0);
	EXPECT_EQ(Ocean->waveChop, 3.0);
	EXPECT_EQ(Ocean->foamStrengthOffset, 0.3);
	EXPECT_EQ(Ocean->foamStrengthMultiplier, 0.3);
	EXPECT_EQ(Ocean->foamDecaySpeed, 1.0);
	EXPECT_EQ(Ocean->oceanMesh, nullptr);

	UClass* Class = AOcean::StaticClass();
	EXPECT_EQ(Class->GetName(), TEXT("Ocean"));
	// Declaration order counts. `oceanUpdateEnabled` and `oceanTime` are absent because they are
	// not reflected, so neither the editor nor Blueprints can reach them as properties.
	const TArray<FString> Expected = {
		TEXT("oceanMesh"), TEXT("renderTextureMaterial"), TEXT("butterflyTexture"), TEXT("waveCascadeLengthScales"),
		TEXT("waveCascades"), TEXT("FFTPingPongTarget"), TEXT("spectrumType"), TEXT("dispersionRelationType"),
		TEXT("directionalSpreadingType"), TEXT("scaleAsPowerOf2"), TEXT("iterationBreakNum"), TEXT("spectrumGamma"),
		TEXT("spectrumGravity"), TEXT("spectrumWindSpeed"), TEXT("spectrumFetch"), TEXT("meanOceanDepth"),
		TEXT("windDirectionRadians"), TEXT("simulationSpeed"), TEXT("waveChop"), TEXT("foamStrengthOffset"),
		TEXT("foamStrengthMultiplier"), TEXT("foamDecaySpeed")};
	TArray<FString> Names;
	for (const FProperty* Property : Class->GetOwnProperties()) Names.Add(Property->GetName());
	EXPECT_EQ(Names, Expected);
	const FProperty* Chop = Class->FindPropertyByName(TEXT("waveChop"));
	ASSERT_NE(Chop, nullptr);
	EXPECT_TRUE(Chop->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible | CPF_Interp));
	const FProperty* Mesh = Class->FindPropertyByName(TEXT("oceanMesh"));
	ASSERT_NE(Mesh, nullptr);
	EXPECT_TRUE(Mesh->HasAllPropertyFlags(CPF_Edit | CPF_InstancedReference | CPF_ExportObject));
	EXPECT_FALSE(Class->FindPropertyByName(TEXT("iterationBreakNum"))->HasAnyPropertyFlags(CPF_BlueprintVisible));
	EXPECT_NE(Class->FindFunctionByName(TEXT("SampleBufferAtWorldPosition")), nullptr);
	EXPECT_NE(Class->FindFunctionByName(TEXT("SetOceanUpdateEnabled")), nullptr);

	EXPECT_EQ(UWaveCascade::StaticClass()->GetOwnProperties().Num(), 10);
}

TEST_F(OceanActor, FirstTickMakesEveryResourceAndRunsTheFrameInOrder)
{
	AOcean* Ocean = StartOcean({250, 17});
	ASSERT_NE(Ocean, nullptr);
	ASSERT_EQ(Ocean->waveCascades.Num(), 2);
	EXPECT_EQ(Ocean->waveCascades[0]->lengthScale, 250.0);
	EXPECT_EQ(Ocean->waveCascades[1]->lengthScale, 17.0);
	EXPECT_EQ(Ocean->waveCascades[1]->cascadeIndex, 1);
	EXPECT_EQ(Ocean->waveCascades[1]->ownerOcean, Ocean);
	EXPECT_EQ(Ocean->waveCascades[0]->GetOuter(), GetTransientPackage());
	// Starting play creates the cascade objects but no textures or targets; those wait for the
	// first tick.
	EXPECT_EQ(Ocean->butterflyTexture, nullptr);
	EXPECT_EQ(Ocean->waveCascades[0]->foamTarget, nullptr);

	FRenderPassLog::Get().Clear();
	Kit->Tick(1.0f / 60.0f);
	ASSERT_NE(Ocean->butterflyTexture, nullptr);
	// The butterfly texture has one column for each transform stage and one row for each grid
	// line: log2(256) = 8 by 256.
	EXPECT_EQ(Ocean->butterflyTexture->GetSizeX(), 8);
	EXPECT_EQ(Ocean->butterflyTexture->GetSizeY(), 256);
	ExpectOceanTarget(Ocean->FFTPingPongTarget, 256);
	for (UWaveCascade* Cascade : Ocean->waveCascades)
	{
		ExpectOceanTarget(Cascade->finalDisplacementXDisplacementY, 256);
		ExpectOceanTarget(Cascade->finalDisplacementZDerivativeXdx, 256);
		ExpectOceanTarget(Cascade->finalDerivativeYdxDerivativeZdx, 256);
		ExpectOceanTarget(Cascade->finalDerivativeYdyDerivativeZdy, 256);
		ExpectOceanTarget(Cascade->finalFFTDisplacement, 256);
		ExpectOceanTarget(Cascade->finalFFTDerivatives, 256);
		ExpectOceanTarget(Cascade->foamTarget, 256);
		ASSERT_NE(Cascade->initialSpectrumTexture, nullptr);
		ASSERT_NE(Cascade->initialSpectrumWaveData, nullptr);
		EXPECT_EQ(Cascade->initialSpectrumTexture->GetSizeX(), 256);
	}

	// With an iteration cap of 1, each of the four spectrum textures gets a single transform
	// stage, hence four `OceanIFFTPass` commands. No scale-and-permute appears, as that needs a
	// cap above 16.
	const TArray<FString> PerCascade = {TEXT("ClearRTCommand"), TEXT("UpdateSpectrumTexture"), TEXT("OceanIFFTPass"),
	                                    TEXT("OceanIFFTPass"),  TEXT("OceanIFFTPass"),         TEXT("OceanIFFTPass"),
	                                    TEXT("OceanFFTResultPacking")};
	// One cascade finishes before the next begins, and the read-backs come after both: 2 x 7
	// commands plus 2 make 16.
	TArray<FString> Expected = PerCascade;
	Expected.Append(PerCascade);
	Expected.Add(TEXT("ReadbackTarget"));
	Expected.Add(TEXT("ReadbackTarget"));
	EXPECT_EQ(OceanCommands(), Expected);
	for (const FRenderLogEntry& Rejected : FRenderPassLog::Get().GetEntries(ERenderLogKind::PassRejected))
		ADD_FAILURE() << "pass " << Rejected.Name << " rejected: " << Rejected.Message;

	// The ping-pong target is cleared to transparent black before each cascade.
	int32 PingPongClears = 0;
	// The colour picks these clears out from others in the log, such as those to opaque black.
	for (const FRenderLogEntry& E : FRenderPassLog::Get().GetEntries(ERenderLogKind::Clear))
		PingPongClears += E.Color == FLinearColor(0.0f, 0.0f, 0.0f, 0.0f) ? 1 : 0;
	EXPECT_EQ(PingPongClears, 2);

	// Resources are made once.
	UTexture2D* Butterfly = Ocean->butterflyTexture;
	// Pointers are kept across the second tick, so a resource that was remade with equal contents
	// would still be caught.
	UTextureRenderTarget2D* Foam = Ocean->waveCascades[1]->foamTarget;
	UTexture2D* Spectrum = Ocean->waveCascades[0]->initialSpectrumTexture;
	Kit->Tick(1.0f / 60.0f);
	EXPECT_EQ(Ocean->butterflyTexture, Butterfly);
	EXPECT_EQ(Ocean->waveCascades[1]->foamTarget, Foam);
	EXPECT_EQ(Ocean->waveCascades[0]->initialSpectrumTexture, Spectrum);
}

TEST_F(OceanActor, BeginPlayAppendsToTheCascadeList)
{
	AOcean* Ocean = StartOcean({250});
	ASSERT_NE(Ocean, nullptr);
	// A second call does not empty the list first, so the single length scale yields a second
	// cascade.
	Ocean->BeginPlay();
	EXPECT_EQ(Ocean->waveCascades.Num(), 2);
	// The index is the position in the length scale list, not in `waveCascades`, so the appended
	// cascade is 0 again.
	EXPECT_EQ(Ocean->waveCascades[1]->cascadeIndex, 0);
}

TEST_F(OceanActor, DisabledBeforeTheFirstTickMakesNothing)
{
	AOcean* Ocean = StartOcean({250});
	ASSERT_NE(Ocean, nullptr);
	Ocean->SetOceanUpdateEnabled(false);
	FRenderPassLog::Get().Clear();
	Kit->TickFrames(3);
	EXPECT_EQ(Ocean->oceanTime, 0.0);
	EXPECT_EQ(Ocean->butterflyTexture, nullptr);
	EXPECT_EQ(Ocean->FFTPingPongTarget, nullptr);
	EXPECT_TRUE(OceanCommands().IsEmpty());

	Ocean->SetOceanUpdateEnabled(true);
	Kit->Tick(0.016f);
	// This is 0.016f widened to double. The three disabled frames are not made up for afterwards.
	EXPECT_EQ(Ocean->oceanTime, 0.01600000075995922);
	EXPECT_NE(Ocean->butterflyTexture, nullptr);
}

TEST_F(OceanActor, TimeAdvancesByTheExactFloatDelta)
{
	AOcean* Ocean = StartOcean({250}, 3);
	ASSERT_NE(Ocean, nullptr);
	Kit->TickFrames(3, 0.016f);
	// Exact equality works because a float has 24 significant bits and a double 53, so adding a
	// few equal float steps in double loses nothing.
	EXPECT_EQ(Ocean->oceanTime, 3.0 * 0.01600000075995922);
	// Disabling stops the clock and the passes; enabling resumes from the same time.
	Ocean->SetOceanUpdateEnabled(false);
	FRenderPassLog::Get().Clear();
	Kit->TickFrames(2, 0.016f);
	EXPECT_EQ(Ocean->oceanTime, 3.0 * 0.01600000075995922);
	EXPECT_TRUE(OceanCommands().IsEmpty());
	Ocean->SetOceanUpdateEnabled(true);
	Kit->Tick(0.016f);
	// Four steps, not six: the two frames spent disabled left the clock alone.
	EXPECT_EQ(Ocean->oceanTime, 4.0 * 0.01600000075995922);
}

TEST_F(OceanActor, EmptyLengthScaleListMakesOnlyTheButterfly)
{
	AOcean* Ocean = StartOcean({});
	ASSERT_NE(Ocean, nullptr);
	FRenderPassLog::Get().Clear();
	Kit->Tick(0.5f);
	EXPECT_NE(Ocean->butterflyTexture, nullptr);
	// The ping-pong target is only made when there is a cascade to transform, while the butterfly
	// texture does not depend on any.
	EXPECT_EQ(Ocean->FFTPingPongTarget, nullptr);
	EXPECT_TRUE(Ocean->waveCascades.IsEmpty());
	EXPECT_EQ(Ocean->oceanTime, 0.5);
	EXPECT_TRUE(OceanCommands().IsEmpty());
	const FCascadeSample Sample = Ocean->SampleBufferAtWorldPosition(FVector(10, 20, 30), 1);
	// With no cascade to sample, the result is the queried position itself with a zero fourth
	// component.
	EXPECT_EQ(Sample.displacementSample, FLinearColor(10.0f, 20.0f, 30.0f, 0.0f));
}

// A target that cannot be made skips that cascade (and, for cascade 0, the read-back) for
// the frame; the next tick tries again.
TEST_F(OceanActor, MissingTargetSkipsTheCascadeUntilItIsMade)
{
	AOcean* Ocean = StartOcean({250, 17}, 3);
	ASSERT_NE(Ocean, nullptr);
	Kit->Tick();
	UWaveCascade* First = Ocean->waveCascades[0];
	// Dropping the pointer forces the next tick to make the target again, which the size set below
	// prevents.
	First->foamTarget = nullptr;
	Ocean->scaleAsPowerOf2 = 31; // no target of 2^31 texels can be made
	FRenderPassLog::Get().Clear();
	Kit->Tick();
	EXPECT_EQ(First->foamTarget, nullptr);
	const TArray<FString> Commands = OceanCommands();
	EXPECT_FALSE(Commands.Contains(TEXT("ReadbackTarget")));
	// The single update belongs to the second cascade, which still holds its targets and runs as
	// usual.
	EXPECT_EQ(Commands.FilterByPredicate([](const FString& C) { return C == TEXT("UpdateSpectrumTexture"); }).Num(), 1);
	Ocean->scaleAsPowerOf2 = 3;
	Kit->Tick();
	EXPECT_NE(First->foamTarget, nullptr);
}

// A spectrum that cannot be drawn again (every second transient texture fails, so each
// attempt keeps neither) skips the whole cascade for the frame, read-back included; the
// stale targets are not transformed or packed again.
TEST_F(OceanActor, SpectrumThatCannotBeMadeSkipsTheCascadesPasses)
{
	AOcean* Ocean = StartOcean({250}, 4);
	ASSERT_NE(Ocean, nullptr);
	Kit->Tick();
	UWaveCascade* Cascade = Ocean->waveCascades[0];
	Cascade->initialSpectrumTexture = nullptr;
	Cascade->initialSpectrumWaveData = nullptr;
	int32 Calls = 0;
	// Calls 0, 2, 4 succeed and 1, 3, 5 fail. The spectrum needs two textures, so the first of
	// each pair is made and the second is not, and the actor must keep neither.
	TvRenderTesting::SetTransientTextureFailure([&Calls] { return Calls++ % 2 == 1; });
	FRenderPassLog::Get().Clear();
	Kit->Tick();
	// The hook refers to the local `Calls`, so it has to be removed before the test returns; it
	// must also be gone for the recovery tick below.
	TvRenderTesting::SetTransientTextureFailure(nullptr);
	EXPECT_EQ(Cascade->initialSpectrumTexture, nullptr);
	// The ping-pong clear comes before the spectrum is checked, so it is the one command left in
	// the frame.
	EXPECT_EQ(OceanCommands(), TArray<FString>{TEXT("ClearRTCommand")});

	FRenderPassLog::Get().Clear();
	Kit->Tick();
	EXPECT_NE(Cascade->initialSpectrumTexture, nullptr);
	EXPECT_EQ(OceanCommands().FilterByPredicate([](const FString& C) { return C == TEXT("OceanIFFTPass"); }).Num(), 4);
	EXPECT_TRUE(OceanCommands().Contains(TEXT("OceanFFTResultPacking")));
}

// Without the butterfly texture no pass of the frame runs (with full transforms the permute
// would otherwise pack the un-transformed spectra as heights) until a later tick makes it.
TEST_F(OceanActor, MissingButterflySkipsEveryPassUntilItIsMade)
{
	// The cap of 17 completes the transforms and adds the permute step, the case in which a
	// missing butterfly would otherwise go unnoticed.
	AOcean* Ocean = StartOcean({250}, 4, 17);
	ASSERT_NE(Ocean, nullptr);
	int32 Calls = 0;
	// Fails only the first transient texture of the tick, which is the butterfly. The later ones
	// succeed, so the spectrum exists and the skipped passes can be put down to the butterfly
	// alone.
	TvRenderTesting::SetTransientTextureFailure([&Calls] { return Calls++ == 0; });
	FRenderPassLog::Get().Clear();
	Kit->Tick();
	TvRenderTesting::SetTransientTextureFailure(nullptr);
	EXPECT_EQ(Ocean->butterflyTexture, nullptr);
	EXPECT_NE(Ocean->waveCascades[0]->initialSpectrumTexture, nullptr);
	EXPECT_EQ(OceanCommands(), TArray<FString>{TEXT("ClearRTCommand")});
	EXPECT_TRUE(FRenderPassLog::Get().GetEntries(ERenderLogKind::ComputePass).IsEmpty());

	FRenderPassLog::Get().Clear();
	Kit->Tick();
	ASSERT_NE(Ocean->butterflyTexture, nullptr);
	const TArray<FString> Commands = OceanCommands();
	// One scale-and-permute for each of the four spectrum textures.
	EXPECT_EQ(Commands.FilterByPredicate([](const FString& C) { return C == TEXT("ScaleAndPermuteIFFT"); }).Num(), 4);
	EXPECT_TRUE(Commands.Contains(TEXT("ReadbackTarget")));
}

// Per cascade and frame at N = 256: one update, min(k, 16) stages per texture, a
// scale-and-permute per texture only above 16, one packing; every pass 32 x 32 x 1 groups.
TEST_F(OceanActor, PassCountsAndStagesForEachIterationCap)
{
	struct FCase
	{
		uint32 Iterations;
		// Expected number of passes for one texture; the checks after the loop multiply by the
		// four textures of a cascade.
		int32 Horizontal, Vertical, Permute;
	};
	// A 256 grid has 8 horizontal stages followed by 8 vertical ones. A cap of 9 therefore gives 8
	// and 1, and 16 gives 8 and 8. From 17 on the permute is added, and 40 does no more than 17.
	for (const FCase& Case : {FCase{0, 0, 0, 0}, FCase{1, 1, 0, 0}, FCase{9, 8, 1, 0}, FCase{16, 8, 8, 0},
	                          FCase{17, 8, 8, 1}, FCase{40, 8, 8, 1}})
	{
		AOcean* Ocean = StartOcean({250}, 8, Case.Iterations);
		ASSERT_NE(Ocean, nullptr);
		// The first tick makes the resources; the log is cleared afterwards so that the counts
		// describe an ordinary frame.
		Kit->Tick(1.0f / 30.0f);
		FRenderPassLog::Get().Clear();
		// A speed other than 1 shows where it is applied: the spectrum update receives it as its
		// own parameter, while packing receives a time step already multiplied by it.
		Ocean->simulationSpeed = 2.0;
		Kit->Tick(1.0f / 30.0f);
		int32 Update = 0, Packing = 0, Horizontal = 0, Vertical = 0, Permute = 0;
		TArray<int32> HorizontalStages, VerticalStages;
		for (const FRenderLogEntry& E : FRenderPassLog::Get().GetEntries(ERenderLogKind::ComputePass))
		{
			if (E.Name == TEXT("OceanTestFill")) continue;
			// 256 texels over 32 groups is 8 texels per group along each side. The count is the
			// same for each kind of pass checked here.
			EXPECT_EQ(E.GroupCount, FIntVector(32, 32, 1)) << E.Name;
			EXPECT_TRUE(E.bDispatched);
			if (E.ShaderType == TEXT("FUpdateSpectrumTexture"))
			{
				++Update;
				EXPECT_EQ(E.Name, TEXT("UpdateSpectrumTexture"));
				EXPECT_EQ(E.Scope, TEXT("UpdateSpectrumTexture"));
				EXPECT_EQ(E.FindScalar(TEXT("scale"))->Values[0], 256.0);
				EXPECT_EQ(E.FindScalar(TEXT("lengthScale"))->Values[0], 250.0);
				EXPECT_EQ(E.FindScalar(TEXT("simulationSpeed"))->Values[0], 2.0);
				EXPECT_EQ(E.FindTexture(TEXT("InInitialSpectrumTex"))->Texture, TEXT("InitialSpectrumTexture"));
				EXPECT_EQ(E.FindTexture(TEXT("DerivativeYdyDerivativeZdy"))->Texture,
				          TEXT("finalDerivativeYdyDerivativeZdyResource"));
			}
			else if (E.ShaderType == TEXT("FOceanFFTResultPacking"))
			{
				++Packing;
				EXPECT_EQ(E.Scope, TEXT("OceanFFTResultPacking"));
				// 2 x 1/30 = 1/15 of a second. The comparison allows for float rounding in the
				// product.
				EXPECT_FLOAT_EQ(static_cast<float>(E.FindScalar(TEXT("deltaTime"))->Values[0]), 1.0f / 15.0f);
				// These are the names the resources carry in the log, so the one bound to
				// `OutFoam` is expected as `OutputDerivativesDY`.
				EXPECT_EQ(E.FindTexture(TEXT("OutFoam"))->Texture, TEXT("OutputDerivativesDY"));
				EXPECT_EQ(E.FindTexture(TEXT("OutDerivatives"))->Texture, TEXT("OutputDerivativesDX"));
				EXPECT_EQ(E.FindTexture(TEXT("OutDisplacement"))->Texture, TEXT("OutputDisplacement"));
			}
			else if (E.ShaderType == TEXT("FFastFourierTransformHorizontal"))
			{
				++Horizontal;
				EXPECT_EQ(E.Name, TEXT("HorizontalIFFTPass"));
				EXPECT_EQ(E.Scope, TEXT("FastFourierTransform"));
				EXPECT_EQ(E.FindTexture(TEXT("PingPongSourceBuffer"))->Texture, TEXT("PingPongSourceRT"));
				EXPECT_EQ(E.FindTexture(TEXT("PingPongDestinationBuffer"))->Texture, TEXT("PingPongDestinationRT"));
				HorizontalStages.Add(static_cast<int32>(E.FindScalar(TEXT("stage"))->Values[0]));
			}
			else if (E.ShaderType == TEXT("FFastFourierTransformVertical"))
			{
				++Vertical;
				EXPECT_EQ(E.Name, TEXT("VerticalIFFTPass"));
				VerticalStages.Add(static_cast<int32>(E.FindScalar(TEXT("stage"))->Values[0]));
			}
			else if (E.ShaderType == TEXT("FIFFTScalePermutePass"))
			{
				++Permute;
				EXPECT_EQ(E.FindTexture(TEXT("FinalFFTTexture"))->Texture, TEXT("FFTOutputTargetRT"));
				EXPECT_EQ(E.FindScalar(TEXT("scale"))->Values[0], 256.0);
			}
			else
				ADD_FAILURE() << "unexpected pass " << E.Name;
		}
		EXPECT_EQ(Update, 1) << Case.Iterations;
		EXPECT_EQ(Packing, 1) << Case.Iterations;
		EXPECT_EQ(Horizontal, 4 * Case.Horizontal) << Case.Iterations;
		EXPECT_EQ(Vertical, 4 * Case.Vertical) << Case.Iterations;
		EXPECT_EQ(Permute, 4 * Case.Permute) << Case.Iterations;
		// The first entries must count up from 0, so the first texture runs its horizontal stages
		// in order before another texture starts. The second bound avoids reading past a list that
		// came out too short, since the count check above does not stop the test.
		for (int32 I = 0; I < Case.Horizontal && I < HorizontalStages.Num(); ++I) EXPECT_EQ(HorizontalStages[I], I);
		EXPECT_TRUE(FRenderPassLog::Get().GetEntries(ERenderLogKind::PassRejected).IsEmpty());
		// Ends this level before the next case. Otherwise `StartOcean` would build the new kit
		// while the old one was still running, because the assignment destroys the old one last.
		Kit.reset();
	}
}
