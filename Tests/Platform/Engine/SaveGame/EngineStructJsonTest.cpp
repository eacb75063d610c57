// The JSON converter on records with engine structures as members, shaped like the
// game's preset and camera settings files.
#include "JsonObjectConverter.h"
#include "JsonPropertyConverter.h"
#include "SaveGameTestTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using TvJson::FJson;

namespace
{
std::string KeyList(const FJson& Object)
{
	std::string Keys;
	// A space follows each key, including the last, so the expected strings end in one. The keys
	// come in the order the object stores them, which lets the tests check order as well as
	// spelling.
	for (auto It = Object.begin(); It != Object.end(); ++It) Keys += It.key() + " ";
	return Keys;
}
}

TEST(EngineStructJson, PresetKeysAndNestedMembersHaveTheirFileSpelling)
{
	FSaveTestPreset Preset;
	// Set to a value that must not reach the file: the key is missing from the list below, and the
	// copy read back has it false.
	Preset._loaded = true;
	Preset._lightDirection = FRotator(-30.0, 45.0, 0.0);
	Preset.d_lightColor = FColor(10, 20, 30, 255);
	FString Text;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(FSaveTestPreset::StaticStruct(), &Preset, Text, 0, 0, 0,
	                                                            nullptr, true));
	const FJson J = FJson::parse(Text.ToStdString());
	// Tint becomes tint and ContextID becomes contextId, while names that start with an underscore
	// or a small letter stay as they are.
	EXPECT_EQ(KeyList(J), "_lightDirection d_intensityScale d_lightColor a_rayleighExp tint offset cameraFOV contextId ");
	EXPECT_EQ(KeyList(J["_lightDirection"]), "pitch yaw roll ");
	EXPECT_EQ(J["_lightDirection"], FJson::parse(R"({"pitch": -30.0, "yaw": 45.0, "roll": 0.0})"));
	// FColor is written blue first, unlike the linear colour below, which starts with red.
	EXPECT_EQ(KeyList(J["d_lightColor"]), "b g r a ");
	EXPECT_EQ(J["d_lightColor"], FJson::parse(R"({"b": 30, "g": 20, "r": 10, "a": 255})"));
	EXPECT_TRUE(J["d_lightColor"]["b"].is_number_integer());
	EXPECT_EQ(KeyList(J["tint"]), "r g b a ");
	EXPECT_EQ(KeyList(J["offset"]), "x y z ");
	EXPECT_EQ(J["a_rayleighExp"], FJson(8.0));

	FSaveTestPreset Back;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Back));
	EXPECT_EQ(Back._lightDirection, Preset._lightDirection);
	EXPECT_EQ(Back.d_lightColor, Preset.d_lightColor);
	EXPECT_EQ(Back.Tint, Preset.Tint);
	EXPECT_EQ(Back.Offset, Preset.Offset);
	EXPECT_FALSE(Back._loaded);
}

TEST(EngineStructJson, OneUpperCaseMemberFillsOneFieldAndTheRestKeepDefaults)
{
	FSaveTestPreset Preset;
	// Keys are matched without regard to case when reading.
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct("{\n\t\"CAMERAFOV\": 90\n}", &Preset));
	EXPECT_EQ(Preset.CameraFOV, 90.0);
	EXPECT_EQ(Preset.a_rayleighExp, 8.0f);
	EXPECT_EQ(Preset.Tint, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	EXPECT_EQ(Preset.ContextID, 0);

	// A nested object that lacks members keeps the nested field's other values.
	Preset._lightDirection = FRotator(1.0, 2.0, 3.0);
	// Only yaw is given, so pitch 1 and roll 3 must survive from the value set above.
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"_LIGHTDIRECTION": {"Yaw": 90}, "contextid": 4})", &Preset));
	EXPECT_EQ(Preset._lightDirection, FRotator(1.0, 90.0, 3.0));
	EXPECT_EQ(Preset.ContextID, 4);
}

TEST(EngineStructJson, ColourChannelOutOfRangeStopsAfterTheEarlierFields)
{
	// Fields are filled in the order of the struct, not of the text. The direction and intensity
	// are therefore stored before 300 fails the 0 to 255 range, while a_rayleighExp, first in the
	// text, is never reached.
	FSaveTestPreset Preset;
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(
		R"({"a_rayleighExp": 1, "d_lightColor": {"b": 1, "r": 300}, "d_intensityScale": 2,
		    "_lightDirection": {"pitch": 5, "yaw": 6, "roll": 7}})",
		&Preset));
	EXPECT_EQ(Preset._lightDirection, FRotator(5.0, 6.0, 7.0));
	EXPECT_EQ(Preset.d_intensityScale, 2.0f);
	// The colour is not half filled: the valid b of 1 is not stored either.
	EXPECT_EQ(Preset.d_lightColor, FColor(0, 0, 0, 0));
	EXPECT_EQ(Preset.a_rayleighExp, 8.0f);
}
