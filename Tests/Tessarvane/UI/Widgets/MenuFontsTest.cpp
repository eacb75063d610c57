// The menu fonts: one asset per culture, cached until released, the two descriptions made
// from it, and text that the culture's face lacks drawn from the fallback faces.
#include "Engine/Font.h"
#include "Fonts/FontFace.h"
#include "Fonts/TextShaper.h"
#include "Internationalization/Internationalization.h"
#include "MenuWidgetsTestSupport.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

using namespace MenuWidgetsTesting;

namespace
{
// Follows a culture name to an asset path, from there to a loaded font, and on to the font
// descriptions and shaped glyphs that use it. The current culture and the cached font are shared
// by the whole process, so the fixture resets both around its tests. Changing the culture does not
// replace a cached font, which is why a test that switches must release before it asks again.
const FString JapaneseFont = "/Game/UI/DoviUI/NotoSansJP-Regular_Font.NotoSansJP-Regular_Font";
const FString ChineseFont = "/Game/UI/DoviUI/NotoSansSC-VariableFont_wght_Font.NotoSansSC-VariableFont_wght_Font";
const FString NotoSansFont = "/Game/UI/DoviUI/NotoSans-Regular_Font.NotoSans-Regular_Font";
const FString TrirongFont = "/Game/UI/DoviUI/Trirong-Regular_Font.Trirong-Regular_Font";

class MenuFonts : public ::testing::Test
{
protected:
	// Other tests make menu fonts without releasing them, so the cache may be filled when a test
	// here starts.
	void SetUp() override
	{
		RegisterMenuFonts();
		ReleaseCultureMenuFont();
	}
	// Leaves an empty cache and English behind, so that tests run later get the Trirong font
	// whatever culture was used here.
	void TearDown() override
	{
		ReleaseCultureMenuFont();
		FInternationalization::Get().SetCurrentCulture("en");
	}
	// A failed ASSERT leaves only this helper; the test goes on with the culture it had.
	static void UseCulture(const FString& Name)
	{
		FInternationalization::Get().RegisterCulture(Name);
		ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(Name)) << *Name;
	}
};
}

TEST_F(MenuFonts, EachCultureNameChoosesItsAssetIgnoringCaseAndEveryOtherTakesTrirong)
{
	struct FCase
	{
		const char* Culture;
		const FString* Asset;
	};
	// Whole names are compared, not prefixes: "ja" without a region and "zh-Hant" both fall
	// through to Trirong, as does an empty name.
	const FCase Cases[] = {
		{"ja-JP", &JapaneseFont}, {"JA-jp", &JapaneseFont}, {"zh-Hans", &ChineseFont}, {"ZH-HANS", &ChineseFont},
		{"ru-RU", &NotoSansFont}, {"lv-LV", &NotoSansFont}, {"en", &TrirongFont},        {"en-US", &TrirongFont},
		{"zh-Hant", &TrirongFont}, {"ja", &TrirongFont},      {"", &TrirongFont},
	};
	for (const FCase& C : Cases) EXPECT_EQ(GetMenuFontPathForCulture(C.Culture), *C.Asset) << C.Culture;
}

TEST_F(MenuFonts, TheCurrentCulturesFontIsLoadedOnceRootedAndKeptUntilReleased)
{
	UseCulture("ja-JP");
	UFont* Japanese = GetCultureMenuFont();
	ASSERT_NE(Japanese, nullptr);
	EXPECT_EQ(Japanese, LoadObject<UFont>(nullptr, *JapaneseFont));
	EXPECT_EQ(Japanese->FaceIndex, 0);
	// Rooting keeps the garbage collector from destroying a font that the cache alone may be
	// holding.
	EXPECT_TRUE(Japanese->IsRooted());

	// A language change alone keeps the cached font ...
	UseCulture("zh-hans");
	EXPECT_EQ(GetCultureMenuFont(), Japanese);
	// ... until it is released; then the next use loads the new culture's.
	ReleaseCultureMenuFont();
	// Unrooting does not destroy the font by itself; the pointer can still be read as long as no
	// garbage collection has run in between.
	EXPECT_FALSE(Japanese->IsRooted());
	UFont* Chinese = GetCultureMenuFont();
	ASSERT_NE(Chinese, nullptr);
	EXPECT_EQ(Chinese, LoadObject<UFont>(nullptr, *ChineseFont));
	// The face index selects one face of a font collection: 0 for the Japanese asset, 2 for the
	// Chinese one.
	EXPECT_EQ(Chinese->FaceIndex, 2);
	EXPECT_EQ(MakeMenuFont(24).FontObject.Get(), Chinese);
	// Releasing twice is harmless.
	ReleaseCultureMenuFont();
	ReleaseCultureMenuFont();
	EXPECT_FALSE(Chinese->IsRooted());
}

