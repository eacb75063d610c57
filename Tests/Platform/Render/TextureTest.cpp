/*
 * Follows textures and render targets from creation on the game thread to their pixels on the GPU.
 * Uploads, clears and copies are render commands, so several tests use Deferred mode to hold them
 * in the queue, count them, and then read the pass log to see the order in which they ran. Pixel
 * read-back confirms the contents. The later tests add a running world, which the rendering
 * library needs as a context.
 */
#include "RenderTestSupport.h"

#include "Engine/LevelDescription.h"
#include "Kismet/KismetRenderingLibrary.h"
#include "Testing/EngineTestKit.h"
#include "UObject/UObjectGlobals.h"

#include <cstring>

namespace
{
class Textures : public FRenderTest
{
protected:
	void SetUp() override
	{
		FRenderTest::SetUp();
		RequireDevice();
	}
};

// Copies Source into Target through the AddConstant shader (scale 1, no bias).
void EnqueueCopyThroughShader(FRHITexture* Source, FRHITexture* Target)
{
	// The references are captured by value and keep both textures alive until the command has run.
	ENQUEUE_RENDER_COMMAND(CopyThroughShader)([S = FTextureRHIRef(Source), T = FTextureRHIRef(Target)](FRHICommandListImmediate& RHICmdList) {
		FRDGBuilder GraphBuilder(RHICmdList);
		auto* Parameters = GraphBuilder.AllocParameters<FTvTestAddConstantCS::FParameters>();
		Parameters->Input = GraphBuilder.CreateSRV(GraphBuilder.RegisterExternalTexture(CreateRenderTarget(S, TEXT("Source"))));
		Parameters->Output = GraphBuilder.CreateUAV(GraphBuilder.RegisterExternalTexture(CreateRenderTarget(T, TEXT("Target"))));
		// Bias, Offset and Width are left at the zeros that AllocParameters gives, so the shader's
		// sum comes down to Input * 1.
		Parameters->Scale = 1.0f;
		TShaderMapRef<FTvTestAddConstantCS> Shader(GetGlobalShaderMap(GMaxRHIFeatureLevel));
		// The 8 matches the shader's TEST_GROUP_SIZE, so an 8 x 8 texture needs one group.
		FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("Copy"), Shader, Parameters,
		                             FComputeShaderUtils::GetGroupCount(S->GetSizeXY(), 8));
		GraphBuilder.Execute();
	});
}

TEST_F(Textures, TransientFloatTextureHasOneZeroedMip)
{
	UTexture2D* Texture = UTexture2D::CreateTransient(4, 3, PF_A32B32G32R32F);
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetSizeX(), 4);
	EXPECT_EQ(Texture->GetSizeY(), 3);
	EXPECT_EQ(Texture->GetPixelFormat(), PF_A32B32G32R32F);
	ASSERT_EQ(Texture->GetPlatformData()->Mips.Num(), 1);
	FByteBulkData& Bulk = Texture->GetPlatformData()->Mips[0].BulkData;
	// Four 32-bit floats make 16 bytes a texel: 4 * 3 * 16 = 192.
	EXPECT_EQ(Bulk.GetBulkDataSize(), 4 * 3 * 16);
	const float* Texels = static_cast<const float*>(Bulk.Lock(LOCK_READ_WRITE));
	ASSERT_NE(Texels, nullptr);
	for (int32 i = 0; i < 4 * 3 * 4; ++i) EXPECT_EQ(Texels[i], 0.0f);
	// The refused second lock leaves the first in force, and one Unlock ends it.
	EXPECT_EQ(Bulk.Lock(LOCK_READ_WRITE), nullptr); // locked twice
	Bulk.Unlock();
	EXPECT_EQ(Texture->GetResource(), nullptr); // until UpdateResource

	// Empty or negative sizes and an unknown format give null, not a texture without data.
	EXPECT_EQ(UTexture2D::CreateTransient(0, 4, PF_A32B32G32R32F), nullptr);
	EXPECT_EQ(UTexture2D::CreateTransient(4, -1, PF_A32B32G32R32F), nullptr);
	EXPECT_EQ(UTexture2D::CreateTransient(4, 4, PF_Unknown), nullptr);
	int32 Calls = 0;
	// Makes just the second of the next three creations fail, which also shows that a failure does
	// not affect the one after it.
	TvRenderTesting::SetTransientTextureFailure([&Calls] { return ++Calls == 2; });
	EXPECT_NE(UTexture2D::CreateTransient(2, 2, PF_A32B32G32R32F), nullptr);
	EXPECT_EQ(UTexture2D::CreateTransient(2, 2, PF_A32B32G32R32F), nullptr);
	EXPECT_NE(UTexture2D::CreateTransient(2, 2, PF_A32B32G32R32F), nullptr);
}

