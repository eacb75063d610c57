/*
 * Checks the conversion between reflected structs or objects and JSON text in both directions.
 * Small helpers at the top parse text, collect keys in document order, fill a record with awkward
 * values and compare two records bit for bit. Most tests write a struct to text and inspect the
 * parsed result, or read text into a struct and look at which fields changed. Reading changes the
 * target in place, so what a field held before the call is part of what is checked. Conversion
 * follows the order of the struct's fields, not of the text, and that decides what is already
 * stored when a value fails.
 */
#include "JsonObjectConverter.h"
#include "JsonPropertyConverter.h"
#include "ReflectionTestTypes.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>

using TvJson::FJson;

namespace
{
// A text that does not parse is recorded as a failure, but the caller goes on with whatever J
// holds. ASSERT_TRUE cannot be used here, because it returns without a value and so needs a void
// function.
FJson Parse(const FString& Text)
{
	FJson J;
	EXPECT_TRUE(TvJson::ParseText(Text, J)) << *Text;
	return J;
}

// Relies on FJson iterating in document order. With a type that sorts its keys, "bEnabled" would
// come before "fieldOfView" and the field-order tests could not work.
TArray<FString> KeysOf(const FJson& Object)
{
	TArray<FString> Keys;
	for (auto It = Object.begin(); It != Object.end(); ++It) Keys.Add(FString(It.key()));
	return Keys;
}

// Goes through the written text on purpose: a caller thus also checks that the converter's output
// is parseable JSON.
template <typename T>
FJson WriteToJson(const T& Value)
{
	FString Text;
	EXPECT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Value, Text));
	return Parse(Text);
}

// Comparing bits tells 0.0f from -0.0f, which == calls equal, and lets a NaN match itself. The
// copy through memcpy avoids reading a float through an integer pointer, which the language leaves
// undefined.
uint32 FloatBits(float F)
{
	uint32 Bits = 0;
	std::memcpy(&Bits, &F, sizeof(F));
	return Bits;
}

uint64 DoubleBits(double D)
{
	uint64 Bits = 0;
	std::memcpy(&Bits, &D, sizeof(D));
	return Bits;
}

// Picks values that the defaults would not produce by chance, so a field lost on the way shows up
// in ExpectSameRecord.
FTestRecord FilledRecord()
{
	FTestRecord R;
	R.FieldOfView = 0.1f;
	R.bEnabled = false;
	R.Mood = ETestMood::ANGRY;
	R.Slide = TestSliding::Slow;
	// 2147483648 does not fit in a 32-bit int, so the smallest int32 is spelled as a subtraction.
	R.Numbers = {-2147483647 - 1, 0, 2147483647};
	FTestInner A;
	A.Count = -4;
	// Holds characters that JSON must escape, plus a two-byte UTF-8 character. The space after
	// \xB7 also ends the escape: an "e" directly behind it would be taken as another hex digit.
	A.Label = TEXT("quote \" backslash \\ tab \t line\n \xC2\xB7 end");
	FTestInner B;
	B.Count = 9;
	B.Label = TEXT("");
	R.Inners = {A, B};
	R.Moods = {ETestMood::ANGRY, ETestMood::CALM};
	R.Scores.Add(TEXT("Alpha"), 1);
	R.Scores.Add(TEXT("beta"), -2);
	R.Tag = FName(TEXT("Level_M3_Main"));
	R.ID = TEXT("Русский");
	// Lands two steps above the double nearest to 0.1, at about 0.10000000000000003. That takes 17
	// significant digits to write, so a writer that stopped at 15 would give back plain 0.1.
	R.Precise = 0.1 + 1e-17 * 3;
	// The largest uint32, which a detour through a signed 32-bit integer would turn into -1.
	R.Mask = 4294967295u;
	R.Hidden = 99;
	return R;
}

