// Pipelines of shader types, and the recording of dispatches and full-screen draws.

#include "GlobalShader.h"
#include "PixelShaderUtils.h"
#include "Private/RenderInternal.h"
#include "RenderGraphUtils.h"
#include "RenderLogs.h"
#include "ShaderCompiler.h"
#include "Vulkan/VulkanContext.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace TvVulkan
{
namespace
{
// VertexId 0, 1 and 2 give UV (0,0), (2,0) and (0,2), so positions (-1,-1), (3,-1) and (-1,3).
// That one triangle covers the whole -1..1 square, and UV runs from 0 to 1 across the visible
// part. No vertex buffer is needed.
const char* const FullscreenVertexShader = R"(// Built into the render layer: one triangle over the viewport.
void MainVS(uint VertexId : SV_VertexID, out float4 OutPosition : SV_POSITION, out float2 OutUV : TEXCOORD0)
{
	OutUV = float2((VertexId << 1) & 2, VertexId & 2);
	OutPosition = float4(OutUV * 2.0f - 1.0f, 0.0f, 1.0f);
}
)";
// A name for the source above rather than a file on disk: GetFullscreenVertexShader registers the
// text under it and then compiles from it.
const TCHAR* const FullscreenVertexShaderPath = TEXT("/Engine/Private/TessarvaneFullscreenVS.usf");

// One descriptor of a pipeline's set. MakeLayout fills it from the shader's reflection, and
// BindParameters walks the list to know which field of the parameter structure to read and how to
// write it.
struct FBinding
{
	uint32 Binding = 0;
	VkDescriptorType Type = VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
	const FShaderParameterMember* Member = nullptr; // null for the constant buffer
	// The SPIR-V image format the shader declares; 0 means that it declares none. BindParameters
	// compares it with the format of the texture bound there.
	uint32 ImageFormat = 0;
	const TvSpirv::FResource* Block = nullptr; // the constant block's layout, for packing
};

// One constant of the parameter structure, copied into the packed block.
struct FConstantCopy
{
	// Offsets and size are in bytes. The two offsets differ because the compiled block and the C++
	// structure are laid out independently.
	uint32 BlockOffset = 0;
	uint32 StructOffset = 0;
	uint32 Bytes = 0;
};

// What it takes to bind and run one shader. An entry goes into the map before it is complete, so
// Error must be empty before any handle in it is used.
struct FPipeline
{
	// Held for two reasons: Bindings point into its reflection data, and its address is part of
	// the map key. If it were freed, another compile output could get the same address and find
	// this pipeline.
	std::shared_ptr<const FShaderCompileOutput> Compiled;
	// The constant block as the compiled code lays it out: its size and where each member goes.
	uint32 UniformSize = 0;
	std::vector<FConstantCopy> Constants;
	VkDescriptorSetLayout SetLayout = VK_NULL_HANDLE;
	VkPipelineLayout Layout = VK_NULL_HANDLE;
	VkPipeline Pipeline = VK_NULL_HANDLE;
	// Set for graphics pipelines alone; a compute pipeline leaves it null.
	VkRenderPass RenderPass = VK_NULL_HANDLE;
	std::vector<FBinding> Bindings;
	// Stays in the map with the entry, so a later request for the same key gets the same failure
	// without asking the device again.
	FString Error; // why the pipeline could not be made
};

using FPipelineKey = std::tuple<const FShaderCompileOutput*, VkFormat, int>;

// Pipelines live until exit, like the device; the key's compiled shader is kept inside.
std::map<FPipelineKey, FPipeline*>& Pipelines()
{
	// The map has no lock of its own. Both functions that use it are called with the render lock
	// held.
	static auto* Map = new std::map<FPipelineKey, FPipeline*>;
	return *Map;
}

// A module is needed just while a pipeline is being created, so the caller destroys it right
// afterwards.
VkShaderModule MakeModule(FDevice& D, const TArray<uint32>& Code)
{
	auto Info = TvVulkan::Make<VkShaderModuleCreateInfo>(VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO);
	// Vulkan wants the size in bytes, while the array counts 32-bit words.
	Info.codeSize = static_cast<size_t>(Code.Num()) * 4;
	Info.pCode = Code.GetData();
	// Starts as null, which the callers test before they use or destroy the module.
	VkShaderModule Module = VK_NULL_HANDLE;
	Check(vkCreateShaderModule(D.Device, &Info, nullptr, &Module), "vkCreateShaderModule");
	return Module;
}

// The descriptor layout of what the compiled code declares (checked against the
// parameters when it was compiled).
bool MakeLayout(FDevice& D, const FShaderType& Type, FPipeline& P, VkShaderStageFlags Stage)
{
	const FShaderParametersMetadata* Metadata = Type.GetRootParametersMetadata();
	std::vector<VkDescriptorSetLayoutBinding> Bindings;
	for (const TvSpirv::FResource& R : P.Compiled->Reflection.Resources)
	{
		FBinding B;
		B.Binding = R.Binding;
		B.ImageFormat = R.ImageFormat;
		B.Block = &R;
		switch (R.Kind)
		{
		case TvSpirv::EResourceKind::UniformBlock:
		{
			// Dynamic, so that one descriptor set serves every dispatch whatever its constants.
			B.Type = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC;
			// Packed member by member by name (the compiler checked that each is a constant
			// of the structure of the same type).
			uint32 BlockSize = 16;
			// BlockSize ends as the furthest byte a member reaches, as components are 4 bytes
			// each. It starts at 16, so a block without members still has a size that can be
			// allocated.
			for (const TvSpirv::FBlockMember& BM : R.Members)
			{
				BlockSize = std::max(BlockSize, BM.Offset + 4 * BM.NumComponents);
				// The smaller component count keeps the copy inside both the block's member and
				// the structure's field. A member without a match gets no copy and reads as zero,
				// because BindParameters clears the block first.
				if (const FShaderParameterMember* Member = Metadata->FindMember(BM.Name))
					P.Constants.push_back({BM.Offset, Member->Offset, 4 * std::min(BM.NumComponents, Member->NumComponents)});
			}
			// Rounds up to whole 16-byte registers. A three-component member at offset 16 ends at
			// 28, and (28 + 15) / 16 * 16 gives 32.
			P.UniformSize = (BlockSize + 15) / 16 * 16;
			break;
		}
		case TvSpirv::EResourceKind::SampledImage:
			B.Type = VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
			// Undoes the shift that keeps t, u and s registers apart in one binding range: binding
			// SRVBase + 2 is register t2. The other two kinds do the same with their own base.
			B.Member = Metadata->FindByRegister('t', static_cast<int32>(R.Binding - TvShaderBindings::SRVBase));
			break;
		case TvSpirv::EResourceKind::StorageImage:
			B.Type = VK_DESCRIPTOR_TYPE_STORAGE_IMAGE;
			B.Member = Metadata->FindByRegister('u', static_cast<int32>(R.Binding - TvShaderBindings::UAVBase));
			break;
		case TvSpirv::EResourceKind::Sampler:
			B.Type = VK_DESCRIPTOR_TYPE_SAMPLER;
			B.Member = Metadata->FindByRegister('s', static_cast<int32>(R.Binding - TvShaderBindings::SamplerBase));
			break;
		// Sets its own message, which is more exact than the general one the callers use when the
		// device refuses a layout.
		default: P.Error = TEXT("unsupported resource"); return false;
		}
		P.Bindings.push_back(B);
		VkDescriptorSetLayoutBinding L{};
		L.binding = B.Binding;
		L.descriptorType = B.Type;
		L.descriptorCount = 1;
		// Visible to the one stage that owns the resources. In a graphics pipeline that is the
		// pixel shader, as the built-in vertex shader declares none.
		L.stageFlags = Stage;
		Bindings.push_back(L);
	}
	auto SetInfo = TvVulkan::Make<VkDescriptorSetLayoutCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO);
	SetInfo.bindingCount = static_cast<uint32>(Bindings.size());
	SetInfo.pBindings = Bindings.data();
	// A refusal here leaves P.Error as it was, so it is the caller that has to put a message
	// there.
	if (!Check(vkCreateDescriptorSetLayout(D.Device, &SetInfo, nullptr, &P.SetLayout), "vkCreateDescriptorSetLayout"))
		return false;
	auto LayoutInfo = TvVulkan::Make<VkPipelineLayoutCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO);
	// A single set, number 0, and no push constants. BindParameters relies on this when it binds.
	LayoutInfo.setLayoutCount = 1;
	LayoutInfo.pSetLayouts = &P.SetLayout;
	return Check(vkCreatePipelineLayout(D.Device, &LayoutInfo, nullptr, &P.Layout), "vkCreatePipelineLayout");
}

