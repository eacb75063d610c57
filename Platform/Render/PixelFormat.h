#pragma once
// Pixel formats of textures and render targets. Texel channels are stored in the order the
// name reads from the lowest address for the 8-bit formats (PF_B8G8R8A8: B first) and R, G,
// B, A for the float formats (PF_A32B32G32R32F is four floats R, G, B, A, as the engine
// stores it).

#include "CoreTypes.h"

enum EPixelFormat : uint8
{
	PF_Unknown,
	PF_A32B32G32R32F,
	PF_B8G8R8A8,
	PF_R8G8B8A8,
	PF_FloatRGBA, // four 16-bit floats
	PF_MAX
};

struct FPixelFormatInfo
{
	const TCHAR* Name;
	int32 BlockBytes; // bytes per texel
	int32 NumComponents;
	bool bSupported;
};

// Indexed by EPixelFormat.
extern const FPixelFormatInfo GPixelFormats[PF_MAX];

inline bool IsValidPixelFormat(EPixelFormat Format) { return Format > PF_Unknown && Format < PF_MAX; }
