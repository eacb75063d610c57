/*
 * Starts the process's single Vulkan device on first use and answers questions about it. The
 * outcome, good or bad, is kept in one FState behind a mutex: Start runs CreateDevice at most
 * once, and later callers get the same pointer or the same null. CreateDevice goes from the
 * instance to an optional validation messenger, then to a list of adapters from which
 * ChoosePhysicalDevice picks, then to a logical device with one queue. LP_NUM_THREADS has to be
 * set before the instance exists, so Start does that first. FindMemoryType, ToVkFormat and Check
 * serve the code that makes resources on the device.
 */
#include "Vulkan/VulkanDevice.h"

#include "RHI.h"
#include "RenderLogs.h"

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

DEFINE_LOG_CATEGORY(LogRHI);
DEFINE_LOG_CATEGORY(LogShaders);
DEFINE_LOG_CATEGORY(LogRDG);
DEFINE_LOG_CATEGORY(LogRenderCore);

namespace TvVulkan
{
namespace
{
const char* const ValidationLayerName = "VK_LAYER_KHRONOS_validation";

struct FState
{
	// Guards the fields below except ValidationErrors, which is atomic. The mutex is not recursive
	// and Start holds it during the whole device creation, so nothing called from CreateDevice may
	// use GetDevice or the locking getters.
	std::mutex Lock;
	// Set before the attempt and never cleared, so a failed start is remembered and not repeated.
	bool bTried = false;
	FRHIDriverWorkers Workers; // what LP_NUM_THREADS held when the device started
	FDevice* Device = nullptr; // kept until exit: GPU resources may be released by statics
	FString Error;
	FString AdapterName;
	std::atomic<int32> ValidationErrors{0};
};

FState& State()
{
	// Allocated once and never deleted, so the mutex and the device pointer still work when
	// destructors of static objects call GetDevice during exit.
	static FState* S = new FState;
	return *S;
}

// The names of the shared objects loaded into the process right now.
std::vector<std::string> LoadedObjects()
{
	std::vector<std::string> Names;
	dl_iterate_phdr(
		[](dl_phdr_info* Info, size_t, void* User) -> int
		{
			// The main program is reported with an empty name; it needs no pinning and is skipped.
			if (Info->dlpi_name && Info->dlpi_name[0])
				static_cast<std::vector<std::string>*>(User)->emplace_back(Info->dlpi_name);
			// Zero tells dl_iterate_phdr to go on; any other value would end the walk early.
			return 0;
		},
		&Names);
	return Names;
}

// The loader unloads the drivers and layers it opened when the instance goes, and some
// drivers keep allocations they never free. A leak report written after the unload cannot
// name the driver's frames, so the report could neither be told apart from one of ours nor
// suppressed. Everything the instance loaded therefore stays mapped until the process ends.
void KeepLoaded(const std::vector<std::string>& Before)
{
	for (const std::string& Name : LoadedObjects())
	{
		bool bNew = true;
		for (const std::string& Old : Before)
			if (Old == Name)
			{
				bNew = false;
				break;
			}
		if (!bNew) continue;
		// RTLD_NOLOAD only takes another reference to what is mapped; RTLD_NODELETE pins it.
		// The handle is deliberately never closed.
		(void)dlopen(Name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
	}
}

bool EnvFlag(const char* Name)
{
	const char* V = std::getenv(Name);
	return V && (std::strcmp(V, "1") == 0 || std::strcmp(V, "true") == 0 || std::strcmp(V, "on") == 0);
}

// Runs inside whichever Vulkan call triggered the message, on that call's thread. Errors are
// counted and logged, warnings are only logged.
VKAPI_ATTR VkBool32 VKAPI_CALL OnValidationMessage(VkDebugUtilsMessageSeverityFlagBitsEXT Severity,
                                                   VkDebugUtilsMessageTypeFlagsEXT /*Types*/,
                                                   const VkDebugUtilsMessengerCallbackDataEXT* Data, void* /*User*/)
{
	const char* Message = Data && Data->pMessage ? Data->pMessage : "";
	if (Severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT)
	{
		// Counted without taking Lock: the callback can fire from vkCreateDevice while Start holds
		// that mutex on the same thread, and locking here would deadlock.
		State().ValidationErrors.fetch_add(1);
		UE_LOG(LogRHI, Error, TEXT("Vulkan validation: %s"), Message);
	}
	else if (Severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT)
	{
		UE_LOG(LogRHI, Warning, TEXT("Vulkan validation: %s"), Message);
	}
	// VK_FALSE lets the call that caused the message carry on; VK_TRUE would make it abort.
	return VK_FALSE;
}

// Asks Vulkan twice, first for the count and then for the entries. Any result but VK_SUCCESS,
// including VK_INCOMPLETE when the list grew in between, counts as not installed.
bool HasInstanceLayer(const char* Name)
{
	uint32 Count = 0;
	if (vkEnumerateInstanceLayerProperties(&Count, nullptr) != VK_SUCCESS) return false;
	std::vector<VkLayerProperties> Layers(Count);
	if (vkEnumerateInstanceLayerProperties(&Count, Layers.data()) != VK_SUCCESS) return false;
	for (const VkLayerProperties& L : Layers)
		if (std::strcmp(L.layerName, Name) == 0) return true;
	return false;
}

// With a null Layer, Vulkan lists the extensions of the implementation and of implicitly enabled
// layers; with a name, those of that layer.
bool HasInstanceExtension(const char* Layer, const char* Name)
{
	uint32 Count = 0;
	if (vkEnumerateInstanceExtensionProperties(Layer, &Count, nullptr) != VK_SUCCESS) return false;
	std::vector<VkExtensionProperties> Exts(Count);
	if (vkEnumerateInstanceExtensionProperties(Layer, &Count, Exts.data()) != VK_SUCCESS) return false;
	for (const VkExtensionProperties& E : Exts)
		if (std::strcmp(E.extensionName, Name) == 0) return true;
	return false;
}

TvRHI::EDeviceKind KindOf(VkPhysicalDeviceType Type)
{
	switch (Type)
	{
	case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return TvRHI::EDeviceKind::DiscreteGpu;
	case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return TvRHI::EDeviceKind::IntegratedGpu;
	case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return TvRHI::EDeviceKind::VirtualGpu;
	case VK_PHYSICAL_DEVICE_TYPE_CPU: return TvRHI::EDeviceKind::Cpu;
	default: return TvRHI::EDeviceKind::Other;
	}
}

// Returns the first family that offers both graphics and compute, or INDEX_NONE. The device has
// just one queue, so one family has to do both jobs.
int32 FindQueueFamily(VkPhysicalDevice Physical)
{
	uint32 Count = 0;
	vkGetPhysicalDeviceQueueFamilyProperties(Physical, &Count, nullptr);
	std::vector<VkQueueFamilyProperties> Families(Count);
	vkGetPhysicalDeviceQueueFamilyProperties(Physical, &Count, Families.data());
	const VkQueueFlags Needed = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT;
	// Comparing with Needed demands both bits, not just one: flags 7 (graphics 1, compute 2,
	// transfer 4) masked with 3 give 3 and match, while a compute and transfer family, 6, gives 2
	// and is passed over.
	for (uint32 i = 0; i < Count; ++i)
		if ((Families[i].queueFlags & Needed) == Needed && Families[i].queueCount > 0) return static_cast<int32>(i);
	return INDEX_NONE;
}

// The CPU driver reads its worker count once, when the instance finds it: set it before then,
// unless the user did. Other drivers ignore the variable.
FRHIDriverWorkers SetCpuDriverWorkers()
{
	FRHIDriverWorkers Workers;
	if (const char* User = std::getenv("LP_NUM_THREADS"))
	{
		// Text that is not a number becomes 0 here; bFromEnvironment still records that the value
		// came from the user.
		Workers.Count = std::atoi(User);
		Workers.bFromEnvironment = true;
		return Workers;
	}
	// hardware_concurrency may return 0 when the count is unknown, which is treated as one core.
	// With 16 cores the choice is 4 workers, with 2 cores it is 2.
	const int32 Cores = static_cast<int32>(std::thread::hardware_concurrency());
	Workers.Count = TvRHI::ChooseCpuDriverWorkers(Cores > 0 ? Cores : 1);
	setenv("LP_NUM_THREADS", std::to_string(Workers.Count).c_str(), 0);
	return Workers;
}

// Creates the instance and device; on failure fills OutError and cleans up what it made.
FDevice* CreateDevice(const FRHIInitOptions& Options, FString& OutError, FString& OutAdapter)
{
	FDevice* D = new FDevice;
	// Either the caller's option or the environment variable is enough to ask for validation. A
	// missing layer is logged and does not make the start fail.
	const bool bWantValidation = Options.bRequestValidation || EnvFlag("TESSARVANE_VULKAN_VALIDATION");
	const bool bHaveValidation = bWantValidation && HasInstanceLayer(ValidationLayerName);
	if (bWantValidation && !bHaveValidation)
		UE_LOG(LogRHI, Log, TEXT("Vulkan validation layers are not installed; running without them"));
	const bool bDebugUtils = bHaveValidation && HasInstanceExtension(nullptr, VK_EXT_DEBUG_UTILS_EXTENSION_NAME);

	auto App = TvVulkan::Make<VkApplicationInfo>(VK_STRUCTURE_TYPE_APPLICATION_INFO);
	App.pApplicationName = "Tessarvane";
	App.pEngineName = "Tessarvane";
	App.apiVersion = VK_API_VERSION_1_1;
	std::vector<const char*> Layers;
	std::vector<const char*> Extensions;
	if (bHaveValidation) Layers.push_back(ValidationLayerName);
	if (bDebugUtils) Extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
	auto InstanceInfo = TvVulkan::Make<VkInstanceCreateInfo>(VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO);
	InstanceInfo.pApplicationInfo = &App;
	InstanceInfo.enabledLayerCount = static_cast<uint32>(Layers.size());
	InstanceInfo.ppEnabledLayerNames = Layers.data();
	InstanceInfo.enabledExtensionCount = static_cast<uint32>(Extensions.size());
	InstanceInfo.ppEnabledExtensionNames = Extensions.data();
	// Taken right before vkCreateInstance, so that what KeepLoaded finds to be new is what this
	// call brought in.
	const std::vector<std::string> LoadedBefore = LoadedObjects();
	const VkResult InstanceResult = vkCreateInstance(&InstanceInfo, nullptr, &D->Instance);
	// Must come before the result is checked and before any vkDestroyInstance, as the libraries
	// could be unloaded by then. This way a failed start pins them too.
	KeepLoaded(LoadedBefore);
	if (InstanceResult != VK_SUCCESS)
	{
		OutError = FString::Printf(TEXT("No Vulkan driver could be started (vkCreateInstance: %s). Install a Vulkan "
		                                "driver, for instance Debian's mesa-vulkan-drivers."),
		                           ResultString(InstanceResult));
		delete D;
		return nullptr;
	}
	D->bValidation = bHaveValidation;
	if (bDebugUtils)
	{
		// This is an extension function, so its address has to be fetched from the instance.
		// Without it the layer still runs, but its messages reach neither the log nor the error
		// count through OnValidationMessage.
		auto Create = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
			vkGetInstanceProcAddr(D->Instance, "vkCreateDebugUtilsMessengerEXT"));
		if (Create)
		{
			auto Info = TvVulkan::Make<VkDebugUtilsMessengerCreateInfoEXT>(VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT);
			Info.messageSeverity =
				VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT;
			// Performance hints are about real GPUs' layouts; on the CPU driver they are noise.
			Info.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT |
			                   VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT;
			Info.pfnUserCallback = &OnValidationMessage;
			Create(D->Instance, &Info, nullptr, &D->Messenger);
		}
	}

	uint32 Count = 0;
	vkEnumeratePhysicalDevices(D->Instance, &Count, nullptr);
	std::vector<VkPhysicalDevice> Physicals(Count);
	if (Count > 0) vkEnumeratePhysicalDevices(D->Instance, &Count, Physicals.data());
	// Filled in the order of Physicals, so that the index ChoosePhysicalDevice returns is valid
	// for both lists.
	TArray<TvRHI::FPhysicalDeviceInfo> Infos;
	for (VkPhysicalDevice P : Physicals)
	{
		VkPhysicalDeviceProperties Props;
		vkGetPhysicalDeviceProperties(P, &Props);
		TvRHI::FPhysicalDeviceInfo& Info = Infos.AddDefaulted_GetRef();
		Info.Name = FString(Props.deviceName);
		Info.Kind = KindOf(Props.deviceType);
		Info.bHasComputeAndGraphicsQueue = FindQueueFamily(P) != INDEX_NONE;
	}
	// The caller's option wins over the environment variable, which is read only when the option
	// is empty.
	FString Override = Options.DeviceOverride;
	if (Override.IsEmpty())
		if (const char* Env = std::getenv("TESSARVANE_VULKAN_DEVICE")) Override = FString(Env);
	const int32 Chosen = TvRHI::ChoosePhysicalDevice(Infos, Override, OutError);
	if (Chosen == INDEX_NONE)
	{
		vkDestroyInstance(D->Instance, nullptr);
		delete D;
		return nullptr;
	}
	D->PhysicalDevice = Physicals[static_cast<size_t>(Chosen)];
	// The cast cannot meet INDEX_NONE, because ChoosePhysicalDevice returns only devices whose
	// bHasComputeAndGraphicsQueue is set, and that flag came from the same search.
	D->QueueFamily = static_cast<uint32>(FindQueueFamily(D->PhysicalDevice));
	vkGetPhysicalDeviceProperties(D->PhysicalDevice, &D->Properties);
	vkGetPhysicalDeviceMemoryProperties(D->PhysicalDevice, &D->MemoryProperties);
	VkPhysicalDeviceFeatures Supported;
	vkGetPhysicalDeviceFeatures(D->PhysicalDevice, &Supported);
	// Starts with every feature off and copies over just the two wanted ones as the device reports
	// them. Asking for an unsupported feature would make vkCreateDevice fail with
	// VK_ERROR_FEATURE_NOT_PRESENT.
	VkPhysicalDeviceFeatures Enabled{};
	Enabled.shaderStorageImageWriteWithoutFormat = Supported.shaderStorageImageWriteWithoutFormat;
	Enabled.shaderStorageImageReadWithoutFormat = Supported.shaderStorageImageReadWithoutFormat;
	// True only when both reads and writes work without a declared format; one of them alone is
	// not enough.
	D->bStorageWithoutFormat =
		Supported.shaderStorageImageWriteWithoutFormat && Supported.shaderStorageImageReadWithoutFormat;

	// Passed by pointer and read by vkCreateDevice, so it has to stay in scope until that call
	// returns.
	const float Priority = 1.0f;
	auto QueueInfo = TvVulkan::Make<VkDeviceQueueCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO);
	QueueInfo.queueFamilyIndex = D->QueueFamily;
	QueueInfo.queueCount = 1;
	QueueInfo.pQueuePriorities = &Priority;
	auto DeviceInfo = TvVulkan::Make<VkDeviceCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO);
	DeviceInfo.queueCreateInfoCount = 1;
	DeviceInfo.pQueueCreateInfos = &QueueInfo;
	DeviceInfo.pEnabledFeatures = &Enabled;
	const VkResult DeviceResult = vkCreateDevice(D->PhysicalDevice, &DeviceInfo, nullptr, &D->Device);
	if (DeviceResult != VK_SUCCESS)
	{
		OutError = FString::Printf(TEXT("The Vulkan device \"%s\" could not be opened (vkCreateDevice: %s)"),
		                           D->Properties.deviceName, ResultString(DeviceResult));
		vkDestroyInstance(D->Instance, nullptr);
		delete D;
		return nullptr;
	}
	// Index 0 is the only valid one, since a single queue was requested from this family.
	vkGetDeviceQueue(D->Device, D->QueueFamily, 0, &D->Queue);
	OutAdapter = FString(D->Properties.deviceName);
	return D;
}

