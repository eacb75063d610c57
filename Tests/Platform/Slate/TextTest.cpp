// Text: sizes from the font files, the fallback chain, line breaking and the cache.
#include "Fonts/FontFace.h"
#include "Fonts/FontFaceLibrary.h"
#include "Fonts/FontMeasure.h"
#include "Fonts/TextShaper.h"
#include "Framework/Text/TextLayout.h"
#include "Internationalization/Internationalization.h"
#include "Testing/SlateTestKit.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
// Ascender - descender + line gap of the file's face, read with FreeType on its own.
float LineHeightFromFile(const char* File, int32 Face, float PixelSize)
{
	// A file or face that cannot be opened leaves Height at -1, which the caller's ASSERT_GT turns
	// into a failure with a readable cause.
	FT_Library Lib = nullptr;
	FT_Init_FreeType(&Lib);
	FT_Face F = nullptr;
	float Height = -1.0f;
	if (FT_New_Face(Lib, File, Face, &F) == 0)
	{
		// FreeType gives the height in font units, so it is scaled by pixels per em: 1200 units at
		// 1000 units per em and 32 pixels would give 38.4.
		Height = static_cast<float>(F->height) * PixelSize / static_cast<float>(F->units_per_EM);
		FT_Done_Face(F);
	}
	FT_Done_FreeType(Lib);
	return Height;
}

// The current culture for one test.
struct FScopedCulture
{
	explicit FScopedCulture(const FString& Name)
	{
		FInternationalization::Get().RegisterCulture(Name);
		FInternationalization::Get().SetCurrentCulture(Name);
	}
	// Goes back to "en", not to the culture that was current before, so an inner scope would not
	// restore the outer one's culture.
	~FScopedCulture() { FInternationalization::Get().SetCurrentCulture("en"); }
};

const FSlateFontInfo DefaultFont(nullptr, 24.0f);

TSet<FString> FacesUsed(const FShapedText& S)
{
	TSet<FString> Faces;
	// The face index is part of the key because one font file can hold several faces; glyphs of
	// the same face collapse into one entry.
	for (const FShapedGlyph& G : S.Glyphs)
		Faces.Add(FString::Printf("%s#%d", *G.Face->GetFilename(), G.Face->GetFaceIndex()));
	return Faces;
}
}

TEST(Text, SizesAreInPointsAt96DpiAndTheLineIsTheFacesHeight)
{
	// 24 points are 32 pixels; the default font is Noto Sans.
	EXPECT_FLOAT_EQ(FTextShaper::GetPixelSize(DefaultFont, 1.0f), 32.0f);
	// At 96 dots per inch a point is 96/72 pixels: 24 * 96 / 72 = 32, and the layout scale of 2
	// doubles that to 64.
	EXPECT_FLOAT_EQ(FTextShaper::GetPixelSize(DefaultFont, 2.0f), 64.0f);
	const float Expected = LineHeightFromFile(FFontFaceLibrary::DefaultFontFile, 0, 32.0f);
	ASSERT_GT(Expected, 0.0f) << "fonts-noto-core is not installed";
	EXPECT_NEAR(FSlateFontMeasure::Get().GetMaxCharacterHeight(DefaultFont), Expected, 1e-3f);
	EXPECT_NEAR(FSlateFontMeasure::Get().Measure("Start", DefaultFont).Y, Expected, 1e-3f);
	// At layout scale 2 the text is shaped at 64 pixels but measures the same in layout units.
	EXPECT_NEAR(FSlateFontMeasure::Get().Measure("Start", DefaultFont, 2.0f).X,
	            FSlateFontMeasure::Get().Measure("Start", DefaultFont).X, 0.05);
}

TEST(Text, AnOutlineAddsTwiceItsSizeToWidthAndHeight)
{
	FSlateFontInfo Outlined = DefaultFont;
	Outlined.OutlineSettings.OutlineSize = 4;
	const FVector2D Plain = FSlateFontMeasure::Get().Measure("Options", DefaultFont);
	const FVector2D WithOutline = FSlateFontMeasure::Get().Measure("Options", Outlined);
	EXPECT_NEAR(WithOutline.X - Plain.X, 8.0, 1e-4);
	EXPECT_NEAR(WithOutline.Y - Plain.Y, 8.0, 1e-4);
}

