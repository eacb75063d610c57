#pragma once
// The CPU copies of the first cascade's packed displacement and derivatives, filled on the
// render thread and sampled on the game thread.
#include "CoreMinimal.h"
#include "Math/Vector4.h"
#include "Ocean.h"

#include <atomic>
#include <mutex>

class FRHIGPUTextureReadback;

struct FOceanReadbackRecord
{
	// Made by the first request on the render thread, then reused for the whole process.
	std::atomic<FRHIGPUTextureReadback*> Readback{nullptr};
	std::atomic<GPUReadbackState> State{GPUReadbackState::IDLE};
	std::atomic<bool> bValid{false};

	// Guards Front, NumTexels and Generation. Back belongs to the render thread's copy-out.
	mutable std::mutex Lock;
	TArray<FVector4f> Front;
	TArray<FVector4f> Back;
	int32 NumTexels = 0;
	// Bumped by every reset, so that a copy-out that straddles a reset is not published.
	uint64 Generation = 0;

	// IDLE, not valid, N² zero texels.
	void Reset(int32 InNumTexels);
};

extern FOceanReadbackRecord OceanDisplacementReadback;
extern FOceanReadbackRecord OceanDerivativesReadback;

// Render-thread bodies of the two "ReadbackTarget" commands.
class FTextureRenderTargetResource;
class FRHICommandListImmediate;
void ExecuteOceanTextureReadback(FRHICommandListImmediate& RHICmdList, FTextureRenderTargetResource* Target,
                                 FOceanReadbackRecord& Record);
void CopyOceanReadback(FOceanReadbackRecord& Record, uint32 Log2N);

// Texel index (column + row·N) that the sampler reads for a point in world centimetres on a
// tile of LengthScale metres.
int32 OceanSampleIndex(double X, double Y, double LengthScale, int32 N);
