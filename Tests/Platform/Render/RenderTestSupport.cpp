#include "RenderTestSupport.h"

#include "Modules/ShaderDirectoryMappings.h"
#include "UObject/UObjectGlobals.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_GLOBAL_SHADER(FTvTestAddConstantCS, "/TessarvaneRenderTests/Private/AddConstant.usf", "AddConstantCS",
                        SF_Compute);
IMPLEMENT_GLOBAL_SHADER(FTvTestAddInPlaceCS, "/TessarvaneRenderTests/Private/AddConstant.usf", "AddInPlaceCS",
                        SF_Compute);
IMPLEMENT_GLOBAL_SHADER(FTvTestBrokenCS, "/TessarvaneRenderTests/Private/Broken.usf", "BrokenCS", SF_Compute);
IMPLEMENT_GLOBAL_SHADER(FTvTestBrokenIncludeCS, "/TessarvaneRenderTests/Private/BrokenInclude.usf", "BrokenIncludeCS",
                        SF_Compute);
IMPLEMENT_GLOBAL_SHADER(FTvTestMissingCS, "/TessarvaneRenderTests/Private/DoesNotExist.usf", "MainCS", SF_Compute);
IMPLEMENT_GLOBAL_SHADER(FTvTestFullscreenPS, "/TessarvaneRenderTests/Private/FullscreenTest.usf", "MainPS", SF_Pixel);

namespace
{
class FRenderTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		// Validation layers for every device these tests open, when installed.
		setenv("TESSARVANE_VULKAN_VALIDATION", "1", 0);
		const char* Source = std::getenv("TESSARVANE_SOURCE_DIR");
		const FString Root = Source ? FString(Source) : FString(TESSARVANE_SOURCE_DIR);
		AddShaderSourceDirectoryMapping(TestShaderDirectory, Root / TEXT("Tests/Platform/Render/Shaders"));
	}
};

::testing::Environment* const GRenderTestEnvironment = ::testing::AddGlobalTestEnvironment(new FRenderTestEnvironment);
}

void FRenderTest::SetUp()
{
	SetRenderThreadMode(ERenderThreadMode::Inline);
	FlushRenderingCommands();
	FRenderPassLog::Get().Clear();
	ValidationErrorsBefore = GetRHIValidationErrorCount();
}

void FRenderTest::TearDown()
{
	SetRenderThreadMode(ERenderThreadMode::Inline);
	FlushRenderingCommands();
	TvRenderTesting::HoldReadbackReadiness(false);
	TvRenderTesting::FailNextReadbackLocks(0);
	TvRenderTesting::SetTransientTextureFailure(nullptr);
	EXPECT_EQ(GetRHIValidationErrorCount(), ValidationErrorsBefore) << "the Vulkan validation layers reported errors";
}

void FRenderTest::RequireDevice() { ASSERT_TRUE(RHIInit()) << *GetRHIInitError(); }

UTexture2D* MakeFloatTexture(int32 SizeX, int32 SizeY, const TArray<FLinearColor>& Texels)
{
	UTexture2D* Texture = UTexture2D::CreateTransient(SizeX, SizeY, PF_A32B32G32R32F);
	if (!Texture) return nullptr;
	FByteBulkData& Bulk = Texture->GetPlatformData()->Mips[0].BulkData;
	void* Data = Bulk.Lock(LOCK_READ_WRITE);
	std::memcpy(Data, Texels.GetData(), static_cast<size_t>(Texels.Num()) * sizeof(FLinearColor));
	Bulk.Unlock();
	Texture->UpdateResource();
	return Texture;
}

UTextureRenderTarget2D* MakeFloatTarget(int32 SizeX, int32 SizeY, const FLinearColor& Clear)
{
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	Target->RenderTargetFormat = RTF_RGBA32f;
	Target->ClearColor = Clear;
	Target->bCanCreateUAV = true;
	Target->InitAutoFormat(static_cast<uint32>(SizeX), static_cast<uint32>(SizeY));
	return Target;
}

FRHITexture* RHIOf(const UTexture* Texture)
{
	const FTextureResource* Resource = Texture ? Texture->GetResource() : nullptr;
	return Resource ? Resource->GetTextureRHI() : nullptr;
}

void ExpectColorNear(const FLinearColor& Actual, const FLinearColor& Expected, float Tolerance)
{
	EXPECT_NEAR(Actual.R, Expected.R, Tolerance);
	EXPECT_NEAR(Actual.G, Expected.G, Tolerance);
	EXPECT_NEAR(Actual.B, Expected.B, Tolerance);
	EXPECT_NEAR(Actual.A, Expected.A, Tolerance);
}
