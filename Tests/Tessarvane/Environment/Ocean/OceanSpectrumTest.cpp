/*
 * Tests the CPU side of the ocean: the butterfly table for the Fourier transform, the initial
 * spectrum textures of the cascades, and the dispersion, density and spreading functions behind
 * them. Some tests go through an ocean built by MakeOcean and read its textures back with
 * CpuTexels, while others call the OceanSpectrum functions directly. Expected values come from
 * worked numbers, statistics, numeric integration or the reference loop. Tests that make texture
 * creation fail install a global hook and must remove it again, or later tests would fail too.
 */
#include "Environment/Ocean.h"
#include "Environment/OceanSpectrum.h"
#include "OceanSpectrumReference.h"
#include "OceanTestSupport.h"
#include "RenderTesting.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// An ocean outside any world with cascades made as BeginPlay makes them.
AOcean* MakeOcean(const TArray<int32>& LengthScales, uint32 Log2N = 8)
{
	// Log2N sets the grid size: the default 8 gives 256 by 256 texels, with k = 0 at texel (128,
	// 128).
	AOcean* Ocean = NewObject<AOcean>();
	Ocean->scaleAsPowerOf2 = Log2N;
	for (int32 Index = 0; Index < LengthScales.Num(); ++Index)
	{
		UWaveCascade* Cascade = NewObject<UWaveCascade>(GetTransientPackage());
		Cascade->ownerOcean = Ocean;
		// The index must equal the cascade's place in waveCascades, since a band is found from the
		// neighbour's length scale.
		Cascade->cascadeIndex = Index;
		Cascade->lengthScale = LengthScales[Index];
		Ocean->waveCascades.Add(Cascade);
	}
	return Ocean;
}

FLinearColor Texel(const TArray<FLinearColor>& Texels, int32 Width, int32 X, int32 Y) { return Texels[X + Y * Width]; }

void ExpectTexel(const FLinearColor& Actual, float R, float G, float B, float A, float Tolerance = 1e-6f)
{
	EXPECT_NEAR(Actual.R, R, Tolerance);
	EXPECT_NEAR(Actual.G, G, Tolerance);
	EXPECT_NEAR(Actual.B, B, Tolerance);
	EXPECT_NEAR(Actual.A, A, Tolerance);
}
}

// The table has one column per stage and one row per output, here 3 by 8. R and G hold the twiddle
// factor, B and A the rows of the previous stage that are combined as first + twiddle · second.
TEST(OceanButterfly, WorkedValuesAtEightTexels)
{
	AOcean* Ocean = MakeOcean({}, 3);
	Ocean->GenerateButterflyTexture();
	ASSERT_NE(Ocean->butterflyTexture, nullptr);
	EXPECT_EQ(Ocean->butterflyTexture->GetSizeX(), 3);
	EXPECT_EQ(Ocean->butterflyTexture->GetSizeY(), 8);
	EXPECT_EQ(Ocean->butterflyTexture->GetPixelFormat(), PF_A32B32G32R32F);
	const TArray<FLinearColor> T = CpuTexels(Ocean->butterflyTexture);
	ASSERT_EQ(T.Num(), 24);
	// Rows 1 and 5 read the same inputs, 1 and 5, with opposite twiddles: one butterfly yields the
	// sum and the difference.
	ExpectTexel(Texel(T, 3, 0, 1), 1.0f, 0.0f, 1.0f, 5.0f);
	ExpectTexel(Texel(T, 3, 0, 5), -1.0f, 0.0f, 1.0f, 5.0f);
	ExpectTexel(Texel(T, 3, 1, 2), 0.0f, -1.0f, 4.0f, 6.0f);
	// The last stage's twiddle for row 1 is e^(−iπ/4), or (0.7071, −0.7071); row 5, half the table
	// further down, carries its negative.
	ExpectTexel(Texel(T, 3, 2, 1), 0.70710677f, -0.70710677f, 2.0f, 3.0f);
	ExpectTexel(Texel(T, 3, 2, 5), -0.70710677f, 0.70710677f, 2.0f, 3.0f);
	ExpectTexel(Texel(T, 3, 2, 3), static_cast<float>(std::cos(-3.0 * 3.1415927410125732 / 4.0)),
	            static_cast<float>(std::sin(-3.0 * 3.1415927410125732 / 4.0)), 6.0f, 7.0f);
}

