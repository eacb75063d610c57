#pragma once
// Shader parameter structures and how their members meet the HLSL source.
//
//   BEGIN_SHADER_PARAMETER_STRUCT(FParameters, )
//       SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, ButterflyTexture)
//       SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, PingPongDestinationBuffer)
//       SHADER_PARAMETER(int32, stage)
//   END_SHADER_PARAMETER_STRUCT()
//
// The binding convention (the .usf sources are written against it):
//   * Resource members of each kind are numbered in declaration order, each kind on its own,
//     and the HLSL declares each at its register under the member's name:
//       shader-resource views and plain textures (SHADER_PARAMETER_RDG_TEXTURE_SRV,
//       SHADER_PARAMETER_TEXTURE)                                 -> t0, t1, ...
//       unordered-access views (SHADER_PARAMETER_RDG_TEXTURE_UAV) -> u0, u1, ...
//       samplers (SHADER_PARAMETER_SAMPLER)                       -> s0, s1, ...
//     Other kinds (b, structured buffers, spaces other than 0) are refused.
//   * Scalars and vectors (SHADER_PARAMETER) are HLSL constants of the same name and type
//     (int32 -> int, uint32 -> uint, float, FVector2f -> float2, FVector3f -> float3,
//     FVector4f and FLinearColor -> float4, FIntPoint -> int2, FIntVector -> int3), either
//     plain globals (the $Globals buffer) or members of one `cbuffer ... : register(b0)`.
//     They are matched by name and packed where the compiled code puts them, so their order
//     in the source is free; a constant the structure lacks, or of another type, is an error.
//     GetConstantBufferSize/PackConstants give the layout of a cbuffer declared in the
//     structure's order under HLSL packing rules (a vector never straddles 16 bytes).
//   * The compiler checks registers, names and types against the structure when it compiles
//     a shader type and reports any difference as a compile error of the shader's file.
//   * RENDER_TARGET_BINDING_SLOTS: slot i is the pixel shader's SV_Target<i>; no register.
//   * A member left null is fine when the shader does not use its register (the compiler
//     drops unused declarations); a pass whose shader uses a register with nothing bound
//     is refused.
//   * Storage images of RWTexture2D<float4> take the format of the texture bound to them
//     when the device allows that; otherwise declare it, e.g. [[vk::image_format("rgba32f")]].
// Vulkan binds it all in descriptor set 0: b0 at binding 0, tN at 16 + N, uN at 48 + N
// and sN at 80 + N, which allows 32 textures, 32 unordered-access views and 16 samplers.
//
// The structure's C++ layout does not matter: the constants are packed when a pass is recorded.

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"
#include "RHIDefinitions.h"

#include <cstddef>

class FRDGTexture;
class FRDGTextureSRV;
class FRDGTextureUAV;
class FRHITexture;
class FRHISamplerState;

namespace TvShaderBindings
{
inline constexpr uint32 ConstantBufferBinding = 0;
inline constexpr uint32 SRVBase = 16;
inline constexpr uint32 UAVBase = 48;
inline constexpr uint32 SamplerBase = 80;
inline constexpr uint32 MaxSRVs = 32;
inline constexpr uint32 MaxUAVs = 32;
inline constexpr uint32 MaxSamplers = 16;
}

// A colour target of a pixel pass: cleared to the texture's clear colour or loaded.
class FRenderTargetBinding
{
public:
	FRenderTargetBinding() = default;
	FRenderTargetBinding(FRDGTexture* InTexture, ERenderTargetLoadAction InLoadAction, uint8 InMipIndex = 0,
	                     int16 InArraySlice = -1)
		: Texture(InTexture), LoadAction(InLoadAction), MipIndex(InMipIndex), ArraySlice(InArraySlice)
	{
	}

	FRDGTexture* GetTexture() const { return Texture; }
	ERenderTargetLoadAction GetLoadAction() const { return LoadAction; }
	uint8 GetMipIndex() const { return MipIndex; }
	// -1: every slice.
	int16 GetArraySlice() const { return ArraySlice; }

private:
	FRDGTexture* Texture = nullptr;
	ERenderTargetLoadAction LoadAction = ERenderTargetLoadAction::ENoAction;
	uint8 MipIndex = 0;
	int16 ArraySlice = -1;
};

struct FRenderTargetBindingSlots
{
	static constexpr int32 MaxSimultaneousRenderTargets = 8;
	FRenderTargetBinding Output[MaxSimultaneousRenderTargets];

