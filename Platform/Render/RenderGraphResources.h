#pragma once
// Textures and views of a render graph.

#include "CoreMinimal.h"
#include "Math/IntPoint.h"
#include "RHIResources.h"

#include <cstdarg>

namespace TvRender
{
class FGraphMemory;
}

enum class ERDGPassFlags : uint16
{
	None = 0,
	Raster = 1 << 0,
	Compute = 1 << 1,
	AsyncCompute = 1 << 2,
	Copy = 1 << 3,
	NeverCull = 1 << 4,
	Readback = Copy | NeverCull,
};
inline constexpr ERDGPassFlags operator|(ERDGPassFlags A, ERDGPassFlags B)
{
	return static_cast<ERDGPassFlags>(static_cast<uint16>(A) | static_cast<uint16>(B));
}
inline constexpr ERDGPassFlags operator&(ERDGPassFlags A, ERDGPassFlags B)
{
	return static_cast<ERDGPassFlags>(static_cast<uint16>(A) & static_cast<uint16>(B));
}
inline constexpr bool EnumHasAnyFlags(ERDGPassFlags Flags, ERDGPassFlags Contains)
{
	return (static_cast<uint16>(Flags) & static_cast<uint16>(Contains)) != 0;
}

enum class ERDGTextureFlags : uint8
{
	None = 0
};

enum class ERDGBuilderFlags : uint8
{
	None = 0
};

enum class ERDGUnorderedAccessViewFlags : uint8
{
	None = 0
};

// A name for a graph, a pass or an event scope, printf-formatted into the name itself (longer
// names are cut at MaxLength characters), so that naming a pass allocates nothing.
class FRDGEventName
{
public:
	static constexpr int32 MaxLength = 127;

	FRDGEventName() { Text[0] = '\0'; }
	explicit FRDGEventName(const TCHAR* Format, ...) __attribute__((format(printf, 2, 3)));
	const TCHAR* GetTCHAR() const { return Text; }
	FString ToString() const { return FString(Text); }

private:
	TCHAR Text[MaxLength + 1];
};

#define RDG_EVENT_NAME(Format, ...) FRDGEventName(TEXT(Format), ##__VA_ARGS__)

// A texture registered with the graph from outside it, under a debug name (names longer than
// MaxNameLength characters are cut). Made and released every pass, so its memory is recycled.
class IPooledRenderTarget : public FRHIResource
{
public:
	static constexpr int32 MaxNameLength = 95;

	IPooledRenderTarget(FRHITexture* InTexture, const TCHAR* InName);
	FRHITexture* GetRHI() const { return Texture; }
	const TCHAR* GetName() const { return Name; }

	static void* operator new(size_t Size);
	static void operator delete(void* Memory);

private:
	FTextureRHIRef Texture;
	TCHAR Name[MaxNameLength + 1];
};

// Wraps an RHI texture for RegisterExternalTexture; null for a null texture.
TRefCountPtr<IPooledRenderTarget> CreateRenderTarget(FRHITexture* Texture, const TCHAR* Name);

struct FRDGTextureDesc
{
	FIntPoint Extent;
	EPixelFormat Format = PF_Unknown;
	ETextureCreateFlags Flags = ETextureCreateFlags::None;
	FLinearColor ClearColor;
};

class FRDGTexture
{
private:
	FTextureRHIRef Texture;

public:
	const TCHAR* const Name; // the debug name it was registered under; lives as long as the graph
	const FRDGTextureDesc Desc;

	FRHITexture* GetRHI() const { return Texture; }

private:
	friend class FRDGBuilder;
	friend class TvRender::FGraphMemory;
	FRDGTexture(const TCHAR* InName, FRHITexture* InTexture);
	FRDGTexture* NextInGraph = nullptr;
};

class FRDGTextureSRV
{
public:
	FRDGTexture* GetParent() const { return Texture; }

private:
	friend class FRDGBuilder;
	friend class TvRender::FGraphMemory;
	explicit FRDGTextureSRV(FRDGTexture* InTexture) : Texture(InTexture) {}
	FRDGTexture* Texture;
};

class FRDGTextureUAV
{
public:
	FRDGTexture* GetParent() const { return Texture; }
	uint8 GetMipLevel() const { return MipLevel; }

private:
	friend class FRDGBuilder;
	friend class TvRender::FGraphMemory;
	FRDGTextureUAV(FRDGTexture* InTexture, uint8 InMipLevel) : Texture(InTexture), MipLevel(InMipLevel) {}
	FRDGTexture* Texture;
	uint8 MipLevel;
};

using FRDGTextureRef = FRDGTexture*;
using FRDGTextureSRVRef = FRDGTextureSRV*;
using FRDGTextureUAVRef = FRDGTextureUAV*;

struct FRDGTextureSRVDesc
{
	FRDGTextureSRVDesc() = default;
	FRDGTextureSRVDesc(FRDGTextureRef InTexture) : Texture(InTexture) {}
	static FRDGTextureSRVDesc Create(FRDGTextureRef InTexture) { return FRDGTextureSRVDesc(InTexture); }

	FRDGTextureRef Texture = nullptr;
};

struct FRDGTextureUAVDesc
{
	FRDGTextureUAVDesc() = default;
	FRDGTextureUAVDesc(FRDGTextureRef InTexture, uint8 InMipLevel = 0) : Texture(InTexture), MipLevel(InMipLevel) {}

	FRDGTextureRef Texture = nullptr;
	uint8 MipLevel = 0;
};