// Applied as the GPU stages are, with the stored (forward) twiddles, the network is a DFT.
TEST(OceanButterfly, StagesInOrderComputeTheForwardDft)
{
	// Sizes 2, 8 and 32, from a single stage up to five.
	for (uint32 Log2N : {1u, 3u, 5u})
	{
		const int32 N = 1 << Log2N;
		std::vector<float> Texels(static_cast<size_t>(4 * Log2N * N));
		OceanSpectrum::FillButterflyTexels(Texels.data(), Log2N);
		std::vector<std::complex<double>> Signal(static_cast<size_t>(N));
		for (int32 I = 0; I < N; ++I) Signal[I] = {std::sin(0.7 * I) + 0.1 * I, std::cos(1.3 * I * I)};
		std::vector<std::complex<double>> Work = Signal;
		for (uint32 S = 0; S < Log2N; ++S)
		{
			// A stage needs its own output buffer. At eight texels the last stage's row 5 reads
			// slots 2 and 3, which rows 2 and 3 would already have overwritten in place.
			std::vector<std::complex<double>> Next(Work.size());
			for (int32 J = 0; J < N; ++J)
			{
				const float* E = &Texels[4 * (S + J * Log2N)];
				Next[J] = Work[static_cast<int32>(E[2])] + std::complex<double>(E[0], E[1]) * Work[static_cast<int32>(E[3])];
			}
			Work = Next;
		}
		for (int32 K = 0; K < N; ++K)
		{
			std::complex<double> Expected = 0.0;
			// Plain DFT sum with the negative exponent of the forward transform. Work[K] is
			// compared with frequency K directly, so the network must deliver its output in
			// natural order with no bit reversal left to do.
			for (int32 I = 0; I < N; ++I) Expected += Signal[I] * std::polar(1.0, -6.283185307179586 * K * I / N);
			EXPECT_NEAR(Work[K].real(), Expected.real(), 1e-4) << "N " << N << " k " << K;
			EXPECT_NEAR(Work[K].imag(), Expected.imag(), 1e-4) << "N " << N << " k " << K;
		}
	}
}

TEST(OceanButterfly, FailedTextureLeavesItNull)
{
	AOcean* Ocean = MakeOcean({});
	TvRenderTesting::SetTransientTextureFailure([] { return true; });
	Ocean->GenerateButterflyTexture();
	// The hook is removed before the check, so that a failing expectation cannot leave it
	// installed.
	TvRenderTesting::SetTransientTextureFailure(nullptr);
	EXPECT_EQ(Ocean->butterflyTexture, nullptr);
}

TEST(OceanSpectrum, WaveDataWorkedValuesForBothDispersionRelations)
{
	struct FCase
	{
		DispersionRelations Relation;
		float Omega;
	};
	// In deep water ω = √(g·k) = √(9.8 · 0.0251327) = 0.49629. The shallow relation multiplies g·k
	// by a tanh term, about 0.987 here, which lowers ω to 0.49304.
	for (const FCase& Case : {FCase{DispersionRelations::DEEP_WATER, 0.49628708f},
	                          FCase{DispersionRelations::RELATIVELY_SHALLOW, 0.49304134f}})
	{
		AOcean* Ocean = MakeOcean({250});
		Ocean->dispersionRelationType = Case.Relation;
		UWaveCascade* Cascade = Ocean->waveCascades[0];
		Cascade->GenerateInitialSpectrum();
		ASSERT_NE(Cascade->initialSpectrumTexture, nullptr);
		ASSERT_NE(Cascade->initialSpectrumWaveData, nullptr);
		EXPECT_EQ(Cascade->initialSpectrumWaveData->GetSizeX(), 256);
		const TArray<FLinearColor> Wave = CpuTexels(Cascade->initialSpectrumWaveData);
		// One step right of the centre: kx = (129 − 128) · 2π/250 = 0.0251327, ky = 0 and 1/k =
		// 39.7887.
		ExpectTexel(Texel(Wave, 256, 129, 128), 0.025132742f, 0.0f, 39.788734f, Case.Omega, 2e-6f);
		// The centre texel (k = 0) is below every band.
		ExpectTexel(Texel(Wave, 256, 128, 128), 0.0f, 0.0f, 1.0f, 0.0f);
		ExpectTexel(Texel(CpuTexels(Cascade->initialSpectrumTexture), 256, 128, 128), 0.0f, 0.0f, 0.0f, 0.0f);
	}
}