	FRenderTargetBinding& operator[](int32 Index) { return Output[Index]; }
	const FRenderTargetBinding& operator[](int32 Index) const { return Output[Index]; }
};

enum class EShaderParameterKind : uint8
{
	Constant,
	RDGTextureSRV,
	RDGTextureUAV,
	Texture,
	Sampler,
	RenderTargetBindingSlots
};

enum class EShaderConstantBaseType : uint8
{
	Int,
	UInt,
	Float
};

struct FShaderParameterMember
{
	FString Name;
	FString ShaderType; // as written in the structure: "Texture2D<FVector4f>", "float", ...
	EShaderParameterKind Kind = EShaderParameterKind::Constant;
	EShaderConstantBaseType BaseType = EShaderConstantBaseType::Float;
	uint32 NumComponents = 0;
	uint32 Offset = 0;        // in the C++ structure
	int32 Register = -1;      // N of tN, uN or sN; -1 for constants and render targets
	uint32 ConstantOffset = 0; // in the b0 buffer, for constants
};

// The members of one parameter structure, with their registers and packed offsets.
class FShaderParametersMetadata
{
public:
	FShaderParametersMetadata(const TCHAR* InStructTypeName, uint32 InSize, TArray<FShaderParameterMember> InMembers);

	const FString& GetStructTypeName() const { return StructTypeName; }
	uint32 GetSize() const { return Size; }
	const TArray<FShaderParameterMember>& GetMembers() const { return Members; }
	// Bytes of the b0 buffer (a multiple of 16); 0 without constants.
	uint32 GetConstantBufferSize() const { return ConstantBufferSize; }
	// The member bound at a register of a kind ('t', 'u' or 's'); null when none.
	const FShaderParameterMember* FindByRegister(TCHAR RegisterClass, int32 Register) const;
	const FShaderParameterMember* FindMember(const FString& Name) const;
	// "t0", "u1", "s0", "b0"
	static FString GetRegisterName(const FShaderParameterMember& Member);
	// Writes the constants of a structure instance into a b0 buffer of GetConstantBufferSize() bytes.
	void PackConstants(const void* Parameters, uint8* OutBuffer) const;

private:
	FString StructTypeName;
	uint32 Size = 0;
	TArray<FShaderParameterMember> Members;
	uint32 ConstantBufferSize = 0;
};

namespace TvShaderParameters
{
template <typename T>
struct TConstantType
{
	static_assert(sizeof(T) == 0, "SHADER_PARAMETER supports int32, uint32, float, FVector2f, FVector3f, FVector4f, "
	                              "FLinearColor, FIntPoint and FIntVector");
};
#define TV_SHADER_CONSTANT_TYPE(CppType, Base, Components)                               \
	template <>                                                                          \
	struct TConstantType<CppType>                                                        \
	{                                                                                    \
		static constexpr EShaderConstantBaseType BaseType = EShaderConstantBaseType::Base; \
		static constexpr uint32 NumComponents = Components;                              \
	};
TV_SHADER_CONSTANT_TYPE(int32, Int, 1)
TV_SHADER_CONSTANT_TYPE(uint32, UInt, 1)
TV_SHADER_CONSTANT_TYPE(float, Float, 1)
TV_SHADER_CONSTANT_TYPE(FVector2f, Float, 2)
TV_SHADER_CONSTANT_TYPE(FVector3f, Float, 3)
TV_SHADER_CONSTANT_TYPE(FVector4f, Float, 4)
TV_SHADER_CONSTANT_TYPE(FLinearColor, Float, 4)
TV_SHADER_CONSTANT_TYPE(FIntPoint, Int, 2)
TV_SHADER_CONSTANT_TYPE(FIntVector, Int, 3)
#undef TV_SHADER_CONSTANT_TYPE

template <typename CppType>
FShaderParameterMember MakeConstant(const TCHAR* Name, const TCHAR* ShaderType, size_t Offset)
{
	static_assert(sizeof(CppType) == 4 * TConstantType<CppType>::NumComponents, "constants are packed 32-bit values");
	FShaderParameterMember M;
	M.Name = Name;
	M.ShaderType = ShaderType;
	M.Kind = EShaderParameterKind::Constant;
	M.BaseType = TConstantType<CppType>::BaseType;
	M.NumComponents = TConstantType<CppType>::NumComponents;
	M.Offset = static_cast<uint32>(Offset);
	return M;
}

inline FShaderParameterMember MakeResource(EShaderParameterKind Kind, const TCHAR* Name, const TCHAR* ShaderType,
                                           size_t Offset)
{
	FShaderParameterMember M;
	M.Name = Name;
	M.ShaderType = ShaderType;
	M.Kind = Kind;
	M.Offset = static_cast<uint32>(Offset);
	return M;
}
}

