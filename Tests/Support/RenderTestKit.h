#pragma once
// Shared by the tests that drive the GPU (the render layer's and the ocean's): a fixture
// base that runs render commands inline and expects the validation layers to stay quiet,
// and float texture helpers.
#include "CoreMinimal.h"
#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Math/Color.h"
#include "RHI.h"
#include "RenderPassLog.h"
#include "RenderTesting.h"
#include "RenderingThread.h"
#include "TextureResource.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cstring>

// Starts every test in the inline mode with an empty pass log that records; afterwards drains
// the render work, stops the log, restores the hooks and expects no validation error.
class FRenderTestFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		SetRenderThreadMode(ERenderThreadMode::Inline);
		FlushRenderingCommands();
		FRenderPassLog::Get().SetRecording(true);
		ValidationErrorsBefore = GetRHIValidationErrorCount();
	}

	void TearDown() override
	{
		SetRenderThreadMode(ERenderThreadMode::Inline);
		FlushRenderingCommands();
		FRenderPassLog::Get().SetRecording(false);
		TvRenderTesting::HoldReadbackReadiness(false);
		TvRenderTesting::FailNextReadbackLocks(0);
		TvRenderTesting::SetTransientTextureFailure(nullptr);
		EXPECT_EQ(GetRHIValidationErrorCount(), ValidationErrorsBefore)
			<< "the Vulkan validation layers reported errors";
	}

	int32 ValidationErrorsBefore = 0;
};

// A 32-bit float texture made from texels (row after row), uploaded.
inline UTexture2D* MakeFloatTexture(int32 SizeX, int32 SizeY, const TArray<FLinearColor>& Texels)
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

// An RTF_RGBA32f render target with unordered access, filled with Clear.
inline UTextureRenderTarget2D* MakeFloatTarget(int32 SizeX, int32 SizeY, const FLinearColor& Clear)
{
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	Target->RenderTargetFormat = RTF_RGBA32f;
	Target->ClearColor = Clear;
	Target->bCanCreateUAV = true;
	Target->InitAutoFormat(static_cast<uint32>(SizeX), static_cast<uint32>(SizeY));
	return Target;
}

inline FRHITexture* RHIOf(const UTexture* Texture)
{
	const FTextureResource* Resource = Texture ? Texture->GetResource() : nullptr;
	return Resource ? Resource->GetTextureRHI() : nullptr;
}

inline void ExpectColorNear(const FLinearColor& Actual, const FLinearColor& Expected, float Tolerance = 1e-5f)
{
	EXPECT_NEAR(Actual.R, Expected.R, Tolerance);
	EXPECT_NEAR(Actual.G, Expected.G, Tolerance);
	EXPECT_NEAR(Actual.B, Expected.B, Tolerance);
	EXPECT_NEAR(Actual.A, Expected.A, Tolerance);
}
