#pragma once
// What a SPIR-V module declares for binding: its resources and its constant block
// (internal to the render layer).

#include "CoreMinimal.h"

namespace TvSpirv
{
enum class EResourceKind : uint8
{
	SampledImage, // Texture2D
	StorageImage, // RWTexture2D
	Sampler,      // SamplerState
	UniformBlock, // cbuffer / $Globals
	Unsupported,  // anything else (structured buffers, combined samplers, arrays)
};

enum class EScalarType : uint8
{
	Int,
	UInt,
	Float,
	Other
};

struct FBlockMember
{
	FString Name;
	uint32 Offset = 0;
	EScalarType Type = EScalarType::Other;
	uint32 NumComponents = 0; // 0 for matrices, arrays and structures
};

struct FResource
{
	FString Name; // variable name, or the block's type name when the variable has none
	EResourceKind Kind = EResourceKind::Unsupported;
	uint32 Set = 0;
	uint32 Binding = 0;
	// Storage images: the SPIR-V image format (0 = Unknown, 1 = Rgba32f, 2 = Rgba16f, 4 = Rgba8).
	uint32 ImageFormat = 0;
	TArray<FBlockMember> Members; // uniform blocks
};

struct FModule
{
	FString EntryPoint;
	TArray<FResource> Resources;
};

// False with a reason on a module it cannot read.
bool Reflect(const TArray<uint32>& Words, FModule& Out, FString& OutError);
}
