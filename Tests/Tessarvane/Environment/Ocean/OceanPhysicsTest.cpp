// The sea as wave theory sees it: heights as tall as the spectrum's band, components that
// travel downwind at the phase speed of their dispersion relation, and a horizontal
// displacement that sharpens the crests.
#include "../../../Support/OceanPhysicsKit.h"
#include "Engine/LevelDescription.h"
#include "Environment/Ocean.h"
#include "Environment/OceanSpectrum.h"
#include "OceanTestSupport.h"
#include "Testing/EngineTestKit.h"

#include <cmath>
#include <complex>

namespace
{
using FTexels = TArray<FLinearColor>;

class OceanPhysicsTest : public FOceanGpuTest
{
protected:
	// An ocean with full transforms and the default level's wind and spreading, ticked once so
	// that every texture exists.
	AOcean* StartOcean(const TArray<int32>& LengthScales, uint32 Log2N, TFunction<void(AOcean&)> Configure = nullptr)
	{
		FLevelDescription Level(TEXT("OceanPhysicsMap"));
		AddOceanToLevel(Level, LengthScales, Log2N, 2 * Log2N + 1);
		Kit = std::make_unique<FEngineTestKit>(Level);
		EXPECT_TRUE(Kit->IsRunning()) << *Kit->GetStartError();
		AOcean* Ocean = Kit->FindActor<AOcean>(TEXT("Ocean"));
		if (!Ocean) return nullptr;
		Ocean->directionalSpreadingType = DirectionalSpreadingFunctions::POSITIVE_COSINE_SQUARED;
		Ocean->windDirectionRadians = 0.5;
		if (Configure) Configure(*Ocean);
		Kit->Tick(0.05f);
		return Ocean;
	}

	void TearDown() override
	{
		Kit.reset();
		FOceanGpuTest::TearDown();
	}

	std::unique_ptr<FEngineTestKit> Kit;
};

// Replaces a cascade's initial spectrum; Amplitude gets each texel's wave data and drawn h0.
void ReplaceSpectrum(UWaveCascade& Cascade, TFunction<FLinearColor(int32 X, int32 Y, const FLinearColor& Wave,
                                                                   const FLinearColor& Drawn)> Amplitude)
{
	const FTexels Drawn = CpuTexels(Cascade.initialSpectrumTexture);
	const FTexels Wave = CpuTexels(Cascade.initialSpectrumWaveData);
	const int32 N = static_cast<int32>(Cascade.ownerOcean->GetTextureSize());
	FTexels Texels;
	for (int32 Y = 0; Y < N; ++Y)
		for (int32 X = 0; X < N; ++X) Texels.Add(Amplitude(X, Y, Wave[X + Y * N], Drawn[X + Y * N]));
	Cascade.initialSpectrumTexture = MakeFloatTexture(N, N, Texels);
}

// Σ Z(x)·e^(−ik·x) over the tile: N²·H for a surface Z = H·e^(ik·x) + c.c.
std::complex<double> Projection(const FTexels& Displacement, int32 N, double LengthScale, double Kx, double Ky)
{
	std::complex<double> Sum = 0.0;
	for (int32 Y = 0; Y < N; ++Y)
		for (int32 X = 0; X < N; ++X)
		{
			const double Phase = (Kx * X + Ky * Y) * LengthScale / N;
			Sum += static_cast<double>(Displacement[X + Y * N].B) * std::polar(1.0, -Phase);
		}
	return Sum;
}

// One component of the default level's sea: a wave vector 0.46 rad off the wind at 0.5 rad.
constexpr int32 ComponentX = 4, ComponentY = 2;
}

