/*
 * Works out where each member of a parameter structure sits in the shader and copies constants
 * there. The constructor walks the members once, in declaration order, and stores a register or a
 * packed offset in each; the lookups and PackConstants only read those results.
 */
#include "ShaderParameterMacros.h"

#include <cstring>

FShaderParametersMetadata::FShaderParametersMetadata(const TCHAR* InStructTypeName, uint32 InSize,
                                                     TArray<FShaderParameterMember> InMembers)
	: StructTypeName(InStructTypeName), Size(InSize), Members(std::move(InMembers))
{
	// Each register class counts on its own, and both texture kinds share t: an SRV, a UAV, a
	// plain texture and a sampler get t0, u0, t1 and s0.
	int32 NumT = 0, NumU = 0, NumS = 0;
	uint32 Cursor = 0;
	for (FShaderParameterMember& M : Members)
	{
		switch (M.Kind)
		{
		case EShaderParameterKind::RDGTextureSRV:
		case EShaderParameterKind::Texture: M.Register = NumT++; break;
		case EShaderParameterKind::RDGTextureUAV: M.Register = NumU++; break;
		case EShaderParameterKind::Sampler: M.Register = NumS++; break;
		case EShaderParameterKind::Constant:
		{
			// HLSL packing: a vector that would cross a 16-byte register starts the next one.
			const uint32 Bytes = 4 * M.NumComponents;
			// A float3 followed by a float2: the cursor is at 12 and 12 + 8 exceeds 16, so the
			// float2 moves to 16. A single float would fit at 12.
			if (Cursor % 16 + Bytes > 16) Cursor = (Cursor + 15) / 16 * 16;
			M.ConstantOffset = Cursor;
			Cursor += Bytes;
			break;
		}
		case EShaderParameterKind::RenderTargetBindingSlots: break;
		}
	}
	// Rounds up to whole 16-byte registers: 24 becomes 32, and 0 stays 0.
	ConstantBufferSize = (Cursor + 15) / 16 * 16;
}

const FShaderParameterMember* FShaderParametersMetadata::FindByRegister(TCHAR RegisterClass, int32 Register) const
{
	for (const FShaderParameterMember& M : Members)
	{
		// Constants and render targets keep register -1, and the kind test below excludes them
		// even if -1 is asked for.
		if (M.Register != Register) continue;
		const bool bT = M.Kind == EShaderParameterKind::RDGTextureSRV || M.Kind == EShaderParameterKind::Texture;
		if ((RegisterClass == 't' && bT) || (RegisterClass == 'u' && M.Kind == EShaderParameterKind::RDGTextureUAV) ||
		    (RegisterClass == 's' && M.Kind == EShaderParameterKind::Sampler))
			return &M;
	}
	return nullptr;
}

// Searches members of every kind, so a caller that wants a constant must check Kind itself.
const FShaderParameterMember* FShaderParametersMetadata::FindMember(const FString& Name) const
{
	for (const FShaderParameterMember& M : Members)
		if (M.Name.Equals(Name, ESearchCase::CaseSensitive)) return &M;
	return nullptr;
}

FString FShaderParametersMetadata::GetRegisterName(const FShaderParameterMember& M)
{
	switch (M.Kind)
	{
	case EShaderParameterKind::RDGTextureSRV:
	case EShaderParameterKind::Texture: return FString::Printf(TEXT("t%d"), M.Register);
	case EShaderParameterKind::RDGTextureUAV: return FString::Printf(TEXT("u%d"), M.Register);
	case EShaderParameterKind::Sampler: return FString::Printf(TEXT("s%d"), M.Register);
	case EShaderParameterKind::Constant: return TEXT("b0");
	default: return FString();
	}
}

// Parameters must point to an instance of the structure described here, since Offset is a byte
// offset into it.
void FShaderParametersMetadata::PackConstants(const void* Parameters, uint8* OutBuffer) const
{
	// Clears the padding too: with a float3 and then a float2, bytes 12 to 15 belong to no member
	// and would otherwise keep old contents.
	std::memset(OutBuffer, 0, ConstantBufferSize);
	const uint8* Source = static_cast<const uint8*>(Parameters);
	for (const FShaderParameterMember& M : Members)
		if (M.Kind == EShaderParameterKind::Constant)
			std::memcpy(OutBuffer + M.ConstantOffset, Source + M.Offset, 4 * M.NumComponents);
}