TEST_F(Textures, UpdateResourceUploadsBeforeLaterCommands)
{
	// Nothing reaches the GPU before the pump, so the test can change the texels while the upload
	// is still waiting.
	SetRenderThreadMode(ERenderThreadMode::Deferred);
	constexpr int32 N = 8;
	UTexture2D* Texture = UTexture2D::CreateTransient(N, N, PF_A32B32G32R32F);
	// Filled with -1, a value the copy never writes, so a pass that did not run would show.
	UTextureRenderTarget2D* Target = MakeFloatTarget(N, N, FLinearColor(-1.0f, -1.0f, -1.0f, -1.0f));
	FByteBulkData& Bulk = Texture->GetPlatformData()->Mips[0].BulkData;
	float* Texels = static_cast<float*>(Bulk.Lock(LOCK_READ_WRITE));
	// Float i holds i / 2, so texel i starts at 4i / 2 = 2i: texel 3 is (6, 6.5, 7, 7.5).
	for (int32 i = 0; i < N * N * 4; ++i) Texels[i] = 0.5f * static_cast<float>(i);
	// Refused while locked: nothing is made or uploaded.
	Texture->UpdateResource();
	EXPECT_EQ(Texture->GetResource(), nullptr);
	Bulk.Unlock();
	Texture->UpdateResource();
	ASSERT_NE(RHIOf(Texture), nullptr);
	EnqueueCopyThroughShader(RHIOf(Texture), RHIOf(Target));
	// What the game writes after UpdateResource is not part of that upload.
	static_cast<float*>(Bulk.Lock(LOCK_READ_WRITE))[0] = 1000.0f;
	Bulk.Unlock();
	EXPECT_EQ(GetNumQueuedRenderCommands(), 3); // target clear, upload, copy
	PumpRenderingCommands();

	const TArray<FRenderLogEntry> Log = FRenderPassLog::Get().GetEntries();
	// Keeps the first upload and the last compute pass, so the comparison below holds for whatever
	// lies between.
	int32 UploadAt = INDEX_NONE, PassAt = INDEX_NONE;
	for (int32 i = 0; i < Log.Num(); ++i)
	{
		if (Log[i].Kind == ERenderLogKind::Upload && UploadAt == INDEX_NONE) UploadAt = i;
		if (Log[i].Kind == ERenderLogKind::ComputePass) PassAt = i;
	}
	ASSERT_NE(UploadAt, INDEX_NONE);
	EXPECT_LT(UploadAt, PassAt);
	EXPECT_EQ(Log[UploadAt].Command, TEXT("UpdateTextureResource"));

	const TArray<FLinearColor> Out = TvRenderTesting::ReadTexturePixels(Target);
	// Texel 0 must still read 0 in red, although 1000 was written there before the pump: the
	// upload took its data when UpdateResource was called.
	ASSERT_EQ(Out.Num(), N * N);
	for (int32 i = 0; i < N * N; ++i)
		ExpectColorNear(Out[i], FLinearColor(2.0f * i, 2.0f * i + 0.5f, 2.0f * i + 1.0f, 2.0f * i + 1.5f));

	// A second UpdateResource uploads the new contents into the same RHI texture.
	FRHITexture* Before = RHIOf(Texture);
	Texture->UpdateResource();
	// The RHI texture is kept, so references taken earlier see the new contents too.
	EXPECT_EQ(RHIOf(Texture), Before);
	FlushRenderingCommands();
	EXPECT_EQ(TvRenderTesting::ReadTexturePixels(Texture)[0].R, 1000.0f);
}

TEST_F(Textures, RenderTargetsStartFilledWithTheirClearColour)
{
	// The float case goes below 0 and far above 1 to show that nothing is clamped, and must match
	// exactly. The 8-bit colour may be off by half a step, 0.5 / 255. The last two cases differ in
	// the UAV flag, which must reach the RHI texture.
	const struct
	{
		ETextureRenderTargetFormat Format;
		EPixelFormat Pixel;
		bool bUAV;
		FLinearColor Clear;
		float Tolerance;
	} Cases[] = {
		{RTF_RGBA32f, PF_A32B32G32R32F, true, FLinearColor(0.25f, -2.5f, 1.0e6f, 0.0f), 0.0f},
		{RTF_RGBA8, PF_R8G8B8A8, false, FLinearColor(0.2f, 0.4f, 0.6f, 1.0f), 0.5f / 255.0f},
		{RTF_RGBA8, PF_R8G8B8A8, true, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), 0.0f},
	};
	for (const auto& C : Cases)
	{
		UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
		// Format, clear colour and UAV flag are set before InitAutoFormat, which creates the
		// texture from them.
		Target->RenderTargetFormat = C.Format;
		Target->ClearColor = C.Clear;
		Target->bCanCreateUAV = C.bUAV;
		Target->InitAutoFormat(5, 3);
		ASSERT_NE(Target->GameThread_GetRenderTargetResource(), nullptr);
		FRHITexture* RHI = Target->GameThread_GetRenderTargetResource()->GetRenderTargetTexture();
		EXPECT_EQ(RHI->GetFormat(), C.Pixel);
		EXPECT_EQ(RHI->GetSizeXY(), FIntPoint(5, 3));
		EXPECT_EQ(RHI->CanCreateUAV(), C.bUAV);
		const TArray<FLinearColor> Texels = TvRenderTesting::ReadTexturePixels(Target);
		ASSERT_EQ(Texels.Num(), 15);
		for (const FLinearColor& T : Texels) ExpectColorNear(T, C.Clear, C.Tolerance);
	}
	UTextureRenderTarget2D* Empty = NewObject<UTextureRenderTarget2D>();
	Empty->InitAutoFormat(0, 4);
	// A zero width leaves the target without a resource.
	EXPECT_EQ(Empty->GameThread_GetRenderTargetResource(), nullptr);
}

