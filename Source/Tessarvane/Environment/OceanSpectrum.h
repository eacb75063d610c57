#pragma once
// The CPU maths of the ocean's textures: the butterfly network of the FFT and the initial
// wave spectrum. Double precision throughout, stored as floats.
#include "CoreMinimal.h"
#include "Ocean.h"

#include <cfloat>
#include <random>

namespace OceanSpectrum
{
// The single-precision values of 2π and π, which the wave vectors and angles are built on.
inline constexpr double TwoPi = 6.2831854820251465;
inline constexpr double Pi = 3.1415927410125732;
// Six times 2π: a cascade covers wavenumbers up to this over the next cascade's length.
inline constexpr double BandFactor = 37.69911289215088;
inline constexpr double FirstCascadeLowerEdge = 1e-4;

// Writes the log2N x N butterfly texels (twiddle re, im, first input, second input).
void FillButterflyTexels(float* Texels, uint32 Log2N);

double PeakOmega(double Gravity, double WindSpeed, double Fetch);
// ω for a wavenumber; 0 for an unknown relation.
double Dispersion(DispersionRelations Relation, double K, double Gravity, double Depth);
// dω/dk, evaluated at the angular frequency ω (as the spectrum has always done).
double DispersionSlope(DispersionRelations Relation, double Omega, double Gravity, double Depth);
// JONSWAP spectral density S(ω); 0 for an unknown spectrum type.
double SpectralDensity(SpectrumType Type, double Omega, double PeakOmega, double Gravity, double WindSpeed,
                       double Fetch, double Gamma);
double DirectionalSpreading(DirectionalSpreadingFunctions Function, double WindDirection, double Kx, double Ky,
                            double Omega, double PeakOmega, double Gravity, double WindSpeed);

// The band of cascade Index (of length LengthScale) among the ocean's cascades:
// Lower < k < Upper.
void CascadeBand(const TArray<UWaveCascade*>& Cascades, int32 Index, double LengthScale, double& OutLower,
                 double& OutUpper);

// What the initial spectrum and wave data of one cascade are made from.
struct FInitialSpectrumSettings
{
	int32 N = 256;
	double LengthScale = 250.0;
	double BandLower = FirstCascadeLowerEdge;
	double BandUpper = DBL_MAX;
	double Gravity = 9.8;
	double WindSpeed = 20.0;
	double Fetch = 100.0;
	double Depth = 100.0;
	double Gamma = 3.3;
	double WindDirection = 0.0;
	SpectrumType Spectrum = SpectrumType::JONSWAP;
	DispersionRelations Dispersion = DispersionRelations::DEEP_WATER;
	DirectionalSpreadingFunctions Spreading = DirectionalSpreadingFunctions::FLAT;
};

// The 32-bit Mersenne Twister with the standard MT19937 parameters and seeding: the sequence
// of std::mt19937 seeded with the same value, tempered 624 values at a time.
class FMersenneTwister
{
public:
	explicit FMersenneTwister(uint32 Seed);
	uint32 Next()
	{
		if (Index == StateSize) Twist();
		return Tempered[Index++];
	}

private:
	static constexpr int32 StateSize = 624;
	void Twist();
	uint32 State[StateSize];
	uint32 Tempered[StateSize];
	int32 Index = StateSize;
};

// Standard normal values from a Mersenne Twister, drawn as std::normal_distribution<double>
// of the standard library the game builds with draws them (the polar method, on uniform
// values made of two 32-bit draws each), so that the same seed gives the same values.
class FNormalDraws
{
public:
	double Next(FMersenneTwister& Random);

private:
	double Saved = 0.0;
	bool bSaved = false;
};

// Writes the N x N texels of the initial spectrum and of the wave data (RGBA floats, texel
// (x, y) at x + y·N). The two normal draws of every texel in the band come from Random
// through one standard normal distribution, x in the outer and y in the inner loop.
void FillInitialSpectrum(const FInitialSpectrumSettings& Settings, FMersenneTwister& Random, float* SpectrumTexels,
                         float* WaveTexels);
}
