/*
 * Gives the ocean tests shader paths on a live RHI, texel upload to a render target, texel reads
 * from CPU texture data, a reference inverse transform and a level builder. Order matters: the
 * global environment sets its variable before the first fixture starts, and the fixture maps the
 * shader paths before it calls RHIInit. FillTarget relies on that setup, since it dispatches the
 * copy shader found through one of those paths. CpuTexels and DirectInverseDft work on CPU memory
 * alone.
 */
#include "OceanTestSupport.h"

#include "Engine/LevelDescription.h"
#include "Misc/Paths.h"
#include "Modules/ShaderDirectoryMappings.h"
#include "GlobalShader.h"
#include "RenderGraphBuilder.h"
#include "RenderGraphUtils.h"
#include "ShaderParameterStruct.h"

#include <cstdlib>
#include <cstring>

class FOceanTestCopyCS : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FOceanTestCopyCS);
	SHADER_USE_PARAMETER_STRUCT(FOceanTestCopyCS, FGlobalShader);

	BEGIN_SHADER_PARAMETER_STRUCT(FParameters, )
		SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, Input)
		SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, Output)
	END_SHADER_PARAMETER_STRUCT()
};
IMPLEMENT_GLOBAL_SHADER(FOceanTestCopyCS, "/TessarvaneOceanTests/Private/OceanTestCopy.usf", "CopyCS", SF_Compute);

namespace
{
// The environment variable wins over the compiled-in path, so a moved source tree works without a
// rebuild; a variable set to nothing still counts as set.
FString SourceRoot()
{
	const char* Source = std::getenv("TESSARVANE_SOURCE_DIR");
	return Source ? FString(Source) : FString(TESSARVANE_SOURCE_DIR);
}

class FOceanTestEnvironment : public ::testing::Environment
{
public:
	// Runs once, before the first test. The final 0 keeps a value already in the process
	// environment, so a run can choose its own.
	void SetUp() override
	{
		// Validation layers on where installed (their own races are suppressed under
		// ThreadSanitizer, like the driver's).
		setenv("TESSARVANE_VULKAN_VALIDATION", "1", 0);
	}
};

::testing::Environment* const GOceanTestEnvironment = ::testing::AddGlobalTestEnvironment(new FOceanTestEnvironment);
}

void FOceanGpuTest::SetUp()
{
	AddShaderSourceDirectoryMapping(TEXT("/TessarvaneShaders"), SourceRoot() / TEXT("Shaders"));
	AddShaderSourceDirectoryMapping(TEXT("/TessarvaneOceanTests"),
	                                SourceRoot() / TEXT("Tests/Tessarvane/Environment/Ocean/Shaders"));
	FRenderTestFixture::SetUp();
	ASSERT_TRUE(RHIInit()) << *GetRHIInitError();
	// Taken after the device is up, so messages raised during start-up belong to the baseline and
	// not to the test.
	ValidationErrorsBefore = GetRHIValidationErrorCount();
}

// The ASSERT checks leave only this function, so a caller carries on after a failure. Integer
// division sets the group count: a width of 256 gives 32 groups, while a remainder below 8 would
// get none.
void FillTarget(UTextureRenderTarget2D* Target, const TArray<FLinearColor>& Texels)
{
	UTexture2D* Source = MakeFloatTexture(Target->SizeX, Target->SizeY, Texels);
	FRHITexture* In = RHIOf(Source);
	FRHITexture* Out = RHIOf(Target);
	ASSERT_NE(In, nullptr);
	ASSERT_NE(Out, nullptr);
	const FIntVector Groups(Target->SizeX / 8, Target->SizeY / 8, 1);
	// The lambda may run after this function has returned, so it holds counted references instead
	// of raw pointers.
	ENQUEUE_RENDER_COMMAND(OceanTestFill)(
		[InRef = FTextureRHIRef(In), OutRef = FTextureRHIRef(Out), Groups](FRHICommandListImmediate& RHICmdList) {
			FRDGBuilder GraphBuilder(RHICmdList);
			FRDGTextureRef InTex = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(InRef, TEXT("TestFillSource")));
			FRDGTextureRef OutTex = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(OutRef, TEXT("TestFillTarget")));
			auto* Parameters = GraphBuilder.AllocParameters<FOceanTestCopyCS::FParameters>();
			Parameters->Input = GraphBuilder.CreateSRV(FRDGTextureSRVDesc::Create(InTex));
			Parameters->Output = GraphBuilder.CreateUAV(OutTex);
			TShaderMapRef<FOceanTestCopyCS> Shader(GetGlobalShaderMap(GMaxRHIFeatureLevel));
			FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("OceanTestFill"), Shader, Parameters, Groups);
			GraphBuilder.Execute();
		});
}