FString CompileFailure(const FShaderType& Type, const FShaderCompileOutput& Out)
{
	return FString::Printf(TEXT("shader %s did not compile: %s"), Type.GetName(), *Out.GetErrorText());
}

// Returns a pipeline owned by the map, or null with the reason in OutError. The key is the address
// of the compile output, so a new output for the same type leads to a new pipeline, and the old
// one stays in the map.
FPipeline* GetComputePipeline(FDevice& D, const FShaderType& Type, FString& OutError)
{
	std::shared_ptr<const FShaderCompileOutput> Compiled = TvShaderCompiler::CompileShaderType(Type);
	// A compile failure is reported before the map is touched, so it leaves no entry behind and
	// the type is asked for again next time.
	if (!Compiled->bSucceeded)
	{
		OutError = CompileFailure(Type, *Compiled);
		return nullptr;
	}
	// A reference to the map's own pointer: a new key inserts null, and assigning Slot below
	// stores the pipeline. Compute has no target format or load action, so those parts of the key
	// are constant.
	FPipeline*& Slot = Pipelines()[FPipelineKey(Compiled.get(), VK_FORMAT_UNDEFINED, 0)];
	if (!Slot)
	{
		Slot = new FPipeline;
		Slot->Compiled = Compiled;
		if (MakeLayout(D, Type, *Slot, VK_SHADER_STAGE_COMPUTE_BIT))
		{
			VkShaderModule Module = MakeModule(D, Compiled->Code);
			// A named local because pName points into its characters, which must last until
			// vkCreateComputePipelines returns.
			const std::string Entry = Compiled->Reflection.EntryPoint.ToStdString();
			auto Info = TvVulkan::Make<VkComputePipelineCreateInfo>(VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO);
			Info.stage = Make<VkPipelineShaderStageCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO);
			Info.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
			Info.stage.module = Module;
			Info.stage.pName = Entry.c_str();
			Info.layout = Slot->Layout;
			// The null test comes first, so a failed module is not passed to the device; both
			// failures end in the same message.
			if (!Module ||
			    !Check(vkCreateComputePipelines(D.Device, VK_NULL_HANDLE, 1, &Info, nullptr, &Slot->Pipeline),
			           "vkCreateComputePipelines"))
				Slot->Error = FString::Printf(TEXT("the device refused the pipeline of %s"), Type.GetName());
			// Allowed as soon as the creation call returns, since the pipeline does not need its
			// modules afterwards.
			if (Module) vkDestroyShaderModule(D.Device, Module, nullptr);
		}
		else if (Slot->Error.IsEmpty())
			Slot->Error = FString::Printf(TEXT("the device refused the resource layout of %s"), Type.GetName());
	}
	if (!Slot->Error.IsEmpty())
	{
		OutError = Slot->Error;
		return nullptr;
	}
	return Slot;
}