// Leaves out Hidden, which the conversion does not carry. The function is void so that it can use
// ASSERT; a failed ASSERT leaves only this helper, and the calling test continues.
void ExpectSameRecord(const FTestRecord& A, const FTestRecord& B)
{
	EXPECT_EQ(FloatBits(A.FieldOfView), FloatBits(B.FieldOfView));
	EXPECT_EQ(A.bEnabled, B.bEnabled);
	EXPECT_EQ(A.Mood, B.Mood);
	EXPECT_EQ(A.Slide.GetValue(), B.Slide.GetValue());
	EXPECT_EQ(A.Numbers, B.Numbers);
	EXPECT_EQ(A.Inners, B.Inners);
	// With equal counts and no duplicates in a set, finding each element of A in B proves the sets
	// equal without relying on their order.
	ASSERT_EQ(A.Moods.Num(), B.Moods.Num());
	for (ETestMood M : A.Moods) EXPECT_TRUE(B.Moods.Contains(M));
	ASSERT_EQ(A.Scores.Num(), B.Scores.Num());
	for (const auto& Pair : A.Scores)
	{
		const int32* Found = B.Scores.Find(Pair.Key);
		// Must stop here on a missing key, since the next line dereferences the result.
		ASSERT_NE(Found, nullptr) << *Pair.Key;
		EXPECT_EQ(*Found, Pair.Value);
	}
	// Plain == on names and strings ignores letter case, so a change from "Level" to "level" would
	// slip through without the explicit case-sensitive comparison.
	EXPECT_TRUE(A.Tag.IsEqual(B.Tag, ESearchCase::CaseSensitive));
	EXPECT_TRUE(A.ID.Equals(B.ID, ESearchCase::CaseSensitive));
	EXPECT_EQ(DoubleBits(A.Precise), DoubleBits(B.Precise));
	EXPECT_EQ(A.Mask, B.Mask);
}
}

// Covers both steps of the naming rule. "UserIDList" first becomes "userIDList" and then
// "userIdList", while "bEnabled" already starts with a small letter and keeps its prefix.
TEST(JsonObjectConverter, StandardizeCaseLowersTheFirstLetterAndWritesIdForID)
{
	struct FCase
	{
		const char* In;
		const char* Out;
	};
	const FCase Cases[] = {
		{"CameraFOV", "cameraFOV"},         {"CameraDistance", "cameraDistance"},
		{"ContextOverrideIndex", "contextOverrideIndex"},
		{"a_rayleighExp", "a_rayleighExp"}, {"_lightDirection", "_lightDirection"},
		{"Pitch", "pitch"},                 {"B", "b"},
		{"ContextID", "contextId"},         {"UserIDList", "userIdList"},
		// The first letter is lowered before "ID" is looked for.
		{"ID", "iD"},                       {"IDCard", "iDCard"},
		{"bEnabled", "bEnabled"},           {"", ""},
	};
	for (const FCase& Case : Cases)
	{
		const FString Out = FJsonObjectConverter::StandardizeCase(Case.In);
		// With == this test would pass even if nothing were converted, because "CameraFOV" equals
		// "cameraFOV" when case is ignored.
		EXPECT_TRUE(Out.Equals(Case.Out, ESearchCase::CaseSensitive)) << Case.In << " -> " << *Out;
	}
}

TEST(JsonObjectConverter, WritesTabIndentedMembersInFieldOrder)
{
	FTestInner Inner;
	FString Text;
	// The arguments after Text are the check flags, the skip flags, the indent, the export
	// callback and whether to write line breaks and tabs.
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(FTestInner::StaticStruct(), &Inner, Text, 0, 0, 0,
	                                                            nullptr, true));
	EXPECT_TRUE(Text.Equals("{\n\t\"count\": 3,\n\t\"label\": \"inner\"\n}", ESearchCase::CaseSensitive)) << *Text;

	// Text still holds the first result. The exact match below shows that a write replaces the
	// string and does not append to it.
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Inner, Text, 0, 0, 0, nullptr, false));
	EXPECT_TRUE(Text.Equals("{\"count\":3,\"label\":\"inner\"}", ESearchCase::CaseSensitive)) << *Text;

	// Indent shifts every line after the first, for text embedded one level deeper.
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Inner, Text, 0, 0, 1));
	// With an indent of 1 the members get 1 + 1 = 2 tabs and the closing brace 1, while the
	// opening brace stays where the surrounding text put it.
	EXPECT_TRUE(Text.Equals("{\n\t\t\"count\": 3,\n\t\t\"label\": \"inner\"\n\t}", ESearchCase::CaseSensitive)) << *Text;

	const FJson J = WriteToJson(FTestRecord());
	const TArray<FString> Expected = {"fieldOfView", "bEnabled", "mood", "slide", "numbers", "inners",
	                                  "moods",       "scores",   "tag",  "iD",    "precise", "mask"};
	const TArray<FString> Keys = KeysOf(J);
	// Equal lengths are required first, because the loop indexes both arrays with the same i.
	ASSERT_EQ(Keys.Num(), Expected.Num());
	for (int32 i = 0; i < Keys.Num(); ++i) EXPECT_TRUE(Keys[i].Equals(Expected[i], ESearchCase::CaseSensitive)) << *Keys[i];
	// Numbers compare by value here, so it makes no difference whether the text says 75 or 75.0.
	EXPECT_EQ(J["fieldOfView"], FJson(75.0));
	EXPECT_EQ(J["bEnabled"], FJson(true));
	EXPECT_EQ(J["mood"], FJson("HAPPY"));
	EXPECT_EQ(J["slide"], FJson("Fast"));
	EXPECT_EQ(J["numbers"], FJson::array());
	EXPECT_EQ(J["scores"], FJson::object());
	EXPECT_EQ(J["mask"], FJson(0u));
	// No name is written "None" and reads back as no name.
	EXPECT_EQ(J["tag"], FJson("None"));
	FTestRecord Back;
	// Starts from another name, so that an empty tag afterwards proves that "None" was read and
	// not merely that the default survived.
	Back.Tag = FName(TEXT("Something"));
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(FString(J.dump()), &Back));
	EXPECT_TRUE(Back.Tag.IsNone());
}

