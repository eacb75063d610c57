/*
 * Creates and destroys the Vulkan images, buffers, fences and samplers behind the render layer's
 * resources, all on the device from GetDevice. The Create functions build an object step by step
 * and delete it when a step fails; the destructors skip handles that are still null, so they clean
 * up half-built objects too. Fences combine a driver object with two atomic flags, so that
 * finished work is recognised without asking the driver again. Samplers are shared through a
 * cache.
 */
#include "Vulkan/VulkanResources.h"

#include "RenderLogs.h"
#include "Vulkan/VulkanContext.h"

#include <mutex>
#include <vector>

namespace TvVulkan
{
FVulkanTexture* FVulkanTexture::Create(const FRHITextureCreateDesc& Desc)
{
	FDevice* D = GetDevice();
	if (!D) return nullptr;
	const VkFormat Format = ToVkFormat(Desc.Format);
	// Sizes are checked while still signed: a negative one cast to uint32 would become huge and be
	// reported as exceeding the device limit instead.
	if (Format == VK_FORMAT_UNDEFINED || Desc.SizeX < 1 || Desc.SizeY < 1)
	{
		UE_LOG(LogRHI, Error, TEXT("Texture \"%s\" cannot be created: %d x %d, format %d"), *Desc.DebugName, Desc.SizeX,
		       Desc.SizeY, static_cast<int32>(Desc.Format));
		return nullptr;
	}
	const uint32 MaxSize = D->Properties.limits.maxImageDimension2D;
	if (static_cast<uint32>(Desc.SizeX) > MaxSize || static_cast<uint32>(Desc.SizeY) > MaxSize)
	{
		UE_LOG(LogRHI, Error, TEXT("Texture \"%s\" of %d x %d exceeds the device's limit of %u"), *Desc.DebugName,
		       Desc.SizeX, Desc.SizeY, MaxSize);
		return nullptr;
	}
	VkFormatProperties FormatProps;
	vkGetPhysicalDeviceFormatProperties(D->PhysicalDevice, Format, &FormatProps);
	// The image is created with optimal tiling, so these are the features that count, not those
	// for linear tiling.
	const VkFormatFeatureFlags Features = FormatProps.optimalTilingFeatures;
	// Every texture can be sampled and copied from and to; storage and render target use are added
	// only on request and after the format's support is checked.
	VkImageUsageFlags Usage =
		VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
	bool bStorage = false;
	if (EnumHasAnyFlags(Desc.Flags, ETextureCreateFlags::UAV))
	{
		if (!(Features & VK_FORMAT_FEATURE_STORAGE_IMAGE_BIT))
		{
			UE_LOG(LogRHI, Error, TEXT("Texture \"%s\": the device cannot write %s through unordered access"),
			       *Desc.DebugName, GPixelFormats[Desc.Format].Name);
			return nullptr;
		}
		Usage |= VK_IMAGE_USAGE_STORAGE_BIT;
		bStorage = true;
	}
	if (EnumHasAnyFlags(Desc.Flags, ETextureCreateFlags::RenderTargetable))
	{
		if (!(Features & VK_FORMAT_FEATURE_COLOR_ATTACHMENT_BIT))
		{
			UE_LOG(LogRHI, Error, TEXT("Texture \"%s\": the device cannot render to %s"), *Desc.DebugName,
			       GPixelFormats[Desc.Format].Name);
			return nullptr;
		}
		Usage |= VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
	}

	FVulkanTexture* T = new FVulkanTexture(Desc);
	// From here on a failure only needs to delete T, whose destructor releases whatever has been
	// created so far.
	T->Format = Format;
	T->bStorage = bStorage;
	auto Info = TvVulkan::Make<VkImageCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO);
	Info.imageType = VK_IMAGE_TYPE_2D;
	Info.format = Format;
	Info.extent = {static_cast<uint32>(Desc.SizeX), static_cast<uint32>(Desc.SizeY), 1};
	Info.mipLevels = 1;
	Info.arrayLayers = 1;
	Info.samples = VK_SAMPLE_COUNT_1_BIT;
	Info.tiling = VK_IMAGE_TILING_OPTIMAL;
	Info.usage = Usage;
	Info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
	Info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
	if (!Check(vkCreateImage(D->Device, &Info, nullptr, &T->Image), "vkCreateImage"))
	{
		delete T;
		return nullptr;
	}
	VkMemoryRequirements Req;
	vkGetImageMemoryRequirements(D->Device, T->Image, &Req);
	auto Alloc = TvVulkan::Make<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
	Alloc.allocationSize = Req.size;
	// Device-local memory is a preference, not a requirement: with Required 0 the second pass
	// takes any type the image allows.
	Alloc.memoryTypeIndex = FindMemoryType(*D, Req.memoryTypeBits, 0, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
	if (Alloc.memoryTypeIndex == UINT32_MAX ||
	    !Check(vkAllocateMemory(D->Device, &Alloc, nullptr, &T->Memory), "vkAllocateMemory (texture)") ||
	    !Check(vkBindImageMemory(D->Device, T->Image, T->Memory, 0), "vkBindImageMemory"))
	{
		delete T;
		return nullptr;
	}
	auto ViewInfo = TvVulkan::Make<VkImageViewCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO);
	ViewInfo.image = T->Image;
	ViewInfo.viewType = VK_IMAGE_VIEW_TYPE_2D;
	ViewInfo.format = Format;
	// One mip level and one array layer, matching the image created above.
	ViewInfo.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
	if (!Check(vkCreateImageView(D->Device, &ViewInfo, nullptr, &T->View), "vkCreateImageView"))
	{
		delete T;
		return nullptr;
	}
	return T;
}

