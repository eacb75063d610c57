// The menu font assets name faces of Debian's font packages.
#include "ContentScripts.h"
#include "Engine/Font.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(FontAssetsContent, EachMenuFontLoadsAsTheFaceItStandsFor)
{
	FTessarvaneContent::Start();
	struct FCase
	{
		const TCHAR* Path;
		const char* File;
		int32 Face;
	};
	const FCase Cases[] = {
		{TEXT("/Game/UI/DoviUI/NotoSansJP-Regular_Font.NotoSansJP-Regular_Font"), "NotoSansCJK-Regular.ttc", 0},
		{TEXT("/Game/UI/DoviUI/NotoSansSC-VariableFont_wght_Font.NotoSansSC-VariableFont_wght_Font"), "NotoSansCJK-Regular.ttc", 2},
		{TEXT("/Game/UI/DoviUI/NotoSans-Regular_Font.NotoSans-Regular_Font"), "NotoSans-Regular.ttf", 0},
		// Trirong is not packaged; Noto Serif stands in for it.
		{TEXT("/Game/UI/DoviUI/Trirong-Regular_Font.Trirong-Regular_Font"), "NotoSerif-Regular.ttf", 0},
	};
	for (const FCase& C : Cases)
	{
		UFont* Font = LoadObject<UFont>(nullptr, C.Path);
		ASSERT_NE(Font, nullptr) << C.Path;
		FString File;
		int32 Face = -1;
		ASSERT_TRUE(Font->GetFontFace(File, Face)) << C.Path;
		EXPECT_TRUE(File.EndsWith(C.File)) << *File;
		EXPECT_EQ(Face, C.Face);
		// Loaded once: the same asset the next time.
		EXPECT_EQ(LoadObject<UFont>(nullptr, C.Path), Font);
	}
	EXPECT_EQ(LoadObject<UFont>(nullptr, TEXT("/Game/UI/DoviUI/Nope_Font.Nope_Font")), nullptr);
	FTessarvaneContent::Stop();
}
