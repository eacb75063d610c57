/*
 * Converts between arrays of straight-alpha colours and cairo image surfaces, whose ARGB32 pixels
 * are 32-bit words with premultiplied alpha. MakeCairoSurface multiplies tint and alpha in;
 * ReadCairoSurface divides alpha out again. Both flush before touching the pixels and step rows by
 * cairo's stride, which can exceed the width.
 */
#include "Rendering/CairoSurfaces.h"

#include "Math/UnrealMathUtility.h"

#include <cmath>

namespace TvSlate
{
// Input outside 0 to 1 is clamped first; 0.5 gives about 0.735.
double LinearToSRGB(float Linear)
{
	const double C = FMath::Clamp(static_cast<double>(Linear), 0.0, 1.0);
	return C <= 0.0031308 ? C * 12.92 : 1.055 * std::pow(C, 1.0 / 2.4) - 0.055;
}

// Pixels must hold Width * Height entries, row by row. The caller owns the result and must check
// its status, since a failed surface is returned as it is.
cairo_surface_t* MakeCairoSurface(int32 Width, int32 Height, const TArray<FColor>& Pixels, const FLinearColor& Tint)
{
	cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
	if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS) return Surface;
	cairo_surface_flush(Surface);
	uint8* Data = cairo_image_surface_get_data(Surface);
	const int32 Stride = cairo_image_surface_get_stride(Surface);
	// Encoded once here so the loop can multiply the tint straight into the pixel bytes; alpha is
	// not encoded.
	const double TR = LinearToSRGB(Tint.R), TG = LinearToSRGB(Tint.G), TB = LinearToSRGB(Tint.B);
	const double TA = FMath::Clamp(static_cast<double>(Tint.A), 0.0, 1.0);
	for (int32 Y = 0; Y < Height; ++Y)
	{
		uint32* Row = reinterpret_cast<uint32*>(Data + static_cast<size_t>(Y) * Stride);
		for (int32 X = 0; X < Width; ++X)
		{
			const FColor& C = Pixels[Y * Width + X];
			const double A = C.A / 255.0 * TA;
			// V 200 with T 1 and A 0.5 is stored as 100.
			const auto Channel = [A](uint8 V, double T) { return static_cast<uint32>(std::lround(V * T * A)); };
			Row[X] = (static_cast<uint32>(std::lround(A * 255.0)) << 24) | (Channel(C.R, TR) << 16) |
			         (Channel(C.G, TG) << 8) | Channel(C.B, TB);
		}
	}
	// Cairo has to be told that its pixels were changed directly.
	cairo_surface_mark_dirty(Surface);
	return Surface;
}

TArray<FColor> ReadCairoSurface(cairo_surface_t* Surface)
{
	TArray<FColor> Out;
	cairo_surface_flush(Surface);
	const int32 Width = cairo_image_surface_get_width(Surface);
	const int32 Height = cairo_image_surface_get_height(Surface);
	const int32 Stride = cairo_image_surface_get_stride(Surface);
	const cairo_format_t Format = cairo_image_surface_get_format(Surface);
	const uint8* Data = cairo_image_surface_get_data(Surface);
	// A finished or non-image surface has no data and gives an empty array.
	if (!Data || Width <= 0 || Height <= 0) return Out;
	Out.SetNum(Width * Height);
	for (int32 Y = 0; Y < Height; ++Y)
	{
		const uint32* Row = reinterpret_cast<const uint32*>(Data + static_cast<size_t>(Y) * Stride);
		for (int32 X = 0; X < Width; ++X)
		{
			const uint32 P = Row[X];
			// RGB24 leaves the top byte unused, so such pixels count as opaque.
			const uint32 A = Format == CAIRO_FORMAT_RGB24 ? 255u : (P >> 24);
			const auto Straight = [A](uint32 V) -> uint8
			{
				if (A == 0) return 0;
				// Adding A / 2 rounds to nearest: V 100 at A 128 gives 25564 / 128 = 199. The cap
				// covers a channel larger than its alpha.
				return static_cast<uint8>(FMath::Min<uint32>(255u, (V * 255u + A / 2) / A));
			};
			Out[Y * Width + X] = FColor(Straight((P >> 16) & 0xff), Straight((P >> 8) & 0xff), Straight(P & 0xff),
			                            static_cast<uint8>(A));
		}
	}
	return Out;
}
}
