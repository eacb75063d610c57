#pragma once
// Copies of textures back to the CPU, asynchronously.
//
//   Readback = new FRHIGPUTextureReadback(TEXT("OceanTextureReadback"));  // render thread
//   AddEnqueueCopyPass(GraphBuilder, Readback, Texture);                  // or EnqueueCopy
//   if (Readback->IsReady()) ...                                          // any thread
//   int32 RowPitch = 0;
//   if (const void* Data = Readback->Lock(RowPitch)) { ...; Readback->Unlock(); }
//
// A copy is of the whole texture, rows packed one after another (the row pitch is the
// width). IsReady turns true once the GPU has finished the latest copy; it never waits.
// Lock answers null when no copy has been enqueued or the latest one has not finished, so
// it never waits either. An object may be reused: each copy replaces the previous one.

#include "CoreMinimal.h"
#include "RHIResources.h"

#include <memory>
#include <mutex>

class FRHICommandList;

namespace TvVulkan
{
class FVulkanBuffer;
class FVulkanFence;
}

class FRHIGPUTextureReadback;

namespace TvRender
{
// EnqueueCopy, logged under the name the texture has in its graph.
void EnqueueReadbackCopy(FRHIGPUTextureReadback& Readback, FRHICommandList& RHICmdList, FRHITexture* SourceTexture,
                         const TCHAR* LogName);
}

class FRHIGPUTextureReadback
{
public:
	explicit FRHIGPUTextureReadback(FName RequestName);
	~FRHIGPUTextureReadback();
	FRHIGPUTextureReadback(const FRHIGPUTextureReadback&) = delete;
	FRHIGPUTextureReadback& operator=(const FRHIGPUTextureReadback&) = delete;

	// Records the copy of the whole texture; rendering thread.
	void EnqueueCopy(FRHICommandList& RHICmdList, FRHITexture* SourceTexture);
	// True once the latest copy has finished on the GPU. Any thread.
	bool IsReady() const;
	// The copied texels, or null (nothing copied yet, copy not finished, or already locked).
	// OutRowPitchInPixels: texels from one row to the next; OutBufferHeight: rows.
	void* Lock(int32& OutRowPitchInPixels, int32* OutBufferHeight = nullptr);
	void Unlock();

	const FName& GetName() const { return Name; }
	// Format and size of the latest copy.
	EPixelFormat GetFormat() const;
	FIntPoint GetSizeXY() const;

private:
	friend void TvRender::EnqueueReadbackCopy(FRHIGPUTextureReadback&, FRHICommandList&, FRHITexture*, const TCHAR*);
	FName Name;
	mutable std::mutex Lock_;
	TRefCountPtr<TvVulkan::FVulkanBuffer> Buffer;
	std::shared_ptr<TvVulkan::FVulkanFence> Fence;
	EPixelFormat Format = PF_Unknown;
	FIntPoint Size;
	bool bLocked = false;
};
