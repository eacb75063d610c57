#pragma once
// The render layer's own Vulkan device and queue, for code that records GPU work of its own
// on them (for instance a benchmark running another GPU library beside the render graph).

#include <vulkan/vulkan.h>

#include <cstdint>
#include <mutex>

namespace TvVulkan
{
struct FNativeDevice
{
	VkInstance Instance = VK_NULL_HANDLE;
	VkPhysicalDevice PhysicalDevice = VK_NULL_HANDLE;
	VkDevice Device = VK_NULL_HANDLE;
	VkQueue Queue = VK_NULL_HANDLE;
	uint32_t QueueFamily = 0;
};

// Starts the device on first use; false, leaving Out as it was, when there is none.
bool GetNativeDevice(FNativeDevice& Out);

// Hold this around every submission to the queue and every wait on it: the render thread
// submits its batches to the same queue, and Vulkan wants queue access serialised.
std::unique_lock<std::recursive_mutex> LockNativeQueue();
}
