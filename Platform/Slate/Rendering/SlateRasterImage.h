#pragma once
// A rasterised picture: sRGB colours with straight alpha, row after row, and its PNG form.
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/Color.h"

struct FSlateRasterImage
{
	int32 Width = 0;
	int32 Height = 0;
	TArray<FColor> Pixels;

	bool IsValid() const { return Width > 0 && Height > 0 && Pixels.Num() == Width * Height; }
	// Transparent black outside the picture.
	FColor GetPixel(int32 X, int32 Y) const;

	// False with OutError set when the file cannot be written or read.
	bool SavePNG(const FString& Filename, FString& OutError) const;
	static bool LoadPNG(const FString& Filename, FSlateRasterImage& OutImage, FString& OutError);
};
