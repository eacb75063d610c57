#pragma once
// Shared by the render layer's tests: the test shaders, a fixture that starts the device
// and checks that the validation layers saw nothing wrong, and texture helpers.

#include "CoreMinimal.h"
#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "GlobalShader.h"
#include "RHI.h"
#include "RenderGraphBuilder.h"
#include "RenderGraphUtils.h"
#include "RenderPassLog.h"
#include "RenderTesting.h"
#include "RenderingThread.h"
#include "ShaderParameterStruct.h"
#include "TextureResource.h"

#include <gtest/gtest.h>

// The virtual directory of the tests' own shaders (Tests/Platform/Render/Shaders).
inline constexpr const TCHAR* TestShaderDirectory = TEXT("/TessarvaneRenderTests");

// Output = Input * Scale + Bias + (Offset, Width, 0).
class FTvTestAddConstantCS : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FTvTestAddConstantCS);
	SHADER_USE_PARAMETER_STRUCT(FTvTestAddConstantCS, FGlobalShader);

	BEGIN_SHADER_PARAMETER_STRUCT(FParameters, )
		SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, Input)
		SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, Output)
		SHADER_PARAMETER(float, Scale)
		SHADER_PARAMETER(FVector2f, Offset)
		SHADER_PARAMETER(int32, Width)
		SHADER_PARAMETER(FVector4f, Bias)
	END_SHADER_PARAMETER_STRUCT()

	static void ModifyCompilationEnvironment(const FGlobalShaderPermutationParameters&,
	                                         FShaderCompilerEnvironment& OutEnvironment)
	{
		OutEnvironment.SetDefine(TEXT("TEST_GROUP_SIZE"), 8);
	}
};

// Output += Bias in place (Input left unbound).
class FTvTestAddInPlaceCS : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FTvTestAddInPlaceCS);
	using FParameters = FTvTestAddConstantCS::FParameters;
	SHADER_USE_PARAMETER_STRUCT(FTvTestAddInPlaceCS, FGlobalShader);
};

// One output, for the sources that do not compile.
BEGIN_SHADER_PARAMETER_STRUCT(FTvTestOutputParameters, )
	SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, Output)
END_SHADER_PARAMETER_STRUCT()

class FTvTestBrokenCS : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FTvTestBrokenCS);
	using FParameters = FTvTestOutputParameters;
	SHADER_USE_PARAMETER_STRUCT(FTvTestBrokenCS, FGlobalShader);
};

class FTvTestBrokenIncludeCS : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FTvTestBrokenIncludeCS);
	using FParameters = FTvTestOutputParameters;
	SHADER_USE_PARAMETER_STRUCT(FTvTestBrokenIncludeCS, FGlobalShader);
};

class FTvTestMissingCS : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FTvTestMissingCS);
	using FParameters = FTvTestOutputParameters;
	SHADER_USE_PARAMETER_STRUCT(FTvTestMissingCS, FGlobalShader);
};

// Laid out as the title logo's parameters are.
class FTvTestFullscreenPS : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FTvTestFullscreenPS);
	SHADER_USE_PARAMETER_STRUCT(FTvTestFullscreenPS, FGlobalShader);

	BEGIN_SHADER_PARAMETER_STRUCT(FParameters, )
		SHADER_PARAMETER(float, ElapsedTime)
		SHADER_PARAMETER(FVector2f, Resolution)
		SHADER_PARAMETER_TEXTURE(Texture2D, Source)
		SHADER_PARAMETER_SAMPLER(SamplerState, SourceSampler)
		RENDER_TARGET_BINDING_SLOTS()
	END_SHADER_PARAMETER_STRUCT()
};

// Starts every test in the inline mode with an empty pass log; afterwards drains the
// render work, restores the hooks and expects no validation error.
class FRenderTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Starts the device (failing the test without one).
	void RequireDevice();

	int32 ValidationErrorsBefore = 0;
};

// A 32-bit float texture made from texels (row after row), uploaded.
UTexture2D* MakeFloatTexture(int32 SizeX, int32 SizeY, const TArray<FLinearColor>& Texels);
// An RTF_RGBA32f render target with unordered access, filled with Clear.
UTextureRenderTarget2D* MakeFloatTarget(int32 SizeX, int32 SizeY, const FLinearColor& Clear);
FRHITexture* RHIOf(const UTexture* Texture);

void ExpectColorNear(const FLinearColor& Actual, const FLinearColor& Expected, float Tolerance = 1e-5f);