// Compiles on first use and keeps the result, even a failed one, for all pixel shaders.
std::shared_ptr<const FShaderCompileOutput> GetFullscreenVertexShader()
{
	static std::shared_ptr<const FShaderCompileOutput> Compiled = [] {
		// Must come before Compile, which is given the path alone and not the text.
		TvShaderCompiler::AddVirtualShaderFile(FullscreenVertexShaderPath, FullscreenVertexShader);
		FShaderCompileInput Input;
		Input.VirtualSourceFilePath = FullscreenVertexShaderPath;
		Input.EntryPointName = TEXT("MainVS");
		Input.Frequency = SF_Vertex;
		return std::make_shared<const FShaderCompileOutput>(TvShaderCompiler::Compile(Input));
	}();
	return Compiled;
}

VkAttachmentLoadOp LoadOpOf(ERenderTargetLoadAction Action)
{
	switch (Action)
	{
	case ERenderTargetLoadAction::EClear: return VK_ATTACHMENT_LOAD_OP_CLEAR;
	case ERenderTargetLoadAction::ELoad: return VK_ATTACHMENT_LOAD_OP_LOAD;
	// Every other action lets the driver discard the old contents, so pixels that the draw does
	// not cover are undefined.
	default: return VK_ATTACHMENT_LOAD_OP_DONT_CARE;
	}
}

// Format and load action belong to the key because the render pass fixes both. One shader drawn
// into two formats, each with clear and with load, makes four pipelines. The viewport is not part
// of the key, as it is set while recording.
FPipeline* GetGraphicsPipeline(FDevice& D, const FShaderType& Type, VkFormat Format, ERenderTargetLoadAction Load,
                               FString& OutError)
{
	std::shared_ptr<const FShaderCompileOutput> Compiled = TvShaderCompiler::CompileShaderType(Type);
	if (!Compiled->bSucceeded)
	{
		OutError = CompileFailure(Type, *Compiled);
		return nullptr;
	}
	std::shared_ptr<const FShaderCompileOutput> Vertex = GetFullscreenVertexShader();
	if (!Vertex->bSucceeded)
	{
		OutError = FString::Printf(TEXT("the full-screen vertex shader did not compile: %s"), *Vertex->GetErrorText());
		return nullptr;
	}
	FPipeline*& Slot = Pipelines()[FPipelineKey(Compiled.get(), Format, static_cast<int>(Load))];
	if (!Slot)
	{
		Slot = new FPipeline;
		Slot->Compiled = Compiled;
		// Failure is assumed from the start and cleared after the last step succeeds. An early
		// return below therefore leaves a failed entry in the map, and a half-built pipeline is
		// not handed out by a later call.
		Slot->Error = FString::Printf(TEXT("the device refused the pipeline of %s"), Type.GetName());
		if (!MakeLayout(D, Type, *Slot, VK_SHADER_STAGE_FRAGMENT_BIT))
		{
			// May be the more exact message of MakeLayout instead of the one set above.
			OutError = Slot->Error;
			return nullptr;
		}
		VkAttachmentDescription Attachment{};
		Attachment.format = Format;
		// Must agree with rasterizationSamples below, or the pipeline does not fit the render
		// pass.
		Attachment.samples = VK_SAMPLE_COUNT_1_BIT;
		Attachment.loadOp = LoadOpOf(Load);
		Attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
		Attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
		Attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
		// The render pass changes no layout: the target must already be in GENERAL when it begins,
		// and stays there. BindParameters names the same layout for the textures it binds.
		Attachment.initialLayout = VK_IMAGE_LAYOUT_GENERAL;
		Attachment.finalLayout = VK_IMAGE_LAYOUT_GENERAL;
		VkAttachmentReference Ref{0, VK_IMAGE_LAYOUT_GENERAL};
		VkSubpassDescription Subpass{};
		Subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
		Subpass.colorAttachmentCount = 1;
		Subpass.pColorAttachments = &Ref;
		auto PassInfo = TvVulkan::Make<VkRenderPassCreateInfo>(VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO);
		PassInfo.attachmentCount = 1;
		PassInfo.pAttachments = &Attachment;
		PassInfo.subpassCount = 1;
		PassInfo.pSubpasses = &Subpass;
		if (!Check(vkCreateRenderPass(D.Device, &PassInfo, nullptr, &Slot->RenderPass), "vkCreateRenderPass"))
		{
			OutError = Slot->Error;
			return nullptr;
		}

		VkShaderModule VS = MakeModule(D, Vertex->Code);
		VkShaderModule PS = MakeModule(D, Compiled->Code);
		// Both names must outlive the creation call, as the stage structures keep pointers to
		// their characters.
		const std::string VSEntry = Vertex->Reflection.EntryPoint.ToStdString();
		const std::string PSEntry = Compiled->Reflection.EntryPoint.ToStdString();
		VkPipelineShaderStageCreateInfo Stages[2] = {
			Make<VkPipelineShaderStageCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO),
			Make<VkPipelineShaderStageCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO)};
		Stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
		Stages[0].module = VS;
		Stages[0].pName = VSEntry.c_str();
		Stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
		Stages[1].module = PS;
		Stages[1].pName = PSEntry.c_str();
		// Left empty: the vertex shader makes its positions from the vertex number alone.
		auto VertexInput = TvVulkan::Make<VkPipelineVertexInputStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO);
		auto Assembly = TvVulkan::Make<VkPipelineInputAssemblyStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO);
		Assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
		auto Viewport = TvVulkan::Make<VkPipelineViewportStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO);
		// The counts are required although the rectangles themselves are dynamic and these
		// pointers stay null.
		Viewport.viewportCount = 1;
		Viewport.scissorCount = 1;
		auto Raster = TvVulkan::Make<VkPipelineRasterizationStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO);
		Raster.polygonMode = VK_POLYGON_MODE_FILL;
		// Without culling, the winding of the full-screen triangle does not matter.
		Raster.cullMode = VK_CULL_MODE_NONE;
		Raster.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
		Raster.lineWidth = 1.0f;
		auto Multisample = TvVulkan::Make<VkPipelineMultisampleStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO);
		Multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
		// Zeroed, so blending is off and the shader's output replaces the target's value.
		VkPipelineColorBlendAttachmentState Blend{};
		// The zeroed mask would write no channel at all, so each one has to be named.
		Blend.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
		                       VK_COLOR_COMPONENT_A_BIT;
		auto BlendState = TvVulkan::Make<VkPipelineColorBlendStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO);
		BlendState.attachmentCount = 1;
		BlendState.pAttachments = &Blend;
		// Set by DrawFullscreenPixelShader for every draw, so one pipeline serves targets and
		// viewports of any size.
		const VkDynamicState DynamicStates[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
		auto Dynamic = TvVulkan::Make<VkPipelineDynamicStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO);
		Dynamic.dynamicStateCount = 2;
		Dynamic.pDynamicStates = DynamicStates;
		auto Info = TvVulkan::Make<VkGraphicsPipelineCreateInfo>(VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO);
		Info.stageCount = 2;
		Info.pStages = Stages;
		Info.pVertexInputState = &VertexInput;
		Info.pInputAssemblyState = &Assembly;
		Info.pViewportState = &Viewport;
		Info.pRasterizationState = &Raster;
		Info.pMultisampleState = &Multisample;
		Info.pColorBlendState = &BlendState;
		Info.pDynamicState = &Dynamic;
		Info.layout = Slot->Layout;
		Info.renderPass = Slot->RenderPass;
		// The one place where the entry becomes usable: both modules and the pipeline itself must
		// have been made.
		if (VS && PS &&
		    Check(vkCreateGraphicsPipelines(D.Device, VK_NULL_HANDLE, 1, &Info, nullptr, &Slot->Pipeline),
		          "vkCreateGraphicsPipelines"))
			Slot->Error.Reset();
		// Tested one by one, as one module may exist when the other failed.
		if (VS) vkDestroyShaderModule(D.Device, VS, nullptr);
		if (PS) vkDestroyShaderModule(D.Device, PS, nullptr);
	}
	if (!Slot->Error.IsEmpty())
	{
		OutError = Slot->Error;
		return nullptr;
	}
	return Slot;
}

