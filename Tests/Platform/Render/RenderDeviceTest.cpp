/*
 * Checks how a Vulkan device is chosen, started and reported, and what is left when there is none.
 * The choice of device and of worker count is tested on made-up input, without touching Vulkan.
 * The started device is tested in this process, where the first start settles the outcome for
 * good. For that reason the case without a driver runs in a child process: NoDriverChild starts
 * this same executable with a changed environment and judges it by its exit code.
 */
#include "RenderTestSupport.h"

#include <vulkan/vulkan.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
using TvRHI::EDeviceKind;
using TvRHI::FPhysicalDeviceInfo;

// Builds a description from just the fields the cases vary; the rest keep their defaults.
FPhysicalDeviceInfo Device(const TCHAR* Name, EDeviceKind Kind, bool bQueue = true)
{
	FPhysicalDeviceInfo Info;
	Info.Name = Name;
	Info.Kind = Kind;
	Info.bHasComputeAndGraphicsQueue = bQueue;
	return Info;
}

// One row of the table: the devices in listed order, the override text, and the index expected in
// that list or INDEX_NONE.
struct FChoiceCase
{
	const char* What;
	TArray<FPhysicalDeviceInfo> Devices;
	FString Override;
	int32 Expected;
	const char* ErrorPart; // for INDEX_NONE
};

TEST(RenderDeviceChoice, PicksByKindAndOverride)
{
	const FPhysicalDeviceInfo Lavapipe = Device(TEXT("llvmpipe (LLVM 15.0.6, 256 bits)"), EDeviceKind::Cpu);
	const FPhysicalDeviceInfo Discrete = Device(TEXT("NVIDIA GeForce RTX 3070"), EDeviceKind::DiscreteGpu);
	const FPhysicalDeviceInfo Integrated = Device(TEXT("Intel(R) UHD Graphics 630"), EDeviceKind::IntegratedGpu);
	const FPhysicalDeviceInfo Virtual = Device(TEXT("Virtio GPU"), EDeviceKind::VirtualGpu);
	const FPhysicalDeviceInfo NoQueue = Device(TEXT("Compute-less GPU"), EDeviceKind::DiscreteGpu, false);

	// Together the rows fix the ranking discrete, integrated, virtual, CPU, wherever a device
	// stands in the list. An override goes before the ranking and matches part of the name without
	// regard to case: "uhd" finds the integrated GPU at index 1 although a discrete one is listed.
	// It can't make a device without a queue eligible.
	const FChoiceCase Cases[] = {
		{"only lavapipe", {Lavapipe}, FString(), 0, nullptr},
		{"discrete beats lavapipe listed first", {Lavapipe, Discrete}, FString(), 1, nullptr},
		{"discrete beats integrated", {Integrated, Discrete, Lavapipe}, FString(), 1, nullptr},
		{"integrated beats virtual and cpu", {Lavapipe, Virtual, Integrated}, FString(), 2, nullptr},
		{"virtual beats cpu", {Lavapipe, Virtual}, FString(), 1, nullptr},
		{"device without a queue is skipped", {NoQueue, Lavapipe}, FString(), 1, nullptr},
		{"override picks lavapipe over discrete", {Discrete, Lavapipe}, TEXT("LLVMPIPE"), 1, nullptr},
		{"override is a part of the name", {Discrete, Integrated}, TEXT("uhd"), 1, nullptr},
		{"override naming nothing fails", {Discrete, Lavapipe}, TEXT("Radeon"), INDEX_NONE, "Radeon"},
		{"override skips a device without a queue", {NoQueue}, TEXT("Compute-less"), INDEX_NONE, "Compute-less"},
		{"no device at all", {}, FString(), INDEX_NONE, "No Vulkan device found"},
		{"no device with a queue", {NoQueue}, FString(), INDEX_NONE, "queue"},
	};
	for (const FChoiceCase& C : Cases)
	{
		FString Error;
		const int32 Chosen = TvRHI::ChoosePhysicalDevice(C.Devices, C.Override, Error);
		EXPECT_EQ(Chosen, C.Expected) << C.What;
		// A failed choice must explain itself, and a successful one must leave the error empty.
		// ErrorPart is null in the successful rows, so it is read only in this branch.
		if (C.Expected == INDEX_NONE)
			EXPECT_TRUE(Error.Contains(FString(C.ErrorPart))) << C.What << ": " << Error;
		else
			EXPECT_TRUE(Error.IsEmpty()) << C.What << ": " << Error;
	}
}

class RenderDevice : public FRenderTest
{
};

TEST_F(RenderDevice, StartsOnceWithAnAdapter)
{
	RequireDevice();
	EXPECT_TRUE(IsRHIInitialized());
	EXPECT_FALSE(GetRHIAdapterName().IsEmpty());
	EXPECT_TRUE(GetRHIInitError().IsEmpty());
	// A second start answers the first outcome, whatever it asks for.
	FRHIInitOptions Other;
	Other.DeviceOverride = TEXT("no such device anywhere");
	EXPECT_TRUE(RHIInit(Other));
	EXPECT_TRUE(GetRHIInitError().IsEmpty());
}

