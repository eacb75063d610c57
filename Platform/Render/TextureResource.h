#pragma once
// The render-side resources of textures: what render commands capture.
//
// A texture's resource is made on the game thread by UpdateResource, with its RHI texture
// already created; its contents are set by a render command enqueued at the same time, so
// commands enqueued later see them. When the texture is destroyed or its resource replaced,
// the old resource is deleted by a render command, after every command enqueued before it
// has run; the RHI texture itself lives on while GPU work in flight uses it.

#include "CoreMinimal.h"
#include "RHIResources.h"

class FTextureRenderTargetResource;

class FTextureResource
{
public:
	FTextureResource() = default;
	virtual ~FTextureResource() = default;
	FTextureResource(const FTextureResource&) = delete;
	FTextureResource& operator=(const FTextureResource&) = delete;

	FTextureRHIRef TextureRHI;
	FSamplerStateRHIRef SamplerStateRHI;

	FRHITexture* GetTextureRHI() const { return TextureRHI; }
	FRHITexture* GetTexture2DRHI() const { return TextureRHI; }
	uint32 GetSizeX() const { return TextureRHI ? static_cast<uint32>(TextureRHI->GetSizeX()) : 0u; }
	uint32 GetSizeY() const { return TextureRHI ? static_cast<uint32>(TextureRHI->GetSizeY()) : 0u; }
	virtual FTextureRenderTargetResource* GetTextureRenderTarget2DResource() { return nullptr; }
};

class FTextureRenderTargetResource : public FTextureResource
{
public:
	FRHITexture* GetRenderTargetTexture() const { return TextureRHI; }
	FIntPoint GetSizeXY() const { return TextureRHI ? TextureRHI->GetSizeXY() : FIntPoint(); }
	FTextureRenderTargetResource* GetTextureRenderTarget2DResource() override { return this; }
};
