// Pictures of small fixed layouts compared with references committed beside this file
// (References/*.png, see Testing/SlateScreenshotCompare.h), and direct checks of pixels.
#include "Fonts/FontMeasure.h"
#include "Rendering/CairoSurfaces.h"
#include "Testing/SlateScreenshotCompare.h"
#include "Testing/SlateTestKit.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

namespace
{
// Returns an empty string when the picture matches and the reason when it does not, so callers
// test IsEmpty() and print the rest. The folder is built from the source directory, so the tests
// can run from any working directory.
FString CompareWithReference(const FSlateRasterImage& Actual, const FString& Name)
{
	return TvSlateTesting::CompareWithReference(Actual, FString(TESSARVANE_SOURCE_DIR) + "/Tests/Platform/Slate/References",
	                                            Name);
}

// Gives the byte values an opaque linear colour has in the picture: 0.5 becomes about 0.735 in
// sRGB, and so 188. The colour's own alpha is ignored, and channels must lie in 0..1 to fit a
// byte.
FColor Encoded(const FLinearColor& C)
{
	auto Byte = [](float V) { return static_cast<uint8>(FMath::RoundToInt32(TvSlate::LinearToSRGB(V) * 255.0)); };
	return FColor(Byte(C.R), Byte(C.G), Byte(C.B), 255);
}

// The byte channels are widened to int before subtracting, so a difference below zero does not
// wrap round. The default of 1 allows for rounding.
void ExpectColorNear(const FColor& Actual, const FColor& Expected, int32 Tolerance = 1)
{
	EXPECT_LE(FMath::Abs(Actual.R - Expected.R), Tolerance);
	EXPECT_LE(FMath::Abs(Actual.G - Expected.G), Tolerance);
	EXPECT_LE(FMath::Abs(Actual.B - Expected.B), Tolerance);
	EXPECT_LE(FMath::Abs(Actual.A - Expected.A), Tolerance);
}

FSlateFontInfo MenuLikeFont(float Size, int32 Outline, const FLinearColor& OutlineColor)
{
	FSlateFontInfo Font(nullptr, Size);
	Font.OutlineSettings.OutlineSize = Outline;
	// Keeps the outline from showing beneath the fill, so that the two can have different alphas,
	// such as 1 and 0.25 in the text picture below.
	Font.OutlineSettings.bSeparateFillAlpha = true;
	Font.OutlineSettings.OutlineColor = OutlineColor;
	return Font;
}
}

TEST(Screenshot, BoxesPanelsAndBrushes)
{
	FSlateTestKit Kit(FVector2D(160, 120));
	// Only the normal brush is replaced, since nothing hovers over or presses the buttons here.
	FButtonStyle Rounded = FButtonStyle::GetDefault();
	Rounded.SetNormal(FSlateRoundedBoxBrush(FLinearColor(0.2f, 0.4f, 0.9f, 1), 8.0f, FLinearColor::White, 2.0f));
	FSlateBrush Frame = FSlateColorBrush(FLinearColor(1, 1, 0, 1));
	// As a border the brush paints just its frame and leaves the middle open, where a colour brush
	// would otherwise fill the button.
	Frame.DrawAs = ESlateBrushDrawType::Border;
	Frame.Margin = FMargin(3);
	FButtonStyle Framed = FButtonStyle::GetDefault();
	Framed.SetNormal(Frame);
	// The top row has 160 - 16 - 8 = 136 to share 1 : 2, about 45.3 and 90.7, so the picture also
	// covers edges that fall between pixels. The green block is half transparent and blends with
	// the background.
	Kit.SetContent(SNew(SVerticalBox)
	               + SVerticalBox::Slot().FillHeight(1.0f).Padding(8)
	               [
	                   SNew(SHorizontalBox)
	                   + SHorizontalBox::Slot().FillWidth(1.0f)[SNew(SColorBlock).Color(FLinearColor(1, 0, 0, 1))]
	                   + SHorizontalBox::Slot().AutoWidth()[SNew(SSpacer).Size(FVector2D(8, 1))]
	                   + SHorizontalBox::Slot().FillWidth(2.0f)[SNew(SColorBlock).Color(FLinearColor(0, 1, 0, 0.5f))]
	               ]
	               + SVerticalBox::Slot().FillHeight(1.0f).Padding(8, 0, 8, 8)
	               [
	                   SNew(SHorizontalBox)
	                   + SHorizontalBox::Slot().FillWidth(1.0f)[SNew(SButton).ButtonStyle(&Rounded)]
	                   + SHorizontalBox::Slot().AutoWidth()[SNew(SSpacer).Size(FVector2D(8, 1))]
	                   + SHorizontalBox::Slot().FillWidth(1.0f)[SNew(SButton).ButtonStyle(&Framed)]
	               ]);
	Kit.Tick();
	const FString Error = CompareWithReference(Kit.Screenshot(), "BoxesPanelsAndBrushes");
	EXPECT_TRUE(Error.IsEmpty()) << *Error;
}

