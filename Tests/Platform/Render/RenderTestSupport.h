#pragma once
// Shared by the render layer's tests: the test shaders and a fixture that starts the
// device and checks that the validation layers saw nothing wrong.

#include "../../Support/RenderTestKit.h"
#include "CoreMinimal.h"
#include "GlobalShader.h"
#include "RenderGraphBuilder.h"
#include "RenderGraphUtils.h"
#include "ShaderParameterStruct.h"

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

class FRenderTest : public FRenderTestFixture
{
protected:
	// Starts the device (failing the test without one).
	void RequireDevice();
};
