// The device's floor under the ocean frame: the same count of dispatches over the same
// 256 x 256 RGBA float textures as the ocean's passes make (per cascade one spectrum update,
// 4 x 16 transform stages, 4 scale-and-permute passes and one packing pass: 70), each of them
// only copying its first input into its first output, recorded straight on the render
// layer's Vulkan device with a barrier between dispatches, submitted once and waited for.
// Nothing of the render layer runs: what the ocean frame costs above this is the render
// layer's and its shaders' own.
#include "OceanFrameFloor.h"

#include "Engine/TextureRenderTarget2D.h"
#include "GlobalShader.h"
#include "RenderGraphBuilder.h"
#include "RenderGraphResources.h"
#include "RenderGraphUtils.h"
#include "RenderingThread.h"
#include "TextureResource.h"
#include "UObject/UObjectGlobals.h"
#include "ShaderCompiler.h"
#include "ShaderParameterMacros.h"
#include "Vulkan/VulkanNativeAccess.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Plays one list of texture copies by two routes. FCopyFloorFrame goes straight to Vulkan: its
// constructor builds the pipeline, command objects, images and descriptor sets and clears the
// images, after which Run only records, submits and waits. The other route enqueues a render graph
// for each copy on render targets of the same size. Both take the list from FrameCopies and the
// texture count from NumTextures, and both keep what they build in static maps keyed by cascade
// count, so set-up is paid on the first call. The benchmark at the end times the direct route.
constexpr uint32_t N = 256;
// Must match numthreads in CopySource and divide N evenly: 256 / 8 = 32 groups along each axis
// reach every texel, while a remainder would leave an edge uncopied.
constexpr uint32_t GroupSize = 8;

const char* const CopySource = R"(// Built for the floor benchmark: one texel copied per thread.
Texture2D<float4> Source : register(t0);
RWTexture2D<float4> Destination : register(u0);

[numthreads(8, 8, 1)]
void CopyCS(uint3 Id : SV_DispatchThreadID)
{
	Destination[Id.xy] = Source[Id.xy];
}
)";

// The member names must match the shader's Source and Destination. Both routes use this struct:
// MakePipeline hands its metadata to the compiler, and the graph pass fills it in.
BEGIN_SHADER_PARAMETER_STRUCT(FCopyParameters, )
	SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, Source)
	SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, Destination)
END_SHADER_PARAMETER_STRUCT()

const TCHAR* const CopyPath = TEXT("/TessarvaneBench/Private/OceanFloorCopy.usf");

// Both routes call this before they need the shader; the static's initialiser runs once, so the
// virtual file is registered a single time whichever comes first.
void AddCopySource()
{
	static const bool bAdded = [] {
		TvShaderCompiler::AddVirtualShaderFile(CopyPath, CopySource);
		return true;
	}();
	(void)bAdded;
}
}

// The copy as a global shader of the render layer, for the floor through the render graph.
class FOceanFloorCopyCS : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FOceanFloorCopyCS);
	SHADER_USE_PARAMETER_STRUCT(FOceanFloorCopyCS, FGlobalShader);
	using FParameters = FCopyParameters;
};
// The path repeats CopyPath as a literal and must stay equal to it, since that is the name under
// which AddCopySource registers the text.
IMPLEMENT_GLOBAL_SHADER(FOceanFloorCopyCS, "/TessarvaneBench/Private/OceanFloorCopy.usf", "CopyCS", SF_Compute);

namespace
{
// Handles start null so that a half-made image can still be destroyed: Vulkan's destroy and free
// calls ignore null handles.
struct FImage
{
	VkImage Image = VK_NULL_HANDLE;
	VkImageView View = VK_NULL_HANDLE;
	VkDeviceMemory Memory = VK_NULL_HANDLE;
};

struct FCopyFloorFrame
{
	// Borrowed from the render layer: the destructor destroys what was made on this device, but
	// not the device or its queue.
	TvVulkan::FNativeDevice Native;
	VkCommandPool Pool = VK_NULL_HANDLE;
	VkCommandBuffer Cmd = VK_NULL_HANDLE;
	VkFence Fence = VK_NULL_HANDLE;
	VkDescriptorSetLayout SetLayout = VK_NULL_HANDLE;
	VkPipelineLayout Layout = VK_NULL_HANDLE;
	VkPipeline Pipeline = VK_NULL_HANDLE;
	VkDescriptorPool DescriptorPool = VK_NULL_HANDLE;
	std::vector<FImage> Images;
	std::vector<VkDescriptorSet> Sets; // one per dispatch, in frame order
	uint32_t SrvBinding = 0;
	uint32_t UavBinding = 0;
	std::string Error;