// Each member macro ends a typedef that the next one names, which chains the members in
// declaration order without any registration at run time until the metadata is asked for.
#define BEGIN_SHADER_PARAMETER_STRUCT(StructTypeName, PrefixKeywords)                                      \
	struct PrefixKeywords StructTypeName                                                                   \
	{                                                                                                      \
	public:                                                                                                \
		using zzThisStruct = StructTypeName;                                                               \
		static constexpr const TCHAR* zzStructName = TEXT(#StructTypeName);                                \
		struct FTypeInfo                                                                                   \
		{                                                                                                  \
			static const ::FShaderParametersMetadata* GetStructMetadata() { return zzThisStruct::zzGetMetadata(); } \
		};                                                                                                 \
		struct zzFirstMemberId                                                                             \
		{                                                                                                  \
		};                                                                                                 \
		static void zzAppendMembers(zzFirstMemberId, ::TArray<::FShaderParameterMember>&) {}              \
		typedef zzFirstMemberId

#define TV_SHADER_PARAMETER_MEMBER(CppType, MemberName, MakeExpression)                                    \
	zzMemberIdBefore##MemberName;                                                                          \
                                                                                                           \
	public:                                                                                                \
		CppType MemberName = {};                                                                           \
		struct zzMemberIdAfter##MemberName                                                                 \
		{                                                                                                  \
		};                                                                                                 \
		static void zzAppendMembers(zzMemberIdAfter##MemberName, ::TArray<::FShaderParameterMember>& Out) \
		{                                                                                                  \
			zzAppendMembers(zzMemberIdBefore##MemberName{}, Out);                                          \
			Out.Add(MakeExpression);                                                                       \
		}                                                                                                  \
		typedef zzMemberIdAfter##MemberName

#define SHADER_PARAMETER(MemberType, MemberName)                                                          \
	TV_SHADER_PARAMETER_MEMBER(MemberType, MemberName,                                                     \
	                           ::TvShaderParameters::MakeConstant<MemberType>(TEXT(#MemberName), TEXT(#MemberType), \
	                                                                          offsetof(zzThisStruct, MemberName)))

#define TV_SHADER_PARAMETER_RESOURCE(CppType, Kind, ShaderType, MemberName)                               \
	TV_SHADER_PARAMETER_MEMBER(CppType, MemberName,                                                        \
	                           ::TvShaderParameters::MakeResource(::EShaderParameterKind::Kind, TEXT(#MemberName), \
	                                                              TEXT(#ShaderType),                       \
	                                                              offsetof(zzThisStruct, MemberName)))

#define SHADER_PARAMETER_RDG_TEXTURE_SRV(ShaderType, MemberName) \
	TV_SHADER_PARAMETER_RESOURCE(::FRDGTextureSRV*, RDGTextureSRV, ShaderType, MemberName)
#define SHADER_PARAMETER_RDG_TEXTURE_UAV(ShaderType, MemberName) \
	TV_SHADER_PARAMETER_RESOURCE(::FRDGTextureUAV*, RDGTextureUAV, ShaderType, MemberName)
#define SHADER_PARAMETER_TEXTURE(ShaderType, MemberName) \
	TV_SHADER_PARAMETER_RESOURCE(::FRHITexture*, Texture, ShaderType, MemberName)
#define SHADER_PARAMETER_SAMPLER(ShaderType, MemberName) \
	TV_SHADER_PARAMETER_RESOURCE(::FRHISamplerState*, Sampler, ShaderType, MemberName)
#define RENDER_TARGET_BINDING_SLOTS() \
	TV_SHADER_PARAMETER_RESOURCE(::FRenderTargetBindingSlots, RenderTargetBindingSlots, RenderTargets, RenderTargets)

#define END_SHADER_PARAMETER_STRUCT()                                                                      \
	zzLastMemberId;                                                                                        \
                                                                                                           \
	public:                                                                                                \
		static const ::FShaderParametersMetadata* zzGetMetadata()                                          \
		{                                                                                                  \
			static const ::FShaderParametersMetadata Metadata(zzStructName, sizeof(zzThisStruct), [] {     \
				::TArray<::FShaderParameterMember> Members;                                                \
				zzAppendMembers(zzLastMemberId{}, Members);                                                \
				return Members;                                                                            \
			}());                                                                                          \
			return &Metadata;                                                                              \
		}                                                                                                  \
	};