TArray<FLinearColor> CpuTexels(UTexture2D* Texture)
{
	TArray<FLinearColor> Out;
	if (!Texture) return Out;
	const FByteBulkData& Bulk = Texture->GetPlatformData()->Mips[0].BulkData;
	const TArray<uint8>& Data = Bulk.GetData();
	// Whole texels only: 256 bytes at 16 bytes each make 16 entries. The bytes are reinterpreted,
	// not converted, so the mip must already hold four floats per texel.
	Out.SetNumUninitialized(static_cast<int32>(Data.Num() / sizeof(FLinearColor)));
	std::memcpy(static_cast<void*>(Out.GetData()), Data.GetData(), static_cast<size_t>(Out.Num()) * sizeof(FLinearColor));
	return Out;
}

FComplexField DirectInverseDft(const FComplexField& Spectrum, int32 N)
{
	// Separable: rows first, then columns, each an O(N²) sum per line.
	const double TwoPi = 6.283185307179586;
	// The factors repeat with period N, so one table of N entries serves both passes. With N = 4,
	// U = 3 and X = 3, the product 9 wraps to entry 1.
	std::vector<std::complex<double>> Twiddle(static_cast<size_t>(N));
	for (int32 I = 0; I < N; ++I) Twiddle[I] = std::polar(1.0, TwoPi * I / N);
	FComplexField Rows(Spectrum.size());
	for (int32 Y = 0; Y < N; ++Y)
		for (int32 X = 0; X < N; ++X)
		{
			std::complex<double> Sum = 0.0;
			for (int32 U = 0; U < N; ++U) Sum += Spectrum[U + Y * N] * Twiddle[(U * X) % N];
			Rows[X + Y * N] = Sum;
		}
	FComplexField Out(Spectrum.size());
	for (int32 X = 0; X < N; ++X)
		for (int32 Y = 0; Y < N; ++Y)
		{
			std::complex<double> Sum = 0.0;
			for (int32 V = 0; V < N; ++V) Sum += Rows[X + V * N] * Twiddle[(V * Y) % N];
			Out[X + Y * N] = Sum;
		}
	return Out;
}

void AddOceanToLevel(FLevelDescription& Level, const TArray<int32>& LengthScales, uint32 Log2N, uint32 Iterations)
{
	// Joins the scales into the bracketed list the property takes: 250 and 17 become (250,17), and
	// no scales give ().
	FString Scales;
	for (int32 Scale : LengthScales) Scales += (Scales.IsEmpty() ? TEXT("") : TEXT(",")) + FString::FromInt(Scale);
	Level.AddActor(TEXT("Ocean"), TEXT("Ocean"))
		.WithProperty(TEXT("waveCascadeLengthScales"), TEXT("(") + Scales + TEXT(")"))
		.WithProperty(TEXT("scaleAsPowerOf2"), FString::FromInt(static_cast<int32>(Log2N)))
		.WithProperty(TEXT("iterationBreakNum"), FString::FromInt(static_cast<int32>(Iterations)));
}
