/*
 * Lets tests read textures back as float colours and force failures in the render layer. The hooks
 * are process-wide state: a countdown of failing locks and a readiness flag, both atomics, and a
 * predicate behind a mutex. Reading a texture enqueues a copy as a render command, waits for it,
 * then converts the bytes by pixel format.
 */
#include "RenderTesting.h"

#include "Engine/Texture.h"
#include "RHICommandList.h"
#include "RHIGPUReadback.h"
#include "RenderingThread.h"
#include "TextureResource.h"
#include "Vulkan/VulkanContext.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace TvRenderTesting
{
namespace
{
std::atomic<int32> GLockFailures{0};
std::atomic<bool> GReadinessHeld{false};

std::mutex& TransientLock()
{
	static std::mutex Lock;
	return Lock;
}
TFunction<bool()>& TransientFailure()
{
	static TFunction<bool()> F;
	return F;
}

// Widens a 16-bit float by moving its bit fields. The exponent bias goes from 15 to 127, hence the
// 112: 0x3C00 has exponent 15, which becomes 127 and gives 1.0.
float HalfToFloat(uint16 H)
{
	const uint32 Sign = (H >> 15) & 1, Exponent = (H >> 10) & 0x1f, Mantissa = H & 0x3ff;
	uint32 Bits;
	if (Exponent == 0)
	{
		if (Mantissa == 0) Bits = Sign << 31;
		else
		{
			// Subnormal halves have no implicit leading one, so the value is the mantissa times 2
			// to the power -24.
			float F = static_cast<float>(Mantissa) / 1024.0f / 16384.0f;
			return Sign ? -F : F;
		}
	}
	else if (Exponent == 31) Bits = (Sign << 31) | 0x7f800000u | (Mantissa << 13);
	else Bits = (Sign << 31) | ((Exponent + 112) << 23) | (Mantissa << 13);
	float F;
	std::memcpy(&F, &Bits, 4);
	return F;
}
}

TArray<FLinearColor> ReadTexturePixels(FRHITexture* Texture)
{
	TArray<FLinearColor> Out;
	if (!Texture) return Out;
	FTextureRHIRef Keep(Texture);
	FRHIGPUTextureReadback Readback(TEXT("TestReadback"));
	FlushRenderingCommands();
	ENQUEUE_RENDER_COMMAND(TestReadbackCopy)([&Readback, Keep](FRHICommandListImmediate& RHICmdList) {
		Readback.EnqueueCopy(RHICmdList, Keep);
	});
	// The command captured Readback by reference from this stack frame, so it must have run before
	// the function goes on.
	FlushRenderingCommands();
	int32 Pitch = 0, Height = 0;
	// A test hook may be failing locks; this helper reads past it.
	const int32 Failures = GLockFailures.exchange(0);
	const uint8* Data = static_cast<const uint8*>(Readback.Lock(Pitch, &Height));
	GLockFailures.store(Failures);
	if (!Data) return Out;
	const EPixelFormat Format = Readback.GetFormat();
	// Pitch counts texels, not bytes; each case below multiplies by its own texel size.
	const int32 Count = Pitch * Height;
	Out.SetNum(Count);
	for (int32 i = 0; i < Count; ++i)
	{
		FLinearColor& C = Out[i];
		switch (Format)
		{
		case PF_A32B32G32R32F: std::memcpy(&C, Data + 16 * i, 16); break;
		case PF_FloatRGBA:
		{
			uint16 H[4];
			std::memcpy(H, Data + 8 * i, 8);
			C = FLinearColor(HalfToFloat(H[0]), HalfToFloat(H[1]), HalfToFloat(H[2]), HalfToFloat(H[3]));
			break;
		}
		case PF_R8G8B8A8:
		{
			const uint8* P = Data + 4 * i;
			C = FLinearColor(P[0] / 255.0f, P[1] / 255.0f, P[2] / 255.0f, P[3] / 255.0f);
			break;
		}
		case PF_B8G8R8A8:
		{
			const uint8* P = Data + 4 * i;
			C = FLinearColor(P[2] / 255.0f, P[1] / 255.0f, P[0] / 255.0f, P[3] / 255.0f);
			break;
		}
		default: break;
		}
	}
	Readback.Unlock();
	return Out;
}

TArray<FLinearColor> ReadTexturePixels(const UTexture* Texture)
{
	const FTextureResource* Resource = Texture ? Texture->GetResource() : nullptr;
	return ReadTexturePixels(Resource ? Resource->GetTextureRHI() : nullptr);
}

int64 GetNumGpuSubmissions()
{
	TvVulkan::FContext* Context = TvVulkan::FContext::GetExisting();
	return Context ? Context->GetNumSubmissions() : 0;
}

void FailNextReadbackLocks(int32 Count) { GLockFailures.store(Count > 0 ? Count : 0); }

bool ConsumeReadbackLockFailure()
{
	int32 Left = GLockFailures.load();
	// A failed exchange reloads Left, so racing callers never take the count below zero: after a
	// count of 2, two calls return true.
	while (Left > 0)
		if (GLockFailures.compare_exchange_weak(Left, Left - 1)) return true;
	return false;
}

void HoldReadbackReadiness(bool bHold) { GReadinessHeld.store(bHold); }

bool IsReadbackReadinessHeld() { return GReadinessHeld.load(); }

void SetTransientTextureFailure(TFunction<bool()> ShouldFail)
{
	std::lock_guard<std::mutex> Guard(TransientLock());
	TransientFailure() = std::move(ShouldFail);
}

bool ShouldTransientTextureFail()
{
	std::lock_guard<std::mutex> Guard(TransientLock());
	// The predicate runs with the mutex held, so it must not call SetTransientTextureFailure or
	// this function, which would lock it again.
	return TransientFailure() && TransientFailure()();
}
}
