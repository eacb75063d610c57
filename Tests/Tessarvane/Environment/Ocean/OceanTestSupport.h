#pragma once
// Shared by the ocean's tests: a fixture on the Vulkan device with the game's shader
// directory mapped, texture helpers and a CPU reference of the inverse DFT.
#include "../../../Support/RenderTestKit.h"
#include "CoreMinimal.h"
#include "Environment/Ocean.h"

#include <complex>
#include <vector>

// Maps the game's and the tests' shader directories and requires the device.
class FOceanGpuTest : public FRenderTestFixture
{
protected:
	void SetUp() override;
};

// Copies texels (row after row) into a float render target on the GPU; the size is a
// multiple of 8.
void FillTarget(UTextureRenderTarget2D* Target, const TArray<FLinearColor>& Texels);

// The texels of a CPU-written float texture, row after row.
TArray<FLinearColor> CpuTexels(UTexture2D* Texture);

using FComplexField = std::vector<std::complex<double>>; // N x N, index x + y·N

// f(x, y) = Σ F(u, v)·e^(+2πi(ux + vy)/N), unnormalised.
FComplexField DirectInverseDft(const FComplexField& Spectrum, int32 N);

// Fills a level with one ocean and the default player; the ocean is named "Ocean".
struct FLevelDescription;
void AddOceanToLevel(FLevelDescription& Level, const TArray<int32>& LengthScales, uint32 Log2N, uint32 Iterations);
