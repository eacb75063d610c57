/*
 * Renders one overlay of a coloured background and two lines of text through the test kit and
 * passes when the screenshot can be written as a PNG; no pixel is compared.
 */
#include "Testing/SlateTestKit.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/SOverlay.h"
#include "Rendering/SlateRasterizer.h"

#include <gtest/gtest.h>

TEST(SlateSmoke, Picture)
{
	FSlateTestKit Kit(FVector2D(400, 200));
	FSlateFontInfo Font(nullptr, 24.0f);
	Font.OutlineSettings.OutlineSize = 2;
	Font.OutlineSettings.OutlineColor = FLinearColor(1, 0.5f, 0, 1);
	Kit.SetContent(SNew(SOverlay)
		+ SOverlay::Slot()[SNew(SColorBlock).Color(FLinearColor(0.1f, 0.1f, 0.3f, 1))]
		+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight()[SNew(STextBlock).Text(FText::FromString("Hello, Tessarvane")).Font(Font)]
			+ SVerticalBox::Slot().AutoHeight()[SNew(STextBlock).Text(FText::FromString("日本語のテキスト")).Font(FSlateFontInfo(nullptr, 18))]
		]);
	Kit.Tick();
	FSlateRasterImage Image = Kit.Screenshot();
	FString Error;
	// The streamed message is evaluated only on failure, after SavePNG has returned, so it reads
	// whatever was put into Error.
	EXPECT_TRUE(Image.SavePNG("/tmp/slate-smoke.png", Error)) << *Error;
}
