// Brushes whose resource is a texture or a render target, drawn by the widget rasteriser.
#include "RenderTestSupport.h"

#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRasterizer.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Brings up the device for each test, after the base set-up, and draws a single brush into a
// picture. The box has the size of the picture and no transform, so any pixel can be sampled for
// the brush's colour.
class SlateBrushes : public FRenderTest
{
protected:
	void SetUp() override
	{
		FRenderTest::SetUp();
		RequireDevice();
	}
	// The brush stretched over the picture of W x H.
	static FSlateRasterImage Draw(const FSlateBrush& Brush, int32 W, int32 H, const FLinearColor& Tint = FLinearColor::White)
	{
		FSlateWindowElementList List;
		FSlateDrawElement::MakeBox(List, 0, FPaintGeometry(FSlateRenderTransform(), FVector2D(W, H)), &Brush,
		                           ESlateDrawEffect::None, Tint);
		return FSlateRasterizer::Rasterize(List, W, H);
	}
};

// Allows 2 steps per channel for rounding; alpha is not compared.
void ExpectNear(const FColor& A, int32 R, int32 G, int32 B)
{
	EXPECT_NEAR(A.R, R, 2);
	EXPECT_NEAR(A.G, G, 2);
	EXPECT_NEAR(A.B, B, 2);
}
}

TEST_F(SlateBrushes, ARenderTargetIsReadBackFromTheGpuAndDrawnWithItsTint)
{
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	Target->RenderTargetFormat = RTF_RGBA8;
	// Whole bytes at 8 bits: 0.4 * 255 = 102 and 0.6 * 255 = 153. Half opacity gives 25.5, 51 and
	// 76.5, hence the 26, 51 and 77 expected below.
	Target->ClearColor = FLinearColor(0.2f, 0.4f, 0.6f, 1.0f);
	Target->InitAutoFormat(64, 32);
	ASSERT_NE(Target->GameThread_GetRenderTargetResource(), nullptr);
	FSlateBrush Brush;
	Brush.SetResourceObject(Target);
	// 8-bit targets hold display colours: 0.2 is byte 51.
	ExpectNear(Draw(Brush, 64, 32).GetPixel(32, 16), 51, 102, 153);
	// Half opacity over the black ground.
	ExpectNear(Draw(Brush, 64, 32, FLinearColor(1, 1, 1, 0.5f)).GetPixel(32, 16), 26, 51, 77);
	Target->ConditionalBeginDestroy();
}

TEST_F(SlateBrushes, ATexturesTexelsAreStretchedOverTheBox)
{
	UTexture2D* Texture = UTexture2D::CreateTransient(2, 1, PF_B8G8R8A8);
	ASSERT_NE(Texture, nullptr);
	// The texels are written between Lock and Unlock, and only then does UpdateResource make them
	// visible to the renderer.
	uint8* Texels = static_cast<uint8*>(Texture->GetPlatformData()->Mips[0].BulkData.Lock(LOCK_READ_WRITE));
	const uint8 Red[4] = {0, 0, 255, 255}, Blue[4] = {255, 0, 0, 255}; // B, G, R, A
	std::memcpy(Texels, Red, 4);
	std::memcpy(Texels + 4, Blue, 4);
	Texture->GetPlatformData()->Mips[0].BulkData.Unlock();
	Texture->UpdateResource();
	FSlateImageBrush Brush(Texture, FVector2D(2, 1));
	// Two texels over 40 pixels give 20 each. The samples at x = 5 and x = 35 keep well away from
	// the join at 20, where filtering could mix the colours.
	const FSlateRasterImage Image = Draw(Brush, 40, 20);
	ExpectNear(Image.GetPixel(5, 10), 255, 0, 0);
	ExpectNear(Image.GetPixel(35, 10), 0, 0, 255);
	Texture->ConditionalBeginDestroy();
}

TEST_F(SlateBrushes, ATextureWithoutResourceDrawsNothing)
{
	// InitAutoFormat is never called, so the target has no resource and the black ground must show
	// through.
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	FSlateBrush Brush;
	Brush.SetResourceObject(Target);
	ExpectNear(Draw(Brush, 8, 8).GetPixel(4, 4), 0, 0, 0);
	Target->ConditionalBeginDestroy();
}
