#pragma once
// Full-screen pixel-shader passes.
//
// The pass draws one triangle that covers the viewport, with no blending, depth or stencil
// (the blend, rasterizer and depth-stencil arguments are accepted and ignored). The vertex
// stage is the layer's own; it hands the pixel shader
//   float4 SvPosition : SV_POSITION   (pixel centres in render-target pixels)
//   float2 UV         : TEXCOORD0     (0 at the viewport's top-left corner, 1 at its bottom-right)
// so an entry point reads: void MainPS(float4 SvPosition : SV_POSITION, float2 UV : TEXCOORD0,
// out float4 OutColor : SV_Target0). The parameters' RENDER_TARGET_BINDING_SLOTS name the
// target: a load action of EClear clears the whole target to its clear colour first.

#include "CoreMinimal.h"
#include "GlobalShader.h"
#include "Math/IntPoint.h"
#include "RenderGraphBuilder.h"

namespace TvRender
{
// Records one full-screen draw of a pixel shader into the parameters' render targets.
void DrawFullscreenPixelShader(FRHICommandList& RHICmdList, const FShaderType* PixelShaderType, const void* Parameters,
                               const FIntRect& Viewport);
}

struct FPixelShaderUtils
{
	template <typename TShaderClass>
	static FRDGPassRef AddFullscreenPass(FRDGBuilder& GraphBuilder, const FGlobalShaderMap* GlobalShaderMap,
	                                     FRDGEventName&& PassName, const TShaderRef<TShaderClass>& PixelShader,
	                                     typename TShaderClass::FParameters* Parameters, const FIntRect& Viewport,
	                                     FRHIBlendState* BlendState = nullptr,
	                                     FRHIRasterizerState* RasterizerState = nullptr,
	                                     FRHIDepthStencilState* DepthStencilState = nullptr, uint32 StencilRef = 0)
	{
		(void)GlobalShaderMap;
		(void)BlendState;
		(void)RasterizerState;
		(void)DepthStencilState;
		(void)StencilRef;
		return GraphBuilder.AddPass(std::move(PassName), Parameters, ERDGPassFlags::Raster,
		                            [PixelShader, Parameters, Viewport](FRHICommandList& RHICmdList) {
			                            TvRender::DrawFullscreenPixelShader(RHICmdList, PixelShader.GetType(),
			                                                                Parameters, Viewport);
		                            });
	}
};
