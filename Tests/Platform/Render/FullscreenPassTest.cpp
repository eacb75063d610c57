/*
 * Draws one fullscreen pass through the render graph and checks both the pixels it leaves and the
 * log entry it writes. EnqueueFullscreen queues the pass as a render command; the tests then read
 * the target back or query FRenderPassLog, which is shared, so each test clears it just before the
 * pass it wants to count. One test covers a viewport smaller than the target, the other covers
 * inputs that must end as a logged rejection instead of a draw.
 */
#include "RenderTestSupport.h"

#include "PixelShaderUtils.h"
#include "RHIStaticStates.h"
#include "UObject/UObjectGlobals.h"

namespace
{
class FullscreenPass : public FRenderTest
{
protected:
	// RequireDevice asserts, and a fatal failure inside SetUp makes GoogleTest skip the test body,
	// so no test here runs without a device.
	void SetUp() override
	{
		FRenderTest::SetUp();
		RequireDevice();
	}
};

// As the title logo renders: an RGBA8 target registered under a name, cleared by the pass.
void EnqueueFullscreen(FRHITexture* Target, FRHITexture* Source, float Time, FVector2f Resolution, FIntRect Viewport)
{
	// Both textures are captured as references, which keeps them alive until the command runs,
	// possibly after the caller has returned. The source may be null; the rejection test relies on
	// that.
	ENQUEUE_RENDER_COMMAND(TessarvaneLogoRender)([T = FTextureRHIRef(Target), S = FTextureRHIRef(Source), Time, Resolution,
	                                              Viewport](FRHICommandListImmediate& RHICmdList) {
		FRDGBuilder GraphBuilder(RHICmdList);
		FRDGTextureRef Output = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(T, TEXT("TessarvaneLogo")));
		FGlobalShaderMap* ShaderMap = GetGlobalShaderMap(GMaxRHIFeatureLevel);
		TShaderMapRef<FTvTestFullscreenPS> Shader(ShaderMap);
		auto* Parameters = GraphBuilder.AllocParameters<FTvTestFullscreenPS::FParameters>();
		Parameters->ElapsedTime = Time;
		Parameters->Resolution = Resolution;
		Parameters->Source = S;
		Parameters->SourceSampler = TStaticSamplerState<SF_Bilinear>::GetRHI();
		// EClear acts on the whole target, while the draw touches just the viewport, so pixels
		// outside it end up with the clear colour.
		Parameters->RenderTargets[0] = FRenderTargetBinding(Output, ERenderTargetLoadAction::EClear);
		FPixelShaderUtils::AddFullscreenPass(GraphBuilder, ShaderMap, RDG_EVENT_NAME("TessarvaneLogoEffect"), Shader,
		                                     Parameters, Viewport);
		GraphBuilder.Execute();
	});
}

