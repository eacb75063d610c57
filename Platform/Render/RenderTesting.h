#pragma once
// Hooks and helpers for tests of the render layer and of code that renders.

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "RHIResources.h"

class UTexture;

namespace TvRenderTesting
{
// The texels of a texture as it is on the GPU, row after row, each channel converted to
// float (8-bit channels divided by 255; PF_B8G8R8A8 reordered to R, G, B, A). Flushes the
// rendering commands first and waits for the copy. Empty without a device or texture.
TArray<FLinearColor> ReadTexturePixels(FRHITexture* Texture);
TArray<FLinearColor> ReadTexturePixels(const UTexture* Texture);

// Batches of GPU work handed to the device since the process started.
int64 GetNumGpuSubmissions();

// The next Count calls of FRHIGPUTextureReadback::Lock answer null as if nothing were there.
void FailNextReadbackLocks(int32 Count);
bool ConsumeReadbackLockFailure();

// While held, every FRHIGPUTextureReadback::IsReady answers false, as for a GPU still busy.
void HoldReadbackReadiness(bool bHold);
bool IsReadbackReadinessHeld();

// Decides, for each UTexture2D::CreateTransient call, whether it fails (answers null);
// an empty function restores normal creation.
void SetTransientTextureFailure(TFunction<bool()> ShouldFail);
bool ShouldTransientTextureFail();
}
