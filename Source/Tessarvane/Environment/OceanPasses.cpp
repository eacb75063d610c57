/*
 * Hands the ocean's compute work from the game thread to the render thread. Each Enqueue method
 * gathers render resources and copies plain settings on the game thread, then queues a command
 * that calls the matching Execute function, which builds and runs a render graph holding a single
 * pass. Commands run in the order they were queued, so each pass can rely on the textures written
 * by the one before. Readiness is checked twice: resource pointers before queueing, and the RHI
 * textures behind them on the render thread.
 */
#include "Ocean.h"
#include "OceanPasses.h"

#include "Engine/World.h"
#include "GlobalShader.h"
#include "OceanShaders.h"
#include "RenderGraphBuilder.h"
#include "RenderingThread.h"
#include "TextureResource.h"

#include <array>

namespace
{
// The platform renders every world at the device's feature level.
ERHIFeatureLevel::Type OceanFeatureLevel(const UObject*) { return GMaxRHIFeatureLevel; }

// For the game thread only. Gives null both for a null target and for one whose resource does not
// exist, so callers need a single test.
FTextureRenderTargetResource* TargetResource(const UTextureRenderTarget2D* Target)
{
	return Target ? Target->GameThread_GetRenderTargetResource() : nullptr;
}

// Wraps a texture that outlives the graph, so its contents carry over from one pass's graph to the
// next. Resource is dereferenced unchecked: call HasRHI on it first.
FRDGTextureRef Register(FRDGBuilder& GraphBuilder, FTextureResource* Resource, const TCHAR* Name)
{
	return GraphBuilder.RegisterExternalTexture(CreateRenderTarget(Resource->GetTextureRHI(), Name));
}

// Belongs on the render thread: a resource object can exist before its RHI texture has been
// created there.
bool HasRHI(const FTextureResource* Resource) { return Resource && Resource->GetTextureRHI(); }

// The four spectrum targets the update pass writes and the packing pass reads.
std::array<FTextureRenderTargetResource*, 4> SpectrumResources(const UWaveCascade& Cascade)
{
	// The order is a contract: the update pass writes these slots and the packing pass reads them
	// by position, so a swap here must be matched in both.
	return {TargetResource(Cascade.finalDisplacementXDisplacementY),
	        TargetResource(Cascade.finalDisplacementZDerivativeXdx),
	        TargetResource(Cascade.finalDerivativeYdxDerivativeZdx),
	        TargetResource(Cascade.finalDerivativeYdyDerivativeZdy)};
}
}

void UWaveCascade::EnqueueUpdateSpectrumTexture()
{
	// Covers a caller that has not made the spectrum yet. Making it can fail, so both textures are
	// tested again below.
	if (!initialSpectrumTexture) GenerateInitialSpectrum();
	const AOcean* Ocean = ownerOcean.Get();
	if (!Ocean || !initialSpectrumTexture || !initialSpectrumWaveData) return;
	const ERHIFeatureLevel::Type FeatureLevel = OceanFeatureLevel(Ocean);
	FTextureResource* Spectrum = initialSpectrumTexture->GetResource();
	FTextureResource* WaveData = initialSpectrumWaveData->GetResource();
	const std::array<FTextureRenderTargetResource*, 4> Outputs = SpectrumResources(*this);
	if (!Spectrum || !WaveData || !Outputs[0] || !Outputs[1] || !Outputs[2] || !Outputs[3]) return;

	// Everything the pass needs is copied into Values, so the render thread never reads the ocean
	// actor, whose properties may change or which may be gone by the time the command runs.
	FOceanUpdateSpectrumValues Values;
	Values.Time = Ocean->oceanTime;
	Values.LengthScale = lengthScale;
	// The side length as a number, next to its exponent in Log2N: 256 and 8 at the default scale.
	Values.Scale = static_cast<double>(Ocean->GetTextureSize());
	Values.DispersionRelationType = static_cast<int32>(Ocean->dispersionRelationType);
	Values.SpectrumGravity = Ocean->spectrumGravity;
	Values.MeanOceanDepth = Ocean->meanOceanDepth;
	Values.SimulationSpeed = Ocean->simulationSpeed;
	Values.Log2N = Ocean->scaleAsPowerOf2;
	ENQUEUE_RENDER_COMMAND(UpdateSpectrumTexture)(
		[FeatureLevel, Spectrum, WaveData, Outputs, Values](FRHICommandListImmediate& RHICmdList) {
			// The Execute function takes a reference to a plain array of four, which a std::array
			// cannot bind to.
			FTextureRenderTargetResource* const Targets[4] = {Outputs[0], Outputs[1], Outputs[2], Outputs[3]};
			ExecuteUpdateSpectrumTexture(RHICmdList, FeatureLevel, Spectrum, WaveData, Targets, Values);
		});
}

