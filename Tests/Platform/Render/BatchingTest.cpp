/*
 * Counts how often recorded GPU work is submitted in each render thread mode. Every test queues
 * commands that each add 1 to the red channel of one shared target, compares the submission
 * counter before and after, then reads the target back. The counter shows how the work was
 * grouped, and the sum shows that no command was lost or run twice.
 */
#include "RenderTestSupport.h"

#include "Engine/LevelDescription.h"
#include "Private/RenderInternal.h"
#include "RHIGPUReadback.h"
#include "Testing/EngineTestKit.h"

namespace
{
class Batching : public FRenderTest
{
protected:
	void SetUp() override
	{
		FRenderTest::SetUp();
		RequireDevice();
		Target.Reset(MakeFloatTarget(8, 8, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f)));
		// Work from creating the target is flushed here so that it does not count in a test's own
		// difference.
		FlushRenderingCommands();
	}

	// Commands that each record GPU work (one in-place pass adding 1).
	void EnqueueWork(int32 Count)
	{
		for (int32 i = 0; i < Count; ++i)
			ENQUEUE_RENDER_COMMAND(Work)([T = FTextureRHIRef(RHIOf(Target.Get()))](FRHICommandListImmediate& RHICmdList) {
				FRDGBuilder GraphBuilder(RHICmdList);
				auto* Parameters = GraphBuilder.AllocParameters<FTvTestAddInPlaceCS::FParameters>();
				Parameters->Output = GraphBuilder.CreateUAV(GraphBuilder.RegisterExternalTexture(CreateRenderTarget(T, TEXT("T"))));
				Parameters->Bias = FVector4f(1.0f, 0.0f, 0.0f, 0.0f);
				TShaderMapRef<FTvTestAddInPlaceCS> Shader(GetGlobalShaderMap(GMaxRHIFeatureLevel));
				FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("AddOne"), Shader, Parameters, FIntVector(1, 1, 1));
				GraphBuilder.Execute();
			});
	}

	void ExpectSum(float Expected)
	{
		// Small whole numbers are exact in floating point, so the sums are compared without a
		// tolerance.
		for (const FLinearColor& C : TvRenderTesting::ReadTexturePixels(Target.Get())) EXPECT_EQ(C.R, Expected);
	}

	// Held across engine frames, whose collections would free it otherwise.
	TStrongObjectPtr<UTextureRenderTarget2D> Target;
};

TEST_F(Batching, InlineSubmitsOncePerEngineFrame)
{
	FEngineTestKit Kit;
	ASSERT_TRUE(Kit.Start(FLevelDescription(TEXT("BatchingTestMap")))) << *Kit.GetStartError();
	Kit.Tick(); // anything the start recorded goes out with this frame
	const int64 Before = TvRenderTesting::GetNumGpuSubmissions();
	EnqueueWork(20);
	EXPECT_EQ(TvRenderTesting::GetNumGpuSubmissions(), Before); // recorded, not yet submitted
	Kit.Tick();
	EXPECT_EQ(TvRenderTesting::GetNumGpuSubmissions(), Before + 1);
	Kit.Tick(); // a frame without GPU work submits nothing
	EXPECT_EQ(TvRenderTesting::GetNumGpuSubmissions(), Before + 1);
	Kit.Shutdown();
	ExpectSum(20.0f);
}

TEST_F(Batching, DeferredSubmitsOncePerPump)
{
	SetRenderThreadMode(ERenderThreadMode::Deferred);
	EnqueueWork(20);
	// Taken after the enqueue: deferred commands wait for the pump, so all twenty must fall into
	// its single submission.
	const int64 Before = TvRenderTesting::GetNumGpuSubmissions();
	EXPECT_EQ(PumpRenderingCommands(), 20);
	EXPECT_EQ(TvRenderTesting::GetNumGpuSubmissions(), Before + 1);
	ExpectSum(20.0f);
}

TEST_F(Batching, ThreadedGathersAFramesCommands)
{
	SetRenderThreadMode(ERenderThreadMode::Threaded);
	const int64 Before = TvRenderTesting::GetNumGpuSubmissions();
	EnqueueWork(40);
	FlushRenderingCommands();
	const int64 Submissions = TvRenderTesting::GetNumGpuSubmissions() - Before;
	// The render thread may start before all commands are queued, so the exact count depends on
	// timing. Forty would mean one submission for each command, with no batching.
	EXPECT_GE(Submissions, 1);
	EXPECT_LT(Submissions, 40);
	ExpectSum(40.0f);
}

TEST_F(Batching, ALargeBatchIsSubmittedOnItsOwn)
{
	const int64 Before = TvRenderTesting::GetNumGpuSubmissions();
	// No tick or flush follows, so the one submission comes from reaching the limit. The ten
	// commands beyond it cause no second one, yet the readback must still include them.
	EnqueueWork(TvRender::MaxOperationsPerBatch + 10);
	EXPECT_EQ(TvRenderTesting::GetNumGpuSubmissions(), Before + 1);
	ExpectSum(static_cast<float>(TvRender::MaxOperationsPerBatch + 10));
}
}