// The first caller's Options decide; every later call returns the stored result and ignores its
// own. Callers that arrive during the start wait on the mutex until it is finished.
FDevice* Start(const FRHIInitOptions& Options)
{
	FState& S = State();
	std::lock_guard<std::mutex> Guard(S.Lock);
	if (S.bTried) return S.Device;
	S.bTried = true;
	// Has to precede CreateDevice, which creates the instance. Which adapter will be used is not
	// known yet, so the variable is set in any case.
	S.Workers = SetCpuDriverWorkers();
	S.Device = CreateDevice(Options, S.Error, S.AdapterName);
	// The worker count means something only for a CPU device. With a GPU, or without a device, it
	// is put back to the default value so that the getters do not report it.
	if (!S.Device || S.Device->Properties.deviceType != VK_PHYSICAL_DEVICE_TYPE_CPU) S.Workers = FRHIDriverWorkers();
	if (S.Device)
		UE_LOG(LogRHI, Log, TEXT("Vulkan device: %s%s"), *S.AdapterName,
		       S.Device->bValidation ? " (validation layers on)" : "");
	else
		UE_LOG(LogRHI, Error, TEXT("%s"), *S.Error);
	return S.Device;
}
}

FDevice* GetDevice()
{
	// The lock is released before Start, which takes the same mutex. Two threads may both find
	// bTried false and go on, but Start checks it again under the lock, so one of them creates the
	// device and the other gets its result. Options passed to RHIInit count only if it runs before
	// the first GetDevice.
	FState& S = State();
	{
		std::lock_guard<std::mutex> Guard(S.Lock);
		if (S.bTried) return S.Device;
	}
	return Start(FRHIInitOptions());
}