	// The order matters: sets need the layout from MakePipeline and the views from MakeImage, and
	// the clear needs the command buffer. The first failure ends construction with its reason in
	// Error, so callers must ask IsReady before Run.
	explicit FCopyFloorFrame(int Cascades)
	{
		if (!TvVulkan::GetNativeDevice(Native))
		{
			Error = "no Vulkan device";
			return;
		}
		if (!MakePipeline() || !MakeCommandObjects()) return;
		const std::vector<OceanFrameFloor::FCopy> Copies = OceanFrameFloor::FrameCopies(Cascades);
		Images.resize(static_cast<size_t>(OceanFrameFloor::NumTextures(Cascades)));
		for (FImage& Image : Images)
			if (!MakeImage(Image)) return;
		if (!MakeSets(Copies) || !InitialiseImages()) return;
	}

	~FCopyFloorFrame()
	{
		// Without a device nothing was created, and there is nothing to pass to the destroy calls.
		if (Native.Device == VK_NULL_HANDLE) return;
		{
			// Vulkan leaves it to the caller to keep two threads from using one queue at once, and
			// the render layer submits to this queue too. The wait ensures that no object below is
			// still in use when it is destroyed.
			const std::unique_lock<std::recursive_mutex> Lock = TvVulkan::LockNativeQueue();
			vkQueueWaitIdle(Native.Queue);
		}
		for (FImage& Image : Images)
		{
			vkDestroyImageView(Native.Device, Image.View, nullptr);
			vkDestroyImage(Native.Device, Image.Image, nullptr);
			vkFreeMemory(Native.Device, Image.Memory, nullptr);
		}
		// Destroying this pool also frees the descriptor sets, as destroying the command pool
		// frees Cmd, so neither is released by itself.
		vkDestroyDescriptorPool(Native.Device, DescriptorPool, nullptr);
		vkDestroyPipeline(Native.Device, Pipeline, nullptr);
		vkDestroyPipelineLayout(Native.Device, Layout, nullptr);
		vkDestroyDescriptorSetLayout(Native.Device, SetLayout, nullptr);
		vkDestroyFence(Native.Device, Fence, nullptr);
		vkDestroyCommandPool(Native.Device, Pool, nullptr);
	}

	// Returns false so that a step can end in "succeeded || Fail(...)", where the short circuit
	// stores the text only on failure.
	bool Fail(const std::string& What)
	{
		Error = What;
		return false;
	}

