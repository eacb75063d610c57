#pragma once
// The command lists render code receives. There is one: the immediate list, valid on the
// rendering thread (inside render commands and graph passes). Its work goes into the
// current GPU batch (see RenderingThread.h).

#include "CoreMinimal.h"
#include "RHIResources.h"

namespace TvRender
{
// The pass being recorded, for the pass log. The texts live as long as the pass's graph.
struct FPassInfo
{
	const TCHAR* Name = TEXT("");
	const TCHAR* Graph = TEXT("");
	const TCHAR* Scope = TEXT("");
};
}

class FRHIComputeCommandList
{
public:
	FRHIComputeCommandList() = default;
	FRHIComputeCommandList(const FRHIComputeCommandList&) = delete;
	FRHIComputeCommandList& operator=(const FRHIComputeCommandList&) = delete;

	// Set by the render graph while one of its passes runs; null otherwise.
	const TvRender::FPassInfo* GetCurrentPass() const { return CurrentPass; }
	void SetCurrentPass(const TvRender::FPassInfo* Pass) { CurrentPass = Pass; }

	// Clears a whole texture to a colour (float formats take it as is, 8-bit ones clamp it).
	void ClearTexture(FRHITexture* Texture, const FLinearColor& Color);

private:
	const TvRender::FPassInfo* CurrentPass = nullptr;
};

class FRHICommandList : public FRHIComputeCommandList
{
};

class FRHICommandListImmediate : public FRHICommandList
{
public:
	// Use only on the rendering thread.
	static FRHICommandListImmediate& Get();
};

struct FRHICommandListExecutor
{
	static FRHICommandListImmediate& GetImmediateCommandList() { return FRHICommandListImmediate::Get(); }
};
