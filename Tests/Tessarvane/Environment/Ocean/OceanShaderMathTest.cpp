/*
 * Runs the ocean's spectrum update and result packing passes on the render thread and compares the
 * pixels read back with the same formulas worked out on the CPU. Each of these two tests fills its
 * inputs from fixed seeds, gathers the render resources, enqueues the pass and then reads its
 * targets. A third test runs a whole ocean in a level and examines the final fields instead.
 * Complex values travel as pairs of channels, two to a texel, real part first.
 */
#include "Engine/LevelDescription.h"
#include "Environment/Ocean.h"
#include "Environment/OceanPasses.h"
#include "OceanTestSupport.h"
#include "Testing/EngineTestKit.h"
#include "TextureResource.h"
#include "UObject/UObjectGlobals.h"

#include <cmath>
#include <complex>
#include <random>

namespace
{
class OceanShaderMath : public FOceanGpuTest
{
};

using FTexels = TArray<FLinearColor>;
using FC = std::complex<double>;

FTextureRenderTargetResource* ResourceOf(UTextureRenderTarget2D* Target)
{
	return Target->GameThread_GetRenderTargetResource();
}

// The generator is local, so the same count, seed and range give the same field on each run.
// Channels lie between −Range and Range.
FTexels RandomField(int32 Count, uint32 Seed, float Range)
{
	std::mt19937 Generator(Seed);
	std::uniform_real_distribution<float> Uniform(-Range, Range);
	FTexels Out;
	for (int32 I = 0; I < Count; ++I)
		Out.Add(FLinearColor(Uniform(Generator), Uniform(Generator), Uniform(Generator), Uniform(Generator)));
	return Out;
}

void ExpectComplex(float Re, float Im, const FC& Expected, double Tolerance, const char* What, int32 Index)
{
	EXPECT_NEAR(Re, Expected.real(), Tolerance) << What << " at " << Index;
	EXPECT_NEAR(Im, Expected.imag(), Tolerance) << What << " at " << Index;
}
}

TEST_F(OceanShaderMath, SpectrumUpdateFollowsItsFormula)
{
	constexpr int32 N = 16;
	const FTexels Spectrum = RandomField(N * N, 5, 2.0f);
	FTexels Wave = RandomField(N * N, 6, 1.5f);
	for (FLinearColor& W : Wave)
	{
		// B must be 1/|k| for the vector in R and G, because the formula uses it to normalise k. A
		// is the angular frequency, made non-negative and at most 4.5.
		W.B = 1.0f / std::sqrt(W.R * W.R + W.G * W.G);
		W.A = std::abs(W.A) * 3.0f;
	}
	UTexture2D* SpectrumTexture = MakeFloatTexture(N, N, Spectrum);
	UTexture2D* WaveTexture = MakeFloatTexture(N, N, Wave);
	UTextureRenderTarget2D* Out[4];
	// Starting at 9 exposes a texel that the pass fails to write, above all in the row and column
	// that must come out zero.
	for (UTextureRenderTarget2D*& Target : Out) Target = MakeFloatTarget(N, N, FLinearColor(9.0f, 9.0f, 9.0f, 9.0f));

	FOceanUpdateSpectrumValues Values;
	Values.Time = 1.75;
	Values.LengthScale = 2.5; // a factor π/L near 1 keeps the tolerances meaningful
	Values.Scale = N;
	Values.SpectrumGravity = 9.8;
	Values.MeanOceanDepth = 100.0;
	Values.SimulationSpeed = 0.8;
	Values.Log2N = 4;
	FTextureResource* S = SpectrumTexture->GetResource();
	FTextureResource* W = WaveTexture->GetResource();
	FTextureRenderTargetResource* Targets[4] = {ResourceOf(Out[0]), ResourceOf(Out[1]), ResourceOf(Out[2]),
	                                            ResourceOf(Out[3])};
	// The command runs on the render thread, so the pointers and settings are captured by value
	// and do not depend on this scope's variables.
	ENQUEUE_RENDER_COMMAND(UpdateSpectrumTexture)([S, W, Targets, Values](FRHICommandListImmediate& RHICmdList) {
		ExecuteUpdateSpectrumTexture(RHICmdList, GMaxRHIFeatureLevel, S, W, Targets, Values);
	});
	FTexels Result[4];
	for (int32 I = 0; I < 4; ++I) Result[I] = TvRenderTesting::ReadTexturePixels(Out[I]);

	const FC I1(0.0, 1.0);
	for (int32 Y = 0; Y < N; ++Y)
		for (int32 X = 0; X < N; ++X)
		{
			const int32 Index = X + Y * N;
			// Index of the texel that holds −k. The modulo keeps index 0 on itself: with N = 16,
			// column 3 pairs with 13, 8 with 8 and 0 with 0.
			const int32 Opposite = (N - X) % N + ((N - Y) % N) * N;
			const FC H0(Spectrum[Index].R, Spectrum[Index].G);
			const FC H0m(Spectrum[Opposite].R, Spectrum[Opposite].G);
			const double Kx = Wave[Index].R, Ky = Wave[Index].G, OneOverK = Wave[Index].B;
			// Time and speed are rounded to float before the product is formed in double: 0.8 has
			// no exact float, and that rounding shifts the phase a little.
			const double Phase = static_cast<double>(Wave[Index].A) * static_cast<float>(Values.Time)
				* static_cast<float>(Values.SimulationSpeed);
			// The Nyquist row and column carry no wave. e^(−iφ) moves each component along k
			// (the inverse transform sums e^(+ik·x)); π/L is the tile's wavenumber spacing.
			const double Spacing = 3.14159265f / static_cast<float>(Values.LengthScale);
			const FC H = X == 0 || Y == 0
				? FC(0.0, 0.0)
				: Spacing * (H0 * std::polar(1.0, -Phase) + std::conj(H0m) * std::polar(1.0, Phase));
			// A derivative along x or y is a multiplication by i·kx or i·ky. dX/dy needs no output
			// of its own, as it equals dY/dx: both are i·kx·i·ky·H/|k|.
			const FC Dx = I1 * Kx * OneOverK * H, Dy = I1 * Ky * OneOverK * H;
			// The allowance grows with the wave because float rounding does: |H| = 1 gives 2e-4 ·
			// 5 = 1e-3.
			const double Tol = 2e-4 * (1.0 + std::abs(H) * 4.0);
			ExpectComplex(Result[0][Index].R, Result[0][Index].G, Dx, Tol, "X", Index);
			ExpectComplex(Result[0][Index].B, Result[0][Index].A, Dy, Tol, "Y", Index);
			ExpectComplex(Result[1][Index].R, Result[1][Index].G, H, Tol, "Z", Index);
			ExpectComplex(Result[1][Index].B, Result[1][Index].A, I1 * Kx * Dx, Tol, "dX/dx", Index);
			ExpectComplex(Result[2][Index].R, Result[2][Index].G, I1 * Kx * Dy, Tol, "dY/dx", Index);
			ExpectComplex(Result[2][Index].B, Result[2][Index].A, I1 * Kx * H, Tol, "dZ/dx", Index);
			ExpectComplex(Result[3][Index].R, Result[3][Index].G, I1 * Ky * Dy, Tol, "dY/dy", Index);
			ExpectComplex(Result[3][Index].B, Result[3][Index].A, I1 * Ky * H, Tol, "dZ/dy", Index);
		}
}