// Each cascade's height variance is the variance of its band of the spectrum, Σ Ψ(k)·dk²,
// at any texture size. The drawn amplitudes keep their random phases but get the spectrum's
// mean power, and the spreading keeps every wave's opposite empty, so the surface's variance
// holds no sampling noise: it must match to rounding.
TEST_F(OceanPhysicsTest, HeightVarianceIsTheBandVarianceAtEveryTextureSize)
{
	double FirstCascadeVariance[2] = {0.0, 0.0};
	for (int32 Size = 0; Size < 2; ++Size)
	{
		const uint32 Log2N = 6 + Size;
		AOcean* Ocean = StartOcean({250, 17, 5}, Log2N);
		ASSERT_NE(Ocean, nullptr);
		for (int32 Index = 0; Index < Ocean->waveCascades.Num(); ++Index)
		{
			double Lower = 0.0, Upper = 0.0;
			OceanSpectrum::CascadeBand(Ocean->waveCascades, Index, Ocean->waveCascades[Index]->lengthScale, Lower, Upper);
			const double L = Ocean->waveCascades[Index]->lengthScale;
			const int32 N = 1 << Log2N;
			ReplaceSpectrum(*Ocean->waveCascades[Index], [&](int32 X, int32 Y, const FLinearColor&, const FLinearColor& Drawn) {
				const double Magnitude = std::hypot(Drawn.R, Drawn.G);
				if (Magnitude == 0.0) return FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
				double Kx = 0.0, Ky = 0.0;
				OceanPhysics::WaveVector(X, Y, N, L, Kx, Ky);
				const double A = std::sqrt(OceanPhysics::AmplitudeSquared(*Ocean, Kx, Ky, Lower, Upper));
				return FLinearColor(static_cast<float>(Drawn.R * A / Magnitude), static_cast<float>(Drawn.G * A / Magnitude),
				                    0.0f, 0.0f);
			});
		}
		Kit->Tick(0.05f);
		for (int32 Index = 0; Index < Ocean->waveCascades.Num(); ++Index)
		{
			const OceanPhysics::FBandVariance Band = OceanPhysics::CascadeBandVariance(*Ocean, Index);
			const OceanPhysics::FSurfaceStatistics Surface =
				OceanPhysics::Measure(OceanPhysics::ReadCascadeSurface(*Ocean->waveCascades[Index]), 0.5);
			ASSERT_GT(Band.Variance, 0.0);
			EXPECT_NEAR(Surface.HeightVariance / Band.Variance, 1.0, 2e-3)
				<< "N " << (1 << Log2N) << ", cascade " << Index << ": " << Surface.HeightVariance << " m² against "
				<< Band.Variance << " m²";
			EXPECT_NEAR(Surface.MeanHeight, 0.0, 1e-3 * std::sqrt(Band.Variance));
		}
		FirstCascadeVariance[Size] = OceanPhysics::Measure(OceanPhysics::ReadCascadeSurface(*Ocean->waveCascades[0]), 0.5)
		                                 .HeightVariance;
		Kit.reset();
	}
	// The largest cascade resolves its peak at both sizes, so its heights hardly change.
	EXPECT_NEAR(FirstCascadeVariance[1] / FirstCascadeVariance[0], 1.0, 0.05);
}

// A single component seeded on one texel moves along its wave vector, downwind, at ω/k
// for both dispersion relations (in shallow water visibly slower than in deep water).
TEST_F(OceanPhysicsTest, SingleComponentTravelsDownwindAtItsPhaseSpeed)
{
	struct FCase
	{
		DispersionRelations Relation;
		double Depth;
	};
	for (const FCase& Case : {FCase{DispersionRelations::DEEP_WATER, 100.0}, FCase{DispersionRelations::RELATIVELY_SHALLOW, 3.0}})
	{
		constexpr uint32 Log2N = 5;
		constexpr int32 N = 1 << Log2N;
		AOcean* Ocean = StartOcean({250}, Log2N, [&Case](AOcean& O) {
			O.dispersionRelationType = Case.Relation;
			O.meanOceanDepth = Case.Depth;
			O.simulationSpeed = 1.5;
		});
		ASSERT_NE(Ocean, nullptr);
		UWaveCascade& Cascade = *Ocean->waveCascades[0];
		const FLinearColor Wave = CpuTexels(Cascade.initialSpectrumWaveData)[(N / 2 + ComponentX) + (N / 2 + ComponentY) * N];
		const std::complex<double> H0(0.3, -0.1);
		ReplaceSpectrum(Cascade, [&](int32 X, int32 Y, const FLinearColor&, const FLinearColor&) {
			const bool bSeeded = X == N / 2 + ComponentX && Y == N / 2 + ComponentY;
			return bSeeded ? FLinearColor(static_cast<float>(H0.real()), static_cast<float>(H0.imag()), 0.0f, 0.0f)
			               : FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
		});

		const double Kx = Wave.R, Ky = Wave.G, K = std::hypot(Kx, Ky);
		const double G = Ocean->spectrumGravity;
		const double PhaseSpeed = Case.Relation == DispersionRelations::DEEP_WATER
			? std::sqrt(G / K)
			: std::sqrt(G * std::tanh(K * Case.Depth) / K);
		const double Wind = Ocean->windDirectionRadians;
		EXPECT_GT((Kx * std::cos(Wind) + Ky * std::sin(Wind)) / K, 0.89); // a wave the wind raises

		Kit->Tick(0.25f);
		const double T0 = Ocean->oceanTime;
		const std::complex<double> P0 = Projection(TvRenderTesting::ReadTexturePixels(Cascade.finalFFTDisplacement), N, 250.0, Kx, Ky);
		Kit->Tick(0.25f);
		const double T1 = Ocean->oceanTime;
		const std::complex<double> P1 = Projection(TvRenderTesting::ReadTexturePixels(Cascade.finalFFTDisplacement), N, 250.0, Kx, Ky);

		// Z = 2·Re(H·e^(i(k·x − ωt))): the crest moves by −Δ(arg H)/k along k.
		EXPECT_NEAR(std::abs(P0) / (N * N), 3.14159265 / 250.0 * std::abs(H0), 1e-4 * std::abs(P0) / (N * N));
		const double Advance = -std::arg(P1 / P0) / K;
		const double Speed = Advance / ((T1 - T0) * Ocean->simulationSpeed);
		EXPECT_GT(Advance, 0.0) << static_cast<int>(Case.Relation);
		EXPECT_NEAR(Speed, PhaseSpeed, 1e-4 * PhaseSpeed) << static_cast<int>(Case.Relation);
		Kit.reset();
	}
}

