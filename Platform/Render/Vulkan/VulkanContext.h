#pragma once
// Recording of GPU work into batches (internal to the render layer).
//
// Everything here runs under the render lock, which the rendering thread holds while a
// command runs. A batch is one command buffer; it is submitted with its own fence when the
// render thread runs out of queued commands (see RenderingThread.h) and recycled once the
// GPU has finished it. Resources a batch uses stay referenced until then.

#include "RHIResources.h"
#include "Vulkan/VulkanResources.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace TvVulkan
{
std::recursive_mutex& GetRenderLock();

// Drops the descriptor sets kept for dispatches that bound the view (its texture is going).
void ForgetDescriptorSetsOfView(VkImageView View);

struct FUniformSlice
{
	VkBuffer Buffer = VK_NULL_HANDLE;
	VkDeviceSize Offset = 0;
	VkDeviceSize Size = 0;
};

class FContext
{
public:
	// Null without a device; starts the device on first use. Hold the render lock.
	static FContext* Get();
	// The context when something has started it; null otherwise.
	static FContext* GetExisting();

	// The command buffer being recorded; starts a batch when none is open.
	VkCommandBuffer GetCommandBuffer();
	bool HasOpenBatch() const { return Current != nullptr; }
	// Operations (dispatches, draws, copies, clears) recorded into the open batch.
	int32 GetNumRecordedInBatch() const { return Current ? Current->NumRecorded : 0; }
	// Batches handed to the GPU since start.
	int64 GetNumSubmissions() const { return NumSubmissions.load(std::memory_order_relaxed); }
	// The fence of the open batch (starting one when needed).
	std::shared_ptr<FVulkanFence> GetBatchFence();

	// Keeps a resource alive until the open batch has finished on the GPU.
	void Keep(FRHIResource* Resource);
	// Runs once the open batch has finished on the GPU.
	void DeferDestroy(std::function<void(VkDevice)> Destroy);
	// Copies Data into memory the open batch's shaders can read as a uniform buffer.
	bool AllocateUniform(const void* Data, uint32 Size, FUniformSlice& Out);
	// A host-visible buffer of at least Size bytes for an upload, given back when the open batch
	// has finished and kept for later uploads (up to MaxKeptStagingBytes).
	FVulkanBuffer* AllocateStaging(VkDeviceSize Size);

	// Moves a texture into the general layout before its first use.
	void PrepareTexture(FVulkanTexture* Texture);
	// Makes every earlier write visible to every later read or write, also on the host.
	void Barrier();

	// Ends and submits the open batch (nothing when none is open).
	void Submit();
	// Submits and waits until the GPU has finished everything.
	void WaitIdle();
	// Recycles the batches the GPU has finished.
	void ReclaimCompleted();
	// True when every submitted batch has finished (recycling them).
	bool IsGpuIdle();

private:
	struct FUniformChunk
	{
		TRefCountPtr<FVulkanBuffer> Buffer;
		VkDeviceSize Used = 0;
	};
	// Finished batches are kept with their command buffer, fence and lists for the next, so
	// that a frame's batches allocate nothing.
	struct FBatch
	{
		VkCommandBuffer Cmd = VK_NULL_HANDLE;
		std::shared_ptr<FVulkanFence> Fence;
		std::vector<TRefCountPtr<FRHIResource>> Refs;
		std::vector<FUniformChunk*> Chunks;
		std::vector<TRefCountPtr<FVulkanBuffer>> Staging;
		std::vector<std::function<void(VkDevice)>> Destroys;
		int32 NumRecorded = 0;
	};
	static constexpr VkDeviceSize MaxKeptStagingBytes = 16 * 1024 * 1024;

	explicit FContext(FDevice& InDevice);
	void Recycle(FBatch* Batch);

	FDevice& Device;
	VkCommandPool CommandPool = VK_NULL_HANDLE;
	std::unique_ptr<FBatch> Current;
	std::vector<std::unique_ptr<FBatch>> InFlight;
	std::vector<std::unique_ptr<FBatch>> FreeBatches;
	std::vector<FUniformChunk*> FreeChunks;
	std::vector<TRefCountPtr<FVulkanBuffer>> FreeStaging;
	std::atomic<int64> NumSubmissions{0};
};
}