// Runs on the render thread. If any of the six textures is missing the whole pass is dropped, and
// the outputs keep what they held.
void ExecuteUpdateSpectrumTexture(FRHICommandListImmediate& RHICmdList, ERHIFeatureLevel::Type FeatureLevel,
                                  FTextureResource* Spectrum, FTextureResource* WaveData,
                                  FTextureRenderTargetResource* const (&Outputs)[4],
                                  const FOceanUpdateSpectrumValues& Values)
{
	if (!HasRHI(Spectrum) || !HasRHI(WaveData)) return;
	for (FTextureRenderTargetResource* Output : Outputs)
		if (!HasRHI(Output)) return;
	// The calls below only record work; nothing reaches the GPU until Execute.
	FRDGBuilder GraphBuilder(RHICmdList);
	FGlobalShaderMap* ShaderMap = GetGlobalShaderMap(FeatureLevel);
	FRDGTextureRef SpectrumTexture = Register(GraphBuilder, Spectrum, TEXT("InitialSpectrumTexture"));
	FRDGTextureRef WaveTexture = Register(GraphBuilder, WaveData, TEXT("InitialWaveDataTexture"));
	FRDGTextureRef Out0 = Register(GraphBuilder, Outputs[0], TEXT("finalDisplacementXDisplacementYResource"));
	FRDGTextureRef Out1 = Register(GraphBuilder, Outputs[1], TEXT("finalDisplacementZDerivativeXdxResource"));
	FRDGTextureRef Out2 = Register(GraphBuilder, Outputs[2], TEXT("finalDerivativeYdxDerivativeZdxResource"));
	FRDGTextureRef Out3 = Register(GraphBuilder, Outputs[3], TEXT("finalDerivativeYdyDerivativeZdyResource"));
	AddUpdateSpectrumTexturePass(GraphBuilder, ShaderMap, SpectrumTexture, WaveTexture, Out0, Out1, Out2, Out3,
	                             Values.Time, Values.LengthScale, Values.Scale, Values.DispersionRelationType,
	                             Values.SpectrumGravity, Values.MeanOceanDepth, Values.SimulationSpeed, Values.Log2N);
	GraphBuilder.Execute();
}

// Tick asks this once per frame before queueing any cascade, and RunIFFTStages asks again for
// callers that come another way.
bool AOcean::CanRunIFFT() const
{
	return butterflyTexture && butterflyTexture->GetResource() && TargetResource(FFTPingPongTarget);
}

// Transforms Texture in place: log2N horizontal stages, then log2N vertical ones, each reading one
// of the two textures and writing the other. At 256 texels that is 16 stages: the first reads
// Texture and writes the ping-pong target, and the sixteenth writes Texture again.
void AOcean::RunIFFTStages(UTextureRenderTarget2D* Texture)
{
	// Count is raised before it is compared, so a cap of zero would never match below and all the
	// stages would run; it is handled here to mean none.
	if (iterationBreakNum == 0) return;
	// Every stage needs all three: with a stage left out, the permute would pass an
	// un-transformed spectrum on as heights.
	if (!CanRunIFFT() || !TargetResource(Texture)) return;
	UTextureRenderTarget2D* const PingPong = FFTPingPongTarget;
	const uint32 Log2N = scaleAsPowerOf2;
	uint32 Count = 0;
	bool bFromTexture = true; // the next stage reads Texture and writes the ping-pong target
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		const bool bHorizontal = Pass == 0;
		for (uint32 Stage = 0; Stage < Log2N; ++Stage)
		{
			if (bFromTexture)
				EnqueueOceanIFFTPass(Texture, PingPong, Stage, bHorizontal);
			else
				EnqueueOceanIFFTPass(PingPong, Texture, Stage, bHorizontal);
			// Swaps the roles, so the next stage reads what this one has just written. The flag
			// carries over from the horizontal to the vertical pass.
			bFromTexture = !bFromTexture;
			// Reaching the cap also skips the final scale and permute. With 16 stages, a cap of 16
			// still returns here, and 17 is the least that finishes the transform. A stop after an
			// odd count leaves the newest result in the ping-pong target, not in Texture.
			if (++Count == iterationBreakNum) return;
		}
	}
	// 2·log2N stages is even, so the last one wrote Texture.
	EnqueueScaleAndPermuteIFFT(Texture, Texture);
}

