// The menus' shipped content: the pause volume of M3_Main with the pause material on it,
// and the title logo texture read from its PNG file.
#include "../ShippedLevelTest.h"
#include "ContentTextures.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/Texture2D.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UI/ACT_PauseMenuManager.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// The part before the dot names the asset's place under the content folder and the part after it
// repeats the asset's own name. GetTextureFile answers an empty path when the two names differ.
const TCHAR* const LogoPath =
	TEXT("/Game/UI/PemmickUX/UIControls/MenuSettings/Tessarvane_firstpass_onblack.Tessarvane_firstpass_onblack");

class UIContentTest : public FShippedLevelTest
{
protected:
	UIContentTest() : FShippedLevelTest(nullptr) {}
};

// Brightness of a B, G, R, A texel of the logo.
int32 Brightness(const TArray<uint8>& Texels, int32 X, int32 Y, int32 Width)
{
	// Four bytes a texel, rows packed without padding: texel (5, 5) of a 990 wide picture starts
	// at byte (5 + 5 * 990) * 4 = 19820. Alpha is left out, so the sum runs from 0 to 765.
	const uint8* T = &Texels[(X + Y * Width) * 4];
	return T[0] + T[1] + T[2];
}
} // namespace

TEST_F(UIContentTest, PauseManagerFindsTheShippedVolumeAndMaterial)
{
	ASSERT_TRUE(StartMainLevel());
	TArray<AActor*> Tagged;
	UGameplayStatics::GetAllActorsWithTag(Kit.World(), FName(TEXT("PP_Pause")), Tagged);
	ASSERT_EQ(Tagged.Num(), 1);
	APostProcessVolume* Volume = Cast<APostProcessVolume>(Tagged[0]);
	ASSERT_NE(Volume, nullptr);

	// Spawning is all the test does to join the two: by the blendable check below, the manager has
	// to have found the tagged volume and put its material instance there.
	AACT_PauseMenuManager* Manager = Kit.Spawn<AACT_PauseMenuManager>();
	ASSERT_NE(Manager, nullptr);
	UMaterialInstanceConstant* Material = Cast<UMaterialInstanceConstant>(Manager->PauseMenuMaterial);
	ASSERT_NE(Material, nullptr);
	for (const TCHAR* Parameter : {TEXT("FillFactor"), TEXT("LineDirection")})
	{
		// Starts at a value other than the expected 0, so a lookup that leaves it untouched fails
		// the second check as well.
		float Value = -1.0f;
		EXPECT_TRUE(Material->GetScalarParameterValue(FName(Parameter), Value)) << Parameter;
		EXPECT_EQ(Value, 0.0f) << Parameter;
	}
	ASSERT_EQ(Volume->Settings.WeightedBlendables.Array.Num(), 1);
	// The same object, not an equal one: parameters set on the manager's instance then show
	// through the volume.
	EXPECT_EQ(Volume->Settings.WeightedBlendables.Array[0].Object, Manager->GetPauseMaterialInstance());
	EXPECT_FALSE(Kit.LogContains(TEXT("Could not")));

	Manager->OpenPauseEffect();
	// Eight steps of 0.125 s add up to exactly one second, with no rounding in the sum, and the
	// fill has to be halfway by then.
	for (int32 i = 0; i < 8; ++i) Step(0.125f);
	float Fill = -1.0f;
	ASSERT_TRUE(Manager->GetPauseMaterialInstance()->GetScalarParameterValue(FName(TEXT("FillFactor")), Fill));
	EXPECT_FLOAT_EQ(Fill, 0.5f);
}