// Dividing each texel by its amplitude must leave standard normal draws.
TEST(OceanSpectrum, AmplitudesFollowTheSpectrumWithNormalDraws)
{
	AOcean* Ocean = MakeOcean({250});
	Ocean->directionalSpreadingType = DirectionalSpreadingFunctions::COSINE_SQUARED;
	UWaveCascade* Cascade = Ocean->waveCascades[0];
	Cascade->GenerateInitialSpectrum();
	const TArray<FLinearColor> Spectrum = CpuTexels(Cascade->initialSpectrumTexture);
	const TArray<FLinearColor> Wave = CpuTexels(Cascade->initialSpectrumWaveData);
	// Gravity, wind speed and fetch, in that order. They must agree with the values the ocean was
	// generated with, or the quotients below would not have unit variance.
	const double Peak = OceanSpectrum::PeakOmega(9.8, 20.0, 100.0);
	double Sum = 0.0, SumSquares = 0.0;
	int32 Count = 0;
	for (int32 I = 0; I < Spectrum.Num(); ++I)
	{
		const double Kx = Wave[I].R, Ky = Wave[I].G;
		const double K = std::sqrt(Kx * Kx + Ky * Ky);
		// Skips the centre texel, which is outside the band and would divide by zero.
		if (K <= 1e-4) continue;
		const double Omega = std::sqrt(9.8 * K);
		// The same amplitude as in the reference loop, with the deep-water slope dω/dk written out
		// and the 1/√2 that shares the variance between real and imaginary part.
		const double A = std::sqrt(OceanSpectrum::SpectralDensity(SpectrumType::JONSWAP, Omega, Peak, 9.8, 20, 100, 3.3)
		                           * OceanSpectrum::DirectionalSpreading(DirectionalSpreadingFunctions::COSINE_SQUARED, 0,
		                                                                 Kx, Ky, Omega, Peak, 9.8, 20)
		                           * (0.5 * 9.8 / std::sqrt(9.8 * Omega)) / K)
			* 0.70710678118;
		// Where cos² almost vanishes, an amplitude recomputed from the rounded floats in Wave has
		// a large relative error, which would distort the quotients.
		if (A < 1e-3) continue;
		for (double Xi : {Spectrum[I].R / A, Spectrum[I].G / A})
		{
			Sum += Xi;
			SumSquares += Xi * Xi;
			++Count;
		}
		EXPECT_EQ(Spectrum[I].B, 0.0f);
		EXPECT_EQ(Spectrum[I].A, 0.0f);
		EXPECT_NEAR(Wave[I].B, 1.0 / K, 1e-4 / K);
		EXPECT_NEAR(Wave[I].A, Omega, 1e-5);
	}
	// The tolerances rest on this count. With 50000 draws the mean's standard error is about
	// 0.0045 and the variance's about 0.0063, so 0.02 and 0.03 are each more than four of them
	// wide.
	ASSERT_GT(Count, 50000);
	const double Mean = Sum / Count;
	EXPECT_NEAR(Mean, 0.0, 0.02);
	EXPECT_NEAR(SumSquares / Count - Mean * Mean, 1.0, 0.03);
}