TEST(Text, WidthsAreTheSumOfTheShapedAdvancesAndTheSameEveryTime)
{
	const TSharedRef<const FShapedText> A = FTextShaper::Get().ShapeLine("Quit to Desktop", DefaultFont, 1.0f);
	// Without the flush the second call could be answered from the cache, and equal widths would
	// say nothing about shaping. A stays usable because the shared reference keeps it alive.
	FTextShaper::Get().FlushCache();
	const TSharedRef<const FShapedText> B = FTextShaper::Get().ShapeLine("Quit to Desktop", DefaultFont, 1.0f);
	EXPECT_EQ(A->Width, B->Width);
	float Sum = 0.0f;
	for (const FShapedGlyph& G : A->Glyphs) Sum += G.Advance;
	EXPECT_FLOAT_EQ(A->Width, Sum);
	// Kerning makes a pair narrower than its letters apart ("To" in Noto Sans).
	const float Pair = FTextShaper::Get().ShapeLine("To", DefaultFont, 1.0f)->Width;
	const float Apart = FTextShaper::Get().ShapeLine("T", DefaultFont, 1.0f)->Width +
	                    FTextShaper::Get().ShapeLine("o", DefaultFont, 1.0f)->Width;
	EXPECT_LT(Pair, Apart);
}

TEST(Text, CharactersTheFontLacksComeFromTheCJKFaceOfTheCultureThenDejaVu)
{
	const FString CJK = FFontFaceLibrary::CJKFontFile;
	const FString DejaVu = FFontFaceLibrary::LastResortFontFile;
	{
		FScopedCulture Japanese("ja-JP");
		const TSet<FString> Faces = FacesUsed(*FTextShaper::Get().ShapeLine("Start 始める", DefaultFont, 1.0f));
		EXPECT_TRUE(Faces.Contains(FString(FFontFaceLibrary::DefaultFontFile) + "#0"));
		EXPECT_TRUE(Faces.Contains(CJK + "#0"));
	}
	{
		FScopedCulture Chinese("zh-Hans");
		const TSet<FString> Faces = FacesUsed(*FTextShaper::Get().ShapeLine("开始", DefaultFont, 1.0f));
		// Both characters must come from the same CJK face, and the culture picks which: index 2
		// here, index 0 for Japanese above.
		EXPECT_EQ(Faces.Num(), 1);
		EXPECT_TRUE(Faces.Contains(CJK + "#2"));
	}
	// Noto Sans has no chess symbols; DejaVu Sans does.
	EXPECT_TRUE(FacesUsed(*FTextShaper::Get().ShapeLine("\xE2\x99\x9E", DefaultFont, 1.0f)).Contains(DejaVu + "#0"));
}

TEST(Text, ACharacterNoFontHasIsLeftOutRatherThanDrawnAsABox)
{
	// A private-use character: no face has it, so no glyph stands for it (glyph 0 is the
	// missing-glyph box).
	const TSharedRef<const FShapedText> S = FTextShaper::Get().ShapeLine("A\xEE\x80\x80" "B", DefaultFont, 1.0f);
	// The literal is split before the B because a hex escape takes in every hex digit that
	// follows, and B is one. Three characters go in and two glyphs come out.
	ASSERT_EQ(S->Glyphs.Num(), 2);
	for (const FShapedGlyph& G : S->Glyphs) EXPECT_NE(G.GlyphIndex, 0u);
	EXPECT_FLOAT_EQ(S->Width, FTextShaper::Get().ShapeLine("AB", DefaultFont, 1.0f)->Width);
}

TEST(Text, ShapedRunsAreCachedAndACachedRunIsNotShapedAgain)
{
	FTextShaper& Shaper = FTextShaper::Get();
	// The shaper is shared, so earlier tests may have left runs in it; after the flush the first
	// call has to shape.
	Shaper.FlushCache();
	EXPECT_EQ(Shaper.GetCachedRunCount(), 0);
	const int64 Before = Shaper.GetRunShapingCount();
	Shaper.ShapeLine("Chapter Select", DefaultFont, 1.0f);
	const int64 AfterCold = Shaper.GetRunShapingCount();
	EXPECT_EQ(AfterCold - Before, 1);
	Shaper.ShapeLine("Chapter Select", DefaultFont, 1.0f);
	EXPECT_EQ(Shaper.GetRunShapingCount(), AfterCold);
	// Another size or outline is another run.
	FSlateFontInfo Outlined = DefaultFont;
	Outlined.OutlineSettings.OutlineSize = 3;
	Shaper.ShapeLine("Chapter Select", Outlined, 1.0f);
	Shaper.ShapeLine("Chapter Select", FSlateFontInfo(nullptr, 22.0f), 1.0f);
	EXPECT_EQ(Shaper.GetRunShapingCount(), AfterCold + 2);
}

