// The logo widget on the render device: its renderer and render target, the brush that
// shows the target, one effect pass a frame at the widget's clock, the picture drawn
// with the logo's opacity, and where the menu root puts the logo.
#include "Engine/TextureRenderTarget2D.h"
#include "LogoTestSupport.h"
#include "Testing/SlateTestKit.h"
#include "UI/Widgets/LogoRenderer.h"
#include "UI/Widgets/SLogoWidget.h"
#include "UI/Widgets/STessarvaneMenuRoot.h"
#include "UObject/UObjectGlobals.h"

namespace
{
constexpr float Dt = 0.125f;

class LogoWidget : public FLogoDeviceFixture
{
protected:
	void SetUp() override
	{
		FLogoDeviceFixture::SetUp();
		if (HasFatalFailure()) return;
		// Opaque black on the left half, opaque light blue on the right.
		Texture = LogoTesting::MakeLogoTexture(FColor(120, 200, 255, 255));
		ASSERT_NE(Texture, nullptr);
		Texture->UpdateResource();
		RegisterAsset(SLogoWidget::LogoTexturePath, Texture);
	}
	void TearDown() override
	{
		RegisterAsset(SLogoWidget::LogoTexturePath, nullptr);
		FLogoDeviceFixture::TearDown();
	}

	TArray<FRenderLogEntry> LogoPasses() const
	{
		TArray<FRenderLogEntry> Out;
		for (const FRenderLogEntry& E : FRenderPassLog::Get().GetEntries(ERenderLogKind::RasterPass))
			if (E.Name == TEXT("TessarvaneLogoEffect")) Out.Add(E);
		return Out;
	}

	UTexture2D* Texture = nullptr;
};
}

TEST_F(LogoWidget, InitLogoMakesTheRendererAtTheDisplaySizeAndShowsItsTarget)
{
	FSlateTestKit Kit(FVector2D(900.0, 600.0));
	TSharedRef<SLogoWidget> Logo = SNew(SLogoWidget);
	Logo->InitLogo();
	ASSERT_TRUE(Logo->GetLogoRenderer());
	EXPECT_EQ(Logo->GetLogoRenderer()->GetSourceTexture(), Texture);
	const FVector2f Display(990.0f * 0.8f, 604.0f * 0.8f);
	EXPECT_EQ(Logo->GetLogoRenderer()->GetRenderSize(), Display);
	EXPECT_EQ(Logo->GetDesiredSize(), FVector2D(0.0, 0.0)) << "before any pre-pass";
	Logo->SlatePrepass(1.0f);
	EXPECT_EQ(Logo->GetDesiredSize(), FVector2D(Display));
	EXPECT_EQ(Logo->GetLogoBrush().GetImageSize(), FVector2D(Display));

	UTextureRenderTarget2D* Target = Logo->GetLogoRenderer()->GetRenderTarget();
	ASSERT_NE(Target, nullptr);
	EXPECT_EQ(Target->SizeX, 792);
	EXPECT_EQ(Target->SizeY, 484);
	EXPECT_EQ(Target->RenderTargetFormat, RTF_RGBA8);
	// The target has its resource at once, so the brush shows it from the start.
	EXPECT_EQ(Logo->GetLogoBrush().GetResourceObject(), Target);
	EXPECT_TRUE(Logo->IsFading());
}