TEST(OceanSpectrum, EveryCallDrawsADifferentSpectrum)
{
	AOcean* Ocean = MakeOcean({250});
	UWaveCascade* Cascade = Ocean->waveCascades[0];
	Cascade->GenerateInitialSpectrum();
	const TArray<FLinearColor> First = CpuTexels(Cascade->initialSpectrumTexture);
	// Cleared so that the texture read next can come from the second call alone.
	Cascade->initialSpectrumTexture = nullptr;
	Cascade->GenerateInitialSpectrum();
	const TArray<FLinearColor> Second = CpuTexels(Cascade->initialSpectrumTexture);
	// The texel beside the centre lies in the band. The centre itself would be zero in both
	// spectra and show nothing.
	EXPECT_NE(First[129 + 128 * 256].R, Second[129 + 128 * 256].R);
}

// A band ends at 12π divided by the next cascade's length scale, so 250, 17 and 5 give edges at
// about 2.218 and 7.540. The first starts at 1e-4 to keep k = 0 out, and the last has no practical
// upper limit.
TEST(OceanSpectrum, BandsOfConsecutiveCascadesMeetWithoutOverlap)
{
	AOcean* Ocean = MakeOcean({250, 17, 5});
	double Lo0, Hi0, Lo1, Hi1, Lo2, Hi2;
	OceanSpectrum::CascadeBand(Ocean->waveCascades, 0, 250, Lo0, Hi0);
	OceanSpectrum::CascadeBand(Ocean->waveCascades, 1, 17, Lo1, Hi1);
	OceanSpectrum::CascadeBand(Ocean->waveCascades, 2, 5, Lo2, Hi2);
	EXPECT_EQ(Lo0, 1e-4);
	EXPECT_EQ(Hi0, 37.69911289215088 / 17.0);
	// Exact equality is intended: a gap between the bands would lose waves and an overlap would
	// count them twice.
	EXPECT_EQ(Lo1, Hi0);
	EXPECT_EQ(Hi1, 37.69911289215088 / 5.0);
	EXPECT_EQ(Lo2, Hi1);
	EXPECT_EQ(Hi2, DBL_MAX);

	// Every in-band texel of a cascade has k strictly inside its band; every other is zeroed.
	for (UWaveCascade* Cascade : Ocean->waveCascades) Cascade->GenerateInitialSpectrum();
	for (int32 C = 0; C < 3; ++C)
	{
		double Lo, Hi;
		OceanSpectrum::CascadeBand(Ocean->waveCascades, C, Ocean->waveCascades[C]->lengthScale, Lo, Hi);
		const TArray<FLinearColor> Wave = CpuTexels(Ocean->waveCascades[C]->initialSpectrumWaveData);
		const TArray<FLinearColor> Spectrum = CpuTexels(Ocean->waveCascades[C]->initialSpectrumTexture);
		int32 InBand = 0;
		for (int32 I = 0; I < Wave.Num(); ++I)
		{
			// A frequency of zero marks a texel outside the band, since k > 0 inside it gives a
			// positive one.
			const bool bIn = Wave[I].A != 0.0f;
			InBand += bIn ? 1 : 0;
			if (!bIn)
			{
				EXPECT_EQ(Wave[I].B, 1.0f);
				EXPECT_EQ(Spectrum[I].R, 0.0f);
				EXPECT_EQ(Spectrum[I].G, 0.0f);
			}
		}
		// Cascade 1, for example, has a spacing of 2π/17 = 0.3696, so along an axis the steps 7 to
		// 20 fall between its edges.
		EXPECT_GT(InBand, 0) << "cascade " << C;
	}
}

TEST(OceanSpectrum, TexelExactlyOnABandEdgeIsOutside)
{
	// With L1 = 6·L0/k_index the edge 37.699/L1 is the wavenumber of a texel exactly:
	// texel index 6 of cascade 0 (L0 = 1) has k = 6·2π/1 = 37.699..., the upper edge for L1 = 1.
	AOcean* Ocean = MakeOcean({1, 1}, 4);
	// Sixteen texels put k = 0 at index 8, so step 6 along x is column 14 of row 8.
	UWaveCascade* Cascade = Ocean->waveCascades[0];
	Cascade->GenerateInitialSpectrum();
	const TArray<FLinearColor> Wave = CpuTexels(Cascade->initialSpectrumWaveData);
	const int32 N = 16;
	EXPECT_EQ(Wave[(8 + 6) + 8 * N].A, 0.0f);  // k == upper edge: outside
	EXPECT_NE(Wave[(8 + 5) + 8 * N].A, 0.0f);  // just below: inside
	// Cascade 1 starts at the same edge, exclusive as well.
	Ocean->waveCascades[1]->GenerateInitialSpectrum();
	const TArray<FLinearColor> Wave1 = CpuTexels(Ocean->waveCascades[1]->initialSpectrumWaveData);
	EXPECT_EQ(Wave1[(8 + 6) + 8 * N].A, 0.0f);
	// Step 7 has k = 43.98, just past the edge at 37.70, and is the first one inside on this axis.
	EXPECT_NE(Wave1[(8 + 7) + 8 * N].A, 0.0f);
}