TEST_F(UIContentTest, LogoTextureLoadsFromItsPngAtTheLogoSize)
{
	UTexture2D* Logo = LoadObject<UTexture2D>(nullptr, LogoPath);
	ASSERT_NE(Logo, nullptr);
	EXPECT_EQ(Logo->GetName(), TEXT("Tessarvane_firstpass_onblack"));
	EXPECT_EQ(Logo->GetSizeX(), 990);
	EXPECT_EQ(Logo->GetSizeY(), 604);
	EXPECT_EQ(Logo->GetPixelFormat(), PF_B8G8R8A8);
	EXPECT_NE(Logo->GetResource(), nullptr);
	// Loading again answers the object already made.
	EXPECT_EQ(LoadObject<UTexture2D>(nullptr, LogoPath), Logo);

	// Lettering across the middle over a dark, opaque ground.
	const TArray<uint8>& Texels = Logo->GetPlatformData()->Mips[0].BulkData.GetData();
	// Has to hold before the indexing below, which reads up to the last of these 2391840 bytes.
	ASSERT_EQ(Texels.Num(), 990 * 604 * 4);
	EXPECT_LT(Brightness(Texels, 5, 5, 990), 90);
	// Over 600 of 765 is an average above 200 a channel; more than 100 of the row's 990 texels
	// must reach it.
	int32 BrightInBand = 0;
	for (int32 X = 0; X < 990; ++X)
		if (Brightness(Texels, X, 250, 990) > 600) ++BrightInBand;
	EXPECT_GT(BrightInBand, 100);
	// Alpha is the fourth byte of each texel. FAIL leaves the test at the first bad one.
	for (int32 I = 3; I < Texels.Num(); I += 4)
		if (Texels[I] != 255) FAIL() << "the logo has a transparent texel";
}

TEST(ContentTextures, ObjectPathsNameFilesOnlyInsideTheContentFolder)
{
	const FString Dir = TEXT("/content");
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* File;
	};
	// An accepted path loses "/Game" and the name after the dot and gains ".png"; an empty file
	// stands for a refusal.
	const FCase Cases[] = {
		{TEXT("/Game/UI/Logo.Logo"), TEXT("/content/UI/Logo.png")},
		{TEXT("/Game/A/B-2/C_3.C_3"), TEXT("/content/A/B-2/C_3.png")},
		{TEXT("/Game/UI/Logo.Other"), TEXT("")},
		{TEXT("/Game/UI/Logo"), TEXT("")},
		{TEXT("/Game/../etc/passwd.passwd"), TEXT("")},
		{TEXT("/Game/UI/../../x.x"), TEXT("")},
		{TEXT("/Game//x.x"), TEXT("")},
		{TEXT("/Engine/UI/Logo.Logo"), TEXT("")},
		{TEXT("/Game/UI/Lo go.Lo go"), TEXT("")},
		{TEXT("/Game/UI/Lo\\go.Lo\\go"), TEXT("")},
		{TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(FContentTextures::GetTextureFile(Dir, Case.Path), FString(Case.File)) << Case.Path;
}

TEST(ContentTextures, ABrokenPngIsReportedAndLoadsAsNothing)
{
	std::string Root = (std::filesystem::temp_directory_path() / "tv-textures-XXXXXX").string();
	// mkdtemp writes the folder's real name over the six X's in Root, so the paths below can only
	// be built after it.
	ASSERT_NE(::mkdtemp(Root.data()), nullptr);
	std::filesystem::create_directories(Root + "/UI");
	// The stream is a temporary, closed at the end of the statement, so the bytes are on disk
	// before the load.
	std::ofstream(Root + "/UI/Broken.png", std::ios::binary) << std::string(64, 'B');
	const FString Dir(Root);
	FLogCapture::Get().Clear();

	EXPECT_EQ(FContentTextures::LoadTexture(Dir, TEXT("/Game/UI/Broken.Broken")), nullptr);
	bool bReported = false;
	for (const FLogLine& Line : FLogCapture::Get().GetLines())
		if (Line.Verbosity == ELogVerbosity::Error && Line.Message.Contains(Dir / TEXT("UI/Broken.png"))) bReported = true;
	EXPECT_TRUE(bReported);

	// Drops the error of the broken file, so the count below shows that a missing file is passed
	// over without a line.
	FLogCapture::Get().Clear();
	EXPECT_EQ(FContentTextures::LoadTexture(Dir, TEXT("/Game/UI/Missing.Missing")), nullptr);
	EXPECT_EQ(FLogCapture::Get().Num(), 0);
	std::error_code Ignored;
	std::filesystem::remove_all(Root, Ignored);
}
