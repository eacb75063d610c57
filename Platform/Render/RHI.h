#pragma once
// The render hardware interface: one Vulkan device for the process.
//
// The device is chosen when the RHI starts: a discrete GPU when there is one, then an
// integrated or virtual GPU, then a CPU implementation (Mesa's lavapipe). The environment
// variable TESSARVANE_VULKAN_DEVICE overrides the choice with a part of a device name
// (letter case ignored); when it names no device, starting fails. Validation layers are
// turned on by TESSARVANE_VULKAN_VALIDATION=1 or by the options below, when installed.
//
// RHIInit runs once; later calls answer the first outcome. Everything that needs the
// device starts it on first use with the default options, so only a host that wants to
// turn a missing device into an exit code needs to call RHIInit itself.

#include "CoreMinimal.h"

struct FRHIInitOptions
{
	// Part of the device name to use; empty: TESSARVANE_VULKAN_DEVICE, then the automatic choice.
	FString DeviceOverride;
	// Validation layers: on when requested here or by TESSARVANE_VULKAN_VALIDATION=1 and installed.
	bool bRequestValidation = false;
};

// Starts the RHI. On failure logs "[LogRHI] Error: ..." with the reason (no Vulkan
// loader, no device, no device matching the override) and answers false; the render
// layer then creates no GPU resources and runs no GPU work.
bool RHIInit(const FRHIInitOptions& Options = FRHIInitOptions());
bool IsRHIInitialized();
// Why the RHI did not start; empty when it did or has not been tried.
FString GetRHIInitError();
// The chosen device's name ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty without a device.
FString GetRHIAdapterName();
bool IsRHIValidationEnabled();

// Mesa's CPU driver (lavapipe) runs every dispatch on a pool of worker threads whose size it
// reads from LP_NUM_THREADS when the device starts. A fixed cost per dispatch grows with the
// pool while the work of one dispatch is small, so the render layer sets the count when the
// user has not (a user's LP_NUM_THREADS always wins); see TvRHI::ChooseCpuDriverWorkers.
struct FRHIDriverWorkers
{
	int32 Count = 0;               // 0 when the device is not the CPU driver (or there is none)
	bool bFromEnvironment = false; // the user's LP_NUM_THREADS
};
FRHIDriverWorkers GetRHIDriverWorkers();
// ", 4 driver workers (chosen for 15 cores)" or ", 6 driver workers (LP_NUM_THREADS)" for the
// CPU driver; empty for other devices. For the host's device line.
FString GetRHIDriverWorkersText();
// Messages the validation layers reported as errors since start (tests expect none).
int32 GetRHIValidationErrorCount();

namespace TvRHI
{
// The process exit code of a host that cannot start the RHI (after it printed GetRHIInitError()).
inline constexpr int32 NoDeviceExitCode = 3;

enum class EDeviceKind : uint8
{
	Other,
	IntegratedGpu,
	DiscreteGpu,
	VirtualGpu,
	Cpu
};

struct FPhysicalDeviceInfo
{
	FString Name;
	EDeviceKind Kind = EDeviceKind::Other;
	bool bHasComputeAndGraphicsQueue = true;
};

// The CPU driver's worker count the render layer sets for a machine of Cores hardware threads.
int32 ChooseCpuDriverWorkers(int32 Cores);

// The device the RHI picks from those found, or INDEX_NONE with the reason in OutError.
// A non-empty Override picks the first device whose name contains it (letter case
// ignored); otherwise the first discrete GPU, else the first integrated, virtual, CPU or
// other device, in that order. Devices without a queue for compute and graphics are skipped.
int32 ChoosePhysicalDevice(const TArray<FPhysicalDeviceInfo>& Devices, const FString& Override, FString& OutError);
}