TEST(JsonObjectConverter, EngineStructsNestAsObjectsWithTheirFieldNames)
{
	// These fractions are exact in binary, which allows the comparison with parsed JSON to be
	// exact too.
	const FJson Rot = WriteToJson(FRotator(10.5, -20.25, 30.0));
	// The parentheses around the array keep the commas of its braced list from being taken as
	// separators between macro arguments.
	EXPECT_EQ(KeysOf(Rot), (TArray<FString>{"pitch", "yaw", "roll"}));
	EXPECT_EQ(Rot, FJson::parse(R"({"pitch": 10.5, "yaw": -20.25, "roll": 30.0})"));

	// Bytes held B, G, R, A: that is the member order of the object.
	const FJson Col = WriteToJson(FColor(1, 2, 3, 4));
	EXPECT_EQ(KeysOf(Col), (TArray<FString>{"b", "g", "r", "a"}));
	EXPECT_EQ(Col, FJson::parse(R"({"b": 3, "g": 2, "r": 1, "a": 4})"));

	const FJson Lin = WriteToJson(FLinearColor(0.5f, 0.25f, 1.0f, 0.0f));
	EXPECT_EQ(KeysOf(Lin), (TArray<FString>{"r", "g", "b", "a"}));
	const FJson Vec = WriteToJson(FVector(1.0, 2.0, 3.0));
	EXPECT_EQ(KeysOf(Vec), (TArray<FString>{"x", "y", "z"}));

	FRotator Back(0.0, 0.0, 0.0);
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"PITCH": 1.5, "Yaw": -2, "roll": 3})", &Back));
	EXPECT_EQ(Back, FRotator(1.5, -2.0, 3.0));
	FColor BackColor;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"R": 200, "g": 100, "B": 50, "a": 255})", &BackColor));
	EXPECT_EQ(BackColor, FColor(200, 100, 50, 255));
	// A colour channel is one byte. 256 and -1 are refused and not wrapped round to 0 and 255.
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"r": 256})", &BackColor));
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"r": -1})", &BackColor));
}

TEST(JsonObjectConverter, EveryFieldRoundTrips)
{
	const FTestRecord Source = FilledRecord();
	FString Text;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Source, Text));
	const FJson J = Parse(Text);
	EXPECT_FALSE(J.contains("hidden"));
	EXPECT_EQ(J["mood"], FJson("ANGRY"));
	EXPECT_EQ(J["moods"], FJson::parse(R"(["ANGRY", "CALM"])"));
	// Map keys are data and are written as they are: "Alpha" keeps its capital, although a field
	// of that name would be written "alpha".
	EXPECT_EQ(J["scores"], FJson::parse(R"({"Alpha": 1, "beta": -2})"));
	EXPECT_EQ(J["inners"][0]["count"], FJson(-4));
	EXPECT_EQ(J["tag"], FJson("Level_M3_Main"));

	FTestRecord Back;
	// Differs from the 99 in Source, so the last check shows both that Hidden was not carried over
	// and that reading did not reset it.
	Back.Hidden = 5;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Back));
	ExpectSameRecord(Source, Back);
	EXPECT_EQ(Back.Hidden, 5);
}

