/*
 * Checks FText: where a text gets its display string, how translations and cultures are looked up,
 * and how texts are compared. Cultures and translations live in two process-wide singletons, so
 * the fixture puts back English and an empty translation table around each test. Most tests add a
 * translation, switch the culture, and then read a text, because the display string depends on the
 * culture at the time of reading. Texts made from plain strings or as culture invariant have no
 * key and stay outside this lookup.
 */
#include "Internationalization/Text.h"

#include <gtest/gtest.h>

namespace
{
// Registered cultures are not removed again; the tests depend just on the current culture and the
// translation table being reset.
class TextTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FInternationalization& I18n = FInternationalization::Get();
		// The plain language "ja" is left out on purpose: later tests use it as a translation
		// fallback and as a culture that cannot be selected.
		for (const TCHAR* Culture : {TEXT("zh-Hans"), TEXT("ja-JP"), TEXT("ms-MY"), TEXT("lv-LV"), TEXT("ru-RU")})
		{
			I18n.RegisterCulture(Culture);
		}
		ASSERT_TRUE(I18n.SetCurrentCulture(TEXT("en")));
		FTextLocalizationManager::Get().ClearTranslations();
	}
	void TearDown() override
	{
		FInternationalization::Get().SetCurrentCulture(TEXT("en"));
		FTextLocalizationManager::Get().ClearTranslations();
	}
};
}

// LOCTEXT takes its namespace from this macro, while NSLOCTEXT names its own.
#define LOCTEXT_NAMESPACE "TessarvaneMenu"

TEST_F(TextTest, LocalisedTextKeepsNamespaceKeyAndSource)
{
	const FText Back = LOCTEXT("Back", "Back");
	const FText Chapter = NSLOCTEXT("TessarvaneMenu", "Chapter2", "Chapter 2 Papa Knows the Way");
	EXPECT_EQ(FTextInspector::GetNamespace(Back), TOptional<FString>(FString(TEXT("TessarvaneMenu"))));
	// GetKey returns an optional; GetValue needs it to be set, which holds for a text made with a
	// key.
	EXPECT_STREQ(*FTextInspector::GetKey(Chapter).GetValue(), "Chapter2");
	EXPECT_STREQ(*FTextInspector::GetSourceString(Chapter), "Chapter 2 Papa Knows the Way");
	EXPECT_STREQ(*Chapter.ToString(), "Chapter 2 Papa Knows the Way");
	EXPECT_TRUE(Chapter.ShouldGatherForLocalization());
	EXPECT_FALSE(Chapter.IsCultureInvariant());
}

TEST_F(TextTest, TranslationFollowsTheCurrentCultureAndFallsBackToSource)
{
	FTextLocalizationManager::Get().AddTranslation(TEXT("ru-RU"), TEXT("TessarvaneMenu"), TEXT("Back"), TEXT("Назад"));
	// Stored under the bare language, this must be found when the culture is "ja-JP".
	FTextLocalizationManager::Get().AddTranslation(TEXT("ja"), TEXT("TessarvaneMenu"), TEXT("Back"), TEXT("戻る"));
	// Both texts are created once and reread after each switch, which shows that they do not keep
	// the string of the culture they were made in.
	const FText Back = LOCTEXT("Back", "Back");
	const FText Start = LOCTEXT("Start", "Start");

	struct FCase
	{
		const TCHAR* Culture;
		const char* BackText;
	};
	// The order goes from translated cultures back to untranslated ones, so a display string left
	// over from the previous culture would be noticed.
	const FCase Cases[] = {
		{TEXT("en"), "Back"},
		{TEXT("ru-RU"), "Назад"},
		{TEXT("ja-JP"), "戻る"},    // falls back to the language "ja"
		{TEXT("lv-LV"), "Back"},    // no translation: the source string
		{TEXT("zh-Hans"), "Back"},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(Case.Culture)) << Case.Culture;
		EXPECT_STREQ(*Back.ToString(), Case.BackText) << Case.Culture;
		EXPECT_STREQ(*Start.ToString(), "Start") << Case.Culture;
	}
}

