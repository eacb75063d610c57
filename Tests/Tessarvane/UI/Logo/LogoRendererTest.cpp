/*
 * Runs FLogoRenderer on the render device and judges it by the target it allocates, the passes it
 * logs and the pixels it leaves. Its tests build a renderer over a two-coloured texture, queue
 * frames with a time, and flush the rendering commands or read the target back before checking.
 * FRenderPassLog collects entries across calls, so a test clears it just before the frames it
 * wants to count. The registration test stands apart: it runs without the device fixture and looks
 * only at shader types and parameter metadata.
 */
#include "GlobalShader.h"
#include "LogoShaders.h"
#include "LogoTestSupport.h"
#include "ShaderParameterMacros.h"
#include "UI/Widgets/LogoRenderer.h"

namespace
{
using LogoTesting::MakeLogoTexture;
// The logo's display size as the widget computes it, in single precision.
const FVector2f DisplaySize(990.0f * 0.8f, 604.0f * 0.8f);
// One step of an 8-bit channel, about 0.0039, because the target stores RGBA8.
constexpr float Tolerance = 1.0f / 255.0f;

class LogoRenderer : public FLogoDeviceFixture
{
protected:
	// A renderer made as the logo widget makes it, over a logo that is black left of the
	// middle and Right on the other side.
	void StartRenderer(const FColor& Right = FColor(255, 255, 255, 255))
	{
		// An ASSERT in here leaves only this helper. Tests therefore call it inside
		// ASSERT_NO_FATAL_FAILURE, or they would go on with a null renderer or target.
		Logo = MakeLogoTexture(Right);
		ASSERT_NE(Logo, nullptr);
		Renderer = MakeShared<FLogoRenderer>();
		Renderer->Init(Logo, DisplaySize);
		ASSERT_NE(Renderer->GetRenderTarget(), nullptr);
	}

	// A raw pointer that does not keep the texture alive; once Init has run, the renderer does.
	UTexture2D* Logo = nullptr;
	TSharedPtr<FLogoRenderer> Renderer;
};

// Counts the entries of one kind with exactly this name since the log was last cleared. Flush
// first, so that queued work has reached the log.
int32 CountEntries(ERenderLogKind Kind, const TCHAR* Name)
{
	int32 Count = 0;
	for (const FRenderLogEntry& E : FRenderPassLog::Get().GetEntries(Kind))
		if (E.Name == Name) ++Count;
	return Count;
}
} // namespace

TEST(LogoShaderRegistration, PixelShaderOfTheShaderModuleWithItsParametersInOrder)
{
	const FShaderType* Type = FShaderType::FindByName(TEXT("FTessarvaneLogoPS"));
	ASSERT_NE(Type, nullptr);
	// The lookup by name has to give the very same type object, so the addresses are compared.
	EXPECT_EQ(Type, &FTessarvaneLogoPS::GetStaticType());
	EXPECT_EQ(Type->GetFrequency(), SF_Pixel);
	EXPECT_STREQ(Type->GetShaderFilename(), "/TessarvaneShaders/Private/TessarvaneLogoEffect.usf");
	EXPECT_STREQ(Type->GetFunctionName(), "MainPS");
	FGlobalShaderPermutationParameters Permutation;
	EXPECT_TRUE(Type->ShouldCompilePermutation(Permutation));

	const FShaderParametersMetadata* Metadata = Type->GetRootParametersMetadata();
	ASSERT_NE(Metadata, nullptr);
	const TArray<FShaderParameterMember>& Members = Metadata->GetMembers();
	const struct
	{
		const char* Name;
		EShaderParameterKind Kind;
	} Expected[] = {{"ElapsedTime", EShaderParameterKind::Constant},
	                {"Resolution", EShaderParameterKind::Constant},
	                {"LogoTexture", EShaderParameterKind::Texture},
	                {"LogoSampler", EShaderParameterKind::Sampler},
	                {"RenderTargets", EShaderParameterKind::RenderTargetBindingSlots}};
	// Fatal, because the loop below indexes Expected by member and has just five rows to offer.
	ASSERT_EQ(Members.Num(), 5);
	for (int32 i = 0; i < Members.Num(); ++i)
	{
		EXPECT_EQ(Members[i].Name, FString(Expected[i].Name));
		EXPECT_EQ(Members[i].Kind, Expected[i].Kind) << Expected[i].Name;
	}
	// Index 1 is Resolution, a width and height pair.
	EXPECT_EQ(Members[1].NumComponents, 2u);

	// The module's six global shaders all live under its virtual directory.
	int32 GameShaders = 0;
	for (const FShaderType* Each : FShaderType::GetAllTypes())
		if (FString(Each->GetShaderFilename()).StartsWith(TEXT("/TessarvaneShaders/Private/"))) ++GameShaders;
	// A shader added under this directory changes the count, so this number has to follow.
	EXPECT_EQ(GameShaders, 6);
}

