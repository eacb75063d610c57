/*
 * Checks the shared list of timed on-screen messages: Add appends an entry or replaces one by key,
 * Tick counts the remaining time down and removes what has expired, and GetMessages and FindByKey
 * read the result. Add also writes to the log unless told not to, so the fixture clears both the
 * message list and FLogCapture around each test. Time passes only through the values handed to
 * Tick, so no test waits on a clock.
 */
#include "Logging/OnScreenMessages.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class OnScreenMessagesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FLogCapture::Get().SetEchoToTerminal(false);
		FLogCapture::Get().Clear();
		FOnScreenMessages::Get().Clear();
	}
	void TearDown() override
	{
		FOnScreenMessages::Get().Clear();
		FLogCapture::Get().Clear();
		FLogCapture::Get().SetEchoToTerminal(true);
	}
	// Returns the texts in stored order, so one comparison checks both which messages survive and
	// where they stand.
	static TArray<FString> Texts()
	{
		TArray<FString> Out;
		for (const FOnScreenMessage& M : FOnScreenMessages::Get().GetMessages()) Out.Add(M.Text);
		return Out;
	}
};

const FOnScreenMessageColor Yellow(1.0f, 1.0f, 0.0f, 1.0f);
const FOnScreenMessageColor Red(1.0f, 0.0f, 0.0f, 1.0f);
const FOnScreenMessageColor Blue(0.0f, 0.66f, 1.0f, 1.0f);
}

TEST_F(OnScreenMessagesTest, MessageKeepsTextColourAndDurationAndIsLogged)
{
	FOnScreenMessages::Get().Add(-1, 10.0f, Red, TEXT("Error: CameraContexts: Could not find player pawn."));
	const TArray<FOnScreenMessage> Messages = FOnScreenMessages::Get().GetMessages();
	ASSERT_EQ(Messages.Num(), 1);
	EXPECT_EQ(Messages[0].Key, -1);
	EXPECT_STREQ(*Messages[0].Text, "Error: CameraContexts: Could not find player pawn.");
	EXPECT_EQ(Messages[0].Color, Red);
	EXPECT_EQ(Messages[0].Duration, 10.0f);
	// Until the first Tick the remaining time equals the full duration.
	EXPECT_EQ(Messages[0].TimeRemaining, 10.0f);

	const TArray<FString> Lines = FLogCapture::Get().GetFormattedLines();
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_STREQ(*Lines[0], "[LogBlueprintUserMessages] Display: Error: CameraContexts: Could not find player pawn.");
}

TEST_F(OnScreenMessagesTest, CallerMayLogByItself)
{
	// The four-argument call in the previous test logs by default; passing false leaves the log
	// empty while the message still enters the list.
	FOnScreenMessages::Get().Add(-1, 2.0f, Blue, TEXT("screen only"), /*bAlsoLog=*/false);
	EXPECT_EQ(FOnScreenMessages::Get().Num(), 1);
	EXPECT_EQ(FLogCapture::Get().Num(), 0);
}

TEST_F(OnScreenMessagesTest, NegativeKeysAppendAndKeysReplaceInPlace)
{
	FOnScreenMessages& Screen = FOnScreenMessages::Get();
	Screen.Add(-1, 2.0f, Blue, TEXT("a"));
	Screen.Add(-1, 2.0f, Blue, TEXT("a")); // same text, no key: a second entry
	Screen.Add(7, 2.0f, Blue, TEXT("keyed"));
	Screen.Add(-5, 2.0f, Blue, TEXT("b"));
	// This leaves 0.5 on the first four entries, so a replacement that inherited the old time
	// would be told apart from one that starts afresh at 10.
	Screen.Tick(1.5f);
	Screen.Add(7, 10.0f, Yellow, TEXT("replaced"));
	Screen.Add(8, 1.0f, Yellow, TEXT("other key"));

	// Key 7 keeps its place at index 2 although it was added again after "b"; the unseen key 8
	// goes to the end.
	EXPECT_EQ(Texts(), (TArray<FString>{TEXT("a"), TEXT("a"), TEXT("replaced"), TEXT("b"), TEXT("other key")}));
	FOnScreenMessage Keyed;
	ASSERT_TRUE(Screen.FindByKey(7, Keyed));
	EXPECT_EQ(Keyed.Color, Yellow);
	EXPECT_EQ(Keyed.TimeRemaining, 10.0f); // the replacement starts its full time
	EXPECT_EQ(Screen.GetMessages()[3].Key, -1); // any negative key is stored as "none"
	// Three entries are stored with -1, yet none can be looked up by it.
	EXPECT_FALSE(Screen.FindByKey(-1, Keyed));
	EXPECT_FALSE(Screen.FindByKey(9, Keyed));
}

