#pragma once
// Image encoding for tools and diagnostics.
#include "CoreMinimal.h"
#include "Math/Color.h"

class FImageUtils
{
public:
	// Encodes Width x Height colours (row after row) as an 8-bit RGBA PNG. False, with
	// OutData empty, when the size does not match the colours or encoding fails.
	static bool PNGCompressImageArray(int32 ImageWidth, int32 ImageHeight, const TArray<FColor>& Colors,
	                                  TArray<uint8>& OutData);

	// Decodes a PNG of any colour type and bit depth into 8-bit RGBA colours, row after
	// row (grey and palette images expanded, 16-bit channels reduced, missing alpha 255).
	// False, with the outputs empty, for data that is not a whole PNG or an image larger
	// than MaxDecodedImageSide on a side.
	static bool PNGDecompressImageArray(const TArray<uint8>& PNGData, int32& OutWidth, int32& OutHeight,
	                                    TArray<FColor>& OutColors);

	static constexpr int32 MaxDecodedImageSide = 8192;
};