TEST(JsonObjectConverter, NumbersReadBackBitForBit)
{
	// Edge values of the float range. 16777217 is 2^24 + 1, which a float cannot hold, so the
	// literal itself becomes 16777216 before it is written. The negative zero is why the
	// comparison below goes by bits.
	const float Floats[] = {0.1f,
	                        1.0f / 3.0f,
	                        16777217.0f,
	                        std::numeric_limits<float>::denorm_min(),
	                        std::numeric_limits<float>::min(),
	                        std::numeric_limits<float>::max(),
	                        -std::numeric_limits<float>::max(),
	                        -0.0f};
	// 9007199254740993 is 2^53 + 1 and rounds to the even neighbour ending in 992. 5e-324 is the
	// smallest positive double, and the value after it is the largest finite one.
	const double Doubles[] = {0.1, 1.0 / 3.0, 9007199254740993.0, 5e-324, 1.7976931348623157e308, -123456.789e-200};
	for (size_t i = 0; i < std::size(Floats); ++i)
	{
		FTestRecord R;
		R.FieldOfView = Floats[i];
		// There are more floats than doubles, so the index wraps: the last two floats are paired
		// with 0.1 and 1/3 again.
		R.Precise = Doubles[i % std::size(Doubles)];
		FString Text;
		ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(R, Text));
		FTestRecord Back;
		ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Back)) << *Text;
		EXPECT_EQ(FloatBits(Back.FieldOfView), FloatBits(R.FieldOfView)) << *Text;
		EXPECT_EQ(DoubleBits(Back.Precise), DoubleBits(R.Precise)) << *Text;
	}
}

// JSON has no number literal for NaN or the infinities, so they are written as strings, which a
// floating-point field accepts on the way back.
TEST(JsonObjectConverter, NonFiniteNumbersTravelAsStrings)
{
	FTestRecord R;
	R.FieldOfView = std::numeric_limits<float>::quiet_NaN();
	R.Precise = -std::numeric_limits<double>::infinity();
	const FJson J = WriteToJson(R);
	EXPECT_EQ(J["fieldOfView"], FJson("NaN"));
	EXPECT_EQ(J["precise"], FJson("-Infinity"));

	FTestRecord Back;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(FString(J.dump()), &Back));
	// A NaN is unequal to itself, so this needs isnan. The infinity below needs the extra
	// comparison because isinf does not tell the sign.
	EXPECT_TRUE(std::isnan(Back.FieldOfView));
	EXPECT_TRUE(std::isinf(Back.Precise) && Back.Precise < 0);
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"precise": "Infinity"})", &Back));
	EXPECT_TRUE(std::isinf(Back.Precise) && Back.Precise > 0);
}

// The freedom in letter case reaches beyond member names: "angry" finds ANGRY and "NORMAL" finds
// Normal. Text values such as the "x" for ID are kept exactly as given.
TEST(JsonObjectConverter, KeysMatchInAnyLetterCase)
{
	FTestRecord R;
	const char* Text = R"({"FIELDOFVIEW": 90, "benabled": false, "MOOD": "angry", "Slide": "NORMAL", "id": "x",
	                      "Inners": [{"COUNT": 5, "LaBeL": "y"}]})";
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &R));
	EXPECT_EQ(R.FieldOfView, 90.0f);
	EXPECT_FALSE(R.bEnabled);
	EXPECT_EQ(R.Mood, ETestMood::ANGRY);
	EXPECT_EQ(R.Slide.GetValue(), TestSliding::Normal);
	EXPECT_TRUE(R.ID.Equals("x", ESearchCase::CaseSensitive));
	ASSERT_EQ(R.Inners.Num(), 1);
	EXPECT_EQ(R.Inners[0].Count, 5);
	EXPECT_TRUE(R.Inners[0].Label.Equals("y", ESearchCase::CaseSensitive));

	// The written form reads back, "iD" included.
	FTestRecord Source;
	Source.ID = TEXT("written");
	FString Written;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Source, Written));
	FTestRecord Back;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Written, &Back));
	EXPECT_TRUE(Back.ID.Equals("written", ESearchCase::CaseSensitive));

	// Several members for one field: the last one wins.
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"fieldOfView": 1, "FIELDOFVIEW": 2})", &R));
	EXPECT_EQ(R.FieldOfView, 2.0f);
}

