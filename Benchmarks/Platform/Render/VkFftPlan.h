#pragma once
// A batched inverse 2D complex-to-complex VkFFT plan, kept in a file of its own so that only
// one translation unit compiles VkFFT's large header.

#include <vulkan/vulkan.h>

#include <cstdint>

struct FTvVkFftPlan;

// Plans Batches inverse transforms of Size x Size single-precision complex values, out of
// place from Input to Output (both Bytes long). The pointed-to handles must outlive the plan;
// glslang must already be initialised. Answers VkFFT's result code (0 on success).
int TvVkFftCreateInverse2D(FTvVkFftPlan** OutPlan, VkPhysicalDevice* PhysicalDevice, VkDevice* Device,
                           VkQueue* Queue, VkCommandPool* Pool, VkFence* Fence, uint64_t Size, uint64_t Batches,
                           VkBuffer* Input, VkBuffer* Output, uint64_t* Bytes);

// Records the transforms into Cmd.
int TvVkFftAppendInverse(FTvVkFftPlan* Plan, VkCommandBuffer* Cmd, VkBuffer* Input, VkBuffer* Output);

void TvVkFftDestroy(FTvVkFftPlan* Plan);
