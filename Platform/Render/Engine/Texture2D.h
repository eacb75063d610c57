#pragma once
// 2D textures whose texels the game writes on the CPU.
//
//   UTexture2D* Tex = UTexture2D::CreateTransient(W, H, PF_A32B32G32R32F);
//   float* Texels = static_cast<float*>(Tex->GetPlatformData()->Mips[0].BulkData.Lock(LOCK_READ_WRITE));
//   ... texel (x, y) at index x + y * W ...
//   Tex->GetPlatformData()->Mips[0].BulkData.Unlock();
//   Tex->UpdateResource();   // uploads before any render command enqueued after it
//
// Only mip 0 exists. The CPU copy of the texels stays with the texture.

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "PixelFormat.h"

#include <memory>

#include "Texture2D.generated.h"

enum EBulkDataLockFlags : uint32
{
	LOCK_READ_ONLY = 1,
	LOCK_READ_WRITE = 2,
};

// Texel bytes of one mip, locked while the game reads or writes them. An upload shares the
// bytes instead of copying them; a later lock for writing copies them first if the upload
// still holds them.
class FByteBulkData
{
public:
	FByteBulkData() : Data(std::make_shared<TArray<uint8>>()) {}

	// The bytes, or null (with an error logged) when already locked.
	void* Lock(uint32 LockFlags);
	const void* LockReadOnly() const;
	void Unlock() const;
	bool IsLocked() const { return LockStatus != 0; }
	int64 GetBulkDataSize() const { return Data->Num(); }

	// The bytes without locking, for the render layer's upload.
	const TArray<uint8>& GetData() const { return *Data; }
	// The bytes as they are now, kept unchanged for as long as the holder keeps them.
	std::shared_ptr<const TArray<uint8>> Share() const { return Data; }
	void SetSize(int64 Bytes);

private:
	std::shared_ptr<TArray<uint8>> Data;
	mutable uint32 LockStatus = 0;
};

struct FTexture2DMipMap
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	FByteBulkData BulkData;
};

struct FTexturePlatformData
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	EPixelFormat PixelFormat = PF_Unknown;
	TArray<FTexture2DMipMap> Mips;
};

UCLASS()
class UTexture2D : public UTexture
{
	GENERATED_BODY()

public:
	~UTexture2D() override;

	// A texture in the transient package with mip 0 zero-filled; null when the size is
	// below 1 or the format unknown (logged), or when a test makes creation fail.
	static UTexture2D* CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat = PF_B8G8R8A8,
	                                   const FName InName = NAME_None);

	FTexturePlatformData* GetPlatformData() { return PlatformData; }
	const FTexturePlatformData* GetPlatformData() const { return PlatformData; }
	void SetPlatformData(FTexturePlatformData* InPlatformData);

	int32 GetSizeX() const { return PlatformData ? PlatformData->SizeX : 0; }
	int32 GetSizeY() const { return PlatformData ? PlatformData->SizeY : 0; }
	EPixelFormat GetPixelFormat(int32 LayerIndex = 0) const;

	// Makes the render resource when there is none (or the size or format changed) and
	// enqueues the upload of mip 0. Refused, with an error, while mip 0 is locked.
	void UpdateResource() override;

	// All mips are always resident; the request is kept for inspection.
	void SetForceMipLevelsToBeResident(float Seconds, int32 CinematicTextureGroups = 0);
	float GetForceMipLevelsToBeResidentSeconds() const { return ForceResidentSeconds; }

private:
	FTexturePlatformData* PlatformData = nullptr;
	float ForceResidentSeconds = 0.0f;
};