// The expected count is the number of cores held between 1 and 4: 0 cores give 1, 3 give 3, 128
// give 4.
TEST(RenderDeviceChoice, CpuDriverWorkersAreFourOrEveryCoreOfASmallerMachine)
{
	const struct
	{
		int32 Cores;
		int32 Workers;
	} Cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {8, 4}, {15, 4}, {128, 4}};
	for (const auto& C : Cases) EXPECT_EQ(TvRHI::ChooseCpuDriverWorkers(C.Cores), C.Workers) << C.Cores << " cores";
}

TEST_F(RenderDevice, TheDriverWorkerCountIsTheOneTheDeviceStartedWith)
{
	RequireDevice();
	const FRHIDriverWorkers Workers = GetRHIDriverWorkers();
	const char* Value = std::getenv("LP_NUM_THREADS");
	// No count and no environment setting means the device has no driver workers to report, so the
	// checks below don't apply.
	if (Workers.Count == 0 && !Workers.bFromEnvironment)
	{
		EXPECT_TRUE(GetRHIDriverWorkersText().IsEmpty()); // not the CPU driver
		return;
	}
	// Set by the user, or by the render layer before the device started: either way the
	// environment holds the count the driver read.
	ASSERT_NE(Value, nullptr);
	EXPECT_EQ(Workers.Count, std::atoi(Value));
	EXPECT_TRUE(GetRHIDriverWorkersText().Contains(FString::Printf(TEXT(", %d driver workers ("), Workers.Count)));
}

TEST_F(RenderDevice, ValidationFollowsInstalledLayers)
{
	RequireDevice();
	// The test environment asks for the layers; they are on exactly when installed.
	uint32 Count = 0;
	// The usual Vulkan pair of calls: the first, without an array, gets the count, and the second
	// fills the array sized by it.
	ASSERT_EQ(vkEnumerateInstanceLayerProperties(&Count, nullptr), VK_SUCCESS);
	std::vector<VkLayerProperties> Layers(Count);
	ASSERT_EQ(vkEnumerateInstanceLayerProperties(&Count, Layers.data()), VK_SUCCESS);
	bool bInstalled = false;
	for (const VkLayerProperties& L : Layers) bInstalled |= std::strcmp(L.layerName, "VK_LAYER_KHRONOS_validation") == 0;
	EXPECT_EQ(IsRHIValidationEnabled(), bInstalled);
}

// Runs in a child process started by the test below, with the Vulkan loader pointed at no
// driver at all.
TEST(RenderDeviceWithoutDriver, ReportsAndRendersNothing)
{
	// In an ordinary run a device can be started, so the expectations below would not hold; the
	// variable set by the parent tells the two apart.
	if (!std::getenv("TESSARVANE_RENDER_NO_DRIVER_CHILD")) GTEST_SKIP() << "runs only as the child of NoDriverChild";
	EXPECT_FALSE(RHIInit());
	EXPECT_FALSE(IsRHIInitialized());
	EXPECT_TRUE(GetRHIInitError().Contains(TEXT("No Vulkan"))) << GetRHIInitError();
	EXPECT_TRUE(GetRHIAdapterName().IsEmpty());
	// Everything that would need the device degrades instead of crashing.
	UTextureRenderTarget2D* Target = MakeFloatTarget(8, 8, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_EQ(Target->GetResource(), nullptr);
	// The texture object itself is still created without a device; it is the resource behind it
	// that is missing.
	EXPECT_EQ(UTexture2D::CreateTransient(4, 4, PF_A32B32G32R32F)->GetResource(), nullptr);
	FlushRenderingCommands();
	EXPECT_EQ(TvRHI::NoDeviceExitCode, 3);
}

TEST(RenderDeviceWithoutDriver, NoDriverChild)
{
	// The child carries this variable, so it can't start a child of its own.
	if (std::getenv("TESSARVANE_RENDER_NO_DRIVER_CHILD")) GTEST_SKIP();
	// The path uses this process's id because /proc/self/exe would be resolved inside the shell's
	// child and name another program. Both loader variables point to a file meant not to exist, so
	// no driver is found, and the filter limits the child to the one test.
	const std::string Command =
		"env TESSARVANE_RENDER_NO_DRIVER_CHILD=1 VK_ICD_FILENAMES=/nonexistent/icd.json "
		"VK_DRIVER_FILES=/nonexistent/icd.json /proc/" + std::to_string(getpid()) +
		"/exe --gtest_filter=RenderDeviceWithoutDriver.ReportsAndRendersNothing > /dev/null 2>&1";
	const int Status = std::system(Command.c_str());
	// The exit status means something only after a normal exit, so this is asserted before it is
	// read. GoogleTest returns 0 when no test failed.
	ASSERT_TRUE(WIFEXITED(Status));
	EXPECT_EQ(WEXITSTATUS(Status), 0) << "the child test failed; run it by hand with the environment above";
}
}