uint32 FindMemoryType(const FDevice& Device, uint32 TypeBits, VkMemoryPropertyFlags Required,
                      VkMemoryPropertyFlags Preferred)
{
	const VkPhysicalDeviceMemoryProperties& M = Device.MemoryProperties;
	for (int Pass = 0; Pass < 2; ++Pass)
	{
		// The first pass wants Required and Preferred together, the second settles for Required.
		// With TypeBits 6, types 1 and 2 are allowed: if only type 2 has the preferred flag, pass
		// 0 returns 2; if neither has it, pass 1 returns the first with the required flags.
		// Required 0 accepts any allowed type.
		const VkMemoryPropertyFlags Want = Pass == 0 ? (Required | Preferred) : Required;
		for (uint32 i = 0; i < M.memoryTypeCount; ++i)
			if ((TypeBits & (1u << i)) && (M.memoryTypes[i].propertyFlags & Want) == Want) return i;
	}
	return UINT32_MAX;
}

// Formats outside this table give VK_FORMAT_UNDEFINED, which FVulkanTexture::Create turns into a
// logged error. PF_FloatRGBA has 16 bits per channel; the 32-bit float format is PF_A32B32G32R32F.
VkFormat ToVkFormat(EPixelFormat Format)
{
	switch (Format)
	{
	case PF_A32B32G32R32F: return VK_FORMAT_R32G32B32A32_SFLOAT;
	case PF_B8G8R8A8: return VK_FORMAT_B8G8R8A8_UNORM;
	case PF_R8G8B8A8: return VK_FORMAT_R8G8B8A8_UNORM;
	case PF_FloatRGBA: return VK_FORMAT_R16G16B16A16_SFLOAT;
	default: return VK_FORMAT_UNDEFINED;
	}
}

