/*
 * Fills an N by N initial spectrum and its wave data, four floats per texel, directly from the
 * OceanSpectrum functions. For each texel the path runs from wave vector to wavenumber and
 * frequency, then through density, spreading and slope to an amplitude that scales two normal
 * draws. The caller owns the generator and can compare its state afterwards.
 */
#pragma once
// The initial spectrum's loop as it was first written, one texel after the other with every
// term computed in place: the reference that the faster loop must match texel for texel.
// Header only: the ocean benchmark includes it too.
#include "Environment/OceanSpectrum.h"

#include <cmath>
#include <random>

namespace OceanSpectrumReference
{
inline void FillInitialSpectrum(const OceanSpectrum::FInitialSpectrumSettings& S, std::mt19937& Generator,
                                float* SpectrumTexels, float* WaveTexels)
{
	std::normal_distribution<double> Normal(0.0, 1.0);
	const int32 N = S.N;
	const double Peak = OceanSpectrum::PeakOmega(S.Gravity, S.WindSpeed, S.Fetch);
	const double OneOverL = 1.0 / S.LengthScale;
	const double Half = static_cast<double>(N / 2);
	// X is the outer loop although texels are stored row by row in Y. The order decides which
	// texel gets which draws, so swapping the loops would change the result.
	for (int32 X = 0; X < N; ++X)
	{
		for (int32 Y = 0; Y < N; ++Y)
		{
			const double Kx = (static_cast<double>(X) - Half) * OceanSpectrum::TwoPi * OneOverL;
			const double Ky = (static_cast<double>(Y) - Half) * OceanSpectrum::TwoPi * OneOverL;
			const double K = std::sqrt(Kx * Kx + Ky * Ky);
			const double Omega = OceanSpectrum::Dispersion(S.Dispersion, K, S.Gravity, S.Depth);
			float* Spectrum = SpectrumTexels + 4 * (X + Y * N);
			float* Wave = WaveTexels + 4 * (X + Y * N);
			// Both edges are exclusive. Leaving before the draws means an out-of-band texel uses
			// up no random values, and storing 1 in place of 1/K avoids a division by zero at the
			// centre, where K = 0.
			if (!(K > S.BandLower && K < S.BandUpper))
			{
				Spectrum[0] = Spectrum[1] = Spectrum[2] = Spectrum[3] = 0.0f;
				Wave[0] = static_cast<float>(Kx);
				Wave[1] = static_cast<float>(Ky);
				Wave[2] = 1.0f;
				Wave[3] = 0.0f;
				continue;
			}
			const double Density =
				OceanSpectrum::SpectralDensity(S.Spectrum, Omega, Peak, S.Gravity, S.WindSpeed, S.Fetch, S.Gamma);
			const double D = OceanSpectrum::DirectionalSpreading(S.Spreading, S.WindDirection, Kx, Ky, Omega, Peak,
			                                                     S.Gravity, S.WindSpeed);
			const double Slope = OceanSpectrum::DispersionSlope(S.Dispersion, Omega, S.Gravity, S.Depth);
			const double Amplitude = std::sqrt(Density * D * Slope / K);
			// Two separate statements fix which draw becomes the real part and which the imaginary
			// one.
			const double Xi1 = Normal(Generator);
			const double Xi2 = Normal(Generator);
			Spectrum[0] = static_cast<float>(Xi1 * Amplitude * 0.70710678118);
			Spectrum[1] = static_cast<float>(Xi2 * Amplitude * 0.70710678118);
			Spectrum[2] = 0.0f;
			Spectrum[3] = 0.0f;
			Wave[0] = static_cast<float>(Kx);
			Wave[1] = static_cast<float>(Ky);
			Wave[2] = static_cast<float>(1.0 / K);
			Wave[3] = static_cast<float>(Omega);
		}
	}
}
}
