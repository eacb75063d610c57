// The inverse 2D transforms of one ocean frame done by reference libraries, to set the
// render layer's own FFT passes against: VkFFT on the render layer's Vulkan device and
// single-precision FFTW on the CPU.
//
// A frame transforms, per cascade, four RGBA float textures of 256 x 256 texels, each holding
// two complex fields: eight complex single-precision 256 x 256 fields, inverse, unnormalised.
// Both libraries do all fields of all cascades as one batched plan, out of place from an
// input that never changes, so every iteration sees the same finite data.
#include "VkFftPlan.h"
#include "Vulkan/VulkanNativeAccess.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <glslang/Include/glslang_c_interface.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int OceanN = 256;
constexpr int FieldsPerCascade = 8;

size_t NumComplex(int Cascades) { return static_cast<size_t>(Cascades) * FieldsPerCascade * OceanN * OceanN; }

// The same input for both libraries: interleaved complex floats in [-1, 1).
const std::vector<float>& Input(int Cascades)
{
	static std::map<int, std::vector<float>> Inputs;
	std::vector<float>& Values = Inputs[Cascades];
	if (Values.empty())
	{
		std::mt19937 Random(1234u + static_cast<unsigned>(Cascades));
		std::uniform_real_distribution<float> Uniform(-1.0f, 1.0f);
		Values.resize(NumComplex(Cascades) * 2);
		for (float& V : Values) V = Uniform(Random);
	}
	return Values;
}

// FFTW: one plan for every field of the frame, made once per cascade count.
struct FFftwFrame
{
	fftwf_complex* In = nullptr;
	fftwf_complex* Out = nullptr;
	fftwf_plan Plan = nullptr;

	explicit FFftwFrame(int Cascades)
	{
		const size_t Count = NumComplex(Cascades);
		In = fftwf_alloc_complex(Count);
		Out = fftwf_alloc_complex(Count);
		const int Sizes[2] = {OceanN, OceanN};
		// Planning with FFTW_MEASURE overwrites the arrays, so the input is filled afterwards.
		Plan = fftwf_plan_many_dft(2, Sizes, Cascades * FieldsPerCascade, In, nullptr, 1, OceanN * OceanN, Out,
		                           nullptr, 1, OceanN * OceanN, FFTW_BACKWARD, FFTW_MEASURE);
		std::memcpy(In, Input(Cascades).data(), Count * sizeof(fftwf_complex));
	}
	~FFftwFrame()
	{
		fftwf_destroy_plan(Plan);
		fftwf_free(In);
		fftwf_free(Out);
	}
	void Run() { fftwf_execute(Plan); }
};

FFftwFrame& FftwFrame(int Cascades)
{
	static std::map<int, std::unique_ptr<FFftwFrame>> Frames;
	std::unique_ptr<FFftwFrame>& Frame = Frames[Cascades];
	if (!Frame) Frame = std::make_unique<FFftwFrame>(Cascades);
	return *Frame;
}

// VkFFT on the render layer's device and queue.
struct FVkFftFrame
{
	TvVulkan::FNativeDevice Native;
	VkCommandPool Pool = VK_NULL_HANDLE;
	VkCommandBuffer Cmd = VK_NULL_HANDLE;
	VkFence Fence = VK_NULL_HANDLE;
	VkBuffer Buffers[2] = {VK_NULL_HANDLE, VK_NULL_HANDLE}; // input, output
	VkDeviceMemory Memories[2] = {VK_NULL_HANDLE, VK_NULL_HANDLE};
	uint64_t Size = 0;
	FTvVkFftPlan* Plan = nullptr;
	bool bPlanned = false;
	std::string Error;

