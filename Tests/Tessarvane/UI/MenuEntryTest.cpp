/*
 * Pins what a menu row, a menu page and a settings block hold right after default construction,
 * and what happens to a row's callables and options when it is copied or moved. Each test builds
 * its own objects, so no state is shared and the tests may run in any order. A row that sets only
 * its label relies on these defaults for everything else, so changing one changes such rows too.
 */
#include "UI/MenuController/MenuEntry.h"
#include "UI/MenuController/MenuSettings.h"

#include <gtest/gtest.h>

TEST(MenuEntry, ARowThatOnlySetsALabelIsAPlainCentredConfirmRow)
{
	FMenuEntry Row;
	Row.Label = NSLOCTEXT("TessarvaneMenu", "Start", "Start");

	EXPECT_FALSE(Row.bIsValueRow);
	EXPECT_FALSE(Row.bLocked);
	EXPECT_EQ(Row.FontSize, 24);
	EXPECT_EQ(Row.SoundSwitch, FName(TEXT("Set_Switch_UI_Confirm")));
	EXPECT_EQ(Row.SoundSwitch.ToString(), TEXT("Set_Switch_UI_Confirm"));
	// HAlign_Fill and ETextJustify::Center, held in four bytes each.
	EXPECT_EQ(static_cast<int>(Row.HorizontalAlignment), 0);
	EXPECT_EQ(static_cast<int>(Row.TextJustification), 1);
	EXPECT_EQ(sizeof(Row.HorizontalAlignment), 4u);
	EXPECT_EQ(sizeof(Row.TextJustification), 4u);
	// An unset callable tests as false, which lets code holding a row check a handler before
	// calling it.
	EXPECT_FALSE(Row.OnActivate);
	EXPECT_FALSE(Row.OnValueChanged);
	EXPECT_FALSE(Row.OnOptionChanged);
	EXPECT_EQ(Row.Label.ToString(), TEXT("Start"));
}

TEST(MenuEntry, ValueFieldsStartAsAHalfWaySliderOverZeroToOne)
{
	const FMenuEntry Row;
	EXPECT_EQ(Row.ValueKind, EMenuValueKind::Slider);
	EXPECT_EQ(Row.Min, 0.0f);
	EXPECT_EQ(Row.Max, 1.0f);
	EXPECT_EQ(Row.Value, 0.5f);
	EXPECT_EQ(Row.Step, 0.1f);
	EXPECT_TRUE(Row.Options.IsEmpty());
	EXPECT_TRUE(Row.ValueText.IsEmpty());
	EXPECT_TRUE(Row.Label.IsEmpty());
	EXPECT_EQ(sizeof(EMenuValueKind), 1u);
	// The numbers are pinned along with the names, so inserting or reordering an enumerator fails
	// here.
	EXPECT_EQ(static_cast<uint8>(EMenuValueKind::Toggle), 1);
	EXPECT_EQ(static_cast<uint8>(EMenuValueKind::OptionList), 2);
	EXPECT_EQ(static_cast<uint8>(EMenuValueKind::DisplayOnly), 3);
}

TEST(MenuEntry, CopiesKeepTheirCallablesAndMovesTakeTheOptions)
{
	int32 Activations = 0;
	float LastValue = -1.0f;
	FMenuEntry Row;
	Row.bIsValueRow = true;
	Row.ValueKind = EMenuValueKind::OptionList;
	Row.Options = {NSLOCTEXT("TessarvaneMenu", "Lang_English", "English"),
	               NSLOCTEXT("TessarvaneMenu", "Lang_Latvian", "Latviesu")};
	Row.OnActivate = [&Activations] { ++Activations; };
	Row.OnValueChanged = [&LastValue](float V) { LastValue = V; };

	// Both rows' callables capture the same locals by reference, so one call through each row
	// brings the shared counter to 2.
	const FMenuEntry Copy = Row;
	Copy.OnActivate();
	Row.OnActivate();
	Copy.OnValueChanged(0.25f);
	EXPECT_EQ(Activations, 2);
	EXPECT_EQ(LastValue, 0.25f);
	ASSERT_EQ(Copy.Options.Num(), 2);
	EXPECT_EQ(Copy.Options[1].ToString(), TEXT("Latviesu"));

	const FMenuEntry Moved = MoveTemp(Row);
	EXPECT_EQ(Moved.Options.Num(), 2);
	// Reading the moved-from row is deliberate: its option list and its callable must both be
	// empty, not left as second copies.
	EXPECT_TRUE(Row.Options.IsEmpty());
	EXPECT_FALSE(Row.OnActivate);
	Moved.OnActivate();
	EXPECT_EQ(Activations, 3);
}

TEST(MenuEntry, APageStartsWithoutIdRowsOrBackAndFocusesItsFirstRow)
{
	const FMenuPage Page;
	EXPECT_TRUE(Page.Id.IsNone());
	EXPECT_TRUE(Page.Rows.IsEmpty());
	EXPECT_FALSE(Page.bHasBack);
	EXPECT_EQ(Page.DefaultFocus, 0);
}

TEST(MenuSettings, EveryStartBeginsWithEnglishFullVolumesAndBothCameraSwitchesOff)
{
	// Nothing of the block is stored: each run starts from a block made like this one.
	const FMenuSettings Fresh;
	EXPECT_EQ(Fresh.LanguageIndex, 0);
	EXPECT_EQ(Fresh.MasterVolume, 100.0f);
	EXPECT_EQ(Fresh.SfxVolume, 100.0f);
	EXPECT_EQ(Fresh.MusicVolume, 100.0f);
	EXPECT_EQ(Fresh.AmbienceVolume, 100.0f);
	EXPECT_EQ(Fresh.CameraSensitivity, 50.0f);
	EXPECT_FALSE(Fresh.bInvertControls);
	EXPECT_FALSE(Fresh.bLookAroundCamera);
	EXPECT_FALSE(Fresh.bGraphicsStateRead);
	EXPECT_FALSE(Fresh.bFullscreen);
	EXPECT_FALSE(Fresh.bBorderless);
	EXPECT_FALSE(Fresh.bVSync);
	// The index starts at 1 while the list is empty, so it names no entry until the list holds at
	// least two.
	EXPECT_EQ(Fresh.ResolutionIndex, 1);
	EXPECT_TRUE(Fresh.Resolutions.IsEmpty());
}