	// The copy is compiled by the render layer's own compiler, as the ocean's shaders are.
	bool MakePipeline()
	{
		AddCopySource();
		FShaderCompileInput Input;
		Input.VirtualSourceFilePath = CopyPath;
		Input.EntryPointName = TEXT("CopyCS");
		Input.Parameters = FCopyParameters::FTypeInfo::GetStructMetadata();
		const FShaderCompileOutput Out = TvShaderCompiler::Compile(Input);
		if (!Out.bSucceeded) return Fail("the copy shader did not compile: " + Out.GetErrorText().ToStdString());
		// The shader declares its texture at t0 and its output at u0, so each binding is the base
		// of its kind plus zero.
		SrvBinding = TvShaderBindings::SRVBase;
		UavBinding = TvShaderBindings::UAVBase;
		VkDescriptorSetLayoutBinding Bindings[2]{};
		Bindings[0].binding = SrvBinding;
		Bindings[0].descriptorType = VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
		Bindings[0].descriptorCount = 1;
		Bindings[0].stageFlags = VK_SHADER_STAGE_COMPUTE_BIT;
		Bindings[1] = Bindings[0];
		Bindings[1].binding = UavBinding;
		Bindings[1].descriptorType = VK_DESCRIPTOR_TYPE_STORAGE_IMAGE;
		VkDescriptorSetLayoutCreateInfo SetInfo{};
		SetInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
		SetInfo.bindingCount = 2;
		SetInfo.pBindings = Bindings;
		VkPipelineLayoutCreateInfo LayoutInfo{};
		LayoutInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
		LayoutInfo.setLayoutCount = 1;
		// SetLayout is still null here. Only its address is stored, and the chained calls below
		// run left to right, so the first has filled it by the time the second reads it.
		LayoutInfo.pSetLayouts = &SetLayout;
		VkShaderModuleCreateInfo ModuleInfo{};
		ModuleInfo.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
		// codeSize is in bytes while Code holds 32-bit words: 300 words make 1200 bytes.
		ModuleInfo.codeSize = static_cast<size_t>(Out.Code.Num()) * 4;
		ModuleInfo.pCode = Out.Code.GetData();
		VkShaderModule Module = VK_NULL_HANDLE;
		if (vkCreateDescriptorSetLayout(Native.Device, &SetInfo, nullptr, &SetLayout) != VK_SUCCESS ||
		    vkCreatePipelineLayout(Native.Device, &LayoutInfo, nullptr, &Layout) != VK_SUCCESS ||
		    vkCreateShaderModule(Native.Device, &ModuleInfo, nullptr, &Module) != VK_SUCCESS)
			return Fail("the device refused the copy pipeline's layout");
		VkComputePipelineCreateInfo Info{};
		Info.sType = VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO;
		Info.stage.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
		Info.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
		Info.stage.module = Module;
		Info.stage.pName = "CopyCS";
		Info.layout = Layout;
		const VkResult Result = vkCreateComputePipelines(Native.Device, VK_NULL_HANDLE, 1, &Info, nullptr, &Pipeline);
		// A pipeline no longer needs its module once creation has returned. Destroying it before
		// the result is examined covers success and failure alike.
		vkDestroyShaderModule(Native.Device, Module, nullptr);
		return Result == VK_SUCCESS || Fail("the device refused the copy pipeline");
	}

	bool MakeCommandObjects()
	{
		VkCommandPoolCreateInfo PoolInfo{};
		PoolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
		PoolInfo.queueFamilyIndex = Native.QueueFamily;
		VkCommandBufferAllocateInfo CmdInfo{};
		CmdInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
		CmdInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
		CmdInfo.commandBufferCount = 1;
		VkFenceCreateInfo FenceInfo{};
		FenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
		// The pool handle does not exist while CmdInfo is being filled in, so the comma expression
		// stores it between the two calls. The fence starts unsignalled, as its first submission
		// requires.
		if (vkCreateCommandPool(Native.Device, &PoolInfo, nullptr, &Pool) != VK_SUCCESS ||
		    (CmdInfo.commandPool = Pool, vkAllocateCommandBuffers(Native.Device, &CmdInfo, &Cmd)) != VK_SUCCESS ||
		    vkCreateFence(Native.Device, &FenceInfo, nullptr, &Fence) != VK_SUCCESS)
			return Fail("could not create the command objects");
		return true;
	}

	bool MakeImage(FImage& Out)
	{
		VkImageCreateInfo Info{};
		Info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
		Info.imageType = VK_IMAGE_TYPE_2D;
		Info.format = VK_FORMAT_R32G32B32A32_SFLOAT;
		Info.extent = {N, N, 1};
		Info.mipLevels = 1;
		Info.arrayLayers = 1;
		Info.samples = VK_SAMPLE_COUNT_1_BIT;
		Info.tiling = VK_IMAGE_TILING_OPTIMAL;
		// An image may be read by one copy and written by another, hence sampled and storage use;
		// transfer destination is for the clear in InitialiseImages.
		Info.usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_STORAGE_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
		Info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
		if (vkCreateImage(Native.Device, &Info, nullptr, &Out.Image) != VK_SUCCESS) return Fail("vkCreateImage failed");
		VkMemoryRequirements Req;
		vkGetImageMemoryRequirements(Native.Device, Out.Image, &Req);
		VkPhysicalDeviceMemoryProperties Props;
		vkGetPhysicalDeviceMemoryProperties(Native.PhysicalDevice, &Props);
		uint32_t Type = UINT32_MAX;
		// Takes the first memory type that the image allows and that is local to the device. If
		// memoryTypeBits is binary 0110 and only type 2 is device local, type 1 is passed over and
		// Type becomes 2. UINT32_MAX means that none fits.
		for (uint32_t i = 0; i < Props.memoryTypeCount && Type == UINT32_MAX; ++i)
			if ((Req.memoryTypeBits & (1u << i)) &&
			    (Props.memoryTypes[i].propertyFlags & VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT))
				Type = i;
		VkMemoryAllocateInfo Alloc{};
		Alloc.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
		Alloc.allocationSize = Req.size;
		Alloc.memoryTypeIndex = Type;
		// The test for UINT32_MAX comes first so that this marker never reaches vkAllocateMemory
		// as an index. After a failure Out keeps the handles already made, and the destructor
		// releases them through Images.
		if (Type == UINT32_MAX || vkAllocateMemory(Native.Device, &Alloc, nullptr, &Out.Memory) != VK_SUCCESS ||
		    vkBindImageMemory(Native.Device, Out.Image, Out.Memory, 0) != VK_SUCCESS)
			return Fail("no memory for the textures");
		VkImageViewCreateInfo ViewInfo{};
		ViewInfo.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
		ViewInfo.image = Out.Image;
		ViewInfo.viewType = VK_IMAGE_VIEW_TYPE_2D;
		ViewInfo.format = Info.format;
		ViewInfo.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
		return vkCreateImageView(Native.Device, &ViewInfo, nullptr, &Out.View) == VK_SUCCESS ||
		       Fail("vkCreateImageView failed");
	}

