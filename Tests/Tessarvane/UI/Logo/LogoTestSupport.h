#pragma once
// Shared by the logo's device tests: a logo texture of the real size whose halves tell
// the picture's sides apart, and the fixture that maps the shader directory and opens
// the device.
#include "../../../Support/RenderTestKit.h"
#include "Misc/Paths.h"
#include "Modules/ShaderDirectoryMappings.h"

#include <cstdlib>
#include <cstring>

namespace LogoTesting
{
constexpr int32 LogoWidth = 990;
constexpr int32 LogoHeight = 604;

// An 8-bit logo texture, opaque: black left of the middle, Right on the other side.
inline UTexture2D* MakeLogoTexture(const FColor& Right)
{
	UTexture2D* Texture = UTexture2D::CreateTransient(LogoWidth, LogoHeight, PF_B8G8R8A8);
	if (!Texture) return nullptr;
	TArray<FColor> Texels;
	Texels.SetNum(LogoWidth * LogoHeight);
	for (int32 Y = 0; Y < LogoHeight; ++Y)
		for (int32 X = 0; X < LogoWidth; ++X)
			Texels[X + Y * LogoWidth] = X < LogoWidth / 2 ? FColor(0, 0, 0, 255) : Right;
	FByteBulkData& Bulk = Texture->GetPlatformData()->Mips[0].BulkData;
	std::memcpy(Bulk.Lock(LOCK_READ_WRITE), Texels.GetData(), static_cast<size_t>(Texels.Num()) * sizeof(FColor));
	Bulk.Unlock();
	return Texture;
}
}

// Maps "/TessarvaneShaders" onto the project's shaders and opens the render device.
class FLogoDeviceFixture : public FRenderTestFixture
{
protected:
	void SetUp() override
	{
		const char* Source = std::getenv("TESSARVANE_SOURCE_DIR");
		const FString Root = Source ? FString(Source) : FString(TESSARVANE_SOURCE_DIR);
		AddShaderSourceDirectoryMapping(TEXT("/TessarvaneShaders"), Root / TEXT("Shaders"));
		FRenderTestFixture::SetUp();
		ASSERT_TRUE(RHIInit()) << *GetRHIInitError();
		ValidationErrorsBefore = GetRHIValidationErrorCount();
	}
};
