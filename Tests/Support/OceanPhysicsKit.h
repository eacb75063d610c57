#pragma once
// What the ocean's physics tests hold the GPU surface against: the variance that a
// cascade's band of the spectrum stands for, and the statistics of a cascade's packed
// fields (heights, Jacobian, foam, slopes).
#include "CoreMinimal.h"
#include "Environment/Ocean.h"
#include "Environment/OceanSpectrum.h"
#include "Math/Color.h"
#include "RenderTesting.h"

#include <cmath>

namespace OceanPhysics
{
struct FBandVariance
{
	// Σ Ψ(k)·dk² over the cascade's texels, in m²: the height variance the band stands for.
	double Variance = 0.0;
	// Standard deviation of one random tile's height variance, relative to Variance: the few
	// texels near the peak carry most of the energy, so a single tile is noisy.
	double RelativeSpread = 0.0;
};

// A² = 2Ψ(k) of one wave vector, as the initial spectrum draws it; 0 outside the band.
inline double AmplitudeSquared(const AOcean& Ocean, double Kx, double Ky, double Lower, double Upper)
{
	const double K = std::sqrt(Kx * Kx + Ky * Ky);
	if (!(K > Lower && K < Upper)) return 0.0;
	const double G = Ocean.spectrumGravity;
	const double Peak = OceanSpectrum::PeakOmega(G, Ocean.spectrumWindSpeed, Ocean.spectrumFetch);
	const double Omega = OceanSpectrum::Dispersion(Ocean.dispersionRelationType, K, G, Ocean.meanOceanDepth);
	const double S = OceanSpectrum::SpectralDensity(Ocean.spectrumType, Omega, Peak, G, Ocean.spectrumWindSpeed,
	                                                Ocean.spectrumFetch, Ocean.spectrumGamma);
	const double D = Ocean.EvaluateDirectionalSpreading(Ocean.windDirectionRadians, Kx, Ky, Omega, Peak);
	const double Slope = OceanSpectrum::DispersionSlope(Ocean.dispersionRelationType, Omega, G, Ocean.meanOceanDepth);
	return S * D * Slope / K;
}

// The wave vector of texel (X, Y) on an N x N tile of LengthScale metres, rounded as the
// initial spectrum rounds it, so that texels on a band edge fall on the same side.
inline void WaveVector(int32 X, int32 Y, int32 N, double LengthScale, double& OutKx, double& OutKy)
{
	const double Half = static_cast<double>(N / 2);
	const double OneOverL = 1.0 / LengthScale;
	OutKx = (static_cast<double>(X) - Half) * OceanSpectrum::TwoPi * OneOverL;
	OutKy = (static_cast<double>(Y) - Half) * OceanSpectrum::TwoPi * OneOverL;
}

// The band of cascade Index on the ocean's N x N grid (dk = 2π/L). Row and column 0 hold the
// Nyquist wavenumber, which carries no travelling wave, so they are left out.
inline FBandVariance CascadeBandVariance(const AOcean& Ocean, int32 Index)
{
	const double L = Ocean.waveCascades[Index]->lengthScale;
	double Lower = 0.0, Upper = 0.0;
	OceanSpectrum::CascadeBand(Ocean.waveCascades, Index, L, Lower, Upper);
	const int32 N = static_cast<int32>(Ocean.GetTextureSize());
	const double Dk = OceanSpectrum::TwoPi / L;
	double Sum = 0.0, SumOfSquares = 0.0;
	for (int32 Y = 1; Y < N; ++Y)
		for (int32 X = 1; X < N; ++X)
		{
			double Kx = 0.0, Ky = 0.0;
			WaveVector(X, Y, N, L, Kx, Ky);
			// A wave and its opposite share a texel pair of the real surface; its variance
			// over random draws is the square of their summed power.
			const double Pair = AmplitudeSquared(Ocean, Kx, Ky, Lower, Upper) + AmplitudeSquared(Ocean, -Kx, -Ky, Lower, Upper);
			Sum += Pair;
			SumOfSquares += Pair * Pair;
		}
	FBandVariance Out;
	Out.Variance = 0.25 * Sum * Dk * Dk; // Σ over texels of A²/2, each pair counted twice
	Out.RelativeSpread = Sum > 0.0 ? std::sqrt(2.0 * SumOfSquares) / Sum : 0.0;
	return Out;
}

// The packed fields of one cascade, read from the GPU.
struct FCascadeSurface
{
	TArray<FLinearColor> Displacement; // (λ·X, λ·Y, Z, foam)
	TArray<FLinearColor> Derivatives;  // (dZ/dx, dZ/dy, λ·dX/dx, λ·dY/dy)
	TArray<FLinearColor> Foam;         // (foam, J, 0, 1)
};

inline FCascadeSurface ReadCascadeSurface(const UWaveCascade& Cascade)
{
	return {TvRenderTesting::ReadTexturePixels(Cascade.finalFFTDisplacement),
	        TvRenderTesting::ReadTexturePixels(Cascade.finalFFTDerivatives),
	        TvRenderTesting::ReadTexturePixels(Cascade.foamTarget)};
}

struct FSurfaceStatistics
{
	int32 Texels = 0;
	double MeanHeight = 0.0;
	double HeightVariance = 0.0;
	double MeanJacobian = 0.0;
	double FoldedShare = 0.0; // J < 0: the surface overturns
	int32 FoamTexels = 0;     // foam above zero
	// Mean height under foam, in standard deviations of the height above the mean.
	double FoamHeightInDeviations = 0.0;
	// Mean squared slope along the wind and across it.
	double SlopeAlongWind = 0.0;
	double SlopeAcrossWind = 0.0;
};

inline FSurfaceStatistics Measure(const FCascadeSurface& Surface, double WindDirection)
{
	FSurfaceStatistics S;
	S.Texels = Surface.Displacement.Num();
	if (S.Texels == 0 || Surface.Derivatives.Num() != S.Texels || Surface.Foam.Num() != S.Texels) return S;
	const double Cw = std::cos(WindDirection), Sw = std::sin(WindDirection);
	double SumZ = 0.0, SumZ2 = 0.0, SumJ = 0.0, SumFoamZ = 0.0;
	int32 Folded = 0, Foamy = 0;
	for (int32 I = 0; I < S.Texels; ++I)
	{
		const double Z = Surface.Displacement[I].B;
		const double J = Surface.Foam[I].G;
		SumZ += Z;
		SumZ2 += Z * Z;
		SumJ += J;
		Folded += J < 0.0 ? 1 : 0;
		if (Surface.Foam[I].R > 0.0f)
		{
			++Foamy;
			SumFoamZ += Z;
		}
		const double Zx = Surface.Derivatives[I].R, Zy = Surface.Derivatives[I].G;
		const double Along = Zx * Cw + Zy * Sw, Across = -Zx * Sw + Zy * Cw;
		S.SlopeAlongWind += Along * Along;
		S.SlopeAcrossWind += Across * Across;
	}
	const double Count = S.Texels;
	S.MeanHeight = SumZ / Count;
	S.HeightVariance = SumZ2 / Count - S.MeanHeight * S.MeanHeight;
	S.MeanJacobian = SumJ / Count;
	S.FoldedShare = Folded / Count;
	S.FoamTexels = Foamy;
	S.FoamHeightInDeviations =
		Foamy > 0 && S.HeightVariance > 0.0 ? (SumFoamZ / Foamy - S.MeanHeight) / std::sqrt(S.HeightVariance) : 0.0;
	S.SlopeAlongWind /= Count;
	S.SlopeAcrossWind /= Count;
	return S;
}
}