// Adds a world on top of the device. The kit starts after the render set-up and shuts down before
// its tear-down, so the world never outlives the device fixture beneath it.
class RenderTargetLibrary : public Textures
{
protected:
	void SetUp() override
	{
		Textures::SetUp();
		ASSERT_TRUE(Kit.Start(FLevelDescription(TEXT("RenderTargetTestMap")))) << *Kit.GetStartError();
	}
	void TearDown() override
	{
		Kit.Shutdown();
		Textures::TearDown();
	}
	FEngineTestKit Kit;
};

TEST_F(RenderTargetLibrary, CreateRenderTarget2DNeedsASizeAndAWorld)
{
	UWorld* World = Kit.World();
	ASSERT_NE(World, nullptr);
	UTextureRenderTarget2D* Target = UKismetRenderingLibrary::CreateRenderTarget2D(
		World, 16, 8, RTF_RGBA32f, FLinearColor(1.0f, 2.0f, 3.0f, 4.0f), false, true);
	ASSERT_NE(Target, nullptr);
	EXPECT_EQ(Target->SizeX, 16);
	EXPECT_EQ(Target->SizeY, 8);
	EXPECT_EQ(Target->GetFormat(), PF_A32B32G32R32F);
	EXPECT_TRUE(RHIOf(Target)->CanCreateUAV());
	for (const FLinearColor& T : TvRenderTesting::ReadTexturePixels(Target)) ExpectColorNear(T, FLinearColor(1.0f, 2.0f, 3.0f, 4.0f));

	// Sizes of zero or less in either direction are refused, and so are a null context and an
	// object that belongs to no world.
	const struct
	{
		UObject* Context;
		int32 Width;
		int32 Height;
	} Refused[] = {{World, 0, 8}, {World, 8, 0}, {World, -3, 8}, {World, 0, 0}, {nullptr, 8, 8},
	               {NewObject<UTextureRenderTarget2D>(), 8, 8}};
	for (const auto& R : Refused)
		EXPECT_EQ(UKismetRenderingLibrary::CreateRenderTarget2D(R.Context, R.Width, R.Height, RTF_RGBA32f), nullptr)
			<< R.Width << " x " << R.Height;
	// One by one is the smallest size accepted.
	EXPECT_NE(UKismetRenderingLibrary::CreateRenderTarget2D(World, 1, 1, RTF_RGBA8), nullptr);
}

TEST_F(RenderTargetLibrary, ClearRenderTarget2DIsARenderCommand)
{
	UTextureRenderTarget2D* Target =
		UKismetRenderingLibrary::CreateRenderTarget2D(Kit.World(), 4, 4, RTF_RGBA32f, FLinearColor::Black, false, true);
	ASSERT_NE(Target, nullptr);
	// Switched only after the target exists, so that its own initial clear is not in the queue
	// count or, with the log emptied next, among the entries.
	SetRenderThreadMode(ERenderThreadMode::Deferred);
	FRenderPassLog::Get().Clear();
	UKismetRenderingLibrary::ClearRenderTarget2D(Kit.World(), Target, FLinearColor(0.0f, 0.5f, 0.0f, 1.0f));
	UKismetRenderingLibrary::ClearRenderTarget2D(Kit.World(), nullptr, FLinearColor(0.0f, 0.5f, 0.0f, 1.0f));
	UKismetRenderingLibrary::ClearRenderTarget2D(nullptr, Target, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	// Of the three calls only the first has both a world and a target; the other two return
	// without queuing anything.
	EXPECT_EQ(GetNumQueuedRenderCommands(), 1);
	PumpRenderingCommands();
	const TArray<FRenderLogEntry> Log = FRenderPassLog::Get().GetEntries();
	// One entry for the command and one for the clear it performs, which names that command as its
	// origin.
	ASSERT_EQ(Log.Num(), 2);
	EXPECT_EQ(Log[0].Name, TEXT("ClearRTCommand"));
	EXPECT_EQ(Log[1].Kind, ERenderLogKind::Clear);
	EXPECT_EQ(Log[1].Command, TEXT("ClearRTCommand"));
	// Green from the first call, not the white asked for without a world.
	for (const FLinearColor& T : TvRenderTesting::ReadTexturePixels(Target)) ExpectColorNear(T, FLinearColor(0.0f, 0.5f, 0.0f, 1.0f));
}
}