// With complete transforms every one of the eight fields comes out real.
TEST_F(OceanShaderMath, FullTransformsOfARealOceanAreReal)
{
	FLevelDescription Level(TEXT("OceanRealness"));
	AddOceanToLevel(Level, {60}, 5, 17);
	FEngineTestKit Kit(Level);
	ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
	AOcean* Ocean = Kit.FindActor<AOcean>(TEXT("Ocean"));
	ASSERT_NE(Ocean, nullptr);
	Ocean->directionalSpreadingType = DirectionalSpreadingFunctions::COSINE_SQUARED;
	Kit.TickFrames(3, 0.1f);
	UWaveCascade* Cascade = Ocean->waveCascades[0];
	for (UTextureRenderTarget2D* Target :
	     {Cascade->finalDisplacementXDisplacementY, Cascade->finalDisplacementZDerivativeXdx,
	      Cascade->finalDerivativeYdxDerivativeZdx, Cascade->finalDerivativeYdyDerivativeZdy})
	{
		const FTexels Texels = TvRenderTesting::ReadTexturePixels(Target);
		// The 5 given to AddOceanToLevel is the power of two, so each target is 32 texels wide and
		// high.
		ASSERT_EQ(Texels.Num(), 32 * 32);
		double MaxReal = 0.0, MaxImag = 0.0;
		for (const FLinearColor& T : Texels)
		{
			MaxReal = std::max({MaxReal, std::abs(static_cast<double>(T.R)), std::abs(static_cast<double>(T.B))});
			MaxImag = std::max({MaxImag, std::abs(static_cast<double>(T.G)), std::abs(static_cast<double>(T.A))});
		}
		// A blank target has no imaginary part either, so a real part must be present before the
		// ratio below means anything.
		EXPECT_GT(MaxReal, 0.0) << Target->GetName();
		EXPECT_LT(MaxImag, 1e-5 * MaxReal) << Target->GetName();
	}
}

struct FPackingExpectation
{
	FLinearColor Displacement, Derivatives, Foam;
};

