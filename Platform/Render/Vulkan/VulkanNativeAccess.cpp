/*
 * Copies the shared device's handles into a caller's struct and hands out the render lock, which
 * stays held until the returned unique_lock is released or destroyed.
 */
#include "Vulkan/VulkanNativeAccess.h"

#include "Vulkan/VulkanContext.h"
#include "Vulkan/VulkanDevice.h"

namespace TvVulkan
{
bool GetNativeDevice(FNativeDevice& Out)
{
	const FDevice* D = GetDevice();
	if (!D) return false;
	Out.Instance = D->Instance;
	Out.PhysicalDevice = D->PhysicalDevice;
	Out.Device = D->Device;
	Out.Queue = D->Queue;
	Out.QueueFamily = D->QueueFamily;
	return true;
}

std::unique_lock<std::recursive_mutex> LockNativeQueue() { return std::unique_lock<std::recursive_mutex>(GetRenderLock()); }
}