	bool MakeSets(const std::vector<OceanFrameFloor::FCopy>& Copies)
	{
		const uint32_t Count = static_cast<uint32_t>(Copies.size());
		// Each set holds one descriptor of each kind, so the pool is sized exactly: 70 copies need
		// 70 sets, 70 sampled images and 70 storage images.
		const VkDescriptorPoolSize Sizes[] = {{VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, Count},
		                                      {VK_DESCRIPTOR_TYPE_STORAGE_IMAGE, Count}};
		VkDescriptorPoolCreateInfo PoolInfo{};
		PoolInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
		PoolInfo.maxSets = Count;
		PoolInfo.poolSizeCount = 2;
		PoolInfo.pPoolSizes = Sizes;
		if (vkCreateDescriptorPool(Native.Device, &PoolInfo, nullptr, &DescriptorPool) != VK_SUCCESS)
			return Fail("vkCreateDescriptorPool failed");
		// Vulkan wants one layout for each set allocated, even when all are the same, so the
		// handle is repeated Count times.
		const std::vector<VkDescriptorSetLayout> Layouts(Count, SetLayout);
		Sets.resize(Count);
		VkDescriptorSetAllocateInfo Alloc{};
		Alloc.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
		Alloc.descriptorPool = DescriptorPool;
		Alloc.descriptorSetCount = Count;
		Alloc.pSetLayouts = Layouts.data();
		if (vkAllocateDescriptorSets(Native.Device, &Alloc, Sets.data()) != VK_SUCCESS)
			return Fail("vkAllocateDescriptorSets failed");
		// Sets are written once here and merely bound in Run, which keeps descriptor updates out
		// of the timed frames. Both slots name the general layout because images change between
		// source and destination without a transition; it also lets an in-place copy bind one view
		// to both.
		for (uint32_t i = 0; i < Count; ++i)
		{
			const VkDescriptorImageInfo Src{VK_NULL_HANDLE, Images[static_cast<size_t>(Copies[i].Source)].View,
			                                VK_IMAGE_LAYOUT_GENERAL};
			const VkDescriptorImageInfo Dst{VK_NULL_HANDLE, Images[static_cast<size_t>(Copies[i].Destination)].View,
			                                VK_IMAGE_LAYOUT_GENERAL};
			VkWriteDescriptorSet Writes[2]{};
			for (VkWriteDescriptorSet& W : Writes)
			{
				W.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
				W.dstSet = Sets[i];
				W.descriptorCount = 1;
			}
			Writes[0].dstBinding = SrvBinding;
			Writes[0].descriptorType = VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
			Writes[0].pImageInfo = &Src;
			Writes[1].dstBinding = UavBinding;
			Writes[1].descriptorType = VK_DESCRIPTOR_TYPE_STORAGE_IMAGE;
			Writes[1].pImageInfo = &Dst;
			vkUpdateDescriptorSets(Native.Device, 2, Writes, 0, nullptr);
		}
		return true;
	}

