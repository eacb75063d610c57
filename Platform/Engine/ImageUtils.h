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
};