	explicit FVkFftFrame(int Cascades)
	{
		if (!TvVulkan::GetNativeDevice(Native))
		{
			Error = "no Vulkan device";
			return;
		}
		Size = NumComplex(Cascades) * 2 * sizeof(float);
		VkCommandPoolCreateInfo PoolInfo{};
		PoolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
		PoolInfo.queueFamilyIndex = Native.QueueFamily;
		VkCommandBufferAllocateInfo CmdInfo{};
		CmdInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
		CmdInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
		CmdInfo.commandBufferCount = 1;
		VkFenceCreateInfo FenceInfo{};
		FenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
		if (vkCreateCommandPool(Native.Device, &PoolInfo, nullptr, &Pool) != VK_SUCCESS ||
		    (CmdInfo.commandPool = Pool, vkAllocateCommandBuffers(Native.Device, &CmdInfo, &Cmd)) != VK_SUCCESS ||
		    vkCreateFence(Native.Device, &FenceInfo, nullptr, &Fence) != VK_SUCCESS || !MakeBuffer(0) ||
		    !MakeBuffer(1))
		{
			Error = "could not create the Vulkan objects";
			return;
		}
		if (!Write(0, Input(Cascades).data())) return;

		// The render layer compiles its own shaders with glslang too; the process stays
		// initialised for both, so VkFFT is told not to start or finish it.
		static const bool bGlslang = glslang_initialize_process() != 0;
		if (!bGlslang)
		{
			Error = "glslang did not start";
			return;
		}
		// Planning may upload tables through the queue.
		const std::unique_lock<std::recursive_mutex> Lock = TvVulkan::LockNativeQueue();
		const int Result = TvVkFftCreateInverse2D(&Plan, &Native.PhysicalDevice, &Native.Device, &Native.Queue, &Pool,
		                                          &Fence, OceanN, static_cast<uint64_t>(Cascades) * FieldsPerCascade,
		                                          &Buffers[0], &Buffers[1], &Size);
		if (Result != 0)
		{
			Error = "VkFFT planning failed with code " + std::to_string(Result);
			return;
		}
		bPlanned = true;
	}

	~FVkFftFrame()
	{
		if (Native.Device == VK_NULL_HANDLE) return;
		{
			const std::unique_lock<std::recursive_mutex> Lock = TvVulkan::LockNativeQueue();
			vkQueueWaitIdle(Native.Queue);
		}
		TvVkFftDestroy(Plan);
		for (int i = 0; i < 2; ++i)
		{
			vkDestroyBuffer(Native.Device, Buffers[i], nullptr);
			vkFreeMemory(Native.Device, Memories[i], nullptr);
		}
		vkDestroyFence(Native.Device, Fence, nullptr);
		vkDestroyCommandPool(Native.Device, Pool, nullptr);
	}

	// Both buffers are host-visible (device-local where the device has such memory) so
	// that the input is written and the result checked without staging copies.
	bool MakeBuffer(int Index)
	{
		VkBufferCreateInfo Info{};
		Info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
		Info.size = Size;
		Info.usage = VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_SRC_BIT |
		             VK_BUFFER_USAGE_TRANSFER_DST_BIT;
		if (vkCreateBuffer(Native.Device, &Info, nullptr, &Buffers[Index]) != VK_SUCCESS) return false;
		VkMemoryRequirements Req;
		vkGetBufferMemoryRequirements(Native.Device, Buffers[Index], &Req);
		VkPhysicalDeviceMemoryProperties Props;
		vkGetPhysicalDeviceMemoryProperties(Native.PhysicalDevice, &Props);
		const VkMemoryPropertyFlags Host = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
		uint32_t Type = UINT32_MAX;
		for (int Pass = 0; Pass < 2 && Type == UINT32_MAX; ++Pass)
		{
			const VkMemoryPropertyFlags Want = Pass == 0 ? (Host | VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT) : Host;
			for (uint32_t i = 0; i < Props.memoryTypeCount && Type == UINT32_MAX; ++i)
				if ((Req.memoryTypeBits & (1u << i)) && (Props.memoryTypes[i].propertyFlags & Want) == Want) Type = i;
		}
		if (Type == UINT32_MAX) return false;
		VkMemoryAllocateInfo Alloc{};
		Alloc.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
		Alloc.allocationSize = Req.size;
		Alloc.memoryTypeIndex = Type;
		return vkAllocateMemory(Native.Device, &Alloc, nullptr, &Memories[Index]) == VK_SUCCESS &&
		       vkBindBufferMemory(Native.Device, Buffers[Index], Memories[Index], 0) == VK_SUCCESS;
	}

	bool Write(int Index, const float* Data)
	{
		void* Mapped = nullptr;
		if (vkMapMemory(Native.Device, Memories[Index], 0, Size, 0, &Mapped) != VK_SUCCESS)
		{
			Error = "vkMapMemory failed";
			return false;
		}
		std::memcpy(Mapped, Data, Size);
		vkUnmapMemory(Native.Device, Memories[Index]);
		return true;
	}