	// Every texture into the general layout, zero-filled, so that every copy reads finite data.
	bool InitialiseImages()
	{
		if (!Begin()) return false;
		for (const FImage& Image : Images)
		{
			VkImageMemoryBarrier B{};
			B.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
			B.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
			// An undefined old layout lets the driver discard the contents, which loses nothing
			// because the clear follows. For the same reason no earlier access has to be waited
			// for.
			B.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
			B.newLayout = VK_IMAGE_LAYOUT_GENERAL;
			B.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
			B.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
			B.image = Image.Image;
			B.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
			vkCmdPipelineBarrier(Cmd, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0,
			                     nullptr, 1, &B);
			const VkClearColorValue Zero{};
			const VkImageSubresourceRange Range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
			vkCmdClearColorImage(Cmd, Image.Image, VK_IMAGE_LAYOUT_GENERAL, &Zero, 1, &Range);
		}
		// Makes the clears visible to the first dispatch of the later submission in Run.
		Barrier();
		return SubmitAndWait() || Fail("the first submission failed");
	}

	bool Begin()
	{
		// The command pool was created without the flag for resetting single buffers, so Cmd is
		// made recordable again by resetting the whole pool. That is allowed only when the device
		// has finished with Cmd, which the wait in SubmitAndWait provides.
		vkResetCommandPool(Native.Device, Pool, 0);
		VkCommandBufferBeginInfo BeginInfo{};
		BeginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
		BeginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
		return vkBeginCommandBuffer(Cmd, &BeginInfo) == VK_SUCCESS || Fail("vkBeginCommandBuffer failed");
	}

	// A memory barrier over all stages, with no image named: no layout changes, and a later copy
	// may read or overwrite what an earlier one wrote. It also keeps the dispatches strictly one
	// after another, so their costs add up instead of overlapping.
	void Barrier()
	{
		VkMemoryBarrier B{};
		B.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
		B.srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT;
		B.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
		vkCmdPipelineBarrier(Cmd, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 1, &B, 0,
		                     nullptr, 0, nullptr);
	}

	bool SubmitAndWait()
	{
		if (vkEndCommandBuffer(Cmd) != VK_SUCCESS) return false;
		VkSubmitInfo Submit{};
		Submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
		Submit.commandBufferCount = 1;
		Submit.pCommandBuffers = &Cmd;
		{
			// The lock covers just the submission; the wait for the fence is outside it, so other
			// users of the queue are not held up for a whole frame.
			const std::unique_lock<std::recursive_mutex> Lock = TvVulkan::LockNativeQueue();
			if (vkQueueSubmit(Native.Queue, 1, &Submit, Fence) != VK_SUCCESS) return false;
		}
		const bool bDone = vkWaitForFences(Native.Device, 1, &Fence, VK_TRUE, UINT64_MAX) == VK_SUCCESS;
		// A fence must be unsignalled when it is submitted again, so it is reset for the next
		// frame.
		vkResetFences(Native.Device, 1, &Fence);
		return bDone;
	}

	// One frame: records every copy with a barrier after it, submits and waits.
	bool Run()
	{
		if (!Begin()) return false;
		vkCmdBindPipeline(Cmd, VK_PIPELINE_BIND_POINT_COMPUTE, Pipeline);
		for (VkDescriptorSet Set : Sets)
		{
			vkCmdBindDescriptorSets(Cmd, VK_PIPELINE_BIND_POINT_COMPUTE, Layout, 0, 1, &Set, 0, nullptr);
			// 32 x 32 groups of 64 threads make 65536 threads, one for each texel of a 256 x 256
			// texture.
			vkCmdDispatch(Cmd, N / GroupSize, N / GroupSize, 1);
			Barrier();
		}
		return SubmitAndWait();
	}

	// A failed Begin during Run also sets Error and makes the frame unready from then on. A failed
	// submission in Run leaves Error empty, which is why callers carry a text of their own for it.
	bool IsReady() const { return Error.empty() && Pipeline != VK_NULL_HANDLE; }
};

FCopyFloorFrame& CopyFloorFrame(int Cascades)
{
	// Kept until exit: the device outlives every frame.
	static std::map<int, FCopyFloorFrame*> Frames;
	// A reference into the map, so the new frame is stored for later calls. A frame that failed to
	// build is kept as well: later calls report the same error and do not try again.
	FCopyFloorFrame*& Frame = Frames[Cascades];
	if (!Frame) Frame = new FCopyFloorFrame(Cascades);
	return *Frame;
}

}