TEST(Text, LinesBreakAtSpacesInEnglishAndBetweenCharactersInJapanese)
{
	FSlateTextLayout Layout;
	const float Word = FSlateFontMeasure::Get().Measure("Graphics", DefaultFont).X;
	Layout.Update("Graphics Graphics Graphics", DefaultFont, Word * 2.2f, 1.0f);
	ASSERT_EQ(Layout.GetLines().Num(), 2);
	// The limit of 2.2 words holds two words and the space between them. The second line is as
	// wide as the bare word, so the space at the break is not counted.
	EXPECT_NEAR(Layout.GetLines()[1].Size.X, Word, 1e-3);
	EXPECT_NEAR(Layout.GetSize().Y, 2.0 * FSlateFontMeasure::Get().GetMaxCharacterHeight(DefaultFont), 1e-3);

	FScopedCulture Japanese("ja-JP");
	const FString Sentence = "言語を選択してください";
	const float Char = FSlateFontMeasure::Get().Measure("言", DefaultFont).X;
	Layout.Update(Sentence, DefaultFont, Char * 4.5f, 1.0f);
	// The sentence has 11 characters. If all are as wide as the measured one, 4 fit into 4.5
	// widths, so at least three lines are needed.
	EXPECT_GE(Layout.GetLines().Num(), 3);
	for (const FTextLayoutLine& L : Layout.GetLines()) EXPECT_LE(L.Size.X, Char * 4.5f + 1e-3);
}

TEST(Text, ExplicitLineBreaksAndJustification)
{
	FSlateTextLayout Layout;
	// A wrap width of 0 means no wrapping here, so the line feed is the one break.
	Layout.Update("Left\nA much longer line", DefaultFont, 0.0f, 1.0f);
	ASSERT_EQ(Layout.GetLines().Num(), 2);
	const float Width = static_cast<float>(Layout.GetSize().X);
	Layout.Justify(ETextJustify::Center, Width);
	EXPECT_NEAR(Layout.GetLines()[0].Offset.X, (Width - Layout.GetLines()[0].Size.X) / 2, 1e-4);
	Layout.Justify(ETextJustify::Right, Width);
	EXPECT_NEAR(Layout.GetLines()[0].Offset.X + Layout.GetLines()[0].Size.X, Width, 1e-4);
	EXPECT_NEAR(Layout.GetLines()[1].Offset.X, 0.0, 1e-4);
}

TEST(Text, AnAutomaticallyWrappingTextWrapsAtItsWidthWithinTheSameFrame)
{
	FSlateTestKit Kit(FVector2D(600, 400));
	const float Word = FSlateFontMeasure::Get().Measure("Controls", DefaultFont).X;
	TSharedRef<STextBlock> Text =
		SNew(STextBlock).Text(FText::FromString("Controls Controls Controls")).Font(DefaultFont).AutoWrapText(true);
	// The outer box aligns left and top so that the inner one keeps its own width rather than
	// filling the window. One and a half words of width leave room for one word per line.
	Kit.SetContent(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(Word * 1.5f)[Text]]);
	Kit.Tick();
	EXPECT_EQ(Text->GetTextLayout().GetLines().Num(), 3);
	EXPECT_NEAR(Text->GetDesiredSize().Y, 3.0 * FSlateFontMeasure::Get().GetMaxCharacterHeight(DefaultFont), 1e-3);
	// A fixed wrap width below the allotted one wins.
	Text->SetWrapTextAt(1.0f);
	Kit.Tick();
	// A width of 1 is narrower than a word, yet the count stays at three: the text breaks at its
	// spaces and not inside a word.
	EXPECT_EQ(Text->GetTextLayout().GetLines().Num(), 3);
}
