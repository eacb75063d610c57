/*
 * These declarations carry the ocean's spectrum update, inverse FFT stages, scale-and-permute step
 * and result packing to the render thread. Settings arrive as plain numbers and textures as render
 * resources, so no signature needs a UObject. Grid sizes are given as Log2N, where 8 stands for
 * 256 texels a side.
 */
#pragma once
// Render-thread bodies of the ocean's GPU commands. Each builds one graph with one pass.
#include "CoreMinimal.h"
#include "RHIDefinitions.h"

class FRHICommandListImmediate;
class FTextureResource;
class FTextureRenderTargetResource;

struct FOceanUpdateSpectrumValues
{
	double Time = 0.0;
	double LengthScale = 0.0;
	double Scale = 0.0;
	int32 DispersionRelationType = 0;
	double SpectrumGravity = 0.0;
	double MeanOceanDepth = 0.0;
	double SimulationSpeed = 0.0;
	uint32 Log2N = 0;
};

struct FOceanPackingValues
{
	uint32 Log2N = 0;
	double WaveChop = 0.0;
	double DeltaTime = 0.0;
	double FoamStrengthMultiplier = 0.0;
	double FoamStrengthOffset = 0.0;
	double FoamDecaySpeed = 0.0;
};

// Outputs is a reference to an array of exactly four pointers, so a call with another number of
// targets does not compile.
void ExecuteUpdateSpectrumTexture(FRHICommandListImmediate& RHICmdList, ERHIFeatureLevel::Type FeatureLevel,
                                  FTextureResource* Spectrum, FTextureResource* WaveData,
                                  FTextureRenderTargetResource* const (&Outputs)[4],
                                  const FOceanUpdateSpectrumValues& Values);

// One call runs a single stage along one axis. The butterfly table has one column per stage, so at
// Log2N 8 a full transform takes eight horizontal and eight vertical calls.
void ExecuteOceanIFFTPass(FRHICommandListImmediate& RHICmdList, ERHIFeatureLevel::Type FeatureLevel,
                          FTextureResource* Butterfly, FTextureRenderTargetResource* Source,
                          FTextureRenderTargetResource* Destination, uint32 Log2N, uint32 Stage, bool bHorizontal);

void ExecuteScaleAndPermuteIFFT(FRHICommandListImmediate& RHICmdList, ERHIFeatureLevel::Type FeatureLevel,
                                FTextureRenderTargetResource* Source, FTextureRenderTargetResource* Destination,
                                uint32 Log2N);

void ExecuteOceanFFTResultPacking(FRHICommandListImmediate& RHICmdList, ERHIFeatureLevel::Type FeatureLevel,
                                  FTextureRenderTargetResource* const (&Inputs)[4],
                                  FTextureRenderTargetResource* Displacement, FTextureRenderTargetResource* Derivatives,
                                  FTextureRenderTargetResource* Foam, const FOceanPackingValues& Values);