bool OceanFrameFloor::RunFrameThroughRenderGraph(int Cascades, std::string& OutError)
{
	AddCopySource();
	// Targets made once for each cascade count and kept until exit, as the device is.
	static std::map<int, std::vector<UTextureRenderTarget2D*>>* Targets = new std::map<int, std::vector<UTextureRenderTarget2D*>>;
	std::vector<UTextureRenderTarget2D*>& Textures = (*Targets)[Cascades];
	if (Textures.empty())
		for (int i = 0; i < NumTextures(Cascades); ++i)
		{
			UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
			// The static map is unknown to the garbage collector, so each target is rooted;
			// otherwise a collection could free it while its pointer stays in the map.
			Target->AddToRoot();
			Target->RenderTargetFormat = RTF_RGBA32f;
			// Set ahead of InitAutoFormat, which creates the resource from these properties; the
			// copy needs write access to it.
			Target->bCanCreateUAV = true;
			Target->InitAutoFormat(N, N);
			Textures.push_back(Target);
		}
	// Checked for the whole list before anything is enqueued, since the loop below dereferences
	// these resources without asking again.
	for (UTextureRenderTarget2D* T : Textures)
		if (!T->GameThread_GetRenderTargetResource() || !T->GameThread_GetRenderTargetResource()->GetRenderTargetTexture())
		{
			OutError = "no render targets";
			return false;
		}
	for (const FCopy& Copy : FrameCopies(Cascades))
	{
		// A graph pass may not read and write one texture, so the in-place copies (the
		// scale-and-permute passes) read the ping-pong target instead.
		const int SourceIndex = Copy.Source == Copy.Destination ? 0 : Copy.Source;
		// Textures are looked up on the game thread and captured by value, so the render command
		// never touches the target objects.
		FRHITexture* Source = Textures[static_cast<size_t>(SourceIndex)]->GameThread_GetRenderTargetResource()->GetRenderTargetTexture();
		FRHITexture* Destination =
			Textures[static_cast<size_t>(Copy.Destination)]->GameThread_GetRenderTargetResource()->GetRenderTargetTexture();
		ENQUEUE_RENDER_COMMAND(OceanFloorCopy)([Source, Destination](FRHICommandListImmediate& RHICmdList) {
			// Each copy gets a graph of its own, so the cost of building and executing one is paid
			// for every copy: 70 times for one cascade.
			FRDGBuilder GraphBuilder(RHICmdList);
			FRDGTextureRef In = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(Source, TEXT("FloorSource")));
			FRDGTextureRef Out = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(Destination, TEXT("FloorDestination")));
			auto* Parameters = GraphBuilder.AllocParameters<FCopyParameters>();
			Parameters->Source = GraphBuilder.CreateSRV(In);
			Parameters->Destination = GraphBuilder.CreateUAV(Out);
			TShaderMapRef<FOceanFloorCopyCS> Shader(GetGlobalShaderMap(GMaxRHIFeatureLevel));
			FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("OceanFloorCopy"), Shader, Parameters,
			                             FIntVector(N / GroupSize, N / GroupSize, 1));
			GraphBuilder.Execute();
		});
	}
	// Waits for the render commands queued above, so a caller's clock includes their execution and
	// not just the enqueueing.
	FlushRenderingCommands();
	return true;
}

bool OceanFrameFloor::RunFrame(int Cascades, std::string& OutError)
{
	FCopyFloorFrame& Frame = CopyFloorFrame(Cascades);
	if (Frame.IsReady() && Frame.Run()) return true;
	OutError = Frame.Error.empty() ? "the copy submission failed" : Frame.Error;
	return false;
}

namespace
{
void BM_OceanCopyFloor(benchmark::State& State)
{
	const int Cascades = static_cast<int>(State.range(0));
	FCopyFloorFrame& Frame = CopyFloorFrame(Cascades);
	// An untimed first frame: it reports a failure before the loop starts and keeps the cost of
	// first use out of the measurement.
	if (!Frame.IsReady() || !Frame.Run())
	{
		State.SkipWithError(Frame.Error.empty() ? "the copy submission failed" : Frame.Error.c_str());
		return;
	}
	for (auto _ : State)
		if (!Frame.Run())
		{
			State.SkipWithError("the copy submission failed");
			return;
		}
	State.counters["dispatches"] = static_cast<double>(Frame.Sets.size());
}
// Real time is used because this thread spends much of a frame blocked on the fence, which its CPU
// time would not show.
BENCHMARK(BM_OceanCopyFloor)->ArgName("cascades")->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
}