TEST(OceanSpectrum, OtherSpectrumTypeGivesZeroAmplitudesButFillsWaveData)
{
	AOcean* Ocean = MakeOcean({250}, 5);
	// A value with no spectrum formula behind it: the density becomes zero, while k and ω do not
	// depend on the spectrum type.
	Ocean->spectrumType = static_cast<SpectrumType>(1);
	UWaveCascade* Cascade = Ocean->waveCascades[0];
	Cascade->GenerateInitialSpectrum();
	const TArray<FLinearColor> Spectrum = CpuTexels(Cascade->initialSpectrumTexture);
	const TArray<FLinearColor> Wave = CpuTexels(Cascade->initialSpectrumWaveData);
	for (const FLinearColor& S : Spectrum) EXPECT_EQ(S, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	// With 32 texels the centre is (16, 16), so this is again one step along x. The spacing
	// depends on the length scale alone, hence the same frequency as on the 256 grid.
	EXPECT_NEAR(Wave[17 + 16 * 32].A, 0.49628708f, 2e-6f);
}

TEST(OceanSpectrum, EitherTextureFailingKeepsNeither)
{
	for (int32 FailAt : {0, 1})
	{
		AOcean* Ocean = MakeOcean({250}, 4);
		int32 Calls = 0;
		// Fails exactly one creation, the first or the second. In the second case a texture has
		// already been made and must be dropped, so that the pair is either complete or absent.
		TvRenderTesting::SetTransientTextureFailure([&Calls, FailAt] { return Calls++ == FailAt; });
		Ocean->waveCascades[0]->GenerateInitialSpectrum();
		TvRenderTesting::SetTransientTextureFailure(nullptr);
		EXPECT_EQ(Ocean->waveCascades[0]->initialSpectrumTexture, nullptr);
		EXPECT_EQ(Ocean->waveCascades[0]->initialSpectrumWaveData, nullptr);
	}
}

TEST(OceanSpectrum, JonswapConstantsWithTheDefaults)
{
	const double Peak = OceanSpectrum::PeakOmega(9.8, 20.0, 100.0);
	EXPECT_NEAR(Peak, 1.05644, 1e-5);
	// S = factor·g²·exp(−1.25(ωp/ω)^4)·γ^r/ω^5 with factor 2·0.076·exp(U²/(F·g)).
	const double Omega = 1.7;
	// 1.7 is above the peak at 1.056, where the wider 0.09 applies. That far out R is about 1e-10,
	// so γ^R is practically 1.
	const double Sigma = 0.09;
	const double R = std::exp(-(Omega - Peak) * (Omega - Peak) / (2 * Sigma * Sigma * Peak * Peak));
	// Dividing out the known terms leaves the constant factor: 0.152 · exp(400/980) = 0.228616.
	const double Factor = OceanSpectrum::SpectralDensity(SpectrumType::JONSWAP, Omega, Peak, 9.8, 20, 100, 3.3)
		/ (9.8 * 9.8 * std::exp(-1.25 * std::pow(Peak / Omega, 4)) * std::pow(3.3, R) / std::pow(Omega, 5));
	EXPECT_NEAR(Factor, 0.228616, 1e-6);
	// σ switches to 0.07 at and below the peak.
	const double AtPeak = OceanSpectrum::SpectralDensity(SpectrumType::JONSWAP, Peak, Peak, 9.8, 20, 100, 3.3);
	// At the peak r is 1 and ωp/ω is 1, so the full γ = 3.3 and exp(−1.25) remain.
	EXPECT_NEAR(AtPeak, 0.228616 * 9.8 * 9.8 * std::exp(-1.25) * 3.3 / std::pow(Peak, 5), 1e-4);
}

TEST(OceanSpectrum, DispersionSlopeIsEvaluatedAtOmega)
{
	EXPECT_DOUBLE_EQ(OceanSpectrum::DispersionSlope(DispersionRelations::DEEP_WATER, 2.0, 9.8, 100),
	                 0.5 * 9.8 / std::sqrt(9.8 * 2.0));
	// The argument is frequency times depth, 0.5 · 3 = 1.5, not wavenumber times depth. Using k
	// here would change the amplitudes.
	const double OH = 0.5 * 3.0;
	const double Sech = 2.0 / (std::exp(-OH) + std::exp(OH));
	EXPECT_DOUBLE_EQ(OceanSpectrum::DispersionSlope(DispersionRelations::RELATIVELY_SHALLOW, 0.5, 9.8, 3.0),
	                 0.5 * 9.8 * (std::tanh(OH) + OH * Sech * Sech) / std::sqrt(9.8 * 0.5 * std::tanh(OH)));
	// An unknown relation yields zero from both functions, so a spectrum built with it gets zero
	// amplitudes instead of undefined ones.
	EXPECT_EQ(OceanSpectrum::DispersionSlope(static_cast<DispersionRelations>(7), 0.5, 9.8, 3.0), 0.0);
	EXPECT_EQ(OceanSpectrum::Dispersion(static_cast<DispersionRelations>(7), 0.5, 9.8, 3.0), 0.0);
}

TEST(OceanSpreading, DirectionalFunctions)
{
	using F = DirectionalSpreadingFunctions;
	const double Peak = OceanSpectrum::PeakOmega(9.8, 20.0, 100.0);
	struct FCase
	{
		F Function;
		double Kx, Ky, Omega, Expected;
	};
	// 0.63662 is 2/π and 0.15915 is 1/(2π). The two Donelan-Banner rows lie below 0.56 times the
	// peak, where the function gives zero; the last row is a value without a case.
	const FCase Cases[] = {
		{F::POSITIVE_COSINE_SQUARED, 1, 0, 1, 0.6366197723},  // along the wind
		{F::POSITIVE_COSINE_SQUARED, -1, 0, 1, 0.0},          // against it (θ = π)
		{F::COSINE_SQUARED, 1, 0, 1, 0.6366197723},
		{F::COSINE_SQUARED, -1, 0, 1, 0.6366197723},
		{F::COSINE_SQUARED, 0, 1, 1, 0.6366197723 * std::pow(std::cos(std::atan2(1.0, 0.0)), 2)},
		{F::FLAT, 0.3, -0.7, 1, 0.159154943},
		{F::DONELAN_BANNER, 1, 0, 0.5 * Peak, 0.0},
		{F::DONELAN_BANNER, 1, 0, 0.559 * Peak, 0.0},
		{static_cast<F>(9), 1, 0, 1, 0.0},
	};
	// The wind blows along angle 0, so the angle to the wind is simply that of (Kx, Ky).
	for (const FCase& Case : Cases)
		EXPECT_NEAR(OceanSpectrum::DirectionalSpreading(Case.Function, 0.0, Case.Kx, Case.Ky, Case.Omega, Peak, 9.8, 20.0),
		            Case.Expected, 1e-9)
			<< static_cast<int>(Case.Function) << " k (" << Case.Kx << ", " << Case.Ky << ")";

	// Donelan-Banner at the peak: β = 2.28, D(0) = β / (2·tanh(βπ)).
	EXPECT_NEAR(OceanSpectrum::DirectionalSpreading(F::DONELAN_BANNER, 0.0, 1, 0, Peak, Peak, 9.8, 20.0),
	            2.28 / (2 * std::tanh(2.28 * 3.141592653589)), 1e-9);
}

// Every spreading but COSINE_SQUARED shares a wave's energy out over the directions without
// adding any: it integrates to one over the circle (Donelan-Banner where it is defined, from
// 0.56 times the peak frequency on). COSINE_SQUARED, kept as it has always been, puts the
// same share in both half-planes and integrates to two.
TEST(OceanSpreading, SpreadingFunctionsIntegrateToOneOverAllDirections)
{
	using F = DirectionalSpreadingFunctions;
	const double Peak = OceanSpectrum::PeakOmega(9.8, 20.0, 100.0);
	// Midpoint rule over the full circle in 20000 steps; the half-step offset keeps the samples
	// off ±π, where the angle jumps. The wave vector has length 1, and Ratio sets the frequency
	// relative to the peak.
	const auto Integral = [Peak](F Function, double Wind, double Ratio) {
		const int32 Steps = 20000;
		double Sum = 0.0;
		for (int32 I = 0; I < Steps; ++I)
		{
			const double Theta = -3.141592653589793 + (I + 0.5) * 6.283185307179586 / Steps;
			Sum += OceanSpectrum::DirectionalSpreading(Function, Wind, std::cos(Theta), std::sin(Theta), Ratio * Peak, Peak,
			                                           9.8, 20.0);
		}
		return Sum * 6.283185307179586 / Steps;
	};
	// Wind at −2.9 rad puts many wave angles more than π away, so the wrapping is exercised as
	// well. The ratios fall on both sides of the peak, where a spreading may change its formula.
	for (F Function : {F::POSITIVE_COSINE_SQUARED, F::HASSELMANN, F::DONELAN_BANNER, F::FLAT})
		for (double Wind : {0.0, 0.5, -2.9})
			for (double Ratio : {0.56, 0.7, 0.95, 1.0, 1.3, 1.6, 2.5, 6.0})
				EXPECT_NEAR(Integral(Function, Wind, Ratio), 1.0, 1e-3)
					<< static_cast<int>(Function) << " with the wind at " << Wind << " rad, at ω/ωp " << Ratio;
	EXPECT_NEAR(Integral(F::COSINE_SQUARED, 0.5, 1.0), 2.0, 1e-3);
}

TEST(OceanSpreading, AngleIsWrappedOnceAroundTheWind)
{
	// Wind at −3 rad, wave at +3 rad: θ = 6 wraps to 6 − 2π, nearly along the wind.
	const double D = OceanSpectrum::DirectionalSpreading(DirectionalSpreadingFunctions::POSITIVE_COSINE_SQUARED, -3.0,
	                                                     std::cos(3.0), std::sin(3.0), 1, 1, 9.8, 20);
	// 6 − 2π is −0.2832 rad, whose cosine squared is 0.922, so D comes to about 0.587.
	EXPECT_NEAR(D, 0.6366197723 * std::pow(std::cos(6.0 - 6.2831854820251465), 2), 1e-9);
}

// The spectrum loop shares the terms of equal wavenumbers and draws from its own Mersenne
// Twister and normal draws; on a fixed seed it must write the reference loop's texels (with
// std::mt19937 and std::normal_distribution) bit for bit and draw exactly as often.
TEST(OceanSpectrum, RandomDrawsFollowTheStandardLibrary)
{
	// Covers both ends of the 32-bit range and 5489, the default seed of std::mt19937.
	for (const uint32 Seed : {0u, 1u, 5489u, 4294967295u})
	{
		OceanSpectrum::FMersenneTwister Random(Seed);
		OceanSpectrum::FNormalDraws Normal;
		std::mt19937 RefGenerator(Seed);
		std::normal_distribution<double> RefNormal(0.0, 1.0);
		// Past the first twists, the raw values and the normal values interleaved.
		for (int32 I = 0; I < 3000; ++I)
		{
			// Exact equality, not a tolerance. The raw value drawn next also shows that the normal
			// draw took as many values from the generator as the standard one did, as otherwise
			// the two would be out of step.
			ASSERT_EQ(Normal.Next(Random), RefNormal(RefGenerator)) << "seed " << Seed << ", draw " << I;
			ASSERT_EQ(Random.Next(), RefGenerator()) << "seed " << Seed << ", draw " << I;
		}
	}
}

TEST(OceanSpectrum, LoopMatchesTheReferenceLoopBitForBit)
{
	struct FCase
	{
		const char* Name;
		int32 N;
		double LengthScale;
		double Lower;
		double Upper;
		DirectionalSpreadingFunctions Spreading;
		DispersionRelations Dispersion;
		uint8 Spectrum;
		double WindDirection;
	};
	const double Edge = OceanSpectrum::BandFactor;
	// Each row aims at a different path: band limits at either end, both dispersion relations, the
	// spreading functions, and enum values without a case. With N = 1 the single texel is k = 0,
	// outside the band, so neither loop draws at all.
	const FCase Cases[] = {
		{"full-size first cascade", 256, 250.0, 1e-4, Edge / 17.0, DirectionalSpreadingFunctions::POSITIVE_COSINE_SQUARED,
		 DispersionRelations::DEEP_WATER, 0, 0.5},
		{"last cascade", 64, 5.0, Edge / 5.0, DBL_MAX, DirectionalSpreadingFunctions::COSINE_SQUARED,
		 DispersionRelations::RELATIVELY_SHALLOW, 0, -2.0},
		{"Hasselmann", 32, 37.0, Edge / 37.0, Edge / 5.0, DirectionalSpreadingFunctions::HASSELMANN,
		 DispersionRelations::DEEP_WATER, 0, 3.0},
		{"Donelan-Banner", 32, 250.0, 1e-4, DBL_MAX, DirectionalSpreadingFunctions::DONELAN_BANNER,
		 DispersionRelations::RELATIVELY_SHALLOW, 0, 1.0},
		{"flat", 16, 50.0, 1e-4, DBL_MAX, DirectionalSpreadingFunctions::FLAT, DispersionRelations::DEEP_WATER, 0, 0.0},
		{"unknown relation, spreading and spectrum", 8, 50.0, 1e-4, DBL_MAX,
		 static_cast<DirectionalSpreadingFunctions>(9), static_cast<DispersionRelations>(7), 3, 0.0},
		{"one texel", 1, 50.0, 1e-4, DBL_MAX, DirectionalSpreadingFunctions::FLAT, DispersionRelations::DEEP_WATER, 0,
		 0.0},
	};
	for (const FCase& C : Cases)
	{
		OceanSpectrum::FInitialSpectrumSettings S;
		S.N = C.N;
		S.LengthScale = C.LengthScale;
		S.BandLower = C.Lower;
		S.BandUpper = C.Upper;
		S.Spreading = C.Spreading;
		S.Dispersion = C.Dispersion;
		S.Spectrum = static_cast<SpectrumType>(C.Spectrum);
		S.WindDirection = C.WindDirection;
		const size_t Floats = 4 * static_cast<size_t>(C.N) * static_cast<size_t>(C.N);
		// The two sides start from different fill values, so a texel that both loops failed to
		// write would still differ.
		std::vector<float> Spectrum(Floats, -1.0f), Wave(Floats, -1.0f), RefSpectrum(Floats, -2.0f), RefWave(Floats, -2.0f);
		OceanSpectrum::FMersenneTwister Random(20240611u);
		std::mt19937 RefGenerator(20240611u);
		OceanSpectrum::FillInitialSpectrum(S, Random, Spectrum.data(), Wave.data());
		OceanSpectrumReference::FillInitialSpectrum(S, RefGenerator, RefSpectrum.data(), RefWave.data());
		// A bytewise comparison even tells −0 from 0, which matters where a negative draw is
		// multiplied by a zero amplitude.
		EXPECT_EQ(std::memcmp(Spectrum.data(), RefSpectrum.data(), Floats * sizeof(float)), 0) << C.Name;
		EXPECT_EQ(std::memcmp(Wave.data(), RefWave.data(), Floats * sizeof(float)), 0) << C.Name;
		// Equal next values mean that both generators have advanced equally far, which the texels
		// alone would not show if one loop also drew for texels outside the band at the end.
		EXPECT_EQ(Random.Next(), RefGenerator()) << C.Name << ": the loops drew a different number of values";
	}
}
