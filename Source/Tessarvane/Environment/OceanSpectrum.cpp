#include "OceanSpectrum.h"

#include <cfloat>
#include <cmath>
#include <random>

namespace OceanSpectrum
{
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
	const double R = std::exp(-(Omega - Peak) * (Omega - Peak) / (2.0 * Sigma * Sigma * Peak * Peak));
	const double Ratio = Peak / Omega;
	return 2.0 * 0.076 * Gravity * Gravity
		* std::exp(WindSpeed * WindSpeed / (Fetch * Gravity) - 1.25 * Ratio * Ratio * Ratio * Ratio)
		* std::pow(Gamma, R) / std::pow(Omega, 5.0);
}

namespace
{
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
	double Theta = std::atan2(Ky, Kx) - WindDirection;
	if (Theta > Pi)
		Theta -= TwoPi;
	else if (Theta < -Pi)
		Theta += TwoPi;

	switch (Function)
	{
	case DirectionalSpreadingFunctions::POSITIVE_COSINE_SQUARED:
		if (Theta > -1.57079632 && Theta < 1.57079632) return 0.6366197723 * std::cos(Theta) * std::cos(Theta);
		return 0.0;
	case DirectionalSpreadingFunctions::COSINE_SQUARED: return 0.6366197723 * std::cos(Theta) * std::cos(Theta);
	case DirectionalSpreadingFunctions::HASSELMANN:
	{
		const double Q = Omega / Peak;
		const double S = Omega <= Peak ? 6.97 * std::pow(Q, 4.06)
		                               : 9.77 * std::pow(Q, -2.33 - 1.45 * (WindSpeed * Peak / Gravity - 1.17));
		return HasselmannNormalisation(S) * std::pow(std::abs(std::cos(Theta * 0.5)), 2.0 * S);
	}
	case DirectionalSpreadingFunctions::DONELAN_BANNER:
	{
		const double Q = Omega / Peak;
		double Beta = 0.0;
		if (Q >= 1.6)
			Beta = std::pow(10.0, -0.4 + 0.8393 * std::exp(-0.567 * std::log(Q * Q)));
		else if (Q >= 0.95)
			Beta = 2.28 * std::pow(Q, -1.3);
		else if (Q >= 0.56)
			Beta = 2.61 * std::pow(Q, 1.3);
		else
			return 0.0;
		const double Sech = 2.0 / (std::exp(Beta * Theta) + std::exp(-Beta * Theta));
		return Beta / (2.0 * std::tanh(Beta * 3.141592653589)) * Sech * Sech;
	}
	case DirectionalSpreadingFunctions::FLAT: return 0.159154943;
	}
	return 0.0;
}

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
		if (SpectrumTexels) SpectrumBulk.Unlock();
		if (WaveTexels) WaveBulk.Unlock();
		return;
	}

	std::random_device Device;
	std::mt19937 Generator(Device());
	std::normal_distribution<double> Normal(0.0, 1.0);

	const double G = Ocean->spectrumGravity;
	const double U = Ocean->spectrumWindSpeed;
	const double F = Ocean->spectrumFetch;
	const double H = Ocean->meanOceanDepth;
	const double Peak = OceanSpectrum::PeakOmega(G, U, F);
	double Lower = 0.0;
	double Upper = 0.0;
	OceanSpectrum::CascadeBand(Ocean->waveCascades, cascadeIndex, lengthScale, Lower, Upper);

	const double OneOverL = 1.0 / lengthScale;
	const double Half = static_cast<double>(N / 2);
	for (int32 X = 0; X < N; ++X)
	{
		for (int32 Y = 0; Y < N; ++Y)
		{
			const double Kx = (static_cast<double>(X) - Half) * OceanSpectrum::TwoPi * OneOverL;
			const double Ky = (static_cast<double>(Y) - Half) * OceanSpectrum::TwoPi * OneOverL;
			const double K = std::sqrt(Kx * Kx + Ky * Ky);
			const double Omega = OceanSpectrum::Dispersion(Ocean->dispersionRelationType, K, G, H);
			float* S = SpectrumTexels + 4 * (X + Y * N);
			float* W = WaveTexels + 4 * (X + Y * N);
			if (!(K > Lower && K < Upper))
			{
				S[0] = S[1] = S[2] = S[3] = 0.0f;
				W[0] = static_cast<float>(Kx);
				W[1] = static_cast<float>(Ky);
				W[2] = 1.0f;
				W[3] = 0.0f;
				continue;
			}
			const double Density = OceanSpectrum::SpectralDensity(Ocean->spectrumType, Omega, Peak, G, U, F,
			                                                       Ocean->spectrumGamma);
			const double D = Ocean->EvaluateDirectionalSpreading(Ocean->windDirectionRadians, Kx, Ky, Omega, Peak);
			const double Slope = OceanSpectrum::DispersionSlope(Ocean->dispersionRelationType, Omega, G, H);
			const double Amplitude = std::sqrt(Density * D * Slope / K);
			const double Xi1 = Normal(Generator);
			const double Xi2 = Normal(Generator);
			S[0] = static_cast<float>(Xi1 * Amplitude * 0.70710678118);
			S[1] = static_cast<float>(Xi2 * Amplitude * 0.70710678118);
			S[2] = 0.0f;
			S[3] = 0.0f;
			W[0] = static_cast<float>(Kx);
			W[1] = static_cast<float>(Ky);
			W[2] = static_cast<float>(1.0 / K);
			W[3] = static_cast<float>(Omega);
		}
	}
	SpectrumBulk.Unlock();
	WaveBulk.Unlock();
	Spectrum->UpdateResource();
	WaveData->UpdateResource();
	initialSpectrumTexture = Spectrum;
	initialSpectrumWaveData = WaveData;
}
