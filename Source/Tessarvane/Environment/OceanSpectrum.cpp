/*
 * Computes on the CPU the lookup textures that the ocean's GPU passes start from: the FFT
 * butterfly table and each cascade's random initial spectrum with its wave data. For a cascade,
 * GenerateInitialSpectrum gathers the owner's settings, CascadeBand picks the range of
 * wavenumbers, and FillInitialSpectrum combines dispersion, energy density and directional
 * spreading with normal random draws. Texels are written straight into locked mip memory, which
 * must be unlocked before UpdateResource hands it to the renderer.
 */
#include "OceanSpectrum.h"

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace OceanSpectrum
{
// Each texel holds a complex twiddle factor and the two input rows to combine; columns are stages
// and rows are outputs. For N 8, stage 1 and J 2, Span is 2 and G is 0, so the angle is −π/2, the
// factor is (0, −1) and the inputs are rows 4 and 6.
void FillButterflyTexels(float* Texels, uint32 Log2N)
{
	const uint32 N = 1u << Log2N;
	const uint32 Width = Log2N;
	for (uint32 Stage = 0; Stage < Log2N; ++Stage)
	{
		const uint32 Span = N >> (Stage + 1);
		for (uint32 J = 0; J < N / 2; ++J)
		{
			const uint32 G = J % Span;
			// G is a remainder of J and so never exceeds it, which keeps this unsigned subtraction
			// from wrapping.
			const double Theta = (1.0 / static_cast<double>(N)) * (-TwoPi) * static_cast<double>(J - G);
			const uint32 I1 = (2 * J - G) % N;
			const uint32 I2 = Span + I1;
			const double C = std::cos(Theta);
			const double S = std::sin(Theta);
			float* Top = Texels + 4 * (Stage + J * Width);
			float* Bottom = Texels + 4 * (Stage + (J + N / 2) * Width);
			Top[0] = static_cast<float>(C);
			Top[1] = static_cast<float>(S);
			Top[2] = static_cast<float>(I1);
			Top[3] = static_cast<float>(I2);
			// The lower half uses the same inputs with the factor negated, as half a turn further
			// round the circle changes only the sign.
			Bottom[0] = static_cast<float>(-C);
			Bottom[1] = static_cast<float>(-S);
			Bottom[2] = static_cast<float>(I1);
			Bottom[3] = static_cast<float>(I2);
		}
	}
}

double PeakOmega(double Gravity, double WindSpeed, double Fetch)
{
	return 22.0 * Gravity * Gravity / (WindSpeed * Fetch);
}

// The shallow form approaches the deep one as K·Depth grows. With gravity 9.81 and K 0.1, deep
// water gives about 0.990, and a depth of 20 lowers it to about 0.973.
double Dispersion(DispersionRelations Relation, double K, double Gravity, double Depth)
{
	switch (Relation)
	{
	case DispersionRelations::DEEP_WATER: return std::sqrt(Gravity * K);
	case DispersionRelations::RELATIVELY_SHALLOW: return std::sqrt(Gravity * K * std::tanh(K * Depth));
	}
	return 0.0;
}

double DispersionSlope(DispersionRelations Relation, double Omega, double Gravity, double Depth)
{
	switch (Relation)
	{
	case DispersionRelations::DEEP_WATER: return 0.5 * Gravity / std::sqrt(Gravity * Omega);
	case DispersionRelations::RELATIVELY_SHALLOW:
	{
		const double OH = Omega * Depth;
		const double Sech = 2.0 / (std::exp(-OH) + std::exp(OH));
		return 0.5 * Gravity * (std::tanh(OH) + OH * Sech * Sech) / std::sqrt(Gravity * Omega * std::tanh(OH));
	}
	}
	return 0.0;
}

double SpectralDensity(SpectrumType Type, double Omega, double Peak, double Gravity, double WindSpeed, double Fetch,
                       double Gamma)
{
	if (Type != SpectrumType::JONSWAP) return 0.0;
	const double Sigma = Omega <= Peak ? 0.07 : 0.09;
	// R is 1 at the peak and falls towards 0 on both sides, so Gamma multiplies the density fully
	// only there. With Peak 1, Omega 1.09 and Gamma 3.3, R is about 0.607 and the factor about
	// 2.06.
	const double R = std::exp(-(Omega - Peak) * (Omega - Peak) / (2.0 * Sigma * Sigma * Peak * Peak));
	const double Ratio = Peak / Omega;
	return 2.0 * 0.076 * Gravity * Gravity
		* std::exp(WindSpeed * WindSpeed / (Fetch * Gravity) - 1.25 * Ratio * Ratio * Ratio * Ratio)
		* std::pow(Gamma, R) / std::pow(Omega, 5.0);
}

namespace
{
// Scales the cosine lobe so that it integrates to one over the full circle; for S = 1 the result
// is 1/π.
double HasselmannNormalisation(double S)
{
	// 2^(2s−1)/π · Γ(s+1)²/Γ(2s+1), through logarithms so that large s does not overflow.
	const double LogN = (2.0 * S - 1.0) * std::log(2.0) - std::log(3.141592653589793) + 2.0 * std::lgamma(S + 1.0)
		- std::lgamma(2.0 * S + 1.0);
	return std::exp(LogN);
}
}

double DirectionalSpreading(DirectionalSpreadingFunctions Function, double WindDirection, double Kx, double Ky,
                            double Omega, double Peak, double Gravity, double WindSpeed)
{
	// These two do not depend on the direction.
	if (Function == DirectionalSpreadingFunctions::FLAT) return 0.159154943;
	if (Function != DirectionalSpreadingFunctions::POSITIVE_COSINE_SQUARED &&
	    Function != DirectionalSpreadingFunctions::COSINE_SQUARED && Function != DirectionalSpreadingFunctions::HASSELMANN &&
	    Function != DirectionalSpreadingFunctions::DONELAN_BANNER)
		return 0.0;
	// The difference of two angles can leave ±π, and the half-plane test and the sech lobe below
	// both need the short way round. A wave at 3.0 with wind at −3.0 gives 6.0, which wraps to
	// about −0.283. One correction is enough while WindDirection itself lies within ±π.
	double Theta = std::atan2(Ky, Kx) - WindDirection;
	if (Theta > Pi)
		Theta -= TwoPi;
	else if (Theta < -Pi)
		Theta += TwoPi;

	switch (Function)
	{
	case DirectionalSpreadingFunctions::POSITIVE_COSINE_SQUARED:
		// The factor 2/π makes the downwind half integrate to one; waves across or against the
		// wind get nothing.
		if (Theta > -1.57079632 && Theta < 1.57079632) return 0.6366197723 * std::cos(Theta) * std::cos(Theta);
		return 0.0;
	case DirectionalSpreadingFunctions::COSINE_SQUARED: return 0.6366197723 * std::cos(Theta) * std::cos(Theta);
	case DirectionalSpreadingFunctions::HASSELMANN:
	{
		const double Q = Omega / Peak;
		// A larger S means a narrower lobe. It is 6.97 at the peak and drops to about 0.42 at half
		// the peak frequency. Above the peak the exponent stays negative for non-negative wind,
		// peak and positive gravity, so S falls there as well.
		const double S = Omega <= Peak ? 6.97 * std::pow(Q, 4.06)
		                               : 9.77 * std::pow(Q, -2.33 - 1.45 * (WindSpeed * Peak / Gravity - 1.17));
		return HasselmannNormalisation(S) * std::pow(std::abs(std::cos(Theta * 0.5)), 2.0 * S);
	}
	case DirectionalSpreadingFunctions::DONELAN_BANNER:
	{
		const double Q = Omega / Peak;
		double Beta = 0.0;
		// Beta sets how tightly waves follow the wind, by a different fit in each frequency range:
		// 2.28 at the peak, about 0.96 at twice the peak. Below 0.56 of the peak no energy is
		// given at all.
		if (Q >= 1.6)
			Beta = std::pow(10.0, -0.4 + 0.8393 * std::exp(-0.567 * std::log(Q * Q)));
		else if (Q >= 0.95)
			Beta = 2.28 * std::pow(Q, -1.3);
		else if (Q >= 0.56)
			Beta = 2.61 * std::pow(Q, 1.3);
		else
			return 0.0;
		const double Sech = 2.0 / (std::exp(Beta * Theta) + std::exp(-Beta * Theta));
		// The leading factor is one over the integral of sech² from −π to π, so the total stays
		// one for any Beta.
		return Beta / (2.0 * std::tanh(Beta * 3.141592653589)) * Sech * Sech;
	}
	case DirectionalSpreadingFunctions::FLAT: break;
	}
	return 0.0;
}

namespace
{
// What a texel's spectrum needs of its wavenumber alone. k, and so all of this, is the same
// for the four texels at (±dx, ±dy) from the centre: (−a)·b is −(a·b) exactly, and the
// squares agree.
struct FWavenumberTerms
{
	double K = 0.0;
	double Omega = 0.0;
	double Density = 0.0;
	double Slope = 0.0;
	float InverseK = 1.0f;
};
}

FMersenneTwister::FMersenneTwister(uint32 Seed)
{
	State[0] = Seed;
	for (int32 I = 1; I < StateSize; ++I)
		State[I] = 1812433253u * (State[I - 1] ^ (State[I - 1] >> 30)) + static_cast<uint32>(I);
}

// Regenerates the whole block in place, so the order matters: the second loop and the last word
// read entries that this same pass has already replaced. Splitting the loop keeps the indices in
// range without a modulo.
void FMersenneTwister::Twist()
{
	constexpr int32 Shift = 397;
	auto Mix = [](uint32 Upper, uint32 Lower) {
		const uint32 Y = (Upper & 0x80000000u) | (Lower & 0x7fffffffu);
		return (Y >> 1) ^ ((Y & 1u) ? 0x9908b0dfu : 0u);
	};
	int32 I = 0;
	for (; I < StateSize - Shift; ++I) State[I] = State[I + Shift] ^ Mix(State[I], State[I + 1]);
	for (; I < StateSize - 1; ++I) State[I] = State[I + Shift - StateSize] ^ Mix(State[I], State[I + 1]);
	State[StateSize - 1] = State[Shift - 1] ^ Mix(State[StateSize - 1], State[0]);
	// The tempered outputs go to their own array because the next twist must start from the
	// untempered words.
	for (int32 J = 0; J < StateSize; ++J)
	{
		uint32 Y = State[J];
		Y ^= Y >> 11;
		Y ^= (Y << 7) & 0x9d2c5680u;
		Y ^= (Y << 15) & 0xefc60000u;
		Y ^= Y >> 18;
		Tempered[J] = Y;
	}
	Index = 0;
}

namespace
{
// A uniform value in [0, 1) of two draws, the first the low part (as generate_canonical makes
// a double of a 32-bit engine).
double Canonical(FMersenneTwister& Random)
{
	// Two separate statements fix which draw becomes the low part; within one expression the order
	// of the calls would be unspecified.
	double Sum = static_cast<double>(Random.Next());
	Sum += static_cast<double>(Random.Next()) * 4294967296.0;
	// Dividing by 2^64 and multiplying by 2^-64 round alike: both are exact.
	const double Value = Sum * 5.421010862427522170037264e-20;
	// A sum close to 2^64 can round up to it and give exactly 1, so the largest double below 1 is
	// returned instead.
	return Value >= 1.0 ? std::nextafter(1.0, 0.0) : Value;
}
}

// Polar method: one accepted point yields two normal values, and the second is saved for the next
// call, which then takes nothing from Random. X = 0.6 and Y = 0.5 give R2 = 0.61 and Mult of about
// 1.273, so 0.637 is returned and 0.764 saved.
double FNormalDraws::Next(FMersenneTwister& Random)
{
	double Value;
	if (bSaved)
	{
		bSaved = false;
		Value = Saved;
	}
	else
	{
		double X, Y, R2;
		// Points outside the unit circle would spoil the distribution, and a zero R2 would break
		// both the logarithm and the division.
		do
		{
			X = 2.0 * Canonical(Random) - 1.0;
			Y = 2.0 * Canonical(Random) - 1.0;
			R2 = X * X + Y * Y;
		} while (R2 > 1.0 || R2 == 0.0);
		const double Mult = std::sqrt(-2 * std::log(R2) / R2);
		Saved = X * Mult;
		bSaved = true;
		Value = Y * Mult;
	}
	// Deviation 1 and mean 0, applied as the library does (it turns −0 into +0).
	return Value * 1.0 + 0.0;
}

// Both buffers must hold 4·N·N floats. Everything that depends on wavenumber alone is tabulated
// first, leaving only direction and random draws to the texel loop.
void FillInitialSpectrum(const FInitialSpectrumSettings& S, FMersenneTwister& Random, float* SpectrumTexels,
                         float* WaveTexels)
{
	FNormalDraws Normal;
	const int32 N = S.N;
	const double Peak = PeakOmega(S.Gravity, S.WindSpeed, S.Fetch);
	const double OneOverL = 1.0 / S.LengthScale;
	const double Half = static_cast<double>(N / 2);

	// The wave vector component of every column (and row) index, as the texel loop forms it.
	std::vector<double> Component(static_cast<size_t>(N));
	for (int32 I = 0; I < N; ++I) Component[static_cast<size_t>(I)] = (static_cast<double>(I) - Half) * TwoPi * OneOverL;
	// |index − N/2| runs from 0 to N/2.
	const int32 Reach = N / 2 + 1;
	// For N 256, column 0 maps to 128, column 128 to 0 and column 255 to 127, so the table needs
	// 129 entries a side.
	auto Offset = [Half](int32 I) { return static_cast<int32>(std::fabs(static_cast<double>(I) - Half)); };
	std::vector<double> Magnitude(static_cast<size_t>(Reach));
	for (int32 I = 0; I < N; ++I) Magnitude[static_cast<size_t>(Offset(I))] = std::fabs(Component[static_cast<size_t>(I)]);

	// kx² + ky² is ky² + kx², so the table is symmetric too: each pair is made once.
	std::vector<FWavenumberTerms> Terms(static_cast<size_t>(Reach) * static_cast<size_t>(Reach));
	for (int32 A = 0; A < Reach; ++A)
		for (int32 B = 0; B <= A; ++B)
		{
			FWavenumberTerms& T = Terms[static_cast<size_t>(A) * static_cast<size_t>(Reach) + static_cast<size_t>(B)];
			const double Kx = Magnitude[static_cast<size_t>(A)];
			const double Ky = Magnitude[static_cast<size_t>(B)];
			T.K = std::sqrt(Kx * Kx + Ky * Ky);
			T.Omega = Dispersion(S.Dispersion, T.K, S.Gravity, S.Depth);
			// Skipped entries keep their defaults, and the texel loop repeats this test before it
			// uses them. With a non-negative lower edge it also keeps K = 0 away from the
			// divisions below.
			if (!(T.K > S.BandLower && T.K < S.BandUpper)) continue;
			T.Density = SpectralDensity(S.Spectrum, T.Omega, Peak, S.Gravity, S.WindSpeed, S.Fetch, S.Gamma);
			T.Slope = DispersionSlope(S.Dispersion, T.Omega, S.Gravity, S.Depth);
			T.InverseK = static_cast<float>(1.0 / T.K);
		}
	for (int32 A = 0; A < Reach; ++A)
		for (int32 B = A + 1; B < Reach; ++B)
			Terms[static_cast<size_t>(A) * static_cast<size_t>(Reach) + static_cast<size_t>(B)] =
				Terms[static_cast<size_t>(B) * static_cast<size_t>(Reach) + static_cast<size_t>(A)];

	// Columns are the outer loop although texels are stored by row. This order decides which draws
	// each texel gets, so swapping the loops would change the sea that a given seed produces.
	for (int32 X = 0; X < N; ++X)
	{
		const double Kx = Component[static_cast<size_t>(X)];
		const FWavenumberTerms* Column = &Terms[static_cast<size_t>(Offset(X)) * static_cast<size_t>(Reach)];
		for (int32 Y = 0; Y < N; ++Y)
		{
			const double Ky = Component[static_cast<size_t>(Y)];
			const FWavenumberTerms& T = Column[Offset(Y)];
			float* Spectrum = SpectrumTexels + 4 * (X + Y * N);
			float* Wave = WaveTexels + 4 * (X + Y * N);
			Wave[0] = static_cast<float>(Kx);
			Wave[1] = static_cast<float>(Ky);
			// Texels outside the band take no draws, so moving a band edge also shifts the random
			// values of the texels after it.
			if (!(T.K > S.BandLower && T.K < S.BandUpper))
			{
				Spectrum[0] = Spectrum[1] = Spectrum[2] = Spectrum[3] = 0.0f;
				Wave[2] = 1.0f;
				Wave[3] = 0.0f;
				continue;
			}
			const double D = DirectionalSpreading(S.Spreading, S.WindDirection, Kx, Ky, T.Omega, Peak, S.Gravity,
			                                      S.WindSpeed);
			// Slope over K converts a density over frequency and direction into one over the two
			// wave vector components.
			const double Amplitude = std::sqrt(T.Density * D * T.Slope / T.K);
			const double Xi1 = Normal.Next(Random);
			const double Xi2 = Normal.Next(Random);
			// The factor 1/√2 splits the variance evenly between the real and imaginary parts.
			Spectrum[0] = static_cast<float>(Xi1 * Amplitude * 0.70710678118);
			Spectrum[1] = static_cast<float>(Xi2 * Amplitude * 0.70710678118);
			Spectrum[2] = 0.0f;
			Spectrum[3] = 0.0f;
			Wave[2] = T.InverseK;
			Wave[3] = static_cast<float>(T.Omega);
		}
	}
}

// A cascade's upper edge is the next one's lower edge, and both comparisons in the fill are
// strict, so no wavenumber is counted twice. The last cascade, or one followed by a null entry,
// has no upper limit.
void CascadeBand(const TArray<UWaveCascade*>& Cascades, int32 Index, double LengthScale, double& OutLower,
                 double& OutUpper)
{
	OutLower = Index == 0 ? FirstCascadeLowerEdge : BandFactor / LengthScale;
	const bool bHasNext = Index >= 0 && Index + 1 < Cascades.Num() && Cascades[Index + 1];
	OutUpper = bHasNext ? BandFactor / Cascades[Index + 1]->lengthScale : DBL_MAX;
}
}