// Reading overlays the given members on what the struct already holds. Anything the text does not
// mention is left as it was.
TEST(JsonObjectConverter, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored)
{
	FTestRecord R;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(
		R"({"precise": 2.5, "nope": 1, "deeper": {"x": [1, 2]}, "inners": [{"label": "only label"}, {}]})", &R));
	const FTestRecord Defaults;
	EXPECT_EQ(R.Precise, 2.5);
	EXPECT_EQ(R.FieldOfView, Defaults.FieldOfView);
	EXPECT_EQ(R.bEnabled, Defaults.bEnabled);
	EXPECT_EQ(R.Mood, Defaults.Mood);
	EXPECT_EQ(R.Slide.GetValue(), Defaults.Slide.GetValue());
	EXPECT_EQ(R.Mask, Defaults.Mask);
	// Elements start from their defaults (Count 3, Label "inner").
	ASSERT_EQ(R.Inners.Num(), 2);
	EXPECT_EQ(R.Inners[0].Count, 3);
	EXPECT_TRUE(R.Inners[0].Label.Equals("only label", ESearchCase::CaseSensitive));
	// An empty object still adds an element; it just has nothing to change in it.
	EXPECT_EQ(R.Inners[1], FTestInner());

	// R has 2.5 from the previous read. An empty object succeeds and leaves that value, showing
	// that a read does not first put the struct back to its defaults.
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct("{}", &R));
	EXPECT_EQ(R.Precise, 2.5);

	// Strict reading wants every field.
	FTestInner Inner;
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"count": 4})", &Inner, 0, 0, true));
	// The strict read failed for want of "label", yet the count it had already converted stays:
	// failure does not undo earlier fields.
	EXPECT_EQ(Inner.Count, 4);
	EXPECT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"count": 4, "label": "z"})", &Inner, 0, 0, true));
}

// The reader takes strict JSON with a single object at the top. Comments, single quotes, a comma
// before the closing brace and bytes that are not UTF-8 are refused.
TEST(JsonObjectConverter, TextThatIsNotOneObjectIsRejected)
{
	const char* Cases[] = {"",
	                       "   ",
	                       "[]",
	                       "42",
	                       "\"text\"",
	                       "null",
	                       "{",
	                       R"({"fieldOfView": 1})  trailing",
	                       R"({"fieldOfView": 1}{})",
	                       "{'fieldOfView': 1}",
	                       R"({"fieldOfView": 1,})",
	                       R"({"fieldOfView": 1 /* comment */})",
	                       "{\"id\": \"\xFF\xFE\"}"};
	for (const char* Text : Cases)
	{
		FTestRecord R;
		EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &R)) << Text;
		// Syntax is settled before fields are converted. In the case that ends in ",}" the member
		// itself is well formed, yet its 1 does not reach the record, which keeps the default 75.
		EXPECT_EQ(R.FieldOfView, 75.0f) << Text;
	}
	FTestRecord R;
	// White space on both sides of the object is allowed.
	EXPECT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(" \n\t{\"fieldOfView\": 1}\n ", &R));
	EXPECT_EQ(R.FieldOfView, 1.0f);
}

TEST(JsonObjectConverter, BadValueStopsButEarlierFieldsStayConverted)
{
	// FieldOfView comes first and Mask last of the record's fields; each case puts a bad
	// value into a field in between.
	struct FCase
	{
		const char* Member;
	};
	// Each case fails for its type or its range, not its syntax. 2147483648 is one above the
	// largest int32, 1.5e10 is a whole number far beyond it, and "EOther::CALM" has a known
	// enumerator behind the wrong enumeration name.
	const FCase Cases[] = {
		{R"("bEnabled": "maybe")"},
		{R"("bEnabled": null)"},
		{R"("mood": "SLEEPY")"},
		{R"("mood": "EOther::CALM")"},
		{R"("mood": 256)"},
		{R"("mood": [0])"},
		{R"("slide": "Sideways")"},
		{R"("numbers": 5)"},
		{R"("numbers": [1, "x"])"},
		{R"("numbers": [1, 2147483648])"},
		{R"("numbers": [1.5e10])"},
		{R"("inners": {"count": 1})"},
		{R"("inners": [{"count": "abc"}])"},
		{R"("inners": [{"count": 1}, 7])"},
		{R"("moods": ["CALM", "NOPE"])"},
		{R"("moods": {"CALM": 1})"},
		{R"("scores": [1])"},
		{R"("scores": {"a": "b"})"},
		{R"("scores": {"a": {}})"},
		{R"("tag": null)"},
		{R"("tag": ["a"])"},
		{R"("iD": {"text": 1})"},
		{R"("precise": "abc")"},
		{R"("precise": true)"},
	};
	for (const FCase& Case : Cases)
	{
		// The text deliberately reverses the field order. FieldOfView is still converted although
		// it stands last, and Mask is not reached although it stands first, so the position in the
		// text does not matter.
		const FString Text = FString::Printf(R"({"mask": 5, %s, "fieldOfView": 12})", Case.Member);
		// Starts from filled containers, so that one emptied or half replaced by a failed read
		// would be noticed.
		FTestRecord R = FilledRecord();
		const FTestRecord Before = R;
		EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &R)) << *Text;
		EXPECT_EQ(R.FieldOfView, 12.0f) << *Text;
		EXPECT_EQ(R.Mask, Before.Mask) << *Text;
		// The failing field keeps what it had.
		R.FieldOfView = Before.FieldOfView;
		// FieldOfView has just been put back, so the remaining fields can be compared in one go.
		// For [1, "x"] this means that Numbers still has its three old values and not a lone 1.
		ExpectSameRecord(Before, R);
	}
}

