#include "Engine/Texture.h"

#include "RHICommandList.h"
#include "RenderingThread.h"
#include "TextureResource.h"

void UTexture::ReleaseResource() { SetResource(nullptr); }

void UTexture::SetResource(FTextureResource* Resource)
{
	FTextureResource* Old = PrivateResource;
	PrivateResource = Resource;
	if (Old)
	{
		// After every command enqueued so far, which may still use it.
		ENQUEUE_RENDER_COMMAND(ReleaseTextureResource)([Old](FRHICommandListImmediate&) { delete Old; });
	}
}

void UTexture::BeginDestroy()
{
	ReleaseResource();
	Super::BeginDestroy();
}