TEST_F(TextTest, TranslationsMatchNamespaceAndKeyExactlyAndCultureIgnoringCase)
{
	FTextLocalizationManager& Loc = FTextLocalizationManager::Get();
	// The culture is spelled differently from the registered "ru-RU" and must still be found.
	Loc.AddTranslation(TEXT("RU-ru"), TEXT("TessarvaneMenu"), TEXT("Options"), TEXT("Настройки"));
	// The right key in another namespace must not serve the LOCTEXT for "Quit".
	Loc.AddTranslation(TEXT("ru-RU"), TEXT("OtherMenu"), TEXT("Quit"), TEXT("wrong namespace"));
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("ru-RU")));
	EXPECT_STREQ(*LOCTEXT("Options", "Options").ToString(), "Настройки");
	// The lowercase key finds no translation, so the source string "Options" is shown.
	EXPECT_STREQ(*LOCTEXT("options", "Options").ToString(), "Options");
	EXPECT_STREQ(*LOCTEXT("Quit", "Quit").ToString(), "Quit");

	Loc.AddTranslation(TEXT("ru-RU"), TEXT("TessarvaneMenu"), TEXT("Options"), TEXT("Опции")); // replaces
	EXPECT_STREQ(*LOCTEXT("Options", "Options").ToString(), "Опции");
}

TEST_F(TextTest, PlainTextsIgnoreTranslationsAndCulture)
{
	// Planted under an empty namespace and key, so that a plain text looked up as if its missing
	// identifiers were empty strings would show it.
	FTextLocalizationManager::Get().AddTranslation(TEXT("ru-RU"), TEXT(""), TEXT(""), TEXT("must not show"));
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("ru-RU")));
	const FText Binding = FText::AsCultureInvariant(TEXT("LT / RT"));
	const FText Resolution = FText::AsCultureInvariant(FString::Printf("%dx%d", 1920, 1080));
	const FText Plain = FText::FromString(TEXT("Save_1"));
	const FText FromName = FText::FromName(FName(TEXT("GameStartManager")));
	EXPECT_STREQ(*Binding.ToString(), "LT / RT");
	EXPECT_STREQ(*Resolution.ToString(), "1920x1080");
	EXPECT_STREQ(*Plain.ToString(), "Save_1");
	EXPECT_STREQ(*FromName.ToString(), "GameStartManager");
	EXPECT_TRUE(Binding.IsCultureInvariant());
	// Both kinds ignore translations, but just the one made with AsCultureInvariant reports itself
	// as invariant.
	EXPECT_FALSE(Plain.IsCultureInvariant());
	EXPECT_FALSE(FTextInspector::GetKey(Plain).IsSet());
	EXPECT_FALSE(FTextInspector::GetNamespace(Binding).IsSet());
}

TEST_F(TextTest, InvariantCopyOfALocalisedTextFreezesItsDisplayString)
{
	FTextLocalizationManager::Get().AddTranslation(TEXT("lv-LV"), TEXT("TessarvaneMenu"), TEXT("Back"), TEXT("Atpakaļ"));
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("lv-LV")));
	// The display string is taken now, under "lv-LV". Switching back to English must not bring
	// back the source text "Back".
	const FText Frozen = FText::AsCultureInvariant(LOCTEXT("Back", "Back"));
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("en")));
	EXPECT_STREQ(*Frozen.ToString(), "Atpakaļ");
}

TEST_F(TextTest, NonAsciiBytesAreKept)
{
	// Expects the source file to be UTF-8, so the literal and the text hold the same bytes.
	const char* Russian = "Русский";
	const FText Label = NSLOCTEXT("TessarvaneMenu", "Lang_Russian", "Русский");
	EXPECT_EQ(Label.ToString().ToStdString(), std::string(Russian));
	EXPECT_EQ(FText::FromString(TEXT("a · b")).ToString().ToStdString(), std::string("a \xC2\xB7 b"));
	EXPECT_EQ(FTextInspector::GetSourceString(Label).Len(), 14); // seven two-byte letters
}

