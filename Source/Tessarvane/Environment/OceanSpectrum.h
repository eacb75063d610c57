#pragma once
// The CPU maths of the ocean's textures: the butterfly network of the FFT and the initial
// wave spectrum. Double precision throughout, stored as floats.
#include "CoreMinimal.h"
#include "Ocean.h"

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
}