// Queues one butterfly stage. Stage counts from 0 within each direction, and bHorizontal tells the
// two runs apart.
void AOcean::EnqueueOceanIFFTPass(UTextureRenderTarget2D* Source, UTextureRenderTarget2D* Destination, uint32 Stage,
                                  bool bHorizontal)
{
	const ERHIFeatureLevel::Type FeatureLevel = OceanFeatureLevel(this);
	FTextureResource* Butterfly = butterflyTexture ? butterflyTexture->GetResource() : nullptr;
	FTextureRenderTargetResource* SourceResource = TargetResource(Source);
	FTextureRenderTargetResource* DestinationResource = TargetResource(Destination);
	// A stage dropped here would go unnoticed by the stages after it, which is why RunIFFTStages
	// checks the same resources before it starts.
	if (!Butterfly || !SourceResource || !DestinationResource) return;
	const uint32 Log2N = scaleAsPowerOf2;
	// Stage and bHorizontal are captured by value, so each queued command keeps its own pair while
	// the loop moves on.
	ENQUEUE_RENDER_COMMAND(OceanIFFTPass)(
		[FeatureLevel, Butterfly, SourceResource, DestinationResource, Log2N, Stage,
	     bHorizontal](FRHICommandListImmediate& RHICmdList) {
			ExecuteOceanIFFTPass(RHICmdList, FeatureLevel, Butterfly, SourceResource, DestinationResource, Log2N, Stage,
			                     bHorizontal);
		});
}

// Source and Destination must be different textures, as the stage reads one while it writes the
// other.
void ExecuteOceanIFFTPass(FRHICommandListImmediate& RHICmdList, ERHIFeatureLevel::Type FeatureLevel,
                          FTextureResource* Butterfly, FTextureRenderTargetResource* Source,
                          FTextureRenderTargetResource* Destination, uint32 Log2N, uint32 Stage, bool bHorizontal)
{
	if (!HasRHI(Butterfly) || !HasRHI(Source) || !HasRHI(Destination)) return;
	FRDGBuilder GraphBuilder(RHICmdList);
	FGlobalShaderMap* ShaderMap = GetGlobalShaderMap(FeatureLevel);
	FRDGTextureRef ButterflyTexture = Register(GraphBuilder, Butterfly, TEXT("ButterflyTexture"));
	FRDGTextureRef SourceTexture = Register(GraphBuilder, Source, TEXT("PingPongSourceRT"));
	FRDGTextureRef DestinationTexture = Register(GraphBuilder, Destination, TEXT("PingPongDestinationRT"));
	AddFastFourierTransformPass(GraphBuilder, ShaderMap, ButterflyTexture, SourceTexture, DestinationTexture, Log2N,
	                            Stage, bHorizontal);
	GraphBuilder.Execute();
}

// Closes a complete transform. RunIFFTStages passes the same texture as Source and Destination, so
// the pass has to work in place.
void AOcean::EnqueueScaleAndPermuteIFFT(UTextureRenderTarget2D* Source, UTextureRenderTarget2D* Destination)
{
	const ERHIFeatureLevel::Type FeatureLevel = OceanFeatureLevel(this);
	FTextureRenderTargetResource* SourceResource = TargetResource(Source);
	FTextureRenderTargetResource* DestinationResource = TargetResource(Destination);
	if (!SourceResource || !DestinationResource) return;
	const uint32 Log2N = scaleAsPowerOf2;
	ENQUEUE_RENDER_COMMAND(ScaleAndPermuteIFFT)(
		[FeatureLevel, SourceResource, DestinationResource, Log2N](FRHICommandListImmediate& RHICmdList) {
			ExecuteScaleAndPermuteIFFT(RHICmdList, FeatureLevel, SourceResource, DestinationResource, Log2N);
		});
}

void ExecuteScaleAndPermuteIFFT(FRHICommandListImmediate& RHICmdList, ERHIFeatureLevel::Type FeatureLevel,
                                FTextureRenderTargetResource* Source, FTextureRenderTargetResource* Destination,
                                uint32 Log2N)
{
	// With one texture in both roles, these two tests look at the same RHI texture.
	if (!HasRHI(Source) || !HasRHI(Destination)) return;
	FRDGBuilder GraphBuilder(RHICmdList);
	FGlobalShaderMap* ShaderMap = GetGlobalShaderMap(FeatureLevel);
	FRDGTextureRef DestinationTexture = Register(GraphBuilder, Destination, TEXT("FFTOutputTargetRT"));
	FRDGTextureRef SourceTexture = Register(GraphBuilder, Source, TEXT("FFTInputTargetRT"));
	AddIFFTScalePermutePass(GraphBuilder, ShaderMap, SourceTexture, DestinationTexture, Log2N);
	GraphBuilder.Execute();
}

