#pragma once
// Textures the GPU renders or computes into.
//
// A render target's resource is made by UpdateResource (InitAutoFormat and
// InitCustomFormat call it) and starts filled with ClearColor. Only one mip exists, so
// bAutoGenerateMips is kept but changes nothing.

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "Math/Color.h"
#include "PixelFormat.h"
#include "TextureRenderTarget2D.generated.h"

class FTextureRenderTargetResource;

UENUM()
enum ETextureRenderTargetFormat : int
{
	RTF_RGBA8,   // four 8-bit unsigned normalised channels, R first (PF_R8G8B8A8)
	RTF_RGBA16f, // four 16-bit floats (PF_FloatRGBA)
	RTF_RGBA32f, // four 32-bit floats (PF_A32B32G32R32F)
};

EPixelFormat GetPixelFormatFromRenderTargetFormat(ETextureRenderTargetFormat Format);

UCLASS()
class UTextureRenderTarget2D : public UTexture
{
	GENERATED_BODY()

public:
	int32 SizeX = 0;
	int32 SizeY = 0;
	// The engine's default is green.
	FLinearColor ClearColor = FLinearColor(0.0f, 1.0f, 0.0f, 1.0f);
	ETextureRenderTargetFormat RenderTargetFormat = RTF_RGBA16f;
	// When set, used instead of RenderTargetFormat.
	EPixelFormat OverrideFormat = PF_Unknown;
	bool bForceLinearGamma = true;
	bool bAutoGenerateMips = false;
	bool bCanCreateUAV = false;

	// Sets the size and makes the resource in the format of RenderTargetFormat.
	void InitAutoFormat(uint32 InSizeX, uint32 InSizeY);
	// Sets the size and makes the resource in the given format.
	void InitCustomFormat(uint32 InSizeX, uint32 InSizeY, EPixelFormat InOverrideFormat, bool bInForceLinearGamma);
	// Makes the resource when missing; otherwise, with bClearRenderTarget, enqueues a clear to ClearColor.
	void UpdateResourceImmediate(bool bClearRenderTarget = true);
	// (Re)makes the resource for the current settings, filled with ClearColor; a size below
	// 1 or beyond the device's limits leaves no resource (logged).
	void UpdateResource() override;

	EPixelFormat GetFormat() const;
	FTextureRenderTargetResource* GameThread_GetRenderTargetResource() const;
};
