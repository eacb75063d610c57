#include "Math/Color.h"

#include <array>
#include <cmath>

namespace
{
// IEC 61966-2-1 decoding of every byte value, computed in double and stored as float. Built on
// first use so that colours made during static initialisation elsewhere see a full table.
const std::array<float, 256>& SRGBToLinearTable()
{
	static const std::array<float, 256> Table = [] {
		std::array<float, 256> Result{};
		for (int32 Index = 0; Index < 256; ++Index)
		{
			const double C = Index / 255.0;
			const double Linear = C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
			Result[static_cast<size_t>(Index)] = static_cast<float>(Linear);
		}
		return Result;
	}();
	return Table;
}

float EncodeSRGB(float Linear)
{
	return Linear <= 0.0031308f ? Linear * 12.92f : std::pow(Linear, 1.0f / 2.4f) * 1.055f - 0.055f;
}

uint8 Quantise(float Unit)
{
	return static_cast<uint8>(FMath::FloorToInt(Unit * 255.999f));
}
} // namespace

FLinearColor::FLinearColor(const FColor& Color)
{
	const std::array<float, 256>& Table = SRGBToLinearTable();
	R = Table[Color.R];
	G = Table[Color.G];
	B = Table[Color.B];
	A = static_cast<float>(Color.A) / 255.0f;
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	float FloatR = FMath::Clamp(R, 0.0f, 1.0f);
	float FloatG = FMath::Clamp(G, 0.0f, 1.0f);
	float FloatB = FMath::Clamp(B, 0.0f, 1.0f);
	const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);
	if (bSRGB)
	{
		FloatR = EncodeSRGB(FloatR);
		FloatG = EncodeSRGB(FloatG);
		FloatB = EncodeSRGB(FloatB);
	}
	return FColor(Quantise(FloatR), Quantise(FloatG), Quantise(FloatB), Quantise(FloatA));
}
