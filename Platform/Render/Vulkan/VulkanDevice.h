#pragma once
// The process's Vulkan device (internal to the render layer).

#include "CoreMinimal.h"
#include "PixelFormat.h"

#include <vulkan/vulkan.h>

namespace TvVulkan
{
// A Vulkan structure zeroed, with its type set.
template <typename T>
T Make(VkStructureType Type)
{
	T Value{};
	Value.sType = Type;
	return Value;
}

struct FDevice
{
	VkInstance Instance = VK_NULL_HANDLE;
	VkPhysicalDevice PhysicalDevice = VK_NULL_HANDLE;
	VkDevice Device = VK_NULL_HANDLE;
	VkQueue Queue = VK_NULL_HANDLE;
	uint32 QueueFamily = 0;
	VkPhysicalDeviceProperties Properties{};
	VkPhysicalDeviceMemoryProperties MemoryProperties{};
	bool bStorageWithoutFormat = false; // storage images of any format without a declared one
	bool bValidation = false;
	VkDebugUtilsMessengerEXT Messenger = VK_NULL_HANDLE;
};

// The device, started on first use; null when there is none (the reason is logged once).
FDevice* GetDevice();

// A memory type allowed by TypeBits with every Required flag, preferring one that also has
// the Preferred flags; UINT32_MAX when none.
uint32 FindMemoryType(const FDevice& Device, uint32 TypeBits, VkMemoryPropertyFlags Required,
                      VkMemoryPropertyFlags Preferred = 0);

VkFormat ToVkFormat(EPixelFormat Format);

// "VK_ERROR_OUT_OF_DEVICE_MEMORY"
const char* ResultString(VkResult Result);

// Logs a failed call ("[LogRHI] Error: vkCreateImage failed: VK_ERROR_...") and answers
// whether it succeeded.
bool Check(VkResult Result, const char* What);
}