// SPIR-V image formats of the storage images the render layer creates.
uint32 SpirvFormatOf(VkFormat Format)
{
	switch (Format)
	{
	case VK_FORMAT_R32G32B32A32_SFLOAT: return 1;
	case VK_FORMAT_R16G16B16A16_SFLOAT: return 2;
	case VK_FORMAT_R8G8B8A8_UNORM: return 4;
	// 0 is the SPIR-V value for an unknown format. A texture of such a format cannot match a
	// shader that declares one, so it can be bound only to an image declared without a format.
	default: return 0;
	}
}

// An unchecked cast: the texture must have been made by the Vulkan layer.
FVulkanTexture* AsVulkan(FRHITexture* Texture) { return static_cast<FVulkanTexture*>(Texture); }

// Descriptor sets made once for each combination of pipeline and bound views, kept across
// frames: a frame binds the same textures every time, so it makes and writes no set.
// A texture that goes takes its sets with it (ForgetDescriptorSetsOfView).
class FDescriptorSetCache
{
public:
	// Every binding a pipeline may have, and the constant block's second handle.
	static constexpr int32 MaxKeyHandles =
		TvShaderBindings::MaxSRVs + TvShaderBindings::MaxUAVs + TvShaderBindings::MaxSamplers + 2;

	// The set layout and the handles in binding order. A fixed array keeps a lookup from
	// allocating memory; entries past NumHandles are not compared.
	struct FKey
	{
		VkDescriptorSetLayout Layout = VK_NULL_HANDLE;
		int32 NumHandles = 0;
		uint64 Handles[MaxKeyHandles] = {};

		bool operator==(const FKey& Other) const
		{
			return Layout == Other.Layout && NumHandles == Other.NumHandles &&
			       std::memcmp(Handles, Other.Handles, sizeof(uint64) * static_cast<size_t>(NumHandles)) == 0;
		}
	};
	struct FKeyHash
	{
		size_t operator()(const FKey& Key) const
		{
			// Mixes in the layout and just the handles that operator== compares, so equal keys
			// have equal hashes.
			uint64 H = 1469598103934665603ull ^ reinterpret_cast<uint64>(Key.Layout);
			for (int32 i = 0; i < Key.NumHandles; ++i) H = (H ^ Key.Handles[i]) * 1099511628211ull;
			return static_cast<size_t>(H);
		}
	};

	static FDescriptorSetCache& Get()
	{
		static FDescriptorSetCache* Cache = new FDescriptorSetCache; // lives until exit, as the device does
		return *Cache;
	}

	// The set for the key, written with Writes when it is made; null when the device refuses one.
	VkDescriptorSet FindOrMake(FDevice& D, const FKey& Key, VkWriteDescriptorSet* Writes, uint32 NumWrites)
	{
		// On a hit Writes is ignored. That is correct because the key holds each handle the writes
		// would store, so the set found already has the same contents.
		auto It = Sets.find(Key);
		if (It != Sets.end()) return It->second.Set;
		VkDescriptorPool Pool = VK_NULL_HANDLE;
		VkDescriptorSet Set = Allocate(D, Key.Layout, Pool);
		if (!Set) return VK_NULL_HANDLE;
		// The caller cannot fill this in, as the set does not exist until now.
		for (uint32 i = 0; i < NumWrites; ++i) Writes[i].dstSet = Set;
		// A set is written once, before its first use, and not changed afterwards. Updating one
		// that a pending command buffer uses would not be allowed.
		vkUpdateDescriptorSets(D.Device, NumWrites, Writes, 0, nullptr);
		Sets.emplace(Key, FEntry{Set, Pool});
		return Set;
	}

