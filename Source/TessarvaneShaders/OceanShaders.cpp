/*
 * Registers the ocean's compute shaders and adds their passes to a render graph. Each builder only
 * records work: it binds graph textures, fills a parameter block and queues one dispatch, which
 * runs when the graph executes. The spectrum pass writes four textures under the names that the
 * packing pass reads, and the inverse FFT stages and the scale-permute pass work on textures
 * between those two ends. All builders share one group-count rule and one set of pass flags, so
 * they must be given the same Log2N for the same textures.
 */
#include "OceanShaders.h"

#include "RenderGraphUtils.h"

// Both FFT directions live in one source file and differ by entry point. The entry names are plain
// strings, so a rename in the shader source must be repeated here.
IMPLEMENT_GLOBAL_SHADER(FFastFourierTransformHorizontal, "/TessarvaneShaders/Private/FastFourierTransform.usf",
                        "HorizontalIFFTPass", SF_Compute);
IMPLEMENT_GLOBAL_SHADER(FFastFourierTransformVertical, "/TessarvaneShaders/Private/FastFourierTransform.usf",
                        "VerticalIFFTPass", SF_Compute);
// The virtual path begins with the prefix that the shader module maps to the project's Shaders
// folder; without that mapping the source cannot be found.
IMPLEMENT_GLOBAL_SHADER(FIFFTScalePermutePass, "/TessarvaneShaders/Private/IFFTScalePermutePass.usf",
                        "IFFTScalePermutePass", SF_Compute);
IMPLEMENT_GLOBAL_SHADER(FOceanFFTResultPacking, "/TessarvaneShaders/Private/OceanFFTResultPacking.usf",
                        "OceanFFTResultPacking", SF_Compute);
IMPLEMENT_GLOBAL_SHADER(FUpdateSpectrumTexture, "/TessarvaneShaders/Private/UpdateSpectrumTexture.usf",
                        "UpdateSpectrumTexture", SF_Compute);

namespace
{
// One thread per texel in 8 x 8 groups; below 8 texels a side nothing is dispatched.
FIntVector OceanGroupCount(uint32 Log2N)
{
	// The side is a power of two by construction: Log2N = 9 gives N = 512.
	const int32 N = 1 << Log2N;
	// Powers of two from 8 upwards divide without remainder, so no edge texels are missed. For N =
	// 512 this is 64 groups a side, and 64 x 8 = 512 threads cover each row.
	const int32 Groups = N / 8;
	return FIntVector(Groups, Groups, 1);
}

// The graph drops passes whose outputs nothing in it reads. NeverCull keeps these running even
// when their results are used only outside the graph or in a later frame.
constexpr ERDGPassFlags OceanPassFlags = ERDGPassFlags::Compute | ERDGPassFlags::NeverCull;
}

// The two initial spectrum textures are only read, and the four outputs are only written. Since
// the initial data is never changed, the waves can be computed for whatever Time the caller
// passes.
void AddUpdateSpectrumTexturePass(FRDGBuilder& GraphBuilder, FGlobalShaderMap* ShaderMap, FRDGTextureRef Spectrum,
                                  FRDGTextureRef WaveData, FRDGTextureRef OutDisplacementXDisplacementY,
                                  FRDGTextureRef OutDisplacementZDerivativeXdx,
                                  FRDGTextureRef OutDerivativeYdxDerivativeZdx,
                                  FRDGTextureRef OutDerivativeYdyDerivativeZdy, double Time, double LengthScale,
                                  double Scale, int32 DispersionRelationType, double SpectrumGravity,
                                  double MeanOceanDepth, double SimulationSpeed, uint32 Log2N)
{
	RDG_EVENT_SCOPE(GraphBuilder, "UpdateSpectrumTexture");
	TShaderMapRef<FUpdateSpectrumTexture> Shader(ShaderMap);
	// The graph owns this block and keeps it alive until the pass has run, so it must not be a
	// local variable or be freed here.
	auto* Parameters = GraphBuilder.AllocParameters<FUpdateSpectrumTexture::FParameters>();
	Parameters->InInitialSpectrumTex = GraphBuilder.CreateSRV(FRDGTextureSRVDesc::Create(Spectrum));
	Parameters->InInitialSpectrumWaveData = GraphBuilder.CreateSRV(FRDGTextureSRVDesc::Create(WaveData));
	Parameters->DisplacementXDisplacementY = GraphBuilder.CreateUAV(OutDisplacementXDisplacementY);
	Parameters->DisplacementZDerivativeXdx = GraphBuilder.CreateUAV(OutDisplacementZDerivativeXdx);
	Parameters->DerivativeYdxDerivativeZdx = GraphBuilder.CreateUAV(OutDerivativeYdxDerivativeZdx);
	Parameters->DerivativeYdyDerivativeZdy = GraphBuilder.CreateUAV(OutDerivativeYdyDerivativeZdy);
	// Shader parameters are 32-bit, so the callers' doubles are narrowed here, at the last step.
	Parameters->time = static_cast<float>(Time);
	Parameters->lengthScale = static_cast<float>(LengthScale);
	Parameters->scale = static_cast<float>(Scale);
	Parameters->dispersionRelationType = DispersionRelationType;
	Parameters->spectrumGravity = static_cast<float>(SpectrumGravity);
	Parameters->meanOceanDepth = static_cast<float>(MeanOceanDepth);
	Parameters->simulationSpeed = static_cast<float>(SimulationSpeed);
	FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("UpdateSpectrumTexture"), OceanPassFlags, Shader,
	                             Parameters, OceanGroupCount(Log2N));
}