TEST_F(LogoRenderer, InitMakesAClearedRgba8TargetRoundedUpAndKeepsTheTextureResident)
{
	ASSERT_NO_FATAL_FAILURE(StartRenderer());
	EXPECT_EQ(Renderer->GetSourceTexture(), Logo);
	EXPECT_NE(Logo->GetResource(), nullptr);
	EXPECT_EQ(Logo->GetForceMipLevelsToBeResidentSeconds(), 300.0f);
	// The render size stays unrounded: 990 * 0.8 is 792 and 604 * 0.8 is about 483.2. Only the
	// target's height is rounded up, to 484.
	EXPECT_EQ(Renderer->GetRenderSize().X, 792.0f);
	EXPECT_EQ(Renderer->GetRenderSize().Y, 604.0f * 0.8f);

	UTextureRenderTarget2D* Target = Renderer->GetRenderTarget();
	EXPECT_EQ(Target->SizeX, 792);
	EXPECT_EQ(Target->SizeY, 484);
	EXPECT_EQ(Target->RenderTargetFormat, RTF_RGBA8);
	EXPECT_EQ(Target->GetFormat(), PF_R8G8B8A8);
	EXPECT_FALSE(Target->bAutoGenerateMips);
	EXPECT_EQ(Target->ClearColor, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(Target->GetOuter(), GetTransientPackage());
	// The renderer keeps both through a collection.
	const TWeakObjectPtr<UTexture2D> KeptLogo(Logo);
	const TWeakObjectPtr<UTextureRenderTarget2D> KeptTarget(Target);
	// The test holds just raw and weak pointers here, so the renderer's own references are what
	// the two objects survive by.
	CollectGarbage();
	EXPECT_TRUE(KeptLogo.IsValid());
	EXPECT_TRUE(KeptTarget.IsValid());
	ASSERT_NE(Target->GameThread_GetRenderTargetResource(), nullptr);
	EXPECT_EQ(Target->GameThread_GetRenderTargetResource()->GetSizeXY(), FIntPoint(792, 484));

	const TArray<FLinearColor> Pixels = TvRenderTesting::ReadTexturePixels(Target);
	ASSERT_EQ(Pixels.Num(), 792 * 484);
	// FAIL returns at the first bad pixel, which avoids up to 383,328 messages.
	for (const FLinearColor& P : Pixels)
		if (!(P == FLinearColor(0.0f, 0.0f, 0.0f, 0.0f))) FAIL() << "the new target is not cleared";
}

TEST_F(LogoRenderer, InitWithoutTextureOrSizeLeavesNothingToRender)
{
	Logo = MakeLogoTexture(FColor(255, 255, 255, 255));
	ASSERT_NE(Logo, nullptr);
	// The second size is not exactly zero, and one side is negative: nearly zero has to count as
	// no size too, and the texture must not be kept either.
	for (const FVector2f Size : {FVector2f(0.0f, 0.0f), FVector2f(0.0001f, -0.0001f)})
	{
		FLogoRenderer Sized;
		Sized.Init(Logo, Size);
		EXPECT_EQ(Sized.GetRenderTarget(), nullptr);
		EXPECT_EQ(Sized.GetSourceTexture(), nullptr);
	}
	FLogoRenderer NoTexture;
	NoTexture.Init(nullptr, DisplaySize);
	EXPECT_EQ(NoTexture.GetRenderTarget(), nullptr);

	// Nothing to render into: no command is queued at all.
	FRenderPassLog::Get().Clear();
	// Two ways to have no target: Init was given no texture, or Init was never called.
	NoTexture.EnqueueLogoRender(1.0f);
	FLogoRenderer Empty;
	Empty.EnqueueLogoRender(1.0f);
	FlushRenderingCommands();
	EXPECT_EQ(CountEntries(ERenderLogKind::Command, TEXT("TessarvaneLogoRender")), 0);
	// None of them holds the texture.
	const TWeakObjectPtr<UTexture2D> Unheld(Logo);
	CollectGarbage();
	// IsStale is true only for a pointer that once had an object, so this proves the texture was
	// collected while NoTexture and Empty still exist.
	EXPECT_TRUE(Unheld.IsStale());
	// The texture is gone, so the fixture's pointer must not be left dangling.
	Logo = nullptr;
}

TEST_F(LogoRenderer, OnePassDrawsTheDisplayRowsFromTheTextureAndLeavesTheLastRowCleared)
{
	ASSERT_NO_FATAL_FAILURE(StartRenderer());
	// Drops whatever setting up the renderer logged, leaving the one frame below.
	FRenderPassLog::Get().Clear();
	Renderer->EnqueueLogoRender(0.75f);
	FlushRenderingCommands();

	const TArray<FRenderLogEntry> Passes = FRenderPassLog::Get().GetEntries(ERenderLogKind::RasterPass);
	ASSERT_EQ(Passes.Num(), 1);
	const FRenderLogEntry& Pass = Passes[0];
	EXPECT_EQ(Pass.Name, TEXT("TessarvaneLogoEffect"));
	EXPECT_EQ(Pass.Command, TEXT("TessarvaneLogoRender"));
	EXPECT_EQ(Pass.Graph, TEXT(""));
	EXPECT_EQ(Pass.ShaderType, TEXT("FTessarvaneLogoPS"));
	ASSERT_NE(Pass.FindTexture(TEXT("RenderTargets[0]")), nullptr);
	EXPECT_EQ(Pass.FindTexture(TEXT("RenderTargets[0]"))->Texture, TEXT("TessarvaneLogo"));
	ASSERT_NE(Pass.FindTexture(TEXT("LogoTexture")), nullptr);
	EXPECT_EQ(Pass.FindTexture(TEXT("LogoTexture"))->View, TEXT("Texture"));
	ASSERT_NE(Pass.FindScalar(TEXT("ElapsedTime")), nullptr);
	// 0.75 is exact in single precision, so it can be compared as a double without a tolerance.
	EXPECT_EQ(Pass.FindScalar(TEXT("ElapsedTime"))->Values, (TArray<double>{0.75}));
	ASSERT_NE(Pass.FindScalar(TEXT("Resolution")), nullptr);
	// The shader gets the unrounded height. It is computed as a float and then widened, since 604
	// * 0.8 in double precision would be a slightly different number.
	EXPECT_EQ(Pass.FindScalar(TEXT("Resolution"))->Values,
	          (TArray<double>{792.0, static_cast<double>(604.0f * 0.8f)}));
	EXPECT_TRUE(FRenderPassLog::Get().GetEntries(ERenderLogKind::PassRejected).IsEmpty());

	const TArray<FLinearColor> Pixels = TvRenderTesting::ReadTexturePixels(Renderer->GetRenderTarget());
	ASSERT_EQ(Pixels.Num(), 792 * 484);
	int32 Wrong = 0;
	for (int32 Y = 0; Y < 484; ++Y)
		for (int32 X = 0; X < 792; ++X)
		{
			const FLinearColor& P = Pixels[X + 792 * Y];
			bool bRight = true;
			// A height of 483.2 gives 483 drawn rows, 0 to 482, so row 483 still holds the clear
			// colour. The halves meet at column 396; columns 380 to 412 go unchecked because the
			// two colours may mix there.
			if (Y == 483)
				bRight = P == FLinearColor(0.0f, 0.0f, 0.0f, 0.0f); // cleared, not drawn
			else if (X < 380)
				bRight = P.R <= Tolerance && P.G <= Tolerance && P.B <= Tolerance && P.A >= 1.0f - Tolerance;
			else if (X > 412)
				bRight = P.R > 0.75f && P.G > 0.75f && P.B > 0.75f && P.A >= 1.0f - Tolerance;
			// Wrong goes up for every bad pixel, but only the first five are printed.
			if (!bRight && Wrong++ < 5) ADD_FAILURE() << "pixel (" << X << ", " << Y << ") = " << P.R << " " << P.G << " " << P.B << " " << P.A;
		}
	EXPECT_EQ(Wrong, 0);
}

TEST_F(LogoRenderer, TheShimmerMovesWithTheTimeGiven)
{
	ASSERT_NO_FATAL_FAILURE(StartRenderer());
	TArray<TArray<FLinearColor>> Frames;
	// The repeated 2.25 shows that the picture depends on the time passed in and not on how many
	// frames were drawn before.
	for (const float Time : {0.0f, 2.25f, 2.25f})
	{
		Renderer->EnqueueLogoRender(Time);
		// Read after each frame, because the next one draws into the same target.
		Frames.Add(TvRenderTesting::ReadTexturePixels(Renderer->GetRenderTarget()));
		ASSERT_EQ(Frames.Last().Num(), 792 * 484);
	}
	EXPECT_NE(Frames[0], Frames[1]);
	// The same time draws the same picture.
	EXPECT_EQ(Frames[1], Frames[2]);
}

TEST_F(LogoRenderer, FramesQueuedFromTheGameThreadRunOnTheRenderThread)
{
	ASSERT_NO_FATAL_FAILURE(StartRenderer(FColor(40, 200, 255, 255)));
	// Fetched now, because the renderer is gone by the time the pixels are read.
	UTextureRenderTarget2D* Target = Renderer->GetRenderTarget();
	// From here on the queued work runs on another thread, so the log and the pixels mean nothing
	// until the flush.
	SetRenderThreadMode(ERenderThreadMode::Threaded);
	FRenderPassLog::Get().Clear();
	float Time = 0.0f;
	for (int32 Frame = 0; Frame < 12; ++Frame)
	{
		Time += 1.0f / 60.0f;
		Renderer->EnqueueLogoRender(Time);
	}
	// Letting go of the renderer while its frames may still be queued is safe: the
	// resources they use go only after them.
	Renderer.Reset();
	FlushRenderingCommands();
	EXPECT_EQ(CountEntries(ERenderLogKind::RasterPass, TEXT("TessarvaneLogoEffect")), 12);
	// The raw pointer still works without the renderer because no collection has run yet.
	const TArray<FLinearColor> Pixels = TvRenderTesting::ReadTexturePixels(Target);
	ASSERT_EQ(Pixels.Num(), 792 * 484);
	// Column 700 lies in the right half, whose blue is full; row 483 below is the one never drawn.
	EXPECT_GT(Pixels[700 + 792 * 100].B, 0.75f);
	EXPECT_EQ(Pixels[700 + 792 * 483], FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	// The renderer let go of the target.
	const TWeakObjectPtr<UTextureRenderTarget2D> Released(Target);
	CollectGarbage();
	EXPECT_TRUE(Released.IsStale());
}