void AOcean::GenerateButterflyTexture()
{
	const int32 Log2N = static_cast<int32>(scaleAsPowerOf2);
	// The fill writes 1 << scaleAsPowerOf2 rows, so GetTextureSize must agree with that or the
	// writes would not match the texture.
	const int32 N = static_cast<int32>(GetTextureSize());
	butterflyTexture = UTexture2D::CreateTransient(Log2N, N, PF_A32B32G32R32F);
	if (!butterflyTexture) return;
	FByteBulkData& Bulk = butterflyTexture->GetPlatformData()->Mips[0].BulkData;
	if (float* Texels = static_cast<float*>(Bulk.Lock(LOCK_READ_WRITE)))
	{
		OceanSpectrum::FillButterflyTexels(Texels, scaleAsPowerOf2);
		Bulk.Unlock();
	}
	butterflyTexture->UpdateResource();
}

double AOcean::EvaluateDirectionalSpreading(double windDirection, double kx, double ky, double omega,
                                            double peakOmega) const
{
	return OceanSpectrum::DirectionalSpreading(directionalSpreadingType, windDirection, kx, ky, omega, peakOmega,
	                                           spectrumGravity, spectrumWindSpeed);
}

// Works on local textures and assigns the members at the end, so an early return leaves the
// previous pair in use.
void UWaveCascade::GenerateInitialSpectrum()
{
	const AOcean* Ocean = ownerOcean.Get();
	if (!Ocean) return;
	const int32 N = static_cast<int32>(Ocean->GetTextureSize());
	UTexture2D* Spectrum = UTexture2D::CreateTransient(N, N, PF_A32B32G32R32F);
	UTexture2D* WaveData = UTexture2D::CreateTransient(N, N, PF_A32B32G32R32F);
	if (!Spectrum || !WaveData) return; // neither is kept; the next tick tries again

	FByteBulkData& SpectrumBulk = Spectrum->GetPlatformData()->Mips[0].BulkData;
	FByteBulkData& WaveBulk = WaveData->GetPlatformData()->Mips[0].BulkData;
	float* SpectrumTexels = static_cast<float*>(SpectrumBulk.Lock(LOCK_READ_WRITE));
	float* WaveTexels = static_cast<float*>(WaveBulk.Lock(LOCK_READ_WRITE));
	if (!SpectrumTexels || !WaveTexels)
	{
		// One lock may have succeeded while the other failed, so each is released on its own.
		if (SpectrumTexels) SpectrumBulk.Unlock();
		if (WaveTexels) WaveBulk.Unlock();
		return;
	}

	std::random_device Device;
	// A new seed is taken on each call, so regenerating with unchanged settings generally gives
	// different waves.
	OceanSpectrum::FMersenneTwister Random(Device());
	OceanSpectrum::FInitialSpectrumSettings Settings;
	Settings.N = N;
	Settings.LengthScale = lengthScale;
	// Reads the next cascade's lengthScale, so the cascades must have their length scales before
	// the first spectrum is made.
	OceanSpectrum::CascadeBand(Ocean->waveCascades, cascadeIndex, lengthScale, Settings.BandLower, Settings.BandUpper);
	Settings.Gravity = Ocean->spectrumGravity;
	Settings.WindSpeed = Ocean->spectrumWindSpeed;
	Settings.Fetch = Ocean->spectrumFetch;
	Settings.Depth = Ocean->meanOceanDepth;
	Settings.Gamma = Ocean->spectrumGamma;
	Settings.WindDirection = Ocean->windDirectionRadians;
	Settings.Spectrum = Ocean->spectrumType;
	Settings.Dispersion = Ocean->dispersionRelationType;
	Settings.Spreading = Ocean->directionalSpreadingType;
	OceanSpectrum::FillInitialSpectrum(Settings, Random, SpectrumTexels, WaveTexels);
	SpectrumBulk.Unlock();
	WaveBulk.Unlock();
	Spectrum->UpdateResource();
	WaveData->UpdateResource();
	initialSpectrumTexture = Spectrum;
	initialSpectrumWaveData = WaveData;
}