const char* ResultString(VkResult Result)
{
	switch (Result)
	{
// Turns each enumerator into a case that returns its own spelling. The strings are literals, so
// callers may keep the pointer.
#define TV_CASE(R) \
	case R: return #R;
		TV_CASE(VK_SUCCESS)
		TV_CASE(VK_NOT_READY)
		TV_CASE(VK_TIMEOUT)
		TV_CASE(VK_INCOMPLETE)
		TV_CASE(VK_ERROR_OUT_OF_HOST_MEMORY)
		TV_CASE(VK_ERROR_OUT_OF_DEVICE_MEMORY)
		TV_CASE(VK_ERROR_INITIALIZATION_FAILED)
		TV_CASE(VK_ERROR_DEVICE_LOST)
		TV_CASE(VK_ERROR_MEMORY_MAP_FAILED)
		TV_CASE(VK_ERROR_LAYER_NOT_PRESENT)
		TV_CASE(VK_ERROR_EXTENSION_NOT_PRESENT)
		TV_CASE(VK_ERROR_FEATURE_NOT_PRESENT)
		TV_CASE(VK_ERROR_INCOMPATIBLE_DRIVER)
		TV_CASE(VK_ERROR_TOO_MANY_OBJECTS)
		TV_CASE(VK_ERROR_FORMAT_NOT_SUPPORTED)
		TV_CASE(VK_ERROR_FRAGMENTED_POOL)
		TV_CASE(VK_ERROR_OUT_OF_POOL_MEMORY)
#undef TV_CASE
	default: return "VK_ERROR_UNKNOWN";
	}
}

