/*
 * Runs the logo effect in two halves: setup and queueing on the game thread, drawing on the render
 * thread. Init pins the texture and creates the target; each EnqueueLogoRender then copies
 * resource pointers, size and time into a render command, and RenderLogoEffect builds and executes
 * a one-pass render graph from that copy. Queueing before a successful Init does nothing.
 */
#include "UI/Widgets/LogoRenderer.h"

#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "LogoShaders.h"
#include "PixelShaderUtils.h"
#include "RHIStaticStates.h"
#include "RenderGraphBuilder.h"
#include "RenderGraphUtils.h"
#include "RenderingThread.h"
#include "TextureResource.h"
#include "UObject/UObjectGlobals.h"

#include <cmath>

namespace
{
constexpr float MinimumSize = 0.0001f;
constexpr float ResidentMipSeconds = 300.0f;

// Whole pixels, rounded up; a negative or NaN size makes no texture at all.
uint32 TargetSide(float Size) { return Size > 0.0f ? static_cast<uint32>(std::ceil(Size)) : 0u; }
}

void FLogoRenderer::Init(UTexture2D* Texture, const FVector2f& Size)
{
	if (!Texture || (std::fabs(Size.X) <= MinimumSize && std::fabs(Size.Y) <= MinimumSize)) return;
	RenderSize = Size;
	SourceTexture.Reset(Texture);
	// The resource is recreated through render commands, so the flush blocks the game thread until
	// the render thread has caught up. That stall belongs in setup, not in the per-frame path.
	Texture->UpdateResource();
	FlushRenderingCommands();
	Texture->SetForceMipLevelsToBeResident(ResidentMipSeconds);

	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>(GetTransientPackage());
	Target->RenderTargetFormat = RTF_RGBA8;
	Target->bAutoGenerateMips = false;
	Target->ClearColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
	// Format and clear colour have to be set before this point, since the resource is built from
	// them. A 792 x 483.2 logo gets a 792 x 484 target.
	Target->InitAutoFormat(TargetSide(Size.X), TargetSide(Size.Y));
	Target->UpdateResourceImmediate(true);
	RenderTarget.Reset(Target);
}

void FLogoRenderer::EnqueueLogoRender(float Time)
{
	// Resources are looked up on every call instead of being cached, because either object may
	// have its resource recreated.
	UTextureRenderTarget2D* Target = RenderTarget.Get();
	UTexture2D* Texture = SourceTexture.Get();
	FTextureRenderTargetResource* TargetResource = Target ? Target->GameThread_GetRenderTargetResource() : nullptr;
	FTextureResource* TextureResource = Texture ? Texture->GetResource() : nullptr;
	if (!TargetResource || !TextureResource) return;
	// Captured by value below: the command runs after this function has returned.
	const FLogoRenderPayload Payload{TargetResource, TextureResource, RenderSize, Time};
	ENQUEUE_RENDER_COMMAND(TessarvaneLogoRender)
	([Payload](FRHICommandListImmediate& RHICmdList) { RenderLogoEffect(Payload, RHICmdList); });
}

void FLogoRenderer::RenderLogoEffect(const FLogoRenderPayload& Payload, FRHICommandListImmediate& RHICmdList)
{
	if (!Payload.RenderTargetResource || !Payload.SourceTextureResource) return;
	FRHITexture* Output = Payload.RenderTargetResource->GetRenderTargetTexture();
	FRHITexture* Input = Payload.SourceTextureResource->GetTextureRHI();
	if (!Output || !Input) return;

	FRDGBuilder GraphBuilder(RHICmdList);
	FRDGTextureRef Target = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(Output, TEXT("TessarvaneLogo")));
	FGlobalShaderMap* ShaderMap = GetGlobalShaderMap(GMaxRHIFeatureLevel);
	TShaderMapRef<FTessarvaneLogoPS> Shader(ShaderMap);
	auto* Parameters = GraphBuilder.AllocParameters<FTessarvaneLogoPS::FParameters>();
	Parameters->ElapsedTime = Payload.Time;
	Parameters->Resolution = Payload.RenderSize;
	Parameters->LogoTexture = Input;
	Parameters->LogoSampler = TStaticSamplerState<SF_Bilinear>::GetRHI();
	// Clearing on load keeps the previous frame from showing through where the pass does not draw.
	Parameters->RenderTargets[0] = FRenderTargetBinding(Target, ERenderTargetLoadAction::EClear);
	// The target is a pixel taller than the rounded display size: its last row stays cleared.
	const FIntRect Viewport(0, 0, FMath::RoundToInt(Payload.RenderSize.X), FMath::RoundToInt(Payload.RenderSize.Y));
	FPixelShaderUtils::AddFullscreenPass(GraphBuilder, ShaderMap, RDG_EVENT_NAME("TessarvaneLogoEffect"), Shader,
	                                     Parameters, Viewport);
	// Passes are only recorded until here; Execute runs them.
	GraphBuilder.Execute();
}
