/*
 * Makes GPU textures that can be rendered into, from the size, format and clear colour set on the
 * object. The Init methods store settings and then call UpdateResource, which builds a new texture
 * each time, swaps it in and enqueues a clear. UpdateResourceImmediate is the cheaper path: it
 * keeps an existing texture and at most clears it.
 */
#include "Engine/TextureRenderTarget2D.h"

#include "Private/RenderInternal.h"
#include "RHICommandList.h"
#include "RenderLogs.h"
#include "RenderingThread.h"
#include "TextureResource.h"

EPixelFormat GetPixelFormatFromRenderTargetFormat(ETextureRenderTargetFormat Format)
{
	switch (Format)
	{
	case RTF_RGBA8: return PF_R8G8B8A8;
	case RTF_RGBA16f: return PF_FloatRGBA;
	case RTF_RGBA32f: return PF_A32B32G32R32F;
	// An unknown value ends as PF_Unknown, which UpdateResource refuses.
	default: return PF_Unknown;
	}
}

EPixelFormat UTextureRenderTarget2D::GetFormat() const
{
	return OverrideFormat != PF_Unknown ? OverrideFormat : GetPixelFormatFromRenderTargetFormat(RenderTargetFormat);
}

FTextureRenderTargetResource* UTextureRenderTarget2D::GameThread_GetRenderTargetResource() const
{
	FTextureResource* Resource = GetResource();
	// Null until a resource was made, and again after a failed UpdateResource.
	return Resource ? Resource->GetTextureRenderTarget2DResource() : nullptr;
}

void UTextureRenderTarget2D::InitAutoFormat(uint32 InSizeX, uint32 InSizeY)
{
	SizeX = static_cast<int32>(InSizeX);
	SizeY = static_cast<int32>(InSizeY);
	// An override left by an earlier InitCustomFormat would otherwise win over RenderTargetFormat
	// in GetFormat.
	OverrideFormat = PF_Unknown;
	UpdateResource();
}

void UTextureRenderTarget2D::InitCustomFormat(uint32 InSizeX, uint32 InSizeY, EPixelFormat InOverrideFormat,
                                              bool bInForceLinearGamma)
{
	SizeX = static_cast<int32>(InSizeX);
	SizeY = static_cast<int32>(InSizeY);
	OverrideFormat = InOverrideFormat;
	bForceLinearGamma = bInForceLinearGamma;
	UpdateResource();
}

void UTextureRenderTarget2D::UpdateResource()
{
	const EPixelFormat Format = GetFormat();
	if (SizeX < 1 || SizeY < 1 || !IsValidPixelFormat(Format))
	{
		UE_LOG(LogRHI, Warning, TEXT("Render target %s has no resource: %d x %d, format %d"), *GetName(), SizeX, SizeY,
		       static_cast<int32>(Format));
		// The old texture no longer matches the settings, so it goes too and callers see null.
		ReleaseResource();
		return;
	}
	FRHITextureCreateDesc Desc;
	Desc.DebugName = GetName();
	Desc.SizeX = SizeX;
	Desc.SizeY = SizeY;
	Desc.Format = Format;
	Desc.Flags = ETextureCreateFlags::ShaderResource | ETextureCreateFlags::RenderTargetable;
	// Read only while creating, so a change to bCanCreateUAV takes effect at the next
	// UpdateResource.
	if (bCanCreateUAV) Desc.Flags = Desc.Flags | ETextureCreateFlags::UAV;
	Desc.ClearColor = ClearColor;
	FRHITexture* Texture = TvRender::CreateTexture(Desc);
	if (!Texture)
	{
		ReleaseResource();
		return;
	}
	auto* Resource = new FTextureRenderTargetResource;
	Resource->TextureRHI = Texture;
	SetResource(Resource);
	FTextureRHIRef Target = Resource->TextureRHI;
	// Copied on the game thread, so changing ClearColor afterwards does not alter the clear
	// already queued.
	const FLinearColor Color = ClearColor;
	ENQUEUE_RENDER_COMMAND(InitRenderTargetResource)([Target, Color](FRHICommandListImmediate& RHICmdList) {
		RHICmdList.ClearTexture(Target, Color);
	});
}

void UTextureRenderTarget2D::UpdateResourceImmediate(bool bClearRenderTarget)
{
	// An existing resource is kept even if SizeX, SizeY or the format changed since; call
	// UpdateResource to apply those.
	FTextureRenderTargetResource* Resource = GameThread_GetRenderTargetResource();
	if (!Resource)
	{
		// UpdateResource clears the new texture itself, so no second clear is needed, whatever
		// bClearRenderTarget says.
		UpdateResource();
		return;
	}
	if (!bClearRenderTarget) return;
	FTextureRHIRef Target = Resource->TextureRHI;
	const FLinearColor Color = ClearColor;
	ENQUEUE_RENDER_COMMAND(UpdateResourceImmediate)([Target, Color](FRHICommandListImmediate& RHICmdList) {
		RHICmdList.ClearTexture(Target, Color);
	});
}