	// Every set that binds the view is freed: the texture is gone, so no batch uses them.
	void Forget(VkDevice Device, VkImageView View)
	{
		const uint64 Handle = reinterpret_cast<uint64>(View);
		for (auto It = Sets.begin(); It != Sets.end();)
		{
			const FKey& Key = It->first;
			bool bUses = false;
			for (int32 i = 0; i < Key.NumHandles && !bUses; ++i) bUses = Key.Handles[i] == Handle;
			if (!bUses)
			{
				++It;
				continue;
			}
			// Freeing a single set needs the pool it came from, which is why FEntry keeps the
			// pool, and a pool made with the free flag that Allocate sets.
			vkFreeDescriptorSets(Device, It->second.Pool, 1, &It->second.Set);
			It = Sets.erase(It);
		}
	}

private:
	struct FEntry
	{
		VkDescriptorSet Set;
		VkDescriptorPool Pool;
	};

	// The first attempt looks through the existing pools, the second adds one. With three full
	// pools it tries 2, 1 and 0, then makes pool 3 and takes the set from there. The pool is
	// returned too, since Forget needs it to free the set.
	VkDescriptorSet Allocate(FDevice& D, VkDescriptorSetLayout Layout, VkDescriptorPool& OutPool)
	{
		for (int Attempt = 0; Attempt < 2; ++Attempt)
		{
			if (Pools.empty() || Attempt == 1)
			{
				// Whichever limit is reached first fills the pool. Sets with 8 sampled images each
				// use up 1024 after 128 sets, though maxSets would allow 256.
				const VkDescriptorPoolSize Sizes[] = {
					{VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 256},
					{VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, 1024},
					{VK_DESCRIPTOR_TYPE_STORAGE_IMAGE, 1024},
					{VK_DESCRIPTOR_TYPE_SAMPLER, 256},
				};
				auto Info = TvVulkan::Make<VkDescriptorPoolCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO);
				Info.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
				Info.maxSets = 256;
				Info.poolSizeCount = 4;
				Info.pPoolSizes = Sizes;
				VkDescriptorPool Pool = VK_NULL_HANDLE;
				if (!Check(vkCreateDescriptorPool(D.Device, &Info, nullptr, &Pool), "vkCreateDescriptorPool"))
					return VK_NULL_HANDLE;
				Pools.push_back(Pool);
			}
			// The newest pool first; older ones get room back as textures go.
			for (size_t i = Pools.size(); i-- > 0;)
			{
				auto Alloc = TvVulkan::Make<VkDescriptorSetAllocateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO);
				Alloc.descriptorPool = Pools[i];
				Alloc.descriptorSetCount = 1;
				Alloc.pSetLayouts = &Layout;
				VkDescriptorSet Set = VK_NULL_HANDLE;
				const VkResult R = vkAllocateDescriptorSets(D.Device, &Alloc, &Set);
				if (R == VK_SUCCESS)
				{
					OutPool = Pools[i];
					return Set;
				}
				// A full or fragmented pool is expected and leads on to the next one. Any other
				// result would not be cured by another pool, so it is reported and ends the
				// search.
				if (R != VK_ERROR_OUT_OF_POOL_MEMORY && R != VK_ERROR_FRAGMENTED_POOL)
				{
					Check(R, "vkAllocateDescriptorSets");
					return VK_NULL_HANDLE;
				}
				if (Attempt == 1) break; // a fresh pool that cannot hold one set will not get better
			}
		}
		return VK_NULL_HANDLE;
	}

	std::unordered_map<FKey, FEntry, FKeyHash> Sets;
	// Pools are added and not destroyed; freed sets make room in them for later ones.
	std::vector<VkDescriptorPool> Pools;
};