TEST(Screenshot, TextWithOutlinesShadowsAndFallback)
{
	FSlateTestKit Kit(FVector2D(360, 150));
	const FLinearColor Warm(1.0f, 0.871367f, 0.701102f, 0.25f);
	// The dark backdrop makes the translucent outlines visible. The last line mixes Latin and
	// Japanese in one string, so one run of text has to get its glyphs through fallback.
	Kit.SetContent(SNew(SOverlay)
	               + SOverlay::Slot()[SNew(SColorBlock).Color(FLinearColor(0.02f, 0.03f, 0.06f, 1))]
	               + SOverlay::Slot().Padding(10)
	               [
	                   SNew(SVerticalBox)
	                   + SVerticalBox::Slot().AutoHeight()
	                   [SNew(STextBlock).Text(FText::FromString("Start")).Font(MenuLikeFont(24, 4, Warm))
	                        .ColorAndOpacity(FLinearColor(1.0f, 0.715693f, 0.127438f, 1)).Justification(ETextJustify::Center)]
	                   + SVerticalBox::Slot().AutoHeight()
	                   [SNew(STextBlock).Text(FText::FromString("Locked chapter"))
	                        .Font(MenuLikeFont(22, 3, FLinearColor(0.27f, 0.27f, 0.27f, 0.3f)))
	                        .ColorAndOpacity(FLinearColor(0.55f, 0.74f, 0.74f, 1))]
	                   + SVerticalBox::Slot().AutoHeight()
	                   [SNew(STextBlock).Text(FText::FromString("Shadow, 日本語")).Font(FSlateFontInfo(nullptr, 16))
	                        .ShadowOffset(FVector2D(2, 2)).ShadowColorAndOpacity(FLinearColor(1, 0, 0, 0.8f))]
	               ]);
	Kit.Tick();
	const FString Error = CompareWithReference(Kit.Screenshot(), "TextWithOutlinesShadowsAndFallback");
	EXPECT_TRUE(Error.IsEmpty()) << *Error;
}

TEST(Screenshot, RenderTransformsOpacityAndClipping)
{
	FSlateTestKit Kit(FVector2D(200, 120));
	TSharedRef<SColorBlock> Scaled = SNew(SColorBlock).Color(FLinearColor(0, 0.5f, 1, 1));
	// The 40 x 30 box at (20, 20) has its centre at (40, 35). Scaled by 1.5 and then shifted, it
	// is drawn at 30..90 by 22.5..67.5, outside its own slot.
	Scaled->SetRenderTransform(FSlateRenderTransform(1.5f, FVector2D(20, 10)));
	Scaled->SetRenderTransformPivot(FVector2D(0.5, 0.5));
	TSharedRef<SBox> Faded = SNew(SBox)[SNew(SColorBlock).Color(FLinearColor(1, 1, 1, 1))];
	// Set on the box, not on the block, so the block must inherit it.
	Faded->SetRenderOpacity(0.5f);
	Kit.SetContent(SNew(SOverlay)
	               + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(20)
	               [SNew(SBox).WidthOverride(40.0f).HeightOverride(30.0f)[Scaled]]
	               + SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Top).Padding(10)
	               [SNew(SBox).WidthOverride(60.0f).HeightOverride(40.0f)[Faded]]
	               + SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Bottom).Padding(10)
	               [
	                   SNew(SBox).WidthOverride(50.0f).HeightOverride(30.0f).Clipping(EWidgetClipping::ClipToBounds)
	                   [SNew(SBox).WidthOverride(200.0f).HeightOverride(200.0f)[SNew(SColorBlock).Color(FLinearColor(1, 0, 0, 1))]]
	               ]);
	Kit.Tick();
	// One picture serves both the reference and the pixel checks. (160, 30) is the middle of the
	// faded block, which covers 130..190 by 10..50. The grey of 128 shows that blending works on
	// encoded values: half of 255, where a linear blend would give about 188.
	const FSlateRasterImage Image = Kit.Screenshot();
	const FString Error = CompareWithReference(Image, "RenderTransformsOpacityAndClipping");
	EXPECT_TRUE(Error.IsEmpty()) << *Error;

	// Half-opaque white over black, and nothing red outside the clipping box.
	ExpectColorNear(Image.GetPixel(160, 30), FColor(128, 128, 128, 255), 2);
	for (int32 Y = 0; Y < Image.Height; ++Y)
		for (int32 X = 0; X < Image.Width; ++X)
		{
			// The box spans 200 - 10 - 50 = 140 to 190 and 120 - 10 - 30 = 80 to 110. The upper
			// ends are excluded because pixel 190 already lies beyond the edge. The limit of 200
			// lets the faded block's 128 pass and catches full red.
			const bool bInClip = X >= 140 && X < 190 && Y >= 80 && Y < 110;
			if (!bInClip) EXPECT_LT(Image.GetPixel(X, Y).R, 200) << X << "," << Y;
		}
	// The red must really be there inside the box, or clipping everything away would pass too.
	ExpectColorNear(Image.GetPixel(165, 95), FColor(255, 0, 0, 255));
}