	// Records the inverse transform, submits it and waits for it, as a frame's GPU work is.
	bool Run()
	{
		vkResetCommandPool(Native.Device, Pool, 0);
		VkCommandBufferBeginInfo Begin{};
		Begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
		Begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
		vkBeginCommandBuffer(Cmd, &Begin);
		if (TvVkFftAppendInverse(Plan, &Cmd, &Buffers[0], &Buffers[1]) != 0) return false;
		VkMemoryBarrier ToHost{};
		ToHost.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
		ToHost.srcAccessMask = VK_ACCESS_SHADER_WRITE_BIT;
		ToHost.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
		vkCmdPipelineBarrier(Cmd, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &ToHost, 0,
		                     nullptr, 0, nullptr);
		vkEndCommandBuffer(Cmd);
		VkSubmitInfo Submit{};
		Submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
		Submit.commandBufferCount = 1;
		Submit.pCommandBuffers = &Cmd;
		{
			const std::unique_lock<std::recursive_mutex> Lock = TvVulkan::LockNativeQueue();
			if (vkQueueSubmit(Native.Queue, 1, &Submit, Fence) != VK_SUCCESS) return false;
		}
		const bool bDone = vkWaitForFences(Native.Device, 1, &Fence, VK_TRUE, UINT64_MAX) == VK_SUCCESS;
		vkResetFences(Native.Device, 1, &Fence);
		return bDone;
	}

	// Largest difference from FFTW's result, relative to FFTW's largest magnitude.
	double RelativeErrorAgainst(const fftwf_complex* Expected)
	{
		void* Mapped = nullptr;
		if (vkMapMemory(Native.Device, Memories[1], 0, Size, 0, &Mapped) != VK_SUCCESS) return INFINITY;
		const float* Got = static_cast<const float*>(Mapped);
		double MaxDiff = 0.0, MaxMag = 0.0;
		for (size_t i = 0; i < Size / (2 * sizeof(float)); ++i)
		{
			const std::complex<double> E(Expected[i][0], Expected[i][1]);
			const std::complex<double> G(Got[2 * i], Got[2 * i + 1]);
			MaxDiff = std::max(MaxDiff, std::abs(E - G));
			MaxMag = std::max(MaxMag, std::abs(E));
		}
		vkUnmapMemory(Native.Device, Memories[1]);
		return MaxMag > 0.0 ? MaxDiff / MaxMag : INFINITY;
	}
};

FVkFftFrame& VkFftFrame(int Cascades)
{
	// Kept until exit: the device outlives every frame.
	static std::map<int, FVkFftFrame*> Frames;
	FVkFftFrame*& Frame = Frames[Cascades];
	if (!Frame) Frame = new FVkFftFrame(Cascades);
	return *Frame;
}

void SetCounters(benchmark::State& State, int Cascades)
{
	State.counters["fields"] = static_cast<double>(Cascades * FieldsPerCascade);
	State.SetItemsProcessed(State.iterations() * Cascades * FieldsPerCascade);
}

void BM_OceanInverseFFT_VkFFT(benchmark::State& State)
{
	const int Cascades = static_cast<int>(State.range(0));
	FVkFftFrame& Frame = VkFftFrame(Cascades);
	if (!Frame.bPlanned)
	{
		State.SkipWithError(Frame.Error.c_str());
		return;
	}
	// The result must be the transform, or the figure means nothing.
	FFftwFrame& Reference = FftwFrame(Cascades);
	Reference.Run();
	if (!Frame.Run())
	{
		State.SkipWithError("the VkFFT submission failed");
		return;
	}
	const double Error = Frame.RelativeErrorAgainst(Reference.Out);
	if (!(Error < 1e-4))
	{
		State.SkipWithError(("VkFFT differs from FFTW by " + std::to_string(Error)).c_str());
		return;
	}
	for (auto _ : State)
		if (!Frame.Run())
		{
			State.SkipWithError("the VkFFT submission failed");
			return;
		}
	SetCounters(State, Cascades);
	State.counters["relative_error_vs_fftw"] = Error;
}
BENCHMARK(BM_OceanInverseFFT_VkFFT)->ArgName("cascades")->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OceanInverseFFT_FFTW(benchmark::State& State)
{
	const int Cascades = static_cast<int>(State.range(0));
	FFftwFrame& Frame = FftwFrame(Cascades);
	for (auto _ : State)
	{
		Frame.Run();
		benchmark::DoNotOptimize(Frame.Out[0][0]);
		benchmark::ClobberMemory();
	}
	SetCounters(State, Cascades);
}
BENCHMARK(BM_OceanInverseFFT_FFTW)->ArgName("cascades")->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
}
