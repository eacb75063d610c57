/*
 * Copies a texture into a mapped buffer that the CPU can read once the GPU has finished. The
 * enqueue step records the copy and keeps the batch's fence; readers poll that fence, lock to get
 * the pointer and unlock to permit another copy. A mutex in the read-back guards the buffer,
 * fence, size, format and locked flag.
 */
#include "RHIGPUReadback.h"

#include "Private/RenderInternal.h"
#include "RHICommandList.h"
#include "RenderLogs.h"
#include "RenderTesting.h"
#include "Vulkan/VulkanContext.h"

FRHIGPUTextureReadback::FRHIGPUTextureReadback(FName RequestName) : Name(RequestName) {}

FRHIGPUTextureReadback::~FRHIGPUTextureReadback() = default;

void FRHIGPUTextureReadback::EnqueueCopy(FRHICommandList& RHICmdList, FRHITexture* SourceTexture)
{
	if (SourceTexture) TvRender::EnqueueReadbackCopy(*this, RHICmdList, SourceTexture, *SourceTexture->GetName());
}

void TvRender::EnqueueReadbackCopy(FRHIGPUTextureReadback& R, FRHICommandList& RHICmdList, FRHITexture* SourceTexture,
                                   const TCHAR* LogName)
{
	if (!SourceTexture) return;
	auto& Name = R.Name;
	auto& Lock_ = R.Lock_;
	auto& Buffer = R.Buffer;
	auto& Fence = R.Fence;
	auto& bLocked = R.bLocked;
	std::lock_guard<std::recursive_mutex> RenderLock(TvVulkan::GetRenderLock());
	TvVulkan::FContext* Context = TvVulkan::FContext::Get();
	if (!Context) return;
	const VkDeviceSize Bytes = static_cast<VkDeviceSize>(SourceTexture->GetSizeX()) *
	                           static_cast<VkDeviceSize>(SourceTexture->GetSizeY()) *
	                           static_cast<VkDeviceSize>(GPixelFormats[SourceTexture->GetFormat()].BlockBytes);
	// Taken after the render lock; code that needs both must keep this order, or two threads could
	// deadlock.
	std::lock_guard<std::mutex> Guard(Lock_);
	// A reader may still hold the pointer from Lock, and a new copy would overwrite or release the
	// memory behind it.
	if (bLocked)
	{
		UE_LOG(LogRHI, Error, TEXT("Read-back \"%s\" is locked; the copy of \"%s\" was not enqueued"),
		       *Name.ToString(), *SourceTexture->GetName());
		return;
	}
	// A copy still in flight keeps its own buffer (the batch holds it), so reuse only a
	// buffer whose copy has finished.
	if (!Buffer || Buffer->Size != Bytes || (Fence && !Fence->IsComplete()))
		Buffer = TvVulkan::FVulkanBuffer::Create(Bytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT, true);
	if (!Buffer) return;
	auto* VT = static_cast<TvVulkan::FVulkanTexture*>(SourceTexture);
	Context->PrepareTexture(VT);
	Context->Keep(Buffer.GetReference());
	VkBufferImageCopy Region{};
	Region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
	Region.imageExtent = {static_cast<uint32>(SourceTexture->GetSizeX()),
	                      static_cast<uint32>(SourceTexture->GetSizeY()), 1};
	vkCmdCopyImageToBuffer(Context->GetCommandBuffer(), VT->Image, VK_IMAGE_LAYOUT_GENERAL, Buffer->Buffer, 1, &Region);
	Context->Barrier();
	// The fence covers the whole batch, so the read-back becomes ready when that batch completes,
	// not just this copy.
	Fence = Context->GetBatchFence();
	R.Format = SourceTexture->GetFormat();
	R.Size = SourceTexture->GetSizeXY();

	if (!FRenderPassLog::IsRecording()) return;
	FRenderLogEntry Entry = TvRender::MakeEntry(ERenderLogKind::ReadbackCopy, RHICmdList.GetCurrentPass());
	if (Entry.Name.IsEmpty()) Entry.Name = LogName;
	Entry.Textures.Add({TEXT("Source"), TEXT("Copy"), LogName});
	Entry.Message = Name.ToString();
	FRenderPassLog::Get().Add(std::move(Entry));
}

bool FRHIGPUTextureReadback::IsReady() const
{
	if (TvRenderTesting::IsReadbackReadinessHeld()) return false;
	std::lock_guard<std::mutex> Guard(Lock_);
	return Fence && Fence->IsComplete();
}

void* FRHIGPUTextureReadback::Lock(int32& OutRowPitchInPixels, int32* OutBufferHeight)
{
	// Zeroed first, so every null return also reports a pitch and height of 0.
	OutRowPitchInPixels = 0;
	if (OutBufferHeight) *OutBufferHeight = 0;
	if (TvRenderTesting::ConsumeReadbackLockFailure()) return nullptr;
	std::lock_guard<std::mutex> Guard(Lock_);
	// Never waits: a second Lock without Unlock, a missing copy or an unfinished one gives null.
	if (bLocked || !Buffer || !Fence || !Fence->IsComplete()) return nullptr;
	Buffer->InvalidateForRead();
	bLocked = true;
	// The pitch is in pixels and equals the width because rows are packed: in a 256-wide
	// PF_B8G8R8A8 copy, row 2 starts at byte 2 * 256 * 4 = 2048.
	OutRowPitchInPixels = Size.X;
	if (OutBufferHeight) *OutBufferHeight = Size.Y;
	return Buffer->Mapped;
}

void FRHIGPUTextureReadback::Unlock()
{
	std::lock_guard<std::mutex> Guard(Lock_);
	// The buffer and fence stay, so the same copy can be locked again, but the old pointer must
	// not be used once another copy may be enqueued.
	bLocked = false;
}

EPixelFormat FRHIGPUTextureReadback::GetFormat() const
{
	// Describes the last copy enqueued, which may still be in flight.
	std::lock_guard<std::mutex> Guard(Lock_);
	return Format;
}

FIntPoint FRHIGPUTextureReadback::GetSizeXY() const
{
	std::lock_guard<std::mutex> Guard(Lock_);
	return Size;
}