TEST(Screenshot, ABoxHasItsColourAtItsCentre)
{
	struct FCase
	{
		FLinearColor Color;
	};
	// The values between 0 and 1 matter most: 0 and 1 are the same in linear and in sRGB, so pure
	// red could not reveal a missing conversion.
	const FCase Cases[] = {{FLinearColor(1, 0, 0, 1)}, {FLinearColor(0.5f, 0.5f, 0.5f, 1)}, {FLinearColor(0.2f, 0.7f, 0.05f, 1)}};
	for (const FCase& C : Cases)
	{
		FSlateTestKit Kit(FVector2D(40, 40));
		TSharedRef<SColorBlock> Block = SNew(SColorBlock).Color(C.Color);
		// A padding of 10 leaves the block 10..30, so (20, 20) is well away from its edges and (5,
		// 5) is bare background.
		Kit.SetContent(SNew(SBox).Padding(10)[Block]);
		Kit.Tick();
		const FSlateRasterImage Image = Kit.Screenshot();
		ExpectColorNear(Image.GetPixel(20, 20), Encoded(C.Color));
		ExpectColorNear(Image.GetPixel(5, 5), FColor(0, 0, 0, 255));
	}
}

TEST(Screenshot, TextPixelsLieOnlyInsideTheMeasuredText)
{
	// The samples add a ring above a capital, descenders and katakana, which reach further up or
	// down than plain letters or need other glyphs.
	for (const char* Sample : {"Quit to Desktop", "Ålesund, gjøgr", "クレジット"})
	{
		FSlateTestKit Kit(FVector2D(400, 100));
		// The outline is opaque white like the fill, so the red channel alone shows whether a
		// pixel was touched, and the outline has to fit into the measured box too.
		FSlateFontInfo Font = MenuLikeFont(24, 4, FLinearColor(1, 1, 1, 1));
		TSharedRef<STextBlock> Text = SNew(STextBlock).Text(FText::FromString(Sample)).Font(Font)
		                                  .ColorAndOpacity(FLinearColor::White);
		Kit.SetContent(SNew(SBox).HAlign(HAlign_Center).VAlign(VAlign_Center)[Text]);
		Kit.Tick();
		const FSlateRasterImage Image = Kit.Screenshot();
		const FSlateRect Bounds = Text->GetCachedGeometry().GetLayoutBoundingRect();
		// Layout and direct measuring must agree on the width, otherwise the bounds used below
		// would say nothing about the font's measurements.
		EXPECT_NEAR(Bounds.Right - Bounds.Left, FSlateFontMeasure::Get().Measure(Sample, Font).X, 1e-3);
		int32 Lit = 0, Outside = 0;
		for (int32 Y = 0; Y < Image.Height; ++Y)
			for (int32 X = 0; X < Image.Width; ++X)
			{
				// Very faint pixels are passed over. Pixel X covers X to X + 1: with a left bound
				// of 100.5, pixel 99 ends at 100 and is outside, while 100 is partly in. The right
				// and bottom sides allow one pixel more.
				if (Image.GetPixel(X, Y).R < 8) continue;
				++Lit;
				// A pixel touched by the text lies inside its measured box (edge pixels partly).
				if (X + 1 <= Bounds.Left || X >= Bounds.Right + 1 || Y + 1 <= Bounds.Top || Y >= Bounds.Bottom + 1) ++Outside;
			}
		// Without this an empty picture would pass, having no pixel outside.
		EXPECT_GT(Lit, 100) << Sample;
		EXPECT_EQ(Outside, 0) << Sample;
	}
}