// Only VK_SUCCESS passes. Codes such as VK_NOT_READY or VK_INCOMPLETE would be logged as errors,
// so calls where those are normal need a test of their own, as in FVulkanFence::IsComplete.
bool Check(VkResult Result, const char* What)
{
	if (Result == VK_SUCCESS) return true;
	UE_LOG(LogRHI, Error, TEXT("%s failed: %s"), What, ResultString(Result));
	return false;
}
}

bool RHIInit(const FRHIInitOptions& Options) { return TvVulkan::Start(Options) != nullptr; }

// Only looks at the stored state and never starts the device, unlike IsRHIValidationEnabled, which
// goes through GetDevice.
bool IsRHIInitialized()
{
	TvVulkan::FState& S = TvVulkan::State();
	std::lock_guard<std::mutex> Guard(S.Lock);
	return S.Device != nullptr;
}

// Empty until a start has failed, since CreateDevice writes the message only on its failure paths.
FString GetRHIInitError()
{
	TvVulkan::FState& S = TvVulkan::State();
	std::lock_guard<std::mutex> Guard(S.Lock);
	return S.Error;
}

FString GetRHIAdapterName()
{
	TvVulkan::FState& S = TvVulkan::State();
	std::lock_guard<std::mutex> Guard(S.Lock);
	return S.AdapterName;
}

