/*
 * Keeps a texture's texels on the CPU and sends them to the render thread. The game locks mip 0,
 * writes, unlocks and calls UpdateResource, which enqueues an upload that shares the byte array
 * instead of copying it. The share count of that array decides whether a later write may reuse it
 * or needs one of its own, so the game can go on writing while an upload is pending.
 */
#include "Engine/Texture2D.h"

#include "Private/RenderInternal.h"
#include "RHICommandList.h"
#include "RenderLogs.h"
#include "RenderTesting.h"
#include "RenderingThread.h"
#include "TextureResource.h"
#include "UObject/UObjectGlobals.h"

void* FByteBulkData::Lock(uint32 LockFlags)
{
	if (LockStatus != 0)
	{
		UE_LOG(LogRHI, Error, TEXT("Texture data locked twice; the second lock answers null"));
		return nullptr;
	}
	// The flags themselves mark the lock; any nonzero value counts as locked.
	LockStatus = LockFlags;
	// An upload that still holds the bytes keeps the ones it was given.
	if (LockFlags != LOCK_READ_ONLY && Data.use_count() > 1) Data = std::make_shared<TArray<uint8>>(*Data);
	return Data->GetData();
}

const void* FByteBulkData::LockReadOnly() const
{
	if (LockStatus != 0)
	{
		UE_LOG(LogRHI, Error, TEXT("Texture data locked twice; the second lock answers null"));
		return nullptr;
	}
	// LockStatus is mutable, so a const object can be locked too, and reading needs no private
	// copy of the bytes.
	LockStatus = LOCK_READ_ONLY;
	return Data->GetData();
}

void FByteBulkData::Unlock() const { LockStatus = 0; }

void FByteBulkData::SetSize(int64 Bytes)
{
	// A pending upload keeps the old array; this object starts again from an empty one.
	if (Data.use_count() > 1) Data = std::make_shared<TArray<uint8>>();
	Data->SetNumZeroed(static_cast<int32>(Bytes));
}

// The texture owns its platform data. An upload still queued holds its own share of the bytes, so
// it is not affected.
UTexture2D::~UTexture2D() { delete PlatformData; }

UTexture2D* UTexture2D::CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat, const FName InName)
{
	if (InSizeX < 1 || InSizeY < 1 || !IsValidPixelFormat(InFormat))
	{
		UE_LOG(LogRHI, Warning, TEXT("Invalid parameters for UTexture2D::CreateTransient(): %d x %d, format %d"), InSizeX,
		       InSizeY, static_cast<int32>(InFormat));
		return nullptr;
	}
	if (TvRenderTesting::ShouldTransientTextureFail()) return nullptr;
	UTexture2D* Texture = NewObject<UTexture2D>(GetTransientPackage(), InName, RF_Transient);
	auto* Data = new FTexturePlatformData;
	Data->SizeX = InSizeX;
	Data->SizeY = InSizeY;
	Data->PixelFormat = InFormat;
	FTexture2DMipMap& Mip = Data->Mips.AddDefaulted_GetRef();
	Mip.SizeX = InSizeX;
	Mip.SizeY = InSizeY;
	// Widened to 64 bits before multiplying, so the product cannot overflow int32. A 4 x 2 texture
	// at 16 bytes per texel takes 4 * 2 * 16 = 128 bytes.
	Mip.BulkData.SetSize(static_cast<int64>(InSizeX) * InSizeY * GPixelFormats[InFormat].BlockBytes);
	Texture->PlatformData = Data;
	return Texture;
}

void UTexture2D::SetPlatformData(FTexturePlatformData* InPlatformData)
{
	// Takes ownership of the new data. Without this test, setting the current pointer again would
	// delete it and then keep it.
	if (InPlatformData == PlatformData) return;
	delete PlatformData;
	PlatformData = InPlatformData;
}

EPixelFormat UTexture2D::GetPixelFormat(int32 LayerIndex) const
{
	return LayerIndex == 0 && PlatformData ? PlatformData->PixelFormat : PF_Unknown;
}

void UTexture2D::UpdateResource()
{
	if (!PlatformData || PlatformData->Mips.IsEmpty()) return;
	const FTexture2DMipMap& Mip = PlatformData->Mips[0];
	if (Mip.BulkData.IsLocked())
	{
		UE_LOG(LogRHI, Error, TEXT("UpdateResource on %s while its mip 0 is locked; unlock it first"), *GetName());
		return;
	}
	FTextureResource* Resource = GetResource();
	FRHITexture* Existing = Resource ? Resource->GetTextureRHI() : nullptr;
	// With the same size and format the existing texture is kept and only new texels are uploaded,
	// so pointers to the resource stay valid across such updates.
	if (!Existing || Existing->GetSizeX() != Mip.SizeX || Existing->GetSizeY() != Mip.SizeY ||
	    Existing->GetFormat() != PlatformData->PixelFormat)
	{
		FRHITextureCreateDesc Desc;
		Desc.DebugName = GetName();
		Desc.SizeX = Mip.SizeX;
		Desc.SizeY = Mip.SizeY;
		Desc.Format = PlatformData->PixelFormat;
		Desc.Flags = ETextureCreateFlags::ShaderResource;
		FRHITexture* Texture = TvRender::CreateTexture(Desc);
		if (!Texture)
		{
			// Drops the old resource as well, so nobody draws with a texture of the former size or
			// format.
			ReleaseResource();
			return;
		}
		Resource = new FTextureResource;
		Resource->TextureRHI = Texture;
		SetResource(Resource);
	}
	// The command runs later on the render thread, so it holds its own references: Target keeps
	// the texture alive and Data keeps the bytes as they are now.
	FTextureRHIRef Target = Resource->TextureRHI;
	ENQUEUE_RENDER_COMMAND(UpdateTextureResource)([Target, Data = Mip.BulkData.Share()](FRHICommandListImmediate&) {
		TvRender::UploadTexture(Target, *Data);
	});
}

void UTexture2D::SetForceMipLevelsToBeResident(float Seconds, int32 /*CinematicTextureGroups*/)
{
	ForceResidentSeconds = Seconds;
}