// Fills and binds the descriptor set of a pipeline from a parameter structure instance.
bool BindParameters(FDevice& D, FContext& Context, const FPipeline& P, const void* Parameters,
                    VkPipelineBindPoint BindPoint, FString& OutError)
{
	// Such a pipeline has an empty set layout and nothing to bind, and Parameters is not read, so
	// it may be null.
	if (P.Bindings.empty()) return true;
	constexpr size_t MaxBindings = TvShaderBindings::MaxSRVs + TvShaderBindings::MaxUAVs + TvShaderBindings::MaxSamplers + 1;
	// Guards the fixed arrays below, which have one element for each binding.
	if (P.Bindings.size() > MaxBindings)
	{
		OutError = TEXT("the shader binds more resources than the render layer has slots for");
		return false;
	}
	const uint8* Base = static_cast<const uint8*>(Parameters);
	VkDescriptorBufferInfo BufferInfo{};
	// These arrays live outside the loop because each write keeps a pointer to its info until
	// FindOrMake passes the writes to the device after the loop. Fixed storage also means that the
	// pointers do not move.
	VkDescriptorImageInfo ImageInfos[MaxBindings];
	VkWriteDescriptorSet Writes[MaxBindings];
	uint32 NumWrites = 0;
	uint32 NumImages = 0;
	uint32 DynamicOffset = 0;
	bool bDynamic = false;
	FDescriptorSetCache::FKey Key;
	Key.Layout = P.SetLayout;
	// Each binding adds one handle and the constant block adds two, so a full list with one
	// constant block exactly fills MaxKeyHandles.
	auto AddKey = [&Key](uint64 Handle) { Key.Handles[Key.NumHandles++] = Handle; };
	for (const FBinding& B : P.Bindings)
	{
		VkWriteDescriptorSet& W = Writes[NumWrites++];
		W = TvVulkan::Make<VkWriteDescriptorSet>(VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET);
		W.dstBinding = B.Binding;
		W.descriptorCount = 1;
		W.descriptorType = B.Type;
		if (B.Type == VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC)
		{
			uint8 Packed[4096];
			if (P.UniformSize > sizeof(Packed))
			{
				OutError = TEXT("the pass constants are larger than the render layer packs");
				return false;
			}
			// Gaps between members, the rounding at the end and members without a copy then hold
			// zero instead of stack contents.
			std::memset(Packed, 0, P.UniformSize);
			for (const FConstantCopy& C : P.Constants) std::memcpy(Packed + C.BlockOffset, Base + C.StructOffset, C.Bytes);
			FUniformSlice Slice;
			if (!Context.AllocateUniform(Packed, P.UniformSize, Slice))
			{
				OutError = TEXT("out of memory for the pass constants");
				return false;
			}
			// The set names the whole chunk; the dispatch's constants are found by the offset.
			BufferInfo = {Slice.Buffer, 0, Slice.Size};
			W.pBufferInfo = &BufferInfo;
			DynamicOffset = static_cast<uint32>(Slice.Offset);
			bDynamic = true;
			// Buffer and size go into the key but the offset does not. Dispatches whose constants
			// differ but lie in the same buffer therefore share one set.
			AddKey(reinterpret_cast<uint64>(Slice.Buffer));
			AddKey(Slice.Size);
			continue;
		}
		// Relies on the check at compile time that each declared register has a member in the
		// structure.
		const FShaderParameterMember& M = *B.Member;
		const void* Field = Base + M.Offset;
		if (B.Type == VK_DESCRIPTOR_TYPE_SAMPLER)
		{
			// The field holds a pointer to the sampler state, so the field's address is read as a
			// pointer to that pointer.
			const FRHISamplerState* State = *static_cast<FRHISamplerState* const*>(Field);
			if (!State)
			{
				OutError = FString::Printf(TEXT("the shader samples with '%s' (s%d) but no sampler is bound to it"),
				                           *M.Name, M.Register);
				return false;
			}
			const VkSampler Sampler = GetSampler(State->GetInitializer());
			// For a plain sampler descriptor Vulkan ignores the view and the layout.
			ImageInfos[NumImages] = {Sampler, VK_NULL_HANDLE, VK_IMAGE_LAYOUT_UNDEFINED};
			W.pImageInfo = &ImageInfos[NumImages++];
			AddKey(reinterpret_cast<uint64>(Sampler));
			continue;
		}
		FRHITexture* Texture = nullptr;
		// Graph views lead to the texture of their parent, and the view bound below is that
		// texture's own. A null view, a parent without a texture or a member of another kind all
		// leave Texture null and are refused next.
		if (M.Kind == EShaderParameterKind::RDGTextureSRV)
		{
			if (const FRDGTextureSRV* SRV = *static_cast<const FRDGTextureSRV* const*>(Field))
				Texture = SRV->GetParent()->GetRHI();
		}
		else if (M.Kind == EShaderParameterKind::RDGTextureUAV)
		{
			if (const FRDGTextureUAV* UAV = *static_cast<const FRDGTextureUAV* const*>(Field))
				Texture = UAV->GetParent()->GetRHI();
		}
		else if (M.Kind == EShaderParameterKind::Texture)
			Texture = *static_cast<FRHITexture* const*>(Field);
		if (!Texture)
		{
			OutError = FString::Printf(TEXT("the shader uses '%s' (%s) but nothing is bound to it"), *M.Name,
			                           *FShaderParametersMetadata::GetRegisterName(M));
			return false;
		}
		FVulkanTexture* VT = AsVulkan(Texture);
		if (B.Type == VK_DESCRIPTOR_TYPE_STORAGE_IMAGE)
		{
			if (!VT->bStorage)
			{
				OutError = FString::Printf(TEXT("'%s' is bound to texture \"%s\", which was not made for unordered "
				                                "access"),
				                           *M.Name, *Texture->GetName());
				return false;
			}
			const uint32 Expected = SpirvFormatOf(VT->Format);
			// An image declared without a format needs the device feature; a declared one must
			// equal the texture's. Format 2 in the shader with an R8G8B8A8_UNORM texture, which is
			// 4, is refused.
			if (B.ImageFormat == 0 ? !D.bStorageWithoutFormat : B.ImageFormat != Expected)
			{
				OutError = FString::Printf(TEXT("'%s' is declared with another image format than texture \"%s\" (%s) "
				                                "has; give it [[vk::image_format(...)]] of that format"),
				                           *M.Name, *Texture->GetName(), GPixelFormats[Texture->GetFormat()].Name);
				return false;
			}
		}
		Context.PrepareTexture(VT);
		ImageInfos[NumImages] = {VK_NULL_HANDLE, VT->View, VK_IMAGE_LAYOUT_GENERAL};
		W.pImageInfo = &ImageInfos[NumImages++];
		AddKey(reinterpret_cast<uint64>(VT->View));
	}
	VkCommandBuffer Cmd = Context.GetCommandBuffer();
	const VkDescriptorSet Set = FDescriptorSetCache::Get().FindOrMake(D, Key, Writes, NumWrites);
	if (!Set)
	{
		OutError = TEXT("out of descriptor sets");
		return false;
	}
	// Vulkan wants exactly one offset for each dynamic descriptor in the set, so the count is 1
	// with a constant block and 0 without.
	vkCmdBindDescriptorSets(Cmd, BindPoint, P.Layout, 0, 1, &Set, bDynamic ? 1 : 0, bDynamic ? &DynamicOffset : nullptr);
	return true;
}

}

// To be called when a view goes away. The driver may give the same handle value to a new view, and
// a set left in the cache would then match the new view's key while still naming the old one.
void ForgetDescriptorSetsOfView(VkImageView View)
{
	std::lock_guard<std::recursive_mutex> RenderLock(GetRenderLock());
	// Without a device there are no sets to free.
	if (FDevice* D = GetDevice()) FDescriptorSetCache::Get().Forget(D->Device, View);
}

