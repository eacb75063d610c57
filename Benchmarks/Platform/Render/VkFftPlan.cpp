/*
 * Hides one VkFFT application behind an opaque plan that is created once, recorded into command
 * buffers as often as needed, then destroyed. While vkFFT.h is compiled, macros swap glslang's
 * resource and input types for old-layout ones and send its shader calls through Convert, so
 * kernel compilation during planning takes that path. The #undefs afterwards restore the installed
 * names.
 */
#include "VkFftPlan.h"

#include <glslang/Include/glslang_c_interface.h>

#include <cstdlib>
#include <cstring>

// This VkFFT fills glslang's resource table positionally with the layout of an older glslang
// (without the EXT mesh-shader limits), which does not compile against the installed one. Its
// kernels see a table of that older layout here, converted to the installed layout on the
// way into glslang.
namespace TvVkFftGlslang
{
constexpr int OldScalarCount = 93; // MaxLights .. maxDualSourceDrawBuffersEXT
constexpr int SharedScalarCount = 92; // MaxLights .. maxMeshViewCountNV, laid out alike in both

// A flat positional initialiser fills Values[0] to Values[92] and then limits, so the order of
// these two members matters.
struct FOldResource
{
	int Values[OldScalarCount];
	glslang_limits_t limits;
};

struct FOldInput
{
	glslang_source_t language;
	glslang_stage_t stage;
	glslang_client_t client;
	glslang_target_client_version_t client_version;
	glslang_target_language_t target_language;
	glslang_target_language_version_t target_language_version;
	const char* code;
	int default_version;
	glslang_profile_t default_profile;
	int force_default_version_and_profile;
	int forward_compatible;
	glslang_messages_t messages;
	const FOldResource* resource;
};

struct FConverted
{
	glslang_resource_t Resource;
	glslang_input_t Input;
};

// The result points into per-thread storage that the next call on the same thread overwrites, so
// it must be used at once, as the macros below do.
inline const glslang_input_t* Convert(const FOldInput* In)
{
	// The block copy below is only right while the last shared field sits at int index 91, byte
	// 364 with four-byte ints; a field added or removed before it stops the build.
	static_assert(offsetof(glslang_resource_t, max_mesh_view_count_nv) == (SharedScalarCount - 1) * sizeof(int),
	              "glslang's resource table changed before the mesh-shader limits");
	thread_local FConverted C;
	std::memset(&C.Resource, 0, sizeof(C.Resource));
	std::memcpy(&C.Resource, In->resource->Values, SharedScalarCount * sizeof(int));
	// The old table has no EXT mesh limits, so each takes the value of its NV counterpart instead
	// of staying zero.
	C.Resource.max_mesh_output_vertices_ext = C.Resource.max_mesh_output_vertices_nv;
	C.Resource.max_mesh_output_primitives_ext = C.Resource.max_mesh_output_primitives_nv;
	C.Resource.max_mesh_work_group_size_x_ext = C.Resource.max_mesh_work_group_size_x_nv;
	C.Resource.max_mesh_work_group_size_y_ext = C.Resource.max_mesh_work_group_size_y_nv;
	C.Resource.max_mesh_work_group_size_z_ext = C.Resource.max_mesh_work_group_size_z_nv;
	C.Resource.max_task_work_group_size_x_ext = C.Resource.max_task_work_group_size_x_nv;
	C.Resource.max_task_work_group_size_y_ext = C.Resource.max_task_work_group_size_y_nv;
	C.Resource.max_task_work_group_size_z_ext = C.Resource.max_task_work_group_size_z_nv;
	C.Resource.max_mesh_view_count_ext = C.Resource.max_mesh_view_count_nv;
	// Index 92 lies beyond the shared 92 ints, and the installed table puts the EXT limits before
	// this field, so it is copied by name.
	C.Resource.max_dual_source_draw_buffers_ext = In->resource->Values[OldScalarCount - 1];
	C.Resource.limits = In->resource->limits;
	C.Input = glslang_input_t{In->language,       In->stage,
	                          In->client,         In->client_version,
	                          In->target_language, In->target_language_version,
	                          In->code,           In->default_version,
	                          In->default_profile, In->force_default_version_and_profile,
	                          In->forward_compatible, In->messages,
	                          &C.Resource};
	return &C.Input;
}
}

