/*
 * Creates render targets and queues clears of them. Both operations need a world found through the
 * context object and do nothing without one. Creation configures the object on the calling thread,
 * while a clear only takes effect when its render command runs.
 */
#include "Kismet/KismetRenderingLibrary.h"

#include "Engine/Engine.h"
#include "RHICommandList.h"
#include "RenderingThread.h"
#include "TextureResource.h"
#include "UObject/UObjectGlobals.h"

namespace
{
UWorld* WorldOf(const UObject* WorldContextObject)
{
	if (GEngine) return GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull);
	return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
}
}

UTextureRenderTarget2D* UKismetRenderingLibrary::CreateRenderTarget2D(UObject* WorldContextObject, int32 Width,
                                                                      int32 Height, ETextureRenderTargetFormat Format,
                                                                      FLinearColor ClearColor, bool bAutoGenerateMipMaps,
                                                                      bool bSupportUAVs)
{
	// Sizes below 1 stop here, so the casts to uint32 further down cannot turn -1 into 4294967295.
	if (Width < 1 || Height < 1 || !WorldOf(WorldContextObject)) return nullptr;
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>(WorldContextObject);
	Target->RenderTargetFormat = Format;
	Target->ClearColor = ClearColor;
	Target->bAutoGenerateMips = bAutoGenerateMipMaps;
	Target->bCanCreateUAV = bSupportUAVs;
	Target->InitAutoFormat(static_cast<uint32>(Width), static_cast<uint32>(Height));
	Target->UpdateResourceImmediate(true);
	return Target;
}

void UKismetRenderingLibrary::ClearRenderTarget2D(UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget,
                                                  FLinearColor ClearColor)
{
	if (!TextureRenderTarget || !WorldOf(WorldContextObject)) return;
	FTextureRenderTargetResource* Resource = TextureRenderTarget->GameThread_GetRenderTargetResource();
	if (!Resource) return;
	// The command captures a counted reference to the texture rather than the UObject or its
	// resource, so the texture stays alive even if the target is released before the command runs.
	FTextureRHIRef Target = Resource->TextureRHI;
	ENQUEUE_RENDER_COMMAND(ClearRTCommand)([Target, ClearColor](FRHICommandListImmediate& RHICmdList) {
		RHICmdList.ClearTexture(Target, ClearColor);
	});
}