TEST_F(LogoWidget, EveryFrameRunsOnePassAtTheWidgetsClockOverThe792By483Viewport)
{
	FSlateTestKit Kit(FVector2D(900.0, 600.0));
	TSharedRef<SLogoWidget> Logo = SNew(SLogoWidget);
	Logo->InitLogo();
	Kit.SetContent(Logo);
	Kit.Tick(Dt);
	FRenderPassLog::Get().Clear();
	Kit.TickFrames(3, Dt);
	FlushRenderingCommands();
	const TArray<FRenderLogEntry> Passes = LogoPasses();
	ASSERT_EQ(Passes.Num(), 3);
	for (int32 i = 0; i < 3; ++i)
	{
		ASSERT_NE(Passes[i].FindScalar(TEXT("ElapsedTime")), nullptr);
		EXPECT_EQ(Passes[i].FindScalar(TEXT("ElapsedTime"))->Values, (TArray<double>{Dt * (i + 1)}));
	}
	// The pass draws 792 x 483 of the 792 x 484 target: its last row stays cleared.
	const TArray<FLinearColor> Pixels = TvRenderTesting::ReadTexturePixels(Logo->GetLogoRenderer()->GetRenderTarget());
	ASSERT_EQ(Pixels.Num(), 792 * 484);
	EXPECT_GT(Pixels[700 + 792 * 482].B, 0.5f);
	EXPECT_EQ(Pixels[700 + 792 * 483], FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(LogoWidget, ThePictureShowsTheTargetAtTheLogosOpacity)
{
	FSlateTestKit Kit(FVector2D(792.0, 484.0));
	TSharedRef<SLogoWidget> Logo = SNew(SLogoWidget);
	Logo->InitLogo();
	Kit.SetContent(Logo);
	Kit.TickFrames(8, Dt);
	ASSERT_FLOAT_EQ(Logo->GetAlpha(), 1.0f);
	// One box over the widget, drawing the render target with the opacity as its tint.
	const TArray<FSlateDrawElement>& Elements = Kit.DrawList()->GetDrawElements();
	ASSERT_EQ(Elements.Num(), 1);
	EXPECT_EQ(Elements[0].GetBrush().GetResourceObject(), Logo->GetLogoRenderer()->GetRenderTarget());
	EXPECT_EQ(Elements[0].GetTint(), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	const FSlateRasterImage Full = Kit.Screenshot();

	Logo->StartFade(0.5f, 0.0f);
	Kit.Tick(Dt);
	EXPECT_EQ(Kit.DrawList()->GetDrawElements()[0].GetTint(), FLinearColor(1.0f, 1.0f, 1.0f, 0.5f));
	const FSlateRasterImage Half = Kit.Screenshot();
	// The black half stays black; the blue half shows over the black ground at half
	// strength (the shimmer moves a little between the two frames).
	const FColor Left = Full.GetPixel(100, 240), Right = Full.GetPixel(700, 240), HalfRight = Half.GetPixel(700, 240);
	EXPECT_LE(Left.R + Left.G + Left.B, 12);
	EXPECT_GT(Right.B, 200);
	EXPECT_GT(HalfRight.B, 100);
	EXPECT_LT(HalfRight.B, Right.B - 40);
}

TEST_F(LogoWidget, TheMenuRootPutsTheLogoInTheLeftPartAboveTheMiddle)
{
	const FVector2D Screen(1920.0, 1080.0);
	FSlateTestKit Kit(Screen);
	TSharedRef<STessarvaneMenuRoot> Root = SNew(STessarvaneMenuRoot);
	Kit.SetContent(Root);
	Kit.Tick(Dt);
	const SLogoWidget& Logo = *Root->GetLogoWidget();
	ASSERT_TRUE(Logo.GetLogoRenderer());
	const FSlateRect R = Logo.GetCachedGeometry().GetLayoutBoundingRect();
	const double W = 792.0, H = static_cast<double>(604.0f * 0.8f);
	// Centred in the left 6 / 7.31 of the width, the free height split 0.75 : 0.55.
	EXPECT_NEAR(R.Left, (Screen.X * 6.0 / 7.31 - W) / 2.0, 1e-2);
	EXPECT_NEAR(R.Top, (Screen.Y - H) * 0.75 / 1.3, 1e-2);
	EXPECT_NEAR(R.Right - R.Left, W, 1e-3);
	EXPECT_NEAR(R.Bottom - R.Top, H, 1e-3);

	// The root's opacity multiplies into the logo's.
	Root->SetOpacity(0.5f);
	Kit.TickFrames(8, Dt);
	ASSERT_FLOAT_EQ(Logo.GetAlpha(), 1.0f);
	bool bFound = false;
	for (const FSlateDrawElement& E : Kit.DrawList()->GetDrawElements())
		if (E.GetBrush().GetResourceObject() == Logo.GetLogoRenderer()->GetRenderTarget())
		{
			bFound = true;
			EXPECT_FLOAT_EQ(E.GetTint().A, 0.5f);
		}
	EXPECT_TRUE(bFound);
}