// Mask is unsigned with 32 bits, so negative values fail along with those above 4294967295.
// Quoting makes no difference: "-3" is read as a number and then refused, and -0.5e1 is simply -5.
TEST(JsonObjectConverter, IntegersOutOfRangeDoNotFit)
{
	const char* Bad[] = {"-1", "4294967296", "1e10", "-0.5e1", "\"-3\"", "\"nan\"", "\"Infinity\""};
	for (const char* Value : Bad)
	{
		FTestRecord R;
		const FString Text = FString::Printf(R"({"precise": 7, "mask": %s})", Value);
		EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &R)) << *Text;
		// Precise comes before Mask in the record, so its 7 is stored before the bad value stops
		// the read.
		EXPECT_EQ(R.Precise, 7.0) << *Text;
		EXPECT_EQ(R.Mask, 0u) << *Text;
	}
	FTestRecord R;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"mask": 4294967295})", &R));
	EXPECT_EQ(R.Mask, 4294967295u);
	FTestRecord Floaty;
	// The largest float is about 3.4e38. A value beyond it fails instead of turning into infinity.
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"fieldOfView": 1e39})", &Floaty));
	EXPECT_EQ(Floaty.FieldOfView, 75.0f);
}

TEST(JsonObjectConverter, NumbersAndTextsAreCoercedAsDocumented)
{
	struct FIntCase
	{
		const char* Json;
		int32 Expected;
	};
	// Fractions are cut toward zero; strings holding numbers are read as those numbers.
	const FIntCase IntCases[] = {{"7", 7},           {"7.9", 7},          {"-7.9", -7}, {"\"12\"", 12},
	                             {"\"1e2\"", 100},   {"2147483647", 2147483647},        {"-2147483648", -2147483647 - 1},
	                             {"1.0e3", 1000},    {"-0.0", 0}};
	for (const FIntCase& Case : IntCases)
	{
		FTestInner Inner;
		const FString Text = FString::Printf(R"({"count": %s})", Case.Json);
		ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Inner)) << *Text;
		EXPECT_EQ(Inner.Count, Case.Expected) << *Text;
	}

	// One text of this kind reaches four target types at once: a float, a bool, an enumeration and
	// a string.
	struct FMixedCase
	{
		const char* Json;
		float Fov;
		bool bEnabled;
		ETestMood Mood;
		const char* ID;
	};
	// Shows the looser forms: a bool takes a number, where 2 counts as true, or the word "FALSE";
	// an enumeration takes a number, digits in a string or a qualified name; a string takes the
	// text of a number or bool, so 12 becomes "12".
	const FMixedCase Cases[] = {
		{R"({"fieldOfView": 3, "bEnabled": 0, "mood": 2, "iD": 12})", 3.0f, false, ETestMood::ANGRY, "12"},
		{R"({"fieldOfView": "2.5", "bEnabled": 2, "mood": "ETestMood::CALM", "iD": true})", 2.5f, true, ETestMood::CALM, "true"},
		{R"({"fieldOfView": -1e-3, "bEnabled": "FALSE", "mood": "1", "iD": 1.5})", -1e-3f, false, ETestMood::HAPPY, "1.5"},
	};
	for (const FMixedCase& Case : Cases)
	{
		FTestRecord R;
		ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Case.Json, &R)) << Case.Json;
		// Exact equality is intended: the text -1e-3 has to round to the same float as the literal
		// -1e-3f.
		EXPECT_EQ(R.FieldOfView, Case.Fov) << Case.Json;
		EXPECT_EQ(R.bEnabled, Case.bEnabled) << Case.Json;
		EXPECT_EQ(R.Mood, Case.Mood) << Case.Json;
		EXPECT_TRUE(R.ID.Equals(Case.ID, ESearchCase::CaseSensitive)) << Case.Json << " " << *R.ID;
	}

	// An enumeration value without an enumerator is written as its number and reads back.
	FTestRecord Odd;
	Odd.Mood = static_cast<ETestMood>(7);
	const FJson J = WriteToJson(Odd);
	EXPECT_EQ(J["mood"], FJson(7));
	FTestRecord Back;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(FString(J.dump()), &Back));
	EXPECT_EQ(static_cast<uint8>(Back.Mood), 7);
}