bool IsRHIValidationEnabled()
{
	TvVulkan::FDevice* D = TvVulkan::GetDevice();
	return D && D->bValidation;
}

int32 GetRHIValidationErrorCount() { return TvVulkan::State().ValidationErrors.load(); }

FRHIDriverWorkers GetRHIDriverWorkers()
{
	TvVulkan::FState& S = TvVulkan::State();
	std::lock_guard<std::mutex> Guard(S.Lock);
	return S.Workers;
}

FString GetRHIDriverWorkersText()
{
	// Works on a copy taken under the lock, so the count and its origin belong together.
	const FRHIDriverWorkers Workers = GetRHIDriverWorkers();
	// Nothing to tell without a count, unless the user set the variable, in which case even 0 is
	// shown. The other texts begin with a comma because they continue a line: 16 cores give ", 4
	// driver workers (chosen for 16 cores)".
	if (Workers.Count <= 0 && !Workers.bFromEnvironment) return FString();
	if (Workers.bFromEnvironment)
		return FString::Printf(TEXT(", %d driver workers (LP_NUM_THREADS)"), Workers.Count);
	return FString::Printf(TEXT(", %d driver workers (chosen for %u cores)"), Workers.Count,
	                       std::thread::hardware_concurrency());
}

namespace TvRHI
{
int32 ChooseCpuDriverWorkers(int32 Cores)
{
	// From the ocean frames of the shipped seas with 1, 2, 4, 8 and 15 workers on 15 cores
	// (BM_OceanFrameWorkers): the default level's 64 x 64 sea, whose dispatches are too small
	// to share, costs the same with 1 to 4 workers, 45 % more with 8 and 2.5 times as much with
	// 15; the 256 x 256 sea is quickest with 8 and 20 % slower with 4. Four keeps the default
	// run at its best and the full-size sea near its own.
	constexpr int32 Workers = 4;
	// Clamps the core count to 1 to 4: 0 gives 1, 3 gives 3 and 15 gives 4.
	return Cores < 1 ? 1 : (Cores < Workers ? Cores : Workers);
}

// Works on the given list alone and makes no Vulkan call. OutError is written only when INDEX_NONE
// is returned.
int32 ChoosePhysicalDevice(const TArray<FPhysicalDeviceInfo>& Devices, const FString& Override, FString& OutError)
{
	FString Found;
	for (const FPhysicalDeviceInfo& D : Devices)
		Found += (Found.IsEmpty() ? "" : ", ") + ("\"" + D.Name + "\"");
	if (Devices.IsEmpty())
	{
		OutError = TEXT("No Vulkan device found. Install a Vulkan driver, for instance Debian's mesa-vulkan-drivers "
		                "(lavapipe runs on the CPU).");
		return INDEX_NONE;
	}
	// An override replaces the preference by kind: the first usable device whose name contains the
	// text wins, whatever its case, so "LLVM" finds "llvmpipe". Without a match the choice fails
	// instead of falling back to another device.
	if (!Override.IsEmpty())
	{
		for (int32 i = 0; i < Devices.Num(); ++i)
			if (Devices[i].bHasComputeAndGraphicsQueue && Devices[i].Name.Contains(Override, ESearchCase::IgnoreCase))
				return i;
		OutError = FString::Printf(TEXT("No Vulkan device matches TESSARVANE_VULKAN_DEVICE=\"%s\"; found %s"),
		                           *Override, *Found);
		return INDEX_NONE;
	}
	const EDeviceKind Preference[] = {EDeviceKind::DiscreteGpu, EDeviceKind::IntegratedGpu, EDeviceKind::VirtualGpu,
	                                  EDeviceKind::Cpu, EDeviceKind::Other};
	// Kind is the outer loop, so it outranks list position: for CPU, integrated, discrete the
	// result is index 2. Among devices of one kind the first usable one wins.
	for (EDeviceKind Kind : Preference)
		for (int32 i = 0; i < Devices.Num(); ++i)
			if (Devices[i].Kind == Kind && Devices[i].bHasComputeAndGraphicsQueue) return i;
	OutError = FString::Printf(TEXT("No Vulkan device has a queue for compute and graphics; found %s"), *Found);
	return INDEX_NONE;
}
}