namespace
{
void FillLog(FRenderLogEntry& Entry, const FShaderType& Type, const FShaderParametersMetadata* Metadata,
             const void* Parameters)
{
	Entry.ShaderType = Type.GetName();
	// A type without parameters is logged by name alone.
	if (!Metadata) return;
	for (const TvRender::FBoundTexture& B : TvRender::CollectBoundTextures(*Metadata, Parameters))
		Entry.Textures.Add({B.MemberName, TvRender::ViewName(B.View), B.TextureName});
	Entry.Scalars = TvRender::CollectScalars(*Metadata, Parameters);
}
}
}

namespace TvRender
{
// Each refusal goes to RejectPass with its reason and ends the call before a dispatch is recorded.
// The order matters: the pipeline is needed for binding, and binding comes before the commands.
void DispatchComputeShader(FRHIComputeCommandList& RHICmdList, const FShaderType* Type, const void* Parameters,
                           FIntVector GroupCount)
{
	using namespace TvVulkan;
	const FPassInfo* Pass = RHICmdList.GetCurrentPass();
	if (!Type || Type->GetFrequency() != SF_Compute)
	{
		RejectPass(Pass, Type ? FString::Printf(TEXT("%s is not a compute shader"), Type->GetName())
		                      : FString(TEXT("no compute shader (the shader map does not hold the type)")));
		return;
	}
	const FShaderParametersMetadata* Metadata = Type->GetRootParametersMetadata();
	// A type without parameter metadata may be dispatched with null; one with metadata may not,
	// since its fields are read through the pointer.
	if (Metadata && !Parameters)
	{
		RejectPass(Pass, FString::Printf(TEXT("%s was given no parameters"), Type->GetName()));
		return;
	}
	// Held until the function returns. It covers the pipeline map, the descriptor set cache and
	// the recording, so commands of two threads do not mix within one dispatch.
	std::lock_guard<std::recursive_mutex> RenderLock(GetRenderLock());
	FContext* Context = FContext::Get();
	FDevice* D = GetDevice();
	if (!Context || !D)
	{
		RejectPass(Pass, TEXT("no Vulkan device"));
		return;
	}
	FString Error;
	FPipeline* P = GetComputePipeline(*D, *Type, Error);
	if (!P)
	{
		RejectPass(Pass, Error);
		return;
	}
	const VkPhysicalDeviceLimits& Limits = D->Properties.limits;
	if (GroupCount.X > static_cast<int32>(Limits.maxComputeWorkGroupCount[0]) ||
	    GroupCount.Y > static_cast<int32>(Limits.maxComputeWorkGroupCount[1]) ||
	    GroupCount.Z > static_cast<int32>(Limits.maxComputeWorkGroupCount[2]))
	{
		RejectPass(Pass, FString::Printf(TEXT("group count %d x %d x %d exceeds the device's limits"), GroupCount.X,
		                                 GroupCount.Y, GroupCount.Z));
		return;
	}
	// A count of zero or less on any axis, such as 8 x 0 x 1, records nothing and is not an error.
	// It also keeps a negative count from becoming a huge one in the casts to uint32. Missing
	// resources go unnoticed in this case, because nothing is bound.
	const bool bAny = GroupCount.X > 0 && GroupCount.Y > 0 && GroupCount.Z > 0;
	if (bAny)
	{
		if (!P->Bindings.empty() && !BindParameters(*D, *Context, *P, Parameters,
		                                            VK_PIPELINE_BIND_POINT_COMPUTE, Error))
		{
			RejectPass(Pass, Error);
			return;
		}
		VkCommandBuffer Cmd = Context->GetCommandBuffer();
		vkCmdBindPipeline(Cmd, VK_PIPELINE_BIND_POINT_COMPUTE, P->Pipeline);
		vkCmdDispatch(Cmd, static_cast<uint32>(GroupCount.X), static_cast<uint32>(GroupCount.Y),
		              static_cast<uint32>(GroupCount.Z));
		Context->Barrier();
	}
	// Collecting names and values is skipped unless someone records the log.
	if (!FRenderPassLog::IsRecording()) return;
	FRenderLogEntry Entry = MakeEntry(ERenderLogKind::ComputePass, Pass);
	Entry.GroupCount = GroupCount;
	FillLog(Entry, *Type, Metadata, Parameters);
	// False marks a pass that was accepted but had no groups to run.
	Entry.bDispatched = bAny;
	FRenderPassLog::Get().Add(std::move(Entry));
}

void DrawFullscreenPixelShader(FRHICommandList& RHICmdList, const FShaderType* Type, const void* Parameters,
                               const FIntRect& Viewport)
{
	using namespace TvVulkan;
	const FPassInfo* Pass = RHICmdList.GetCurrentPass();
	if (!Type || Type->GetFrequency() != SF_Pixel)
	{
		RejectPass(Pass, Type ? FString::Printf(TEXT("%s is not a pixel shader"), Type->GetName())
		                      : FString(TEXT("no pixel shader (the shader map does not hold the type)")));
		return;
	}
	const FShaderParametersMetadata* Metadata = Type->GetRootParametersMetadata();
	// Stricter than for compute: the render target itself is found through the parameters, so a
	// draw cannot do without them.
	if (!Metadata || !Parameters)
	{
		RejectPass(Pass, FString::Printf(TEXT("%s has no parameters with render targets"), Type->GetName()));
		return;
	}
	FBoundTexture Target;
	int32 NumTargets = 0;
	for (const FBoundTexture& B : CollectBoundTextures(*Metadata, Parameters))
		if (B.View == EBoundView::RenderTarget)
		{
			// Keeps the first target but counts them all, so that a second one is refused below
			// instead of being ignored.
			if (NumTargets++ == 0) Target = B;
		}
	// The render pass has a single colour attachment. A lone target in slot 1 is refused as well.
	if (NumTargets != 1 || Target.MemberName != TEXT("RenderTargets[0]"))
	{
		RejectPass(Pass, TEXT("a full-screen pass draws into exactly one render target, in slot 0"));
		return;
	}
	if (!Target.Texture->IsRenderTargetable())
	{
		RejectPass(Pass, FString::Printf(TEXT("texture \"%s\" cannot be rendered to"), *Target.TextureName));
		return;
	}
	std::lock_guard<std::recursive_mutex> RenderLock(GetRenderLock());
	FContext* Context = FContext::Get();
	FDevice* D = GetDevice();
	if (!Context || !D)
	{
		RejectPass(Pass, TEXT("no Vulkan device"));
		return;
	}
	FVulkanTexture* RT = AsVulkan(Target.Texture);
	FString Error;
	// Format and load action come from the bound target, so the render pass in the pipeline fits
	// the framebuffer made below.
	FPipeline* P = GetGraphicsPipeline(*D, *Type, RT->Format, Target.LoadAction, Error);
	if (!P)
	{
		RejectPass(Pass, Error);
		return;
	}
	// The render pass expects the target in GENERAL from its start, so this and the preparation of
	// the textures in BindParameters have to come before vkCmdBeginRenderPass.
	Context->PrepareTexture(RT);
	if (!BindParameters(*D, *Context, *P, Parameters, VK_PIPELINE_BIND_POINT_GRAPHICS, Error))
	{
		RejectPass(Pass, Error);
		return;
	}
	auto FbInfo = TvVulkan::Make<VkFramebufferCreateInfo>(VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO);
	FbInfo.renderPass = P->RenderPass;
	FbInfo.attachmentCount = 1;
	FbInfo.pAttachments = &RT->View;
	// The size of the whole target, not of the viewport; the scissor limits the drawing.
	FbInfo.width = static_cast<uint32>(RT->GetSizeX());
	FbInfo.height = static_cast<uint32>(RT->GetSizeY());
	FbInfo.layers = 1;
	VkFramebuffer Framebuffer = VK_NULL_HANDLE;
	if (!Check(vkCreateFramebuffer(D->Device, &FbInfo, nullptr, &Framebuffer), "vkCreateFramebuffer"))
	{
		RejectPass(Pass, TEXT("the device refused the framebuffer"));
		return;
	}
	// Queued at once, so that every later path releases it. Destroying it here directly would
	// invalidate the command buffer that is about to refer to it.
	Context->DeferDestroy([Framebuffer](VkDevice Device) { vkDestroyFramebuffer(Device, Framebuffer, nullptr); });

	VkCommandBuffer Cmd = Context->GetCommandBuffer();
	const FLinearColor& C = RT->GetClearColor();
	// Read by the device just when the load action is a clear, and ignored otherwise.
	VkClearValue Clear{};
	Clear.color.float32[0] = C.R;
	Clear.color.float32[1] = C.G;
	Clear.color.float32[2] = C.B;
	Clear.color.float32[3] = C.A;
	auto Begin = TvVulkan::Make<VkRenderPassBeginInfo>(VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO);
	Begin.renderPass = P->RenderPass;
	Begin.framebuffer = Framebuffer;
	// Covers the whole target, so a clear also reaches the pixels outside the viewport.
	Begin.renderArea = {{0, 0}, {FbInfo.width, FbInfo.height}};
	Begin.clearValueCount = 1;
	Begin.pClearValues = &Clear;
	vkCmdBeginRenderPass(Cmd, &Begin, VK_SUBPASS_CONTENTS_INLINE);
	// The drawn area: the viewport, within the target.
	const int32 X0 = std::clamp(Viewport.Min.X, 0, RT->GetSizeX()), Y0 = std::clamp(Viewport.Min.Y, 0, RT->GetSizeY());
	// X0 and Y0 as lower bounds keep the size from going negative. On a target 1920 wide, a
	// viewport from -10 to 2000 gives 0 to 1920, and one from 2000 to 2100 gives 1920 to 1920,
	// which is empty.
	const int32 X1 = std::clamp(Viewport.Max.X, X0, RT->GetSizeX()), Y1 = std::clamp(Viewport.Max.Y, Y0, RT->GetSizeY());
	// With an empty area the render pass is still begun and ended, so the clear takes place
	// without a draw.
	if (X1 > X0 && Y1 > Y0)
	{
		vkCmdBindPipeline(Cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, P->Pipeline);
		// Left unclipped so that UV keeps spanning the requested rectangle; the scissor does the
		// cutting. With a viewport from -10 to 90, the first visible pixel has a horizontal UV of
		// (0.5 + 10) / 100 = 0.105, not one near 0.
		VkViewport V{static_cast<float>(Viewport.Min.X), static_cast<float>(Viewport.Min.Y),
		             static_cast<float>(Viewport.Width()), static_cast<float>(Viewport.Height()), 0.0f, 1.0f};
		VkRect2D Scissor{{X0, Y0}, {static_cast<uint32>(X1 - X0), static_cast<uint32>(Y1 - Y0)}};
		vkCmdSetViewport(Cmd, 0, 1, &V);
		vkCmdSetScissor(Cmd, 0, 1, &Scissor);
		vkCmdDraw(Cmd, 3, 1, 0, 0);
	}
	vkCmdEndRenderPass(Cmd);
	// After the end of the render pass, because a pipeline barrier inside it would need a subpass
	// self-dependency, which this pass does not declare.
	Context->Barrier();

	if (!FRenderPassLog::IsRecording()) return;
	FRenderLogEntry Entry = MakeEntry(ERenderLogKind::RasterPass, Pass);
	FillLog(Entry, *Type, Metadata, Parameters);
	// False when the clipped area was empty, even if the target was cleared.
	Entry.bDispatched = X1 > X0 && Y1 > Y0;
	FRenderPassLog::Get().Add(std::move(Entry));
}
}