TEST_F(FullscreenPass, DrawsTheViewportAndClearsTheRest)
{
	// Width and height differ, so a mix-up of X and Y would show in the expected gradient.
	constexpr int32 W = 16, H = 8;
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	Target->RenderTargetFormat = RTF_RGBA8;
	Target->ClearColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
	Target->InitAutoFormat(W, H);
	UTexture2D* Source = MakeFloatTexture(2, 2, {FLinearColor(0.6f, 0.0f, 0.0f, 0.0f), FLinearColor(0.6f, 0.0f, 0.0f, 0.0f),
	                                             FLinearColor(0.6f, 0.0f, 0.0f, 0.0f), FLinearColor(0.6f, 0.0f, 0.0f, 0.0f)});
	// Something else first, which the pass's clear must replace in the undrawn row.
	ENQUEUE_RENDER_COMMAND(Dirty)([T = FTextureRHIRef(RHIOf(Target))](FRHICommandListImmediate& RHICmdList) {
		RHICmdList.ClearTexture(T, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	});
	FRenderPassLog::Get().Clear();
	// The viewport ends at H - 1 = 7, which leaves row 7 undrawn and lets the clear be seen on its
	// own.
	EnqueueFullscreen(RHIOf(Target), RHIOf(Source), 0.25f, FVector2f(16.0f, 0.25f), FIntRect(0, 0, W, H - 1));

	const TArray<FLinearColor> Out = TvRenderTesting::ReadTexturePixels(Target);
	ASSERT_EQ(Out.Num(), W * H);
	// One step of an 8-bit channel, the rounding an RGBA8 target brings with it.
	const float Tolerance = 1.0f / 255.0f;
	for (int32 Y = 0; Y < H; ++Y)
		for (int32 X = 0; X < W; ++X)
		{
			// The gradient is taken at pixel centres and spans the viewport, not the target: pixel
			// (0, 0) expects 0.5 / 16 = 0.03125 in red and 0.5 / 7, about 0.071, in green. Row 7
			// expects the transparent black of ClearColor.
			const FLinearColor Expected = Y < H - 1 ? FLinearColor((X + 0.5f) / W, (Y + 0.5f) / (H - 1), 0.5f, 0.6f)
			                                        : FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
			ExpectColorNear(Out[X + W * Y], Expected, Tolerance);
		}

	const TArray<FRenderLogEntry> Passes = FRenderPassLog::Get().GetEntries(ERenderLogKind::RasterPass);
	ASSERT_EQ(Passes.Num(), 1);
	const FRenderLogEntry& P = Passes[0];
	EXPECT_EQ(P.Name, TEXT("TessarvaneLogoEffect"));
	EXPECT_EQ(P.Command, TEXT("TessarvaneLogoRender"));
	// The graph builder above is given no name, so the entry's graph name is empty.
	EXPECT_EQ(P.Graph, TEXT(""));
	EXPECT_EQ(P.ShaderType, TEXT("FTvTestFullscreenPS"));
	EXPECT_TRUE(P.bDispatched);
	ASSERT_NE(P.FindTexture(TEXT("RenderTargets[0]")), nullptr);
	EXPECT_EQ(P.FindTexture(TEXT("RenderTargets[0]"))->Texture, TEXT("TessarvaneLogo"));
	EXPECT_EQ(P.FindTexture(TEXT("RenderTargets[0]"))->View, TEXT("RenderTarget"));
	ASSERT_NE(P.FindTexture(TEXT("Source")), nullptr);
	EXPECT_EQ(P.FindTexture(TEXT("Source"))->View, TEXT("Texture"));
	ASSERT_NE(P.FindScalar(TEXT("Resolution")), nullptr);
	EXPECT_EQ(P.FindScalar(TEXT("Resolution"))->Values, (TArray<double>{16.0, 0.25}));
	EXPECT_EQ(P.FindScalar(TEXT("ElapsedTime"))->Values, (TArray<double>{0.25}));
}

TEST_F(FullscreenPass, RefusesWhatItCannotDraw)
{
	UTexture2D* Source = MakeFloatTexture(1, 1, {FLinearColor(0.0f, 0.0f, 0.0f, 0.0f)});
	// A plain texture is no render target; the pass also reads it, so it is rejected twice over.
	FRenderPassLog::Get().Clear();
	EnqueueFullscreen(RHIOf(Source), RHIOf(Source), 0.0f, FVector2f(1.0f, 1.0f), FIntRect(0, 0, 1, 1));
	// Two reasons to refuse still give one entry: rejections count passes, not faults.
	EXPECT_EQ(FRenderPassLog::Get().GetEntries(ERenderLogKind::PassRejected).Num(), 1);
	EXPECT_TRUE(FRenderPassLog::Get().GetEntries(ERenderLogKind::RasterPass).IsEmpty());

	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	Target->RenderTargetFormat = RTF_RGBA8;
	Target->InitAutoFormat(4, 4);
	FRenderPassLog::Get().Clear();
	// The target is valid this time, so the null source is what remains to refuse, and the message
	// has to name that parameter.
	EnqueueFullscreen(RHIOf(Target), nullptr, 0.0f, FVector2f(4.0f, 4.0f), FIntRect(0, 0, 4, 4));
	const TArray<FRenderLogEntry> Rejected = FRenderPassLog::Get().GetEntries(ERenderLogKind::PassRejected);
	ASSERT_EQ(Rejected.Num(), 1);
	EXPECT_TRUE(Rejected[0].Message.Contains(TEXT("'Source'"))) << Rejected[0].Message;
}
}