TEST(JsonObjectConverter, ContainersAreReplacedWholeAndMapKeysAreText)
{
	FTestRecord R = FilledRecord();
	// R starts with entries in all three containers. The counts below would be higher if the new
	// elements were merged with the old ones.
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(
		R"({"numbers": [], "moods": ["HAPPY", "happy", "CALM"], "scores": {"gamma": 3, "GAMMA": 4}})", &R));
	EXPECT_TRUE(R.Numbers.IsEmpty());
	// The set takes each value once; the map's keys compare without letter case, so the
	// later member replaces the earlier value.
	EXPECT_EQ(R.Moods.Num(), 2);
	EXPECT_TRUE(R.Moods.Contains(ETestMood::HAPPY));
	ASSERT_EQ(R.Scores.Num(), 1);
	EXPECT_EQ(*R.Scores.Find(TEXT("gamma")), 4);
}

TEST(JsonObjectConverter, CheckAndSkipFlagsChooseTheFields)
{
	const FTestRecord R = FilledRecord();
	FString Text;
	// Check flags keep the fields that carry the flag; 0 means no such demand. Skip flags then
	// take fields away, which is how "numbers" drops out of the second list.
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(FTestRecord::StaticStruct(), &R, Text,
	                                                            CPF_BlueprintVisible, 0));
	EXPECT_EQ(KeysOf(Parse(Text)), (TArray<FString>{"fieldOfView", "bEnabled", "mood", "slide", "numbers"}));
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(FTestRecord::StaticStruct(), &R, Text,
	                                                            CPF_BlueprintVisible, CPF_BlueprintReadOnly));
	EXPECT_EQ(KeysOf(Parse(Text)), (TArray<FString>{"fieldOfView", "bEnabled", "mood", "slide"}));

	// Reading leaves skipped fields alone, even with a value that would not fit.
	FTestRecord Back;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"fieldOfView": 5, "numbers": "bad", "mask": 3})",
	                                                            &Back, 0, CPF_BlueprintReadOnly));
	EXPECT_EQ(Back.FieldOfView, 5.0f);
	// Mask comes after Numbers in the record, so its 3 shows that the read passed over the
	// unsuitable "bad" and went on to the end.
	EXPECT_EQ(Back.Mask, 3u);
	EXPECT_TRUE(Back.Numbers.IsEmpty());
}

