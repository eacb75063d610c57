#pragma once
// Compute passes and read-back copies in a render graph.

#include "CoreMinimal.h"
#include "GlobalShader.h"
#include "Math/IntPoint.h"
#include "RenderGraphBuilder.h"

class FRHIGPUTextureReadback;

namespace TvRender
{
// Records one dispatch of a compute shader with its parameters. A group count with a zero
// (or negative) component dispatches nothing; the pass log still records the pass. A shader
// that did not compile, or parameters the shader cannot take, refuse the dispatch.
void DispatchComputeShader(FRHIComputeCommandList& RHICmdList, const FShaderType* Type, const void* Parameters,
                           FIntVector GroupCount);
}

struct FComputeShaderUtils
{
	static constexpr int32 kGolden2DGroupSize = 8;

	// Groups needed to cover ThreadCount threads, rounding up.
	static FIntVector GetGroupCount(int32 ThreadCount, int32 GroupSize)
	{
		return FIntVector(DivideAndRoundUp(ThreadCount, GroupSize), 1, 1);
	}
	static FIntVector GetGroupCount(const FIntPoint& ThreadCount, const FIntPoint& GroupSize)
	{
		return FIntVector(DivideAndRoundUp(ThreadCount.X, GroupSize.X), DivideAndRoundUp(ThreadCount.Y, GroupSize.Y), 1);
	}
	static FIntVector GetGroupCount(const FIntPoint& ThreadCount, int32 GroupSize)
	{
		return GetGroupCount(ThreadCount, FIntPoint(GroupSize, GroupSize));
	}
	static FIntVector GetGroupCount(const FIntVector& ThreadCount, const FIntVector& GroupSize)
	{
		return FIntVector(DivideAndRoundUp(ThreadCount.X, GroupSize.X), DivideAndRoundUp(ThreadCount.Y, GroupSize.Y),
		                  DivideAndRoundUp(ThreadCount.Z, GroupSize.Z));
	}

	template <typename TShaderClass>
	static void Dispatch(FRHIComputeCommandList& RHICmdList, const TShaderRef<TShaderClass>& ComputeShader,
	                     const typename TShaderClass::FParameters& Parameters, FIntVector GroupCount)
	{
		TvRender::DispatchComputeShader(RHICmdList, ComputeShader.GetType(), &Parameters, GroupCount);
	}

	// One pass that dispatches the shader over GroupCount groups.
	template <typename TShaderClass>
	static FRDGPassRef AddPass(FRDGBuilder& GraphBuilder, FRDGEventName&& PassName, ERDGPassFlags PassFlags,
	                           const TShaderRef<TShaderClass>& ComputeShader,
	                           typename TShaderClass::FParameters* Parameters, FIntVector GroupCount)
	{
		return GraphBuilder.AddPass(std::move(PassName), Parameters, PassFlags,
		                            [ComputeShader, Parameters, GroupCount](FRHIComputeCommandList& RHICmdList) {
			                            Dispatch(RHICmdList, ComputeShader, *Parameters, GroupCount);
		                            });
	}
	template <typename TShaderClass>
	static FRDGPassRef AddPass(FRDGBuilder& GraphBuilder, FRDGEventName&& PassName,
	                           const TShaderRef<TShaderClass>& ComputeShader,
	                           typename TShaderClass::FParameters* Parameters, FIntVector GroupCount)
	{
		return AddPass(GraphBuilder, std::move(PassName), ERDGPassFlags::Compute, ComputeShader, Parameters, GroupCount);
	}

private:
	static int32 DivideAndRoundUp(int32 Dividend, int32 Divisor)
	{
		return Divisor > 0 && Dividend > 0 ? (Dividend + Divisor - 1) / Divisor : 0;
	}
};

// Adds a pass "EnqueueCopy(<texture name>)" that copies the whole texture into the read-back.
void AddEnqueueCopyPass(FRDGBuilder& GraphBuilder, FRHIGPUTextureReadback* Readback, FRDGTextureRef SourceTexture);