// The horizontal displacement pulls the surface together under the crests and spreads it
// under the troughs: the crest half of a steep wave covers far less area than the trough
// half (J is the area ratio), and points on either side move toward the nearer crest.
TEST_F(OceanPhysicsTest, HorizontalDisplacementSharpensCrestsNotTroughs)
{
	constexpr uint32 Log2N = 5;
	constexpr int32 N = 1 << Log2N;
	constexpr double Steepness = 0.6; // λ·a·k
	AOcean* Ocean = StartOcean({250}, Log2N, [](AOcean& O) { O.waveChop = 1.0; });
	ASSERT_NE(Ocean, nullptr);
	UWaveCascade& Cascade = *Ocean->waveCascades[0];
	const FLinearColor Wave = CpuTexels(Cascade.initialSpectrumWaveData)[(N / 2 + ComponentX) + (N / 2 + ComponentY) * N];
	const double K = std::hypot(Wave.R, Wave.G);
	// Height amplitude a = 2π·|h0|/L.
	const double H0 = Steepness / K * 250.0 / (2.0 * 3.14159265);
	ReplaceSpectrum(Cascade, [&](int32 X, int32 Y, const FLinearColor&, const FLinearColor&) {
		const bool bSeeded = X == N / 2 + ComponentX && Y == N / 2 + ComponentY;
		return FLinearColor(bSeeded ? static_cast<float>(H0) : 0.0f, 0.0f, 0.0f, 0.0f);
	});
	Kit->Tick(0.05f);

	const OceanPhysics::FCascadeSurface Surface = OceanPhysics::ReadCascadeSurface(Cascade);
	ASSERT_EQ(Surface.Displacement.Num(), N * N);
	const double Ux = Wave.R / K, Uy = Wave.G / K;
	double CrestArea = 0.0, TroughArea = 0.0, TowardCrests = 0.0, Height = 0.0;
	int32 Crest = 0, Trough = 0;
	float JacobianAtTheTop = 2.0f;
	for (int32 I = 0; I < N * N; ++I)
	{
		const double Z = Surface.Displacement[I].B;
		const double J = Surface.Foam[I].G;
		(Z > 0.0 ? CrestArea : TroughArea) += J;
		(Z > 0.0 ? Crest : Trough) += 1;
		if (Z > Height)
		{
			Height = Z;
			JacobianAtTheTop = Surface.Foam[I].G;
		}
		const double Along = Surface.Displacement[I].R * Ux + Surface.Displacement[I].G * Uy;
		const double Rise = Surface.Derivatives[I].R * Ux + Surface.Derivatives[I].G * Uy;
		TowardCrests += Along * Rise;
	}
	ASSERT_GT(Crest, 0);
	ASSERT_GT(Trough, 0);
	// J = 1 − λak·cos: on average 1 − 0.6·2/π over the crest half, 1 + 0.6·2/π over the troughs.
	EXPECT_NEAR(CrestArea / Crest, 1.0 - Steepness * 2.0 / 3.14159265, 0.05);
	EXPECT_NEAR(TroughArea / Trough, 1.0 + Steepness * 2.0 / 3.14159265, 0.05);
	EXPECT_LT(JacobianAtTheTop, 1.0 - 0.8 * Steepness); // squeezed most at the top of the crest
	EXPECT_GT(TowardCrests, 0.0);
}