// glslang's own header has to be included before these macros, or its declarations would be
// renamed too.
#define glslang_resource_t TvVkFftGlslang::FOldResource
#define glslang_input_t TvVkFftGlslang::FOldInput
// The parentheses around the function name keep the macro from applying again, so the real glslang
// function is called.
#define glslang_shader_create(In) (glslang_shader_create)(TvVkFftGlslang::Convert(In))
#define glslang_shader_preprocess(Shader, In) (glslang_shader_preprocess)(Shader, TvVkFftGlslang::Convert(In))
#define glslang_shader_parse(Shader, In) (glslang_shader_parse)(Shader, TvVkFftGlslang::Convert(In))
#include <vkFFT.h>
#undef glslang_resource_t
#undef glslang_input_t
#undef glslang_shader_create
#undef glslang_shader_preprocess
#undef glslang_shader_parse

struct FTvVkFftPlan
{
	VkFFTApplication App;
};

int TvVkFftCreateInverse2D(FTvVkFftPlan** OutPlan, VkPhysicalDevice* PhysicalDevice, VkDevice* Device,
                           VkQueue* Queue, VkCommandPool* Pool, VkFence* Fence, uint64_t Size, uint64_t Batches,
                           VkBuffer* Input, VkBuffer* Output, uint64_t* Bytes)
{
	*OutPlan = nullptr;
	FTvVkFftPlan* Plan = static_cast<FTvVkFftPlan*>(std::calloc(1, sizeof(FTvVkFftPlan)));
	if (!Plan) return VKFFT_ERROR_MALLOC_FAILED;
	// normalize stays zero, so the inverse is not divided by Size * Size, which matches FFTW's
	// unnormalised result.
	VkFFTConfiguration Config{};
	Config.FFTdim = 2;
	Config.size[0] = Size;
	Config.size[1] = Size;
	Config.numberBatches = Batches;
	Config.physicalDevice = PhysicalDevice;
	Config.device = Device;
	Config.queue = Queue;
	Config.commandPool = Pool;
	Config.fence = Fence;
	Config.isCompilerInitialized = 1;
	// Reading from a separate input buffer leaves the source data intact, so the same plan can run
	// again on it.
	Config.isInputFormatted = 1;
	Config.inputBuffer = Input;
	Config.inputBufferSize = Bytes;
	Config.buffer = Output;
	Config.bufferSize = Bytes;
	const VkFFTResult Result = initializeVkFFT(&Plan->App, Config);
	// On failure *OutPlan stays null, which TvVkFftDestroy accepts.
	if (Result != VKFFT_SUCCESS)
	{
		std::free(Plan);
		return static_cast<int>(Result);
	}
	*OutPlan = Plan;
	return 0;
}

int TvVkFftAppendInverse(FTvVkFftPlan* Plan, VkCommandBuffer* Cmd, VkBuffer* Input, VkBuffer* Output)
{
	VkFFTLaunchParams Launch{};
	Launch.commandBuffer = Cmd;
	Launch.inputBuffer = Input;
	Launch.buffer = Output;
	// In VkFFT 1 selects the inverse direction and -1 the forward one. This only records; the
	// caller submits and waits.
	return static_cast<int>(VkFFTAppend(&Plan->App, 1, &Launch));
}

// The GPU must have finished with the plan's work first; the benchmark waits for the queue to go
// idle before calling this.
void TvVkFftDestroy(FTvVkFftPlan* Plan)
{
	if (!Plan) return;
	deleteVkFFT(&Plan->App);
	std::free(Plan);
}
