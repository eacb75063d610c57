/*
 * Records GPU work into batches and reuses their memory once the GPU is done with it.
 * GetCommandBuffer opens a batch in Current when there is none, and the recording and allocation
 * methods go through it, so work and the resources it needs land in the same batch. Submit moves
 * Current to the back of InFlight; ReclaimCompleted takes finished batches off the front, and
 * Recycle returns their buffers and chunks to the free lists. The members are not synchronised
 * here, so callers hold the render lock, except for the atomic context pointer and submission
 * count.
 */
#include "Vulkan/VulkanContext.h"

#include "RenderLogs.h"

#include <atomic>
#include <cstring>

namespace TvVulkan
{
namespace
{
// Also the largest single uniform allocation: AllocateUniform refuses anything that does not fit
// one chunk.
constexpr VkDeviceSize UniformChunkSize = 256 * 1024;
// Beyond this many batches in flight the render thread waits for the oldest, which bounds
// the memory that unfinished batches hold.
constexpr size_t MaxBatchesInFlight = 8;
}

// Recursive, so a thread that already holds the lock can take it again in a nested call.
std::recursive_mutex& GetRenderLock()
{
	static std::recursive_mutex* Lock = new std::recursive_mutex; // used until exit
	return *Lock;
}

namespace
{
std::atomic<FContext*> GContext{nullptr};
}

// The initialiser runs once and its result is kept even when null, so without a device later calls
// return null without trying again.
FContext* FContext::Get()
{
	static FContext* Context = [] {
		FDevice* D = GetDevice();
		FContext* C = D ? new FContext(*D) : nullptr; // lives until exit, as the device does
		GContext.store(C);
		return C;
	}();
	return Context;
}

FContext* FContext::GetExisting() { return GContext.load(); }

FContext::FContext(FDevice& InDevice) : Device(InDevice)
{
	auto Info = TvVulkan::Make<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
	// Recycle resets command buffers one by one, which Vulkan allows only for pools made with this
	// flag.
	Info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
	Info.queueFamilyIndex = Device.QueueFamily;
	Check(vkCreateCommandPool(Device.Device, &Info, nullptr, &CommandPool), "vkCreateCommandPool");
}

VkCommandBuffer FContext::GetCommandBuffer()
{
	if (Current) return Current->Cmd;
	ReclaimCompleted();
	// With eight batches in flight this waits until at most seven remain, so the new one makes
	// eight again. The front is the oldest because Submit appends in order.
	while (InFlight.size() >= MaxBatchesInFlight)
	{
		vkWaitForFences(Device.Device, 1, &InFlight.front()->Fence->Fence, VK_TRUE, UINT64_MAX);
		ReclaimCompleted();
	}
	std::unique_ptr<FBatch> Batch;
	if (!FreeBatches.empty())
	{
		Batch = std::move(FreeBatches.back());
		FreeBatches.pop_back();
	}
	else
	{
		Batch = std::make_unique<FBatch>();
		auto Alloc = TvVulkan::Make<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
		Alloc.commandPool = CommandPool;
		Alloc.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
		Alloc.commandBufferCount = 1;
		// On failure Current stays null, which is why callers test the command buffer or Current
		// before recording.
		if (!Check(vkAllocateCommandBuffers(Device.Device, &Alloc, &Batch->Cmd), "vkAllocateCommandBuffers"))
			return VK_NULL_HANDLE;
	}
	auto Begin = TvVulkan::Make<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
	Begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
	vkBeginCommandBuffer(Batch->Cmd, &Begin);
	// A reused batch can come without a fence, because Recycle gives up one that somebody else
	// still holds.
	if (!Batch->Fence) Batch->Fence = std::make_shared<FVulkanFence>();
	Batch->NumRecorded = 0;
	Current = std::move(Batch);
	return Current->Cmd;
}

std::shared_ptr<FVulkanFence> FContext::GetBatchFence()
{
	GetCommandBuffer();
	return Current ? Current->Fence : nullptr;
}

void FContext::Keep(FRHIResource* Resource)
{
	if (!Resource) return;
	GetCommandBuffer();
	if (Current) Current->Refs.emplace_back(Resource);
}

// When no batch can be opened there is nothing to wait for, so the callback runs at once.
void FContext::DeferDestroy(std::function<void(VkDevice)> Destroy)
{
	GetCommandBuffer();
	if (Current) Current->Destroys.push_back(std::move(Destroy));
	else Destroy(Device.Device);
}

bool FContext::AllocateUniform(const void* Data, uint32 Size, FUniformSlice& Out)
{
	if (!GetCommandBuffer()) return false;
	const VkDeviceSize Align = std::max<VkDeviceSize>(Device.Properties.limits.minUniformBufferOffsetAlignment, 16);
	// Rounds up so that the next slice starts aligned: with an alignment of 64, 100 bytes take
	// 128. Out.Size still reports 100.
	const VkDeviceSize Needed = (Size + Align - 1) / Align * Align;
	if (Needed > UniformChunkSize) return false;
	FUniformChunk* Chunk = Current->Chunks.empty() ? nullptr : Current->Chunks.back();
	// Only the newest chunk is tried. Space left at the end of an earlier one stays unused until
	// the batch is recycled.
	if (!Chunk || Chunk->Used + Needed > UniformChunkSize)
	{
		if (!FreeChunks.empty())
		{
			Chunk = FreeChunks.back();
			FreeChunks.pop_back();
		}
		else
		{
			FVulkanBuffer* Buffer = FVulkanBuffer::Create(UniformChunkSize, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT, false);
			if (!Buffer) return false;
			Chunk = new FUniformChunk;
			Chunk->Buffer = Buffer;
		}
		// Resetting on reuse is allowed because a chunk reaches FreeChunks only through Recycle,
		// when no GPU work reads it any more.
		Chunk->Used = 0;
		Current->Chunks.push_back(Chunk);
	}
	std::memcpy(Chunk->Buffer->Mapped + Chunk->Used, Data, Size);
	Out.Buffer = Chunk->Buffer->Buffer;
	Out.Offset = Chunk->Used;
	Out.Size = Size;
	Chunk->Used += Needed;
	return true;
}

FVulkanBuffer* FContext::AllocateStaging(VkDeviceSize Size)
{
	if (!GetCommandBuffer()) return nullptr;
	// A kept buffer of the size (uploads of one texture size come again and again), else a new one.
	for (size_t i = 0; i < FreeStaging.size(); ++i)
		if (FreeStaging[i]->Size == Size)
		{
			// The reference moves to the batch before the emptied slot is erased, so the buffer is
			// never without an owner and no other upload can pick it.
			Current->Staging.push_back(std::move(FreeStaging[i]));
			FreeStaging.erase(FreeStaging.begin() + static_cast<std::ptrdiff_t>(i));
			return Current->Staging.back().GetReference();
		}
	FVulkanBuffer* Buffer = FVulkanBuffer::Create(Size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, false);
	if (Buffer) Current->Staging.emplace_back(Buffer);
	return Buffer;
}

void FContext::PrepareTexture(FVulkanTexture* Texture)
{
	if (!Texture) return;
	VkCommandBuffer Cmd = GetCommandBuffer();
	if (!Cmd) return;
	// Comes before the early return, so a texture already in the general layout is also kept alive
	// by this batch.
	Keep(Texture);
	if (Texture->bLayoutReady) return;
	auto B = TvVulkan::Make<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
	B.srcAccessMask = 0;
	B.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
	// An undefined old layout lets the driver discard the contents, so this transition must happen
	// only once, before anything is written; bLayoutReady guards that.
	B.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
	B.newLayout = VK_IMAGE_LAYOUT_GENERAL;
	B.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
	B.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
	B.image = Texture->Image;
	B.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
	vkCmdPipelineBarrier(Cmd, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0,
	                     nullptr, 1, &B);
	Texture->bLayoutReady = true;
}

void FContext::Barrier()
{
	VkCommandBuffer Cmd = GetCommandBuffer();
	if (!Cmd) return;
	auto B = TvVulkan::Make<VkMemoryBarrier>(VK_STRUCTURE_TYPE_MEMORY_BARRIER);
	B.srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT;
	// The host read access, with the host stage below, is what lets the CPU see GPU writes after
	// waiting for the fence.
	B.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT | VK_ACCESS_HOST_READ_BIT;
	vkCmdPipelineBarrier(Cmd, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT,
	                     VK_PIPELINE_STAGE_ALL_COMMANDS_BIT | VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &B, 0, nullptr, 0,
	                     nullptr);	++Current->NumRecorded;
}

void FContext::Submit()
{
	if (!Current) return;
	// Current is emptied first, so the next recording call opens a new batch instead of adding to
	// one that has ended.
	std::unique_ptr<FBatch> Batch = std::move(Current);
	Check(vkEndCommandBuffer(Batch->Cmd), "vkEndCommandBuffer");
	auto Info = TvVulkan::Make<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
	Info.commandBufferCount = 1;
	Info.pCommandBuffers = &Batch->Cmd;
	if (!Check(vkQueueSubmit(Device.Queue, 1, &Info, Batch->Fence->Fence), "vkQueueSubmit"))
	{
		// Nothing ran: release what the batch held right away.
		vkDeviceWaitIdle(Device.Device);
		Recycle(Batch.get());
		FreeBatches.push_back(std::move(Batch));
		return;
	}
	// Marked only after the queue accepted the batch, since a fence that was not submitted would
	// never signal.
	Batch->Fence->MarkSubmitted();
	NumSubmissions.fetch_add(1, std::memory_order_relaxed);
	InFlight.push_back(std::move(Batch));
}

// Submitting first brings the open batch into the wait. Its deferred destroys have also run on
// return, through ReclaimCompleted.
void FContext::WaitIdle()
{
	Submit();
	for (const std::unique_ptr<FBatch>& Batch : InFlight)
		vkWaitForFences(Device.Device, 1, &Batch->Fence->Fence, VK_TRUE, UINT64_MAX);
	ReclaimCompleted();
}

// Looks at submitted batches only; an open batch with recorded work does not make this false.
bool FContext::IsGpuIdle()
{
	ReclaimCompleted();
	return InFlight.empty();
}

// Stops at the first unfinished batch, so a later one that is already complete waits for its
// predecessors. This keeps InFlight in submission order.
void FContext::ReclaimCompleted()
{
	size_t Done = 0;
	while (Done < InFlight.size() && InFlight[Done]->Fence->IsComplete()) ++Done;
	for (size_t i = 0; i < Done; ++i)
	{
		Recycle(InFlight[i].get());
		FreeBatches.push_back(std::move(InFlight[i]));
	}
	InFlight.erase(InFlight.begin(), InFlight.begin() + static_cast<std::ptrdiff_t>(Done));
}

// The GPU must be finished with the batch, because its command buffer is reset and its memory
// becomes available to the next one.
void FContext::Recycle(FBatch* Batch)
{
	vkResetCommandBuffer(Batch->Cmd, 0);
	for (FUniformChunk* Chunk : Batch->Chunks) FreeChunks.push_back(Chunk);
	VkDeviceSize Kept = 0;
	for (const TRefCountPtr<FVulkanBuffer>& B : FreeStaging) Kept += B->Size;
	// Buffers are kept while the total stays within the limit. With 12 MB kept, a 6 MB buffer is
	// passed over but a following 3 MB one still fits; those passed over lose the batch's
	// reference when Staging is cleared.
	for (TRefCountPtr<FVulkanBuffer>& B : Batch->Staging)
		if (Kept + B->Size <= MaxKeptStagingBytes)
		{
			Kept += B->Size;
			FreeStaging.push_back(std::move(B));
		}
	// Callbacks run while Refs still holds the batch's resources.
	for (auto& Destroy : Batch->Destroys) Destroy(Device.Device);
	Batch->Refs.clear();
	Batch->Staging.clear();
	Batch->Chunks.clear();
	Batch->Destroys.clear();
	// A fence that a read-back still holds stays with it; the next batch gets a new one.
	if (Batch->Fence && Batch->Fence.use_count() == 1) Batch->Fence->ResetForReuse();
	else Batch->Fence.reset();
}
}