// Works out one texel as the packing pass should write it. It reads just R and B of the inputs,
// the real parts; the test's random inputs fill G and A as well, so a pass that takes the wrong
// channel gives different numbers.
FPackingExpectation ExpectedPacking(const FLinearColor (&In)[4], float PreviousFoam, const FOceanPackingValues& V)
{
	const float L = static_cast<float>(V.WaveChop);
	const float Xdx = In[1].B, Ydx = In[2].R, Ydy = In[3].R;
	// Jacobian of the horizontal displacement, with Ydx serving for both mixed derivatives. For L
	// = 3, Xdx = Ydy = −0.2 and Ydx = 0.1 it is 0.4 · 0.4 − 0.09 = 0.07, a strongly squeezed
	// texel.
	const float J = (1.0f + L * Xdx) * (1.0f + L * Ydy) - L * L * Ydx * Ydx;
	const float Decayed = PreviousFoam * std::exp(-static_cast<float>(V.FoamDecaySpeed) * static_cast<float>(V.DeltaTime));
	// Foam is added where J is below the offset, and more the lower J falls: J = 0.07 with offset
	// and multiplier both 0.3 adds 0.3 · 0.23 = 0.069.
	const float Added = static_cast<float>(V.FoamStrengthMultiplier) * std::max(static_cast<float>(V.FoamStrengthOffset) - J, 0.0f);
	const float Foam = std::clamp(Decayed + Added, 0.0f, 1.0f);
	return {FLinearColor(L * In[0].R, L * In[0].B, In[1].R, Foam), FLinearColor(In[2].B, In[3].B, L * Xdx, L * Ydy),
	        FLinearColor(Foam, J, 0.0f, 1.0f)};
}

TEST_F(OceanShaderMath, PackingAndFoamAccumulation)
{
	constexpr int32 N = 8;
	FTexels Inputs[4];
	for (int32 I = 0; I < 4; ++I) Inputs[I] = RandomField(N * N, 40 + I, 0.5f);
	UTextureRenderTarget2D* InTargets[4];
	for (int32 I = 0; I < 4; ++I)
	{
		InTargets[I] = MakeFloatTarget(N, N, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
		FillTarget(InTargets[I], Inputs[I]);
	}
	UTextureRenderTarget2D* Displacement = MakeFloatTarget(N, N, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	UTextureRenderTarget2D* Derivatives = MakeFloatTarget(N, N, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	UTextureRenderTarget2D* Foam = MakeFloatTarget(N, N, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	FTexels PreviousFoam = RandomField(N * N, 50, 1.0f);
	// Foam is clamped to 0..1 when it is written, so the starting values are brought into that
	// range too.
	for (FLinearColor& F : PreviousFoam) F.R = std::abs(F.R);
	FillTarget(Foam, PreviousFoam);

	FOceanPackingValues Values;
	Values.Log2N = 3;
	Values.WaveChop = 3.0;
	Values.DeltaTime = 1.0 / 15.0;
	Values.FoamStrengthMultiplier = 0.3;
	Values.FoamStrengthOffset = 0.3;
	Values.FoamDecaySpeed = 1.0;
	FTextureRenderTargetResource* Sources[4] = {ResourceOf(InTargets[0]), ResourceOf(InTargets[1]),
	                                            ResourceOf(InTargets[2]), ResourceOf(InTargets[3])};
	FTextureRenderTargetResource* Outs[3] = {ResourceOf(Displacement), ResourceOf(Derivatives), ResourceOf(Foam)};

	int32 Folded = 0;
	// The foam target is read and written by the pass, so repeated runs show that foam carries
	// over and decays from one to the next.
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		ENQUEUE_RENDER_COMMAND(OceanFFTResultPacking)([Sources, Outs, Values](FRHICommandListImmediate& RHICmdList) {
			ExecuteOceanFFTResultPacking(RHICmdList, GMaxRHIFeatureLevel, Sources, Outs[0], Outs[1], Outs[2], Values);
		});
		const FTexels D = TvRenderTesting::ReadTexturePixels(Displacement);
		const FTexels R = TvRenderTesting::ReadTexturePixels(Derivatives);
		const FTexels F = TvRenderTesting::ReadTexturePixels(Foam);
		ASSERT_EQ(F.Num(), N * N);
		for (int32 I = 0; I < N * N; ++I)
		{
			const FLinearColor In[4] = {Inputs[0][I], Inputs[1][I], Inputs[2][I], Inputs[3][I]};
			const FPackingExpectation E = ExpectedPacking(In, PreviousFoam[I].R, Values);
			ExpectColorNear(D[I], E.Displacement, 1e-5f);
			ExpectColorNear(R[I], E.Derivatives, 1e-5f);
			ExpectColorNear(F[I], E.Foam, 1e-5f);
			// J depends on the inputs alone, which stay the same, so counting in the first frame
			// is enough. 0.3 equals FoamStrengthOffset, the level below which foam is added.
			if (Frame == 0) Folded += E.Foam.G < 0.3f ? 1 : 0;
			// Going on from the value read back, not the expected one, keeps rounding errors from
			// adding up over the frames.
			PreviousFoam[I].R = F[I].R;
		}
	}
	// The fields are strong enough that some texels fold and some do not.
	EXPECT_GT(Folded, 0);
	EXPECT_LT(Folded, N * N);
}