TEST_F(TextTest, EmptyTexts)
{
	EXPECT_TRUE(FText().IsEmpty());
	EXPECT_TRUE(FText::GetEmpty().IsEmpty());
	EXPECT_TRUE(FText::FromString(FString()).IsEmpty());
	// A space is content for IsEmpty; IsEmptyOrWhitespace is the looser check.
	EXPECT_FALSE(FText::FromString(TEXT(" ")).IsEmpty());
	EXPECT_TRUE(FText::FromString(TEXT(" \t")).IsEmptyOrWhitespace());
	EXPECT_FALSE(LOCTEXT("Back", "Back").IsEmpty());
	EXPECT_STREQ(*FText().ToString(), "");
	// A translation to nothing makes the text empty in that culture.
	FTextLocalizationManager::Get().AddTranslation(TEXT("ms-MY"), TEXT("TessarvaneMenu"), TEXT("Blank"), TEXT(""));
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("ms-MY")));
	// An empty translation is not the same as a missing one, so the source "Not blank" must not
	// come back.
	EXPECT_TRUE(LOCTEXT("Blank", "Not blank").IsEmpty());
}

TEST_F(TextTest, ComparisonsUseDisplayStringsOrIdentity)
{
	// A and B show the same string, but just A has a namespace and key. EqualTo compares what is
	// shown, IdenticalTo the identity behind it.
	const FText A = LOCTEXT("Enabled", "Enabled");
	const FText B = FText::FromString(TEXT("Enabled"));
	const FText C = FText::FromString(TEXT("enabled"));
	EXPECT_TRUE(A.EqualTo(B));
	EXPECT_FALSE(B.EqualTo(C));
	EXPECT_TRUE(B.EqualToCaseIgnored(C));
	EXPECT_FALSE(A.IdenticalTo(B));
	// A separately made text with the same namespace and key is identical; the next line has the
	// same source under another key and is not.
	EXPECT_TRUE(A.IdenticalTo(LOCTEXT("Enabled", "Enabled")));
	EXPECT_FALSE(A.IdenticalTo(LOCTEXT("Disabled", "Enabled")));
	EXPECT_TRUE(FText().IdenticalTo(FText::GetEmpty()));
}

#undef LOCTEXT_NAMESPACE

TEST_F(TextTest, CultureNamesMatchIgnoringCaseAndKeepTheRegisteredSpelling)
{
	FInternationalization& I18n = FInternationalization::Get();
	EXPECT_TRUE(I18n.SetCurrentCulture(TEXT("zh-HANS")));
	// The registered spelling comes back, not the one passed in, so callers can compare names
	// exactly.
	EXPECT_STREQ(*I18n.GetCurrentCulture()->GetName(), "zh-Hans");
	EXPECT_TRUE(I18n.SetCurrentCulture(TEXT("EN")));
	EXPECT_STREQ(*I18n.GetCurrentCulture()->GetName(), "en");

	// Registering another spelling keeps the first one.
	EXPECT_STREQ(*I18n.RegisterCulture(TEXT("RU-ru"))->GetName(), "ru-RU");
	EXPECT_STREQ(*I18n.GetCulture(TEXT("ru-ru"))->GetName(), "ru-RU");
}

TEST_F(TextTest, UnknownCultureIsRefusedAndLeavesTheCurrentOne)
{
	FInternationalization& I18n = FInternationalization::Get();
	ASSERT_TRUE(I18n.SetCurrentCulture(TEXT("ja-JP")));
	// Matching ignores case but nothing else: an underscore does not stand for a hyphen, and "ja"
	// does not select "ja-JP" although translations do fall back to the language.
	for (const TCHAR* Bad : {TEXT("xx-YY"), TEXT(""), TEXT("ja_JP"), TEXT("ja")})
	{
		EXPECT_FALSE(I18n.SetCurrentCulture(Bad)) << Bad;
		EXPECT_STREQ(*I18n.GetCurrentCulture()->GetName(), "ja-JP");
	}
	// An unknown culture gives an invalid pointer, so a caller must check it before asking for the
	// name.
	EXPECT_FALSE(I18n.GetCulture(TEXT("xx-YY")).IsValid());
	EXPECT_FALSE(I18n.RegisterCulture(TEXT("")).IsValid());
}

// Uses TEST without the fixture, because its SetUp would select "en" itself and hide the real
// default.
TEST(TextDefaultTest, DefaultCultureIsEnglish)
{
	// Under ctest every test has a process of its own; run together, the other tests put
	// the culture back to "en" when they end.
	EXPECT_STREQ(*FInternationalization::Get().GetCurrentCulture()->GetName(), "en");
	EXPECT_TRUE(FInternationalization::Get().GetRegisteredCultureNames().Contains(FString(TEXT("en"))));
}