// One call adds one stage along one axis, so a transform of several stages needs several calls.
// Source is bound for reading and Destination for writing in the same pass, so they must be
// different textures; the caller swaps them between stages.
void AddFastFourierTransformPass(FRDGBuilder& GraphBuilder, FGlobalShaderMap* ShaderMap, FRDGTextureRef Butterfly,
                                 FRDGTextureRef Source, FRDGTextureRef Destination, uint32 Log2N, uint32 Stage,
                                 bool bHorizontal)
{
	RDG_EVENT_SCOPE(GraphBuilder, "FastFourierTransform");
	// The vertical shader aliases the horizontal one's parameter struct, so this one block serves
	// either branch below.
	auto* Parameters = GraphBuilder.AllocParameters<FFastFourierTransformHorizontal::FParameters>();
	Parameters->ButterflyTexture = GraphBuilder.CreateSRV(FRDGTextureSRVDesc::Create(Butterfly));
	Parameters->PingPongSourceBuffer = GraphBuilder.CreateSRV(FRDGTextureSRVDesc::Create(Source));
	Parameters->PingPongDestinationBuffer = GraphBuilder.CreateUAV(Destination);
	Parameters->stage = static_cast<int32>(Stage);
	// The direction is a choice between two shader classes, not a parameter, because each entry
	// point is compiled as a shader of its own.
	if (bHorizontal)
	{
		TShaderMapRef<FFastFourierTransformHorizontal> Shader(ShaderMap);
		FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("HorizontalIFFTPass"), OceanPassFlags, Shader,
		                             Parameters, OceanGroupCount(Log2N));
	}
	else
	{
		TShaderMapRef<FFastFourierTransformVertical> Shader(ShaderMap);
		FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("VerticalIFFTPass"), OceanPassFlags, Shader,
		                             Parameters, OceanGroupCount(Log2N));
	}
}

void AddIFFTScalePermutePass(FRDGBuilder& GraphBuilder, FGlobalShaderMap* ShaderMap, FRDGTextureRef Input,
                             FRDGTextureRef Output, uint32 Log2N)
{
	RDG_EVENT_SCOPE(GraphBuilder, "IFFTScalePermutePass");
	// Input is used for this check alone. On a mismatch the error is logged and no pass is added,
	// so both textures keep what they held and the caller gets no return value to tell it so.
	if (Input != Output)
	{
		UE_LOG(LogTemp, Error, TEXT("IFFTScalePermutePass: the pass runs in place; source and destination must be one texture."));
		return;
	}
	TShaderMapRef<FIFFTScalePermutePass> Shader(ShaderMap);
	auto* Parameters = GraphBuilder.AllocParameters<FIFFTScalePermutePass::FParameters>();
	// In place through the unordered-access view alone (see the shader source).
	Parameters->FinalFFTTexture = GraphBuilder.CreateUAV(Output);
	// The shader receives the side length and not its logarithm: Log2N = 8 gives 256.
	Parameters->scale = 1 << Log2N;
	FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("IFFTScalePermutePass"), OceanPassFlags, Shader,
	                             Parameters, OceanGroupCount(Log2N));
}

// Takes the four transformed textures as read-only inputs and condenses them into three outputs.
// It must be added after the passes that write those inputs, because the graph orders dependent
// work by the order in which passes are added.
void AddOceanFFTResultPackingPass(FRDGBuilder& GraphBuilder, FGlobalShaderMap* ShaderMap,
                                  FRDGTextureRef DisplacementXDisplacementY,
                                  FRDGTextureRef DisplacementZDerivativeXdx,
                                  FRDGTextureRef DerivativeYdxDerivativeZdx,
                                  FRDGTextureRef DerivativeYdyDerivativeZdy, FRDGTextureRef OutDisplacement,
                                  FRDGTextureRef OutDerivatives, FRDGTextureRef OutFoam, uint32 Log2N, double WaveChop,
                                  double DeltaTime, double FoamStrengthMultiplier, double FoamStrengthOffset,
                                  double FoamDecaySpeed)
{
	RDG_EVENT_SCOPE(GraphBuilder, "OceanFFTResultPacking");
	TShaderMapRef<FOceanFFTResultPacking> Shader(ShaderMap);
	auto* Parameters = GraphBuilder.AllocParameters<FOceanFFTResultPacking::FParameters>();
	Parameters->DisplacementXDisplacementY = GraphBuilder.CreateSRV(FRDGTextureSRVDesc::Create(DisplacementXDisplacementY));
	Parameters->DisplacementZDerivativeXdx = GraphBuilder.CreateSRV(FRDGTextureSRVDesc::Create(DisplacementZDerivativeXdx));
	Parameters->DerivativeYdxDerivativeZdx = GraphBuilder.CreateSRV(FRDGTextureSRVDesc::Create(DerivativeYdxDerivativeZdx));
	Parameters->DerivativeYdyDerivativeZdy = GraphBuilder.CreateSRV(FRDGTextureSRVDesc::Create(DerivativeYdyDerivativeZdy));
	Parameters->OutDisplacement = GraphBuilder.CreateUAV(OutDisplacement);
	Parameters->OutDerivatives = GraphBuilder.CreateUAV(OutDerivatives);
	Parameters->OutFoam = GraphBuilder.CreateUAV(OutFoam);
	Parameters->waveChop = static_cast<float>(WaveChop);
	Parameters->deltaTime = static_cast<float>(DeltaTime);
	Parameters->foamStrengthMultiplier = static_cast<float>(FoamStrengthMultiplier);
	Parameters->foamStrengthOffset = static_cast<float>(FoamStrengthOffset);
	Parameters->foamDecaySpeed = static_cast<float>(FoamDecaySpeed);
	// The group count follows Log2N and not the output textures, so the three outputs need at
	// least N texels a side to receive each thread's result.
	FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("OceanFFTResultPacking"), OceanPassFlags, Shader,
	                             Parameters, OceanGroupCount(Log2N));
}
