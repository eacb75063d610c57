/*
 * Counts references to GPU objects inside the objects themselves and describes textures and
 * samplers to the rest of the render layer. FRHIResource carries the count and deletes itself when
 * the last reference goes; TRefCountPtr is the owner that moves that count up and down.
 * FRHITexture and FRHISamplerState keep the description they were built from and answer questions
 * about it, with no way to change it later. The aliases at the end name the owning handles.
 */
#pragma once
// GPU resources of the render layer, reference counted so that render commands and GPU
// work in flight keep them alive after the game side has let go of them.

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "PixelFormat.h"
#include "RHIDefinitions.h"

#include <atomic>

// The count starts at 0, not 1: a new object belongs to nobody until the first AddRef, which a
// TRefCountPtr makes when it is given the raw pointer. The last Release calls delete, so a counted
// object must have been made with new.
class FRHIResource
{
public:
	FRHIResource() = default;
	FRHIResource(const FRHIResource&) = delete;
	FRHIResource& operator=(const FRHIResource&) = delete;
	virtual ~FRHIResource() = default;

	uint32 AddRef() const { return NumRefs.fetch_add(1, std::memory_order_relaxed) + 1; }
	uint32 Release() const
	{
		// acq_rel makes what other threads wrote before their releases visible to the thread that
		// deletes; taking a reference needs no such order. From a count of 2, two releases get 1
		// and 0, so one caller deletes. Left is a local because NumRefs may be gone by the return.
		const uint32 Left = NumRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
		if (Left == 0) delete this;
		return Left;
	}
	uint32 GetRefCount() const { return NumRefs.load(std::memory_order_relaxed); }

private:
	mutable std::atomic<uint32> NumRefs{0};
};

// Intrusive strong reference, as the engine's.
template <typename ReferencedType>
class TRefCountPtr
{
public:
	TRefCountPtr() = default;
	TRefCountPtr(ReferencedType* InReference) : Reference(InReference)
	{
		if (Reference) Reference->AddRef();
	}
	TRefCountPtr(const TRefCountPtr& Other) : TRefCountPtr(Other.Reference) {}
	template <typename Other, typename = std::enable_if_t<std::is_convertible_v<Other*, ReferencedType*>>>
	TRefCountPtr(const TRefCountPtr<Other>& InOther) : TRefCountPtr(InOther.GetReference())
	{
	}
	// Takes over the other pointer's reference, so the count does not change.
	TRefCountPtr(TRefCountPtr&& Other) noexcept : Reference(Other.Reference) { Other.Reference = nullptr; }
	~TRefCountPtr()
	{
		if (Reference) Reference->Release();
	}
	// The new reference is taken before the old one is dropped. Assigning the pointer already held
	// moves a count of 1 to 2 and back; the other order would reach 0 and delete the object.
	TRefCountPtr& operator=(ReferencedType* InReference)
	{
		if (InReference) InReference->AddRef();
		ReferencedType* Old = Reference;
		Reference = InReference;
		if (Old) Old->Release();
		return *this;
	}
	TRefCountPtr& operator=(const TRefCountPtr& Other) { return *this = Other.Reference; }
	TRefCountPtr& operator=(TRefCountPtr&& Other) noexcept
	{
		if (this != &Other)
		{
			ReferencedType* Old = Reference;
			Reference = Other.Reference;
			Other.Reference = nullptr;
			if (Old) Old->Release();
		}
		return *this;
	}

	ReferencedType* operator->() const { return Reference; }
	// Lets the pointer be tested in an if or passed as a raw pointer. The raw pointer holds no
	// reference, so it is good only while some owner remains.
	operator ReferencedType*() const { return Reference; }
	ReferencedType* GetReference() const { return Reference; }
	bool IsValid() const { return Reference != nullptr; }
	void SafeRelease() { *this = nullptr; }

private:
	ReferencedType* Reference = nullptr;
};

enum class ETextureCreateFlags : uint32
{
	None = 0,
	ShaderResource = 1 << 0,
	UAV = 1 << 1,
	RenderTargetable = 1 << 2,
};
inline constexpr ETextureCreateFlags operator|(ETextureCreateFlags A, ETextureCreateFlags B)
{
	return static_cast<ETextureCreateFlags>(static_cast<uint32>(A) | static_cast<uint32>(B));
}
// True when at least one bit of Contains is set, not necessarily all: Flags 3 and Contains 6 share
// bit 2. None matches nothing.
inline constexpr bool EnumHasAnyFlags(ETextureCreateFlags Flags, ETextureCreateFlags Contains)
{
	return (static_cast<uint32>(Flags) & static_cast<uint32>(Contains)) != 0;
}

// Left at its defaults this is a 0 by 0 texture of unknown format that allows neither UAVs nor
// rendering; those uses need their flags.
struct FRHITextureCreateDesc
{
	FString DebugName;
	int32 SizeX = 0;
	int32 SizeY = 0;
	EPixelFormat Format = PF_Unknown;
	ETextureCreateFlags Flags = ETextureCreateFlags::ShaderResource;
	FLinearColor ClearColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
};

// A 2D texture on the device, one mip, one slice. Its contents are undefined until a render
// command initialises them (render targets are cleared to ClearColor, textures uploaded).
class FRHITexture : public FRHIResource
{
public:
	explicit FRHITexture(const FRHITextureCreateDesc& InDesc) : Desc(InDesc) {}

	const FRHITextureCreateDesc& GetDesc() const { return Desc; }
	const FString& GetName() const { return Desc.DebugName; }
	int32 GetSizeX() const { return Desc.SizeX; }
	int32 GetSizeY() const { return Desc.SizeY; }
	FIntPoint GetSizeXY() const { return FIntPoint(Desc.SizeX, Desc.SizeY); }
	EPixelFormat GetFormat() const { return Desc.Format; }
	const FLinearColor& GetClearColor() const { return Desc.ClearColor; }
	bool CanCreateUAV() const { return EnumHasAnyFlags(Desc.Flags, ETextureCreateFlags::UAV); }
	bool IsRenderTargetable() const { return EnumHasAnyFlags(Desc.Flags, ETextureCreateFlags::RenderTargetable); }

private:
	FRHITextureCreateDesc Desc;
};

struct FSamplerStateInitializerRHI
{
	ESamplerFilter Filter = SF_Point;
	ESamplerAddressMode AddressU = AM_Clamp;
	ESamplerAddressMode AddressV = AM_Clamp;
	ESamplerAddressMode AddressW = AM_Clamp;
};

class FRHISamplerState : public FRHIResource
{
public:
	explicit FRHISamplerState(const FSamplerStateInitializerRHI& InInitializer) : Initializer(InInitializer) {}
	const FSamplerStateInitializerRHI& GetInitializer() const { return Initializer; }

private:
	FSamplerStateInitializerRHI Initializer;
};

// Pipeline states the full-screen pass accepts and ignores: it always draws without
// blending, depth or stencil.
class FRHIBlendState;
class FRHIRasterizerState;
class FRHIDepthStencilState;

using FTextureRHIRef = TRefCountPtr<FRHITexture>;
using FTexture2DRHIRef = TRefCountPtr<FRHITexture>;
using FRHITexture2D = FRHITexture;
using FSamplerStateRHIRef = TRefCountPtr<FRHISamplerState>;