FVulkanTexture::~FVulkanTexture()
{
	FDevice* D = GetDevice();
	if (!D) return;
	if (View)
	{
		// Called while the view still exists. Vulkan may give a destroyed view's handle value to a
		// new one, so descriptor sets tied to this view must be dropped first.
		ForgetDescriptorSetsOfView(View);
		vkDestroyImageView(D->Device, View, nullptr);
	}
	// The image goes before the memory bound to it, and after the view made from it.
	if (Image) vkDestroyImage(D->Device, Image, nullptr);
	if (Memory) vkFreeMemory(D->Device, Memory, nullptr);
}

FVulkanBuffer* FVulkanBuffer::Create(VkDeviceSize Size, VkBufferUsageFlags Usage, bool bForReadback)
{
	FDevice* D = GetDevice();
	// Vulkan does not allow buffers of size zero, so such a request gives null without a log
	// entry.
	if (!D || Size == 0) return nullptr;
	FVulkanBuffer* B = new FVulkanBuffer;
	B->Size = Size;
	auto Info = TvVulkan::Make<VkBufferCreateInfo>(VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO);
	Info.size = Size;
	Info.usage = Usage;
	Info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
	if (!Check(vkCreateBuffer(D->Device, &Info, nullptr, &B->Buffer), "vkCreateBuffer"))
	{
		delete B;
		return nullptr;
	}
	VkMemoryRequirements Req;
	vkGetBufferMemoryRequirements(D->Device, B->Buffer, &Req);
	// Read-backs prefer cached memory (fast CPU reads); uploads coherent memory.
	const VkMemoryPropertyFlags Preferred =
		bForReadback ? VK_MEMORY_PROPERTY_HOST_CACHED_BIT : VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
	auto Alloc = TvVulkan::Make<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
	Alloc.allocationSize = Req.size;
	// Host-visible is required because the buffer is mapped below. The cached or coherent flag is
	// only preferred, so a read-back buffer may end up in memory that is not coherent.
	Alloc.memoryTypeIndex = FindMemoryType(*D, Req.memoryTypeBits, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT, Preferred);
	if (Alloc.memoryTypeIndex == UINT32_MAX ||
	    !Check(vkAllocateMemory(D->Device, &Alloc, nullptr, &B->Memory), "vkAllocateMemory (buffer)") ||
	    !Check(vkBindBufferMemory(D->Device, B->Buffer, B->Memory, 0), "vkBindBufferMemory"))
	{
		delete B;
		return nullptr;
	}
	// Taken from the type actually chosen, not from the one preferred; InvalidateForRead depends
	// on it.
	B->bCoherent = (D->MemoryProperties.memoryTypes[Alloc.memoryTypeIndex].propertyFlags &
	                VK_MEMORY_PROPERTY_HOST_COHERENT_BIT) != 0;
	void* Ptr = nullptr;
	if (!Check(vkMapMemory(D->Device, B->Memory, 0, VK_WHOLE_SIZE, 0, &Ptr), "vkMapMemory"))
	{
		delete B;
		return nullptr;
	}
	B->Mapped = static_cast<uint8*>(Ptr);
	return B;
}

