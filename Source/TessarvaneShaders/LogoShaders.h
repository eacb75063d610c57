#pragma once
// The title logo's effect: a full-screen pixel shader that draws the logo texture with an
// animated shimmer into the logo's render target.
#include "CoreMinimal.h"
#include "GlobalShader.h"
#include "ShaderParameterStruct.h"

class FTessarvaneLogoPS : public FGlobalShader
{
public:
	DECLARE_GLOBAL_SHADER(FTessarvaneLogoPS);
	SHADER_USE_PARAMETER_STRUCT(FTessarvaneLogoPS, FGlobalShader);

	BEGIN_SHADER_PARAMETER_STRUCT(FParameters, )
		// Seconds the logo has been shown.
		SHADER_PARAMETER(float, ElapsedTime)
		// The display size in pixels.
		SHADER_PARAMETER(FVector2f, Resolution)
		SHADER_PARAMETER_TEXTURE(Texture2D, LogoTexture)
		SHADER_PARAMETER_SAMPLER(SamplerState, LogoSampler)
		RENDER_TARGET_BINDING_SLOTS()
	END_SHADER_PARAMETER_STRUCT()
};
