#pragma once
// Draws the title logo's effect: every frame one full-screen pass of the logo shader turns
// the logo texture and the time into the logo's render target, which the logo widget
// paints. The renderer keeps the render target and the texture alive (also against
// garbage collection) while render commands that use their resources may be queued.
//
// Game thread, except RenderLogoEffect, which runs on the render thread with a copy of
// the payload.
#include "CoreMinimal.h"
#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Math/Vector2D.h"
#include "UObject/WeakObjectPtr.h"

class FRHICommandListImmediate;
class FTextureRenderTargetResource;
class FTextureResource;

// What one frame of the effect needs on the render thread.
struct FLogoRenderPayload
{
	FTextureRenderTargetResource* RenderTargetResource = nullptr;
	FTextureResource* SourceTextureResource = nullptr;
	FVector2f RenderSize;
	float Time = 0.0f;
};

class FLogoRenderer
{
public:
	// Takes the texture and makes the RGBA8 render target of the size rounded up, cleared
	// to transparent black. Does nothing without a texture or with a size of about zero.
	void Init(UTexture2D* Texture, const FVector2f& Size);
	// Queues one frame of the effect at the time (seconds); skipped while the render
	// target or the texture has no render resource.
	void EnqueueLogoRender(float Time);
	// The render-thread body: one pass over the display size rounded to whole pixels.
	static void RenderLogoEffect(const FLogoRenderPayload& Payload, FRHICommandListImmediate& RHICmdList);

	UTextureRenderTarget2D* GetRenderTarget() const { return RenderTarget.Get(); }
	UTexture2D* GetSourceTexture() const { return SourceTexture.Get(); }
	const FVector2f& GetRenderSize() const { return RenderSize; }

private:
	TStrongObjectPtr<UTextureRenderTarget2D> RenderTarget;
	TStrongObjectPtr<UTexture2D> SourceTexture;
	FVector2f RenderSize;
};