// An object is converted by passing its class as the definition and the object itself as the data.
// References to other objects travel as path names, which are looked up again when read.
TEST(JsonObjectConverter, ObjectsConvertThroughTheirClass)
{
	UTestObject* Object = NewObject<UTestObject>();
	// Kept alive to the end of the run: the asset table holds it.
	UTestObject* Target = NewObject<UTestObject>();
	RegisterAsset(TEXT("/Game/JsonTest/Target.Target"), Target);
	Object->Value = 21;
	UClass* Class = UTestObject::StaticClass();
	FObjectPropertyBase* Other = CastField<FObjectPropertyBase>(Class->FindPropertyByName(FName("Other")));
	ASSERT_NE(Other, nullptr);
	// Reads the field by reflection: the property first turns the object into the address of its
	// own slot and then fetches the reference from there.
	auto OtherOf = [Other](UObject* O) { return Other->GetObjectPropertyValue(Other->ContainerPtrToValuePtr<void>(O)); };
	Other->SetObjectPropertyValue(Other->ContainerPtrToValuePtr<void>(Object), Target);

	FString Text;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Class, Object, Text));
	const FJson J = Parse(Text);
	// Delegates are not data: only the value and the reference are written.
	EXPECT_EQ(KeysOf(J), (TArray<FString>{"value", "other"}));
	EXPECT_EQ(J["other"], FJson(Target->GetPathName().ToStdString()));

	UTestObject* Copy = NewObject<UTestObject>();
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"value": 21, "other": "/Game/JsonTest/Target.Target"})",
	                                                            Class, Copy));
	EXPECT_EQ(Copy->Value, 21);
	EXPECT_EQ(OtherOf(Copy), Target);

	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"other": null})", Class, Copy));
	EXPECT_EQ(OtherOf(Copy), nullptr);
	// A path that finds nothing reads as no object.
	Other->SetObjectPropertyValue(Other->ContainerPtrToValuePtr<void>(Copy), Target);
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"other": "/Engine/Transient.NoSuchObject"})", Class, Copy));
	// Copy held Target just before the call, so the null is the work of the read and not a
	// leftover.
	EXPECT_EQ(OtherOf(Copy), nullptr);
	// A path to an object of another class does not fit.
	Other->SetObjectPropertyValue(Other->ContainerPtrToValuePtr<void>(Copy), Target);
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"other": "/Script/TessarvaneTests.TestRecord"})", Class, Copy));
	// The refused path leaves the old reference in place, unlike a path that finds nothing, which
	// clears it.
	EXPECT_EQ(OtherOf(Copy), Target);
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"other": 5})", Class, Copy));

	// Target is left out here, because the asset table still refers to it.
	Object->ConditionalBeginDestroy();
	Copy->ConditionalBeginDestroy();
}

TEST(JsonObjectConverter, ExportCallbackMayWriteValuesItself)
{
	// An empty result hands the property back to the normal conversion. A returned string is taken
	// as JSON and not as text, so "custom" arrives as a nested object. The callback sees the
	// property's own name ID, while the key written is "iD".
	const FJsonObjectConverter::CustomExportCallback Callback = [](FProperty* Property, const void*) -> TOptional<FString>
	{
		if (Property->GetFName() == FName("ID")) return FString(R"({"custom": [1]})");
		return {};
	};
	FTestRecord R;
	FString Text;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(R, Text, 0, 0, 0, &Callback));
	const FJson J = Parse(Text);
	EXPECT_EQ(J["iD"], FJson::parse(R"({"custom": [1]})"));
	EXPECT_EQ(J["fieldOfView"], FJson(75.0));

	const FJsonObjectConverter::CustomExportCallback Broken = [](FProperty*, const void*) -> TOptional<FString>
	{ return FString("{not json"); };
	// Text from the callback that is not JSON makes the whole write fail.
	EXPECT_FALSE(FJsonObjectConverter::UStructToJsonObjectString(R, Text, 0, 0, 0, &Broken));
}

TEST(JsonObjectConverter, BrokenUtf8IsWrittenWithReplacementCharacters)
{
	FTestRecord R;
	// \xFF cannot occur in UTF-8, and \xC3 opens a two-byte character that is cut off. Each
	// becomes one U+FFFD, the bytes EF BF BD, so the four bytes here read back as eight.
	R.ID = FString(std::string("ok\xFF\xC3"));
	FString Text;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(R, Text));
	FTestRecord Back;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Back));
	EXPECT_TRUE(Back.ID.Equals("ok\xEF\xBF\xBD\xEF\xBF\xBD", ESearchCase::CaseSensitive)) << *Back.ID;
}

TEST(JsonObjectConverter, NullDefinitionOrDataIsRefused)
{
	FString Text = TEXT("unchanged");
	FTestRecord R;
	EXPECT_FALSE(FJsonObjectConverter::UStructToJsonObjectString(nullptr, &R, Text));
	EXPECT_FALSE(FJsonObjectConverter::UStructToJsonObjectString(FTestRecord::StaticStruct(), nullptr, Text));
	// A refused write leaves the caller's string alone.
	EXPECT_TRUE(Text.Equals("unchanged", ESearchCase::CaseSensitive));
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct("{}", nullptr, &R));
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct("{}", FTestRecord::StaticStruct(), nullptr));
}