TEST_F(OnScreenMessagesTest, TickExpiresMessagesWhoseTimeRanOut)
{
	FOnScreenMessages& Screen = FOnScreenMessages::Get();
	Screen.Add(-1, 2.0f, Blue, TEXT("two"));
	Screen.Add(-1, 10.0f, Red, TEXT("ten"));
	Screen.Add(-1, 0.0f, Red, TEXT("one frame"));
	Screen.Add(-1, -3.0f, Red, TEXT("negative"));
	Screen.Add(-1, std::numeric_limits<float>::quiet_NaN(), Red, TEXT("nan"));
	// Add accepts zero, negative and NaN durations; such entries last until the next Tick, which
	// removes all three.
	EXPECT_EQ(Screen.Num(), 5);

	Screen.Tick(1.0f);
	EXPECT_EQ(Texts(), (TArray<FString>{TEXT("two"), TEXT("ten")}));
	Screen.Tick(0.99f);
	EXPECT_EQ(Texts(), (TArray<FString>{TEXT("two"), TEXT("ten")}));
	// The steps 1.0, 0.99 and 0.01 add up to the full 2.0, so the message goes when its time is
	// used up and not a step earlier.
	Screen.Tick(0.01f);
	EXPECT_EQ(Texts(), (TArray<FString>{TEXT("ten")}));
	// "ten" has about 8 left, so a step of 9 overshoots and still removes it.
	Screen.Tick(9.0f);
	EXPECT_EQ(Screen.Num(), 0);
}

TEST_F(OnScreenMessagesTest, BadFrameTimesDoNotEatIntoMessages)
{
	FOnScreenMessages& Screen = FOnScreenMessages::Get();
	Screen.Add(-1, 2.0f, Blue, TEXT("kept"));
	Screen.Add(-1, std::numeric_limits<float>::infinity(), Blue, TEXT("forever"));
	Screen.Tick(std::numeric_limits<float>::quiet_NaN());
	Screen.Tick(-5.0f);
	// If these steps were applied, -5 would lengthen "kept" to 7, and infinity would end it and
	// turn the endless message's time into NaN.
	Screen.Tick(std::numeric_limits<float>::infinity());
	ASSERT_EQ(Screen.Num(), 2);
	EXPECT_EQ(Screen.GetMessages()[0].TimeRemaining, 2.0f);
	// A large finite step still counts: it ends "kept", while infinity minus a finite number stays
	// infinite.
	Screen.Tick(1.0e6f);
	EXPECT_EQ(Texts(), (TArray<FString>{TEXT("forever")}));
}

TEST_F(OnScreenMessagesTest, ColourConvertsFromFloatColourTypes)
{
	// The type is local to this test, so the conversion can rely only on its R, G, B and A
	// members, not on its name.
	struct FSomeLinearColor
	{
		float R, G, B, A;
	};
	FOnScreenMessages::Get().Add(-1, 1.0f, FSomeLinearColor{0.25f, 0.5f, 0.75f, 0.5f}, TEXT("c"), false);
	EXPECT_EQ(FOnScreenMessages::Get().GetMessages()[0].Color, FOnScreenMessageColor(0.25f, 0.5f, 0.75f, 0.5f));
}
