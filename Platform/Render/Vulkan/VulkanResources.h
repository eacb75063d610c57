#pragma once
// Vulkan objects behind the RHI resources (internal to the render layer).

#include "RHIResources.h"
#include "Vulkan/VulkanDevice.h"

#include <atomic>
#include <memory>

namespace TvVulkan
{
// Every image lives in VK_IMAGE_LAYOUT_GENERAL once initialised, which every use allows;
// the recording context moves it there before its first use.
class FVulkanTexture final : public FRHITexture
{
public:
	// Null (with the reason logged) when the device is missing or refuses the image.
	static FVulkanTexture* Create(const FRHITextureCreateDesc& Desc);
	~FVulkanTexture() override;

	VkImage Image = VK_NULL_HANDLE;
	VkImageView View = VK_NULL_HANDLE;
	VkFormat Format = VK_FORMAT_UNDEFINED;
	bool bStorage = false;
	// Recording thread only, under the render lock.
	bool bLayoutReady = false;

private:
	explicit FVulkanTexture(const FRHITextureCreateDesc& Desc) : FRHITexture(Desc) {}
	VkDeviceMemory Memory = VK_NULL_HANDLE;
};

// A host-visible buffer, mapped for its whole life.
class FVulkanBuffer final : public FRHIResource
{
public:
	static FVulkanBuffer* Create(VkDeviceSize Size, VkBufferUsageFlags Usage, bool bForReadback);
	~FVulkanBuffer() override;

	// Makes GPU writes visible to the CPU on memory that is not coherent.
	void InvalidateForRead();

	VkBuffer Buffer = VK_NULL_HANDLE;
	VkDeviceSize Size = 0;
	uint8* Mapped = nullptr;

private:
	FVulkanBuffer() = default;
	VkDeviceMemory Memory = VK_NULL_HANDLE;
	bool bCoherent = true;
};

// Signalled when the GPU has finished a submitted batch.
class FVulkanFence
{
public:
	FVulkanFence();
	~FVulkanFence();
	FVulkanFence(const FVulkanFence&) = delete;
	FVulkanFence& operator=(const FVulkanFence&) = delete;

	// True once the batch was submitted and the GPU has finished it. Any thread.
	bool IsComplete() const;
	void MarkSubmitted() { bSubmitted.store(true, std::memory_order_release); }
	// Unsignals a finished fence for another batch; only its owner may, once nobody else holds it.
	void ResetForReuse();
	bool IsSubmitted() const { return bSubmitted.load(std::memory_order_acquire); }

	VkFence Fence = VK_NULL_HANDLE;

private:
	std::atomic<bool> bSubmitted{false};
	mutable std::atomic<bool> bComplete{false};
};

VkSampler GetSampler(const FSamplerStateInitializerRHI& Initializer);
}
