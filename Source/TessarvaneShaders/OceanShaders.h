/*
 * Declares the parameter layout of each ocean compute pass and the functions that queue them. A
 * caller adds the spectrum update first, then the FFT stages along both axes, then the in-place
 * scale-permute pass, and last the packing into displacement, derivatives and foam. The textures
 * are graph resources, so the graph derives barriers and dependencies from the views named in the
 * parameter structs. The caller owns the choice of textures and must pass one Log2N throughout.
 */
#pragma once
// The ocean's global compute shaders and the builders that add their passes to a graph.
// Every pass runs 8 x 8 threads per group, one thread per texel, over (N/8, N/8, 1) groups.
#include "CoreMinimal.h"
#include "GlobalShader.h"
#include "RenderGraphBuilder.h"
#include "ShaderParameterStruct.h"

// Runs one FFT stage along one axis. It reads the previous stage's result from one texture and
// writes to another, guided by the butterfly texture and the stage index.
class FFastFourierTransformHorizontal : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FFastFourierTransformHorizontal);
	// Generates the constructor that binds the nested FParameters to the compiled shader, so the
	// struct must carry exactly that name.
	SHADER_USE_PARAMETER_STRUCT(FFastFourierTransformHorizontal, FGlobalShader);

	// Members are matched to the shader source by name, which is why some start in lower case.
	// Renaming one here without the shader breaks the binding.
	BEGIN_SHADER_PARAMETER_STRUCT(FParameters, )
		SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, ButterflyTexture)
		SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, PingPongSourceBuffer)
		SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, PingPongDestinationBuffer)
		SHADER_PARAMETER(int32, stage)
	END_SHADER_PARAMETER_STRUCT()
};

// A separate class is needed because a global shader class stands for one entry point. Its
// parameters are those of the horizontal pass, so a member added there appears in both.
class FFastFourierTransformVertical : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FFastFourierTransformVertical);
	using FParameters = FFastFourierTransformHorizontal::FParameters;
	// Finds FParameters through the alias above instead of a nested struct.
	SHADER_USE_PARAMETER_STRUCT(FFastFourierTransformVertical, FGlobalShader);
};

// Works on a single texture, read and written through the same unordered-access view. The builder
// refuses two different textures.
class FIFFTScalePermutePass : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FIFFTScalePermutePass);
	SHADER_USE_PARAMETER_STRUCT(FIFFTScalePermutePass, FGlobalShader);

	// The scale is an integer, and the builder fills it with the side length N.
	BEGIN_SHADER_PARAMETER_STRUCT(FParameters, )
		SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, FFTPingPongTexture)
		SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, FinalFFTTexture)
		SHADER_PARAMETER(int32, scale)
	END_SHADER_PARAMETER_STRUCT()
};

// The last step of the chain: four textures, each named for the two quantities it carries, go in,
// and the surface textures come out.
class FOceanFFTResultPacking : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FOceanFFTResultPacking);
	SHADER_USE_PARAMETER_STRUCT(FOceanFFTResultPacking, FGlobalShader);

	// The four inputs repeat the output names of the spectrum update, which shows which texture
	// goes where. Swapping two of them still compiles, since they all have the same type.
	BEGIN_SHADER_PARAMETER_STRUCT(FParameters, )
		SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, DisplacementXDisplacementY)
		SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, DisplacementZDerivativeXdx)
		SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, DerivativeYdxDerivativeZdx)
		SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, DerivativeYdyDerivativeZdy)
		SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, OutDisplacement)
		SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, OutDerivatives)
		SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, OutFoam)
		SHADER_PARAMETER(float, waveChop)
		SHADER_PARAMETER(float, deltaTime)
		SHADER_PARAMETER(float, foamStrengthMultiplier)
		SHADER_PARAMETER(float, foamStrengthOffset)
		SHADER_PARAMETER(float, foamDecaySpeed)
	END_SHADER_PARAMETER_STRUCT()
};

// The only pass here that takes a time; the later ones work on what it wrote.
class FUpdateSpectrumTexture : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FUpdateSpectrumTexture);
	SHADER_USE_PARAMETER_STRUCT(FUpdateSpectrumTexture, FGlobalShader);

	// Floats here, doubles in the builder's signature: the builder narrows them.
	BEGIN_SHADER_PARAMETER_STRUCT(FParameters, )
		SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, InInitialSpectrumTex)
		SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, InInitialSpectrumWaveData)
		SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, DisplacementXDisplacementY)
		SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, DisplacementZDerivativeXdx)
		SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, DerivativeYdxDerivativeZdx)
		SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, DerivativeYdyDerivativeZdy)
		SHADER_PARAMETER(float, time)
		SHADER_PARAMETER(float, lengthScale)
		SHADER_PARAMETER(float, scale)
		SHADER_PARAMETER(int32, dispersionRelationType)
		SHADER_PARAMETER(float, spectrumGravity)
		SHADER_PARAMETER(float, meanOceanDepth)
		SHADER_PARAMETER(float, simulationSpeed)
	END_SHADER_PARAMETER_STRUCT()
};

// The texture arguments all share one type, so the compiler cannot catch a wrong order. Inputs
// come first, then the four outputs.
void AddUpdateSpectrumTexturePass(FRDGBuilder& GraphBuilder, FGlobalShaderMap* ShaderMap, FRDGTextureRef Spectrum,
                                  FRDGTextureRef WaveData, FRDGTextureRef OutDisplacementXDisplacementY,
                                  FRDGTextureRef OutDisplacementZDerivativeXdx,
                                  FRDGTextureRef OutDerivativeYdxDerivativeZdx,
                                  FRDGTextureRef OutDerivativeYdyDerivativeZdy, double Time, double LengthScale,
                                  double Scale, int32 DispersionRelationType, double SpectrumGravity,
                                  double MeanOceanDepth, double SimulationSpeed, uint32 Log2N);

// Stage picks the step of the transform and bHorizontal the axis. Source and Destination must
// differ, and they change places from one stage to the next.
void AddFastFourierTransformPass(FRDGBuilder& GraphBuilder, FGlobalShaderMap* ShaderMap, FRDGTextureRef Butterfly,
                                 FRDGTextureRef Source, FRDGTextureRef Destination, uint32 Log2N, uint32 Stage,
                                 bool bHorizontal);

// Input and Output must be the same texture; otherwise an error is logged and no pass is added.
void AddIFFTScalePermutePass(FRDGBuilder& GraphBuilder, FGlobalShaderMap* ShaderMap, FRDGTextureRef Input,
                             FRDGTextureRef Output, uint32 Log2N);

// DeltaTime is the step since the last update, unlike the running Time of the spectrum pass.
void AddOceanFFTResultPackingPass(FRDGBuilder& GraphBuilder, FGlobalShaderMap* ShaderMap,
                                  FRDGTextureRef DisplacementXDisplacementY,
                                  FRDGTextureRef DisplacementZDerivativeXdx,
                                  FRDGTextureRef DerivativeYdxDerivativeZdx,
                                  FRDGTextureRef DerivativeYdyDerivativeZdy, FRDGTextureRef OutDisplacement,
                                  FRDGTextureRef OutDerivatives, FRDGTextureRef OutFoam, uint32 Log2N, double WaveChop,
                                  double DeltaTime, double FoamStrengthMultiplier, double FoamStrengthOffset,
                                  double FoamDecaySpeed);
