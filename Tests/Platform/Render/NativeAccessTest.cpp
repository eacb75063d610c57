/*
 * Records a buffer fill with plain Vulkan calls on the render layer's own device, submits it to
 * the shared queue and checks the result from the CPU. The order matters: the buffer gets its
 * memory before recording, the submission happens under the queue lock, and the memory is read
 * after the fence has signalled. Rendering is set going in between, so the two users of the queue
 * can overlap.
 */
#include "RenderTestSupport.h"

#include "Vulkan/VulkanNativeAccess.h"

#include <vulkan/vulkan.h>

#include <cstring>

namespace
{
class NativeAccess : public FRenderTest
{
};

// Walks the memory types and returns the first that is both allowed by TypeBits and has the wanted
// flags, or UINT32_MAX when none fits. Bit i stands for type i: with TypeBits 6 (binary 110), type
// 0 is passed over and types 1 and 2 are considered.
uint32_t HostVisibleType(VkPhysicalDevice Physical, uint32_t TypeBits)
{
	VkPhysicalDeviceMemoryProperties Props;
	vkGetPhysicalDeviceMemoryProperties(Physical, &Props);
	// Coherent memory lets the test read the mapping without invalidating it first.
	const VkMemoryPropertyFlags Want = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
	for (uint32_t i = 0; i < Props.memoryTypeCount; ++i)
		if ((TypeBits & (1u << i)) && (Props.memoryTypes[i].propertyFlags & Want) == Want) return i;
	return UINT32_MAX;
}

// Work of our own, recorded on the render layer's device and submitted to its queue while
// the render thread keeps submitting its batches, completes with the expected result.
TEST_F(NativeAccess, OwnWorkRunsOnTheRenderQueueBesideTheRenderThread)
{
	RequireDevice();
	TvVulkan::FNativeDevice Native;
	ASSERT_TRUE(TvVulkan::GetNativeDevice(Native));
	ASSERT_NE(Native.Device, VK_NULL_HANDLE);
	ASSERT_NE(Native.Queue, VK_NULL_HANDLE);
	ASSERT_NE(Native.PhysicalDevice, VK_NULL_HANDLE);

	constexpr VkDeviceSize Size = 4096;
	VkBufferCreateInfo BufferInfo{};
	BufferInfo.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
	BufferInfo.size = Size;
	BufferInfo.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
	VkBuffer Buffer = VK_NULL_HANDLE;
	ASSERT_EQ(vkCreateBuffer(Native.Device, &BufferInfo, nullptr, &Buffer), VK_SUCCESS);
	VkMemoryRequirements Req;
	vkGetBufferMemoryRequirements(Native.Device, Buffer, &Req);
	VkMemoryAllocateInfo AllocInfo{};
	AllocInfo.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
	AllocInfo.allocationSize = Req.size;
	AllocInfo.memoryTypeIndex = HostVisibleType(Native.PhysicalDevice, Req.memoryTypeBits);
	ASSERT_NE(AllocInfo.memoryTypeIndex, UINT32_MAX);
	VkDeviceMemory Memory = VK_NULL_HANDLE;
	ASSERT_EQ(vkAllocateMemory(Native.Device, &AllocInfo, nullptr, &Memory), VK_SUCCESS);
	ASSERT_EQ(vkBindBufferMemory(Native.Device, Buffer, Memory, 0), VK_SUCCESS);

	VkCommandPoolCreateInfo PoolInfo{};

	PoolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
	// A command buffer may be submitted only to queues of the family its pool was made for, so
	// this must be the family of Native.Queue.
	PoolInfo.queueFamilyIndex = Native.QueueFamily;
	VkCommandPool Pool = VK_NULL_HANDLE;
	ASSERT_EQ(vkCreateCommandPool(Native.Device, &PoolInfo, nullptr, &Pool), VK_SUCCESS);
	VkCommandBufferAllocateInfo CmdInfo{};
	CmdInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
	CmdInfo.commandPool = Pool;
	CmdInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
	CmdInfo.commandBufferCount = 1;
	VkCommandBuffer Cmd = VK_NULL_HANDLE;
	ASSERT_EQ(vkAllocateCommandBuffers(Native.Device, &CmdInfo, &Cmd), VK_SUCCESS);
	VkCommandBufferBeginInfo Begin{};
	Begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
	ASSERT_EQ(vkBeginCommandBuffer(Cmd, &Begin), VK_SUCCESS);
	vkCmdFillBuffer(Cmd, Buffer, 0, Size, 0x3f800000u); // 1.0f
	// The fence tells the CPU that the fill has finished, but this barrier is what makes the
	// transfer's writes visible to host reads.
	VkMemoryBarrier ToHost{};
	ToHost.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
	ToHost.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
	ToHost.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
	vkCmdPipelineBarrier(Cmd, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &ToHost, 0, nullptr,
	                     0, nullptr);
	ASSERT_EQ(vkEndCommandBuffer(Cmd), VK_SUCCESS);
	VkFenceCreateInfo FenceInfo{};
	FenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
	VkFence Fence = VK_NULL_HANDLE;
	ASSERT_EQ(vkCreateFence(Native.Device, &FenceInfo, nullptr, &Fence), VK_SUCCESS);

	// The render thread renders beside us meanwhile.
	SetRenderThreadMode(ERenderThreadMode::Threaded);
	// Gives the render thread something to do around the submission below.
	UTextureRenderTarget2D* Target = MakeFloatTarget(8, 8, FLinearColor(0.25f, 0.5f, 0.75f, 1.0f));
	ASSERT_NE(Target, nullptr);
	{
		// Vulkan wants access to a queue synchronised by its callers, so the lock covers the
		// submit. The scope ends before the fence wait, so the render thread isn't held up while
		// the GPU works.
		const std::unique_lock<std::recursive_mutex> Lock = TvVulkan::LockNativeQueue();
		VkSubmitInfo Submit{};
		Submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
		Submit.commandBufferCount = 1;
		Submit.pCommandBuffers = &Cmd;
		ASSERT_EQ(vkQueueSubmit(Native.Queue, 1, &Submit, Fence), VK_SUCCESS);
	}
	EXPECT_EQ(vkWaitForFences(Native.Device, 1, &Fence, VK_TRUE, UINT64_MAX), VK_SUCCESS);
	FlushRenderingCommands();

	void* Mapped = nullptr;
	ASSERT_EQ(vkMapMemory(Native.Device, Memory, 0, Size, 0, &Mapped), VK_SUCCESS);
	const float* Values = static_cast<const float*>(Mapped);
	int32 Wrong = 0;
	// 4096 bytes make 1024 floats. Mismatches are counted and reported once instead of failing on
	// each element.
	for (size_t i = 0; i < Size / sizeof(float); ++i) Wrong += Values[i] == 1.0f ? 0 : 1;
	EXPECT_EQ(Wrong, 0);
	vkUnmapMemory(Native.Device, Memory);

	// Nothing may be destroyed while the GPU uses it, hence after the wait. Destroying the pool
	// frees Cmd too, and the buffer goes before the memory bound to it.
	vkDestroyFence(Native.Device, Fence, nullptr);
	vkDestroyCommandPool(Native.Device, Pool, nullptr);
	vkDestroyBuffer(Native.Device, Buffer, nullptr);
	vkFreeMemory(Native.Device, Memory, nullptr);
}
}