TEST_F(MenuFonts, AFontThatDoesNotLoadGivesDescriptionsWithoutAFontAndIsTriedAgain)
{
	const FString Culture = "lv-LV";
	UseCulture(Culture);
	// The asset goes missing, then comes back.
	const FString Path = GetMenuFontPathForCulture(Culture);
	// Registering null under the path makes the load fail.
	RegisterAsset(Path, nullptr);
	EXPECT_EQ(GetCultureMenuFont(), nullptr);
	EXPECT_FALSE(MakeMenuFont(24).HasValidFont());
	UFont* Font = UFont::CreateFontAsset("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0, "fonts-noto-core");
	RegisterAsset(Path, Font);
	// No release comes before this call, so a failed load must not be cached as a result.
	EXPECT_EQ(GetCultureMenuFont(), Font);
}

TEST_F(MenuFonts, TheTwoDescriptionsCarryTheSizeAndTheirOutlines)
{
	const FSlateFontInfo Menu = MakeMenuFont(24);
	EXPECT_EQ(Menu.FontObject.Get(), GetCultureMenuFont());
	EXPECT_EQ(Menu.Size, 24.0f);
	EXPECT_EQ(Menu.TypefaceFontName, NAME_None);
	// The outline is 4 wide here and 3 in the disabled description below, and the colours differ
	// as well, so the two cannot be swapped unnoticed.
	EXPECT_EQ(Menu.OutlineSettings.OutlineSize, 4);
	EXPECT_TRUE(Menu.OutlineSettings.bSeparateFillAlpha);
	EXPECT_EQ(Menu.OutlineSettings.OutlineColor, FLinearColor(1.0f, 0.871367f, 0.701102f, 0.25f));
	EXPECT_FALSE(Menu.OutlineSettings.bMiteredCorners);
	EXPECT_FALSE(Menu.OutlineSettings.bApplyOutlineToDropShadows);
	EXPECT_FALSE(Menu.OutlineSettings.OutlineMaterial.IsValid());

	const FSlateFontInfo Locked = MakeMenuFontDisabled(22);
	EXPECT_EQ(Locked.FontObject.Get(), GetCultureMenuFont());
	EXPECT_EQ(Locked.Size, 22.0f);
	EXPECT_EQ(Locked.OutlineSettings.OutlineSize, 3);
	EXPECT_TRUE(Locked.OutlineSettings.bSeparateFillAlpha);
	EXPECT_EQ(Locked.OutlineSettings.OutlineColor, FLinearColor(0.27f, 0.27f, 0.27f, 0.3f));
}

TEST_F(MenuFonts, TextTheCulturesFaceLacksComesFromTheFallbackFacesWithoutMissingGlyphs)
{
	struct FCase
	{
		const char* Culture;
		const char* Text;
		// The file every glyph of a CJK character comes from, and of the Latin ones.
		const char* CjkFile;
		// Used for every glyph that is neither CJK nor a space, so in the Russian case it names
		// the file for the Cyrillic letters.
		const char* LatinFile;
	};
	const FCase Cases[] = {
		// English menus in the Trirong stand-in meet a Japanese chapter name.
		{"en", "Start \xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\x88", "NotoSansCJK-Regular.ttc", "NotoSerif-Regular.ttf"},
		// The Japanese face carries Latin letters itself.
		{"ja-JP", "Start \xE6\x97\xA5\xE6\x9C\xAC", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Regular.ttc"},
		// Russian in Noto Sans, with Chinese from the CJK face.
		{"ru-RU", "\xD0\x9F\xD1\x83\xD1\x81\xD0\xBA \xE4\xB8\xAD\xE6\x96\x87", "NotoSansCJK-Regular.ttc", "NotoSans-Regular.ttf"},
	};
	for (const FCase& C : Cases)
	{
		// Has to come before the next shaping: a font cached for the previous case would survive
		// the culture change.
		ReleaseCultureMenuFont();
		UseCulture(C.Culture);
		const TSharedRef<const FShapedText> Shaped = FTextShaper::Get().ShapeLine(C.Text, MakeMenuFont(24), 1.0f);
		ASSERT_FALSE(Shaped->Glyphs.IsEmpty()) << C.Culture;
		EXPECT_GT(Shaped->Width, 0.0f);
		for (const FShapedGlyph& Glyph : Shaped->Glyphs)
		{
			ASSERT_NE(Glyph.Face, nullptr);
			// Glyph index 0 is the font's missing-glyph box, so this fails when no face had the
			// character.
			EXPECT_NE(Glyph.GlyphIndex, 0u) << C.Culture << " at byte " << Glyph.Cluster;
			// Cluster is a byte offset into the UTF-8 text. The CJK characters here start with
			// 0xE3, 0xE4 or 0xE6, the Cyrillic ones with 0xD0 or 0xD1. The cast is needed because
			// a signed char would make these bytes negative.
			const bool bCjk = static_cast<uint8>(C.Text[Glyph.Cluster]) >= 0xE0;
			const bool bSpace = C.Text[Glyph.Cluster] == ' ';
			// Spaces are let off the file check only; the missing-glyph check above still covers
			// them.
			if (bSpace) continue;
			EXPECT_TRUE(Glyph.Face->GetFilename().EndsWith(bCjk ? C.CjkFile : C.LatinFile))
				<< C.Culture << " byte " << Glyph.Cluster << ": " << *Glyph.Face->GetFilename();
		}
	}
}
