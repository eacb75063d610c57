/*
 * Holds the per-format texel sizes used to compute upload and read-back sizes, and names shader
 * stages.
 */
#include "PixelFormat.h"

#include "RHIDefinitions.h"

// The enum value is the index, so rows must keep the order of EPixelFormat.
const FPixelFormatInfo GPixelFormats[PF_MAX] = {
	{TEXT("PF_Unknown"), 0, 0, false},
	{TEXT("PF_A32B32G32R32F"), 16, 4, true},
	{TEXT("PF_B8G8R8A8"), 4, 4, true},
	{TEXT("PF_R8G8B8A8"), 4, 4, true},
	{TEXT("PF_FloatRGBA"), 8, 4, true},
};

const TCHAR* GetShaderFrequencyString(EShaderFrequency Frequency)
{
	switch (Frequency)
	{
	case SF_Vertex: return TEXT("SF_Vertex");
	case SF_Pixel: return TEXT("SF_Pixel");
	case SF_Compute: return TEXT("SF_Compute");
	default: return TEXT("SF_Unknown");
	}
}
