#pragma once
// Pieces shared by the render layer's own files.

#include "CoreMinimal.h"
#include "RHICommandList.h"
#include "RenderPassLog.h"
#include "ShaderParameterMacros.h"

#include <vector>

namespace TvRender
{
// The render command running on this thread; empty outside one.
const TCHAR* GetCurrentRenderCommandName();

enum class EBoundView : uint8
{
	SRV,
	UAV,
	Texture,
	RenderTarget
};

struct FBoundTexture
{
	const FShaderParameterMember* Member = nullptr;
	FString MemberName;
	EBoundView View = EBoundView::SRV;
	FString TextureName;
	FRHITexture* Texture = nullptr;
	ERenderTargetLoadAction LoadAction = ERenderTargetLoadAction::ENoAction;
};

const TCHAR* ViewName(EBoundView View);
bool IsWrite(EBoundView View);

// Every texture a parameter structure instance binds (null members skipped), in member order.
std::vector<FBoundTexture> CollectBoundTextures(const FShaderParametersMetadata& Metadata, const void* Parameters);
// Its constants, for the pass log.
TArray<FRenderLogScalar> CollectScalars(const FShaderParametersMetadata& Metadata, const void* Parameters);

// A log entry for a pass (null: outside any graph pass), with the running command filled in.
FRenderLogEntry MakeEntry(ERenderLogKind Kind, const FPassInfo* Pass);
// Logs a refused pass: the pass log always, the error log once per distinct message.
void RejectPass(const FPassInfo* Pass, const FString& Reason);
// Records the upload of a whole texture's texels (rows packed); rendering thread.
void UploadTexture(FRHITexture* Texture, const TArray<uint8>& Data);
// Creates a texture on the device; null (logged) without a device or for a bad description.
FRHITexture* CreateTexture(const FRHITextureCreateDesc& Desc);

// Submits the open GPU batch, if the device was ever started.
void SubmitOpenBatch();
// A batch that has recorded this many operations is submitted at the end of the running
// top-level command, which bounds what one batch holds.
inline constexpr int32 MaxOperationsPerBatch = 2048;
void SubmitOpenBatchIfLarge();
// While a render thread still has commands to run: hands the open batch to the GPU when the
// GPU has nothing left to do and the batch holds at least this many operations, so that the
// GPU works while the rest of the frame is recorded.
inline constexpr int32 MinOperationsForEarlySubmit = 8;
void SubmitOpenBatchIfGpuIdle();
// Waits for all GPU work, if the device was ever started.
void WaitForGpuIdle();
}