// Combines the four transformed targets into displacement, derivatives and foam. It must be queued
// after all four RunIFFTStages calls of this cascade, or it would pack spectra instead of heights.
void UWaveCascade::EnqueueOceanFFTResultPacking()
{
	const AOcean* Ocean = ownerOcean.Get();
	if (!Ocean) return;
	const ERHIFeatureLevel::Type FeatureLevel = OceanFeatureLevel(Ocean);
	const std::array<FTextureRenderTargetResource*, 4> Inputs = SpectrumResources(*this);
	FTextureRenderTargetResource* Displacement = TargetResource(finalFFTDisplacement);
	FTextureRenderTargetResource* Derivatives = TargetResource(finalFFTDerivatives);
	FTextureRenderTargetResource* Foam = TargetResource(foamTarget);
	// All seven resources are needed; if one is missing nothing is queued and the packed textures
	// stay as they were.
	if (!Inputs[0] || !Inputs[1] || !Inputs[2] || !Inputs[3] || !Displacement || !Derivatives || !Foam) return;

	const UWorld* World = Ocean->GetWorld();
	FOceanPackingValues Values;
	Values.Log2N = Ocean->scaleAsPowerOf2;
	Values.WaveChop = Ocean->waveChop;
	// The step is scaled by simulationSpeed here: a 0.02 second frame at speed 2 gives 0.04. The
	// spectrum update instead receives oceanTime unscaled with the speed beside it. Without a
	// world the step is zero.
	Values.DeltaTime = static_cast<double>(World ? World->GetDeltaSeconds() : 0.0f) * Ocean->simulationSpeed;
	Values.FoamStrengthMultiplier = Ocean->foamStrengthMultiplier;
	Values.FoamStrengthOffset = Ocean->foamStrengthOffset;
	Values.FoamDecaySpeed = Ocean->foamDecaySpeed;
	ENQUEUE_RENDER_COMMAND(OceanFFTResultPacking)(
		[FeatureLevel, Inputs, Displacement, Derivatives, Foam, Values](FRHICommandListImmediate& RHICmdList) {
			FTextureRenderTargetResource* const Sources[4] = {Inputs[0], Inputs[1], Inputs[2], Inputs[3]};
			ExecuteOceanFFTResultPacking(RHICmdList, FeatureLevel, Sources, Displacement, Derivatives, Foam, Values);
		});
}

// The render-thread half of the packing. Inputs must be in the order SpectrumResources gives,
// since they are handed to the pass by position.
void ExecuteOceanFFTResultPacking(FRHICommandListImmediate& RHICmdList, ERHIFeatureLevel::Type FeatureLevel,
                                  FTextureRenderTargetResource* const (&Inputs)[4],
                                  FTextureRenderTargetResource* Displacement, FTextureRenderTargetResource* Derivatives,
                                  FTextureRenderTargetResource* Foam, const FOceanPackingValues& Values)
{
	for (FTextureRenderTargetResource* Input : Inputs)
		if (!HasRHI(Input)) return;
	if (!HasRHI(Displacement) || !HasRHI(Derivatives) || !HasRHI(Foam)) return;
	FRDGBuilder GraphBuilder(RHICmdList);
	FGlobalShaderMap* ShaderMap = GetGlobalShaderMap(FeatureLevel);
	FRDGTextureRef In0 = Register(GraphBuilder, Inputs[0], TEXT("finalDisplacementXDisplacementYResource"));
	FRDGTextureRef In1 = Register(GraphBuilder, Inputs[1], TEXT("finalDisplacementZDerivativeXdxResource"));
	FRDGTextureRef In2 = Register(GraphBuilder, Inputs[2], TEXT("finalDerivativeYdxDerivativeZdxResource"));
	FRDGTextureRef In3 = Register(GraphBuilder, Inputs[3], TEXT("finalDerivativeYdyDerivativeZdyResource"));
	FRDGTextureRef OutDisplacement = Register(GraphBuilder, Displacement, TEXT("OutputDisplacement"));
	FRDGTextureRef OutDerivatives = Register(GraphBuilder, Derivatives, TEXT("OutputDerivativesDX"));
	// The text is just the graph's label for the texture; what is bound here is the cascade's
	// foamTarget.
	FRDGTextureRef OutFoam = Register(GraphBuilder, Foam, TEXT("OutputDerivativesDY"));
	AddOceanFFTResultPackingPass(GraphBuilder, ShaderMap, In0, In1, In2, In3, OutDisplacement, OutDerivatives, OutFoam,
	                             Values.Log2N, Values.WaveChop, Values.DeltaTime, Values.FoamStrengthMultiplier,
	                             Values.FoamStrengthOffset, Values.FoamDecaySpeed);
	GraphBuilder.Execute();
}