void FVulkanBuffer::InvalidateForRead()
{
	// Coherent memory needs no invalidation. Otherwise call this after the GPU has finished
	// writing and before reading Mapped, or the CPU may see stale cache contents.
	if (bCoherent) return;
	FDevice* D = GetDevice();
	auto Range = TvVulkan::Make<VkMappedMemoryRange>(VK_STRUCTURE_TYPE_MAPPED_MEMORY_RANGE);
	Range.memory = Memory;
	Range.offset = 0;
	Range.size = VK_WHOLE_SIZE;
	vkInvalidateMappedMemoryRanges(D->Device, 1, &Range);
}

FVulkanBuffer::~FVulkanBuffer()
{
	FDevice* D = GetDevice();
	if (!D) return;
	if (Buffer) vkDestroyBuffer(D->Device, Buffer, nullptr);
	if (Memory) vkFreeMemory(D->Device, Memory, nullptr); // unmaps too
}

FVulkanFence::FVulkanFence()
{
	FDevice* D = GetDevice();
	if (!D) return;
	auto Info = TvVulkan::Make<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
	// On failure Fence stays null, and IsComplete then answers false whatever was submitted.
	Check(vkCreateFence(D->Device, &Info, nullptr, &Fence), "vkCreateFence");
}

FVulkanFence::~FVulkanFence()
{
	FDevice* D = GetDevice();
	if (D && Fence) vkDestroyFence(D->Device, Fence, nullptr);
}

void FVulkanFence::ResetForReuse()
{
	FDevice* D = GetDevice();
	if (D && Fence) vkResetFences(D->Device, 1, &Fence);
	// Both flags have to be cleared: a leftover bComplete would make IsComplete report the next
	// batch as finished before the GPU had run it.
	bSubmitted.store(false, std::memory_order_relaxed);
	bComplete.store(false, std::memory_order_relaxed);
}

bool FVulkanFence::IsComplete() const
{
	// Once completion has been seen, the answer comes from this flag and the driver is not asked
	// again until ResetForReuse.
	if (bComplete.load(std::memory_order_acquire)) return true;
	if (!IsSubmitted() || !Fence) return false;
	FDevice* D = GetDevice();
	// VK_NOT_READY is the normal answer while the GPU is working, so Check, which would log it as
	// an error, is not used.
	if (vkGetFenceStatus(D->Device, Fence) != VK_SUCCESS) return false;
	bComplete.store(true, std::memory_order_release);
	return true;
}

VkSampler GetSampler(const FSamplerStateInitializerRHI& In)
{
	FDevice* D = GetDevice();
	if (!D) return VK_NULL_HANDLE;
	struct FEntry
	{
		FSamplerStateInitializerRHI Key;
		VkSampler Sampler;
	};
	static std::mutex Lock;
	static std::vector<FEntry>* Cache = new std::vector<FEntry>; // samplers live until exit
	// Held through both search and creation, so two threads asking for the same new sampler cannot
	// create it twice.
	std::lock_guard<std::mutex> Guard(Lock);
	// Only the filter and the three address modes make up the key, the same fields that are used
	// below. If creation starts to use another field, it must be compared here too, or different
	// requests would share one sampler.
	for (const FEntry& E : *Cache)
		if (E.Key.Filter == In.Filter && E.Key.AddressU == In.AddressU && E.Key.AddressV == In.AddressV &&
		    E.Key.AddressW == In.AddressW)
			return E.Sampler;
	auto Address = [](ESamplerAddressMode M) {
		switch (M)
		{
		case AM_Wrap: return VK_SAMPLER_ADDRESS_MODE_REPEAT;
		case AM_Mirror: return VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
		case AM_Border: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER;
		default: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
		}
	};
	auto Info = TvVulkan::Make<VkSamplerCreateInfo>(VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO);
	// Only SF_Point gives nearest filtering; all other filters are linear within a level, and
	// SF_Trilinear also blends between levels.
	Info.magFilter = Info.minFilter = In.Filter == SF_Point ? VK_FILTER_NEAREST : VK_FILTER_LINEAR;
	Info.mipmapMode = In.Filter == SF_Trilinear ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
	Info.addressModeU = Address(In.AddressU);
	Info.addressModeV = Address(In.AddressV);
	Info.addressModeW = Address(In.AddressW);
	// Make leaves this at 0, which would hold sampling at the base level.
	Info.maxLod = VK_LOD_CLAMP_NONE;
	Info.borderColor = VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK;
	VkSampler Sampler = VK_NULL_HANDLE;
	// A failure is not cached, so the next request for this sampler tries again.
	if (!Check(vkCreateSampler(D->Device, &Info, nullptr, &Sampler), "vkCreateSampler")) return VK_NULL_HANDLE;
	Cache->push_back({In, Sampler});
	return Sampler;
}
}
