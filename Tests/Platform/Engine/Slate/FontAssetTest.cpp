// Font assets and the text system: faces by file, the default font, missing files.
#include "Engine/Font.h"
#include "Fonts/FontFace.h"
#include "Fonts/FontFaceLibrary.h"
#include "Fonts/SlateFontInfo.h"
#include "Fonts/TextShaper.h"
#include "Logging/LogMacros.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
const FString NotoSerif = "/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf";

const FFontFace* FirstFace(const FSlateFontInfo& Font, const char* Text)
{
	const TSharedRef<const FShapedText> S = FTextShaper::Get().ShapeLine(Text, Font, 1.0f);
	return S->Glyphs.IsEmpty() ? nullptr : S->Glyphs[0].Face;
}
}

TEST(FontAsset, TextInAFontAssetIsShapedFromItsFileAndFace)
{
	UFont* Font = UFont::CreateFontAsset(NotoSerif, 0, "fonts-noto-core");
	ASSERT_NE(Font, nullptr) << "fonts-noto-core is not installed";
	FString File;
	int32 Face = -1;
	ASSERT_TRUE(Font->GetFontFace(File, Face));
	EXPECT_EQ(File, NotoSerif);
	EXPECT_EQ(Face, 0);
	const FFontFace* Used = FirstFace(FSlateFontInfo(Font, 24.0f), "Options");
	ASSERT_NE(Used, nullptr);
	EXPECT_EQ(Used->GetFilename(), NotoSerif);
	EXPECT_EQ(Used->GetFamilyName(), FString("Noto Serif"));
	Font->ConditionalBeginDestroy();
}

TEST(FontAsset, RunsAreCachedByTheFileNotByTheAsset)
{
	UFont* A = UFont::CreateFontAsset(NotoSerif, 0, "fonts-noto-core");
	ASSERT_NE(A, nullptr);
	FTextShaper::Get().ShapeLine("Audio", FSlateFontInfo(A, 20.0f), 1.0f);
	A->ConditionalBeginDestroy();
	// Another asset naming the same face (it may even get the old one's address).
	UFont* B = UFont::CreateFontAsset(NotoSerif, 0, "fonts-noto-core");
	const int64 Shapings = FTextShaper::Get().GetRunShapingCount();
	FTextShaper::Get().ShapeLine("Audio", FSlateFontInfo(B, 20.0f), 1.0f);
	EXPECT_EQ(FTextShaper::Get().GetRunShapingCount(), Shapings);
	B->ConditionalBeginDestroy();
}

TEST(FontAsset, AMissingFileIsAClearErrorAndTextFallsBackToTheDefaultFont)
{
	FLogCapture::Get().Clear();
	EXPECT_EQ(UFont::CreateFontAsset("/usr/share/fonts/none/Trirong-Regular.ttf", 0, "fonts-trirong"), nullptr);
	bool bLogged = false;
	for (const FLogLine& L : FLogCapture::Get().GetLines())
		if (L.Verbosity == ELogVerbosity::Error && L.Message.Contains("Trirong-Regular.ttf") && L.Message.Contains("fonts-trirong"))
			bLogged = true;
	EXPECT_TRUE(bLogged);

	// An asset whose file went away, and no asset at all, both draw with the default face.
	UFont* Gone = UFont::CreateFontAsset(NotoSerif, 0, "fonts-noto-core");
	ASSERT_NE(Gone, nullptr);
	Gone->FontFilename = "/usr/share/fonts/none/Gone.ttf";
	const FFontFace* Default = FFontFaceLibrary::Get().GetDefaultFace();
	EXPECT_EQ(FirstFace(FSlateFontInfo(Gone, 24.0f), "Back"), Default);
	EXPECT_EQ(FirstFace(FSlateFontInfo(nullptr, 24.0f), "Back"), Default);
	Gone->ConditionalBeginDestroy();
}

TEST(FontAsset, AFontDescriptionKeepsItsAssetWhileItHoldsIt)
{
	UFont* Font = UFont::CreateFontAsset(NotoSerif, 0, "fonts-noto-core");
	ASSERT_NE(Font, nullptr);
	const TWeakObjectPtr<UFont> Weak(Font);
	auto Info = std::make_unique<FSlateFontInfo>(Font, 24.0f);
	FSlateFontInfo Copy = *Info;
	CollectGarbage();
	ASSERT_TRUE(Weak.IsValid());
	// Each description holds it on its own, and none takes over the root set.
	Info.reset();
	CollectGarbage();
	ASSERT_TRUE(Weak.IsValid());
	EXPECT_FALSE(Font->IsRooted());
	// One rooted by its owner stays rooted when a description lets go of it.
	Font->AddToRoot();
	Copy = FSlateFontInfo();
	CollectGarbage();
	ASSERT_TRUE(Weak.IsValid());
	EXPECT_TRUE(Font->IsRooted());
	Font->RemoveFromRoot();
	// A destroyed asset reads as no asset.
	FSlateFontInfo Held(Font, 24.0f);
	Font->ConditionalBeginDestroy();
	EXPECT_FALSE(Held.HasValidFont());
	// Held by nothing, it goes with the next collection.
	CollectGarbage();
	EXPECT_TRUE(Weak.IsStale());
}
