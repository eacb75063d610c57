#pragma once
// Enumerations shared by the render layer and the code that drives it.

#include "CoreTypes.h"

namespace ERHIFeatureLevel
{
enum Type : int32
{
	ES3_1,
	SM5,
	SM6,
	Num
};
}

// Every feature level runs on the one Vulkan device with one global shader map; the
// highest is what the host reports.
inline constexpr ERHIFeatureLevel::Type GMaxRHIFeatureLevel = ERHIFeatureLevel::SM5;

enum EShaderPlatform : uint16
{
	SP_VULKAN_SM5,
	SP_NumPlatforms
};

inline constexpr EShaderPlatform GMaxRHIShaderPlatform = SP_VULKAN_SM5;

enum EShaderFrequency : uint8
{
	SF_Vertex,
	SF_Pixel,
	SF_Compute,
	SF_NumFrequencies
};

const TCHAR* GetShaderFrequencyString(EShaderFrequency Frequency);

enum class ERenderTargetLoadAction : uint8
{
	ENoAction,
	ELoad,
	EClear
};

enum ESamplerFilter : uint8
{
	SF_Point,
	SF_Bilinear,
	SF_Trilinear
};

enum ESamplerAddressMode : uint8
{
	AM_Wrap,
	AM_Clamp,
	AM_Mirror,
	AM_Border
};
