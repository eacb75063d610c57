/*
 * Checks the logging path from UE_LOG and FMsg::Logf to the lines that FLogCapture keeps.
 * FLogCapture is one store for the whole process, so the fixture empties it and turns terminal
 * echo off before each test, then empties it again and turns echo back on. Each test logs
 * something and then reads the kept lines back as FLogLine records, formatted strings or a count.
 * Between them the tests cover filtering by category, argument evaluation, terminal echo, the
 * limit on kept lines and logging from several threads.
 */
#include "Logging/LogMacros.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

DECLARE_LOG_CATEGORY_EXTERN(LogTestDeclared, Log, All);
DEFINE_LOG_CATEGORY(LogTestDeclared);
DEFINE_LOG_CATEGORY_STATIC(LogTestStatic, Warning, All);
// The default (VeryVerbose) asks for more than the compile-time limit (Display) permits, so
// CategoryVerbosityFiltersMessages can see the cap at work.
DEFINE_LOG_CATEGORY_STATIC(LogTestCompileCapped, VeryVerbose, Display);

namespace
{
class LogTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FLogCapture::Get().SetEchoToTerminal(false);
		FLogCapture::Get().Clear();
	}
	void TearDown() override
	{
		// The category is a global object, so a changed verbosity would outlive the test.
		// CategoryVerbosityFiltersMessages ends on NoLogging, which would make a later test lose
		// its Log lines.
		LogTestDeclared.ResetVerbosity();
		FLogCapture::Get().Clear();
		FLogCapture::Get().SetEchoToTerminal(true);
	}
};
}

TEST_F(LogTest, LineCarriesCategoryVerbosityAndFormattedMessage)
{
	UE_LOG(LogTemp, Warning, TEXT("[TessarvaneUI] Could not find %s in scene!"), "ACT_PauseMenuManager");
	const TArray<FLogLine> Lines = FLogCapture::Get().GetLines();
	// ASSERT leaves the test here on a wrong count, so Lines[0] is not read from an empty array.
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_STREQ(*Lines[0].Category, "LogTemp");
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Warning);
	EXPECT_STREQ(*Lines[0].Message, "[TessarvaneUI] Could not find ACT_PauseMenuManager in scene!");
	EXPECT_STREQ(*Lines[0].ToString(), "[LogTemp] Warning: [TessarvaneUI] Could not find ACT_PauseMenuManager in scene!");
	EXPECT_TRUE(FLogCapture::Get().ContainsMessage(TEXT("[TessarvaneUI] Could not find ACT_PauseMenuManager in scene!")));
	// The same text in lower case must not be found: the search is case-sensitive.
	EXPECT_FALSE(FLogCapture::Get().ContainsMessage(TEXT("[tessarvaneui] could not find act_pausemenumanager in scene!")));
}

TEST_F(LogTest, EveryVerbosityHasItsWordInTheLine)
{
	struct FCase
	{
		ELogVerbosity::Type Verbosity;
		const char* Expected;
	};
	const FCase Cases[] = {
		{ELogVerbosity::Fatal, "[LogTestDeclared] Fatal: m"},     {ELogVerbosity::Error, "[LogTestDeclared] Error: m"},
		{ELogVerbosity::Warning, "[LogTestDeclared] Warning: m"}, {ELogVerbosity::Display, "[LogTestDeclared] Display: m"},
		{ELogVerbosity::Log, "[LogTestDeclared] Log: m"},         {ELogVerbosity::Verbose, "[LogTestDeclared] Verbose: m"},
		{ELogVerbosity::VeryVerbose, "[LogTestDeclared] VeryVerbose: m"},
	};
	LogTestDeclared.SetVerbosity(ELogVerbosity::All);
	for (const FCase& Case : Cases)
	{
		// Clearing per case keeps the count at 1, so index 0 is the line of the current case.
		FLogCapture::Get().Clear();
		// UE_LOG takes its verbosity as a bare word in the source; Logf takes it as a value, which
		// lets the loop walk the table.
		FMsg::Logf(LogTestDeclared.GetCategoryNameText(), Case.Verbosity, "m");
		const TArray<FString> Lines = FLogCapture::Get().GetFormattedLines();
		ASSERT_EQ(Lines.Num(), 1);
		EXPECT_STREQ(*Lines[0], Case.Expected);
	}
}

TEST_F(LogTest, FatalIsLoggedAndTheProgramGoesOn)
{
	UE_LOG(LogTestDeclared, Fatal, TEXT("fatal %d"), 1);
	// In Unreal a Fatal message ends the process. Here the second line proves that control came
	// back to the caller.
	UE_LOG(LogTestDeclared, Log, TEXT("after"));
	const TArray<FString> Lines = FLogCapture::Get().GetFormattedLines();
	ASSERT_EQ(Lines.Num(), 2);
	EXPECT_STREQ(*Lines[0], "[LogTestDeclared] Fatal: fatal 1");
	EXPECT_STREQ(*Lines[1], "[LogTestDeclared] Log: after");
}

TEST_F(LogTest, CategoryVerbosityFiltersMessages)
{
	// Default Log: Verbose and VeryVerbose are dropped.
	UE_LOG(LogTestDeclared, Log, TEXT("kept"));
	UE_LOG(LogTestDeclared, Verbose, TEXT("dropped"));
	// Default Warning: Display and Log are dropped, Error kept.
	UE_LOG(LogTestStatic, Display, TEXT("dropped"));
	UE_LOG(LogTestStatic, Error, TEXT("error kept"));
	// Run-time verbosity is capped by the compile-time one (Display).
	LogTestCompileCapped.SetVerbosity(ELogVerbosity::VeryVerbose);
	EXPECT_EQ(LogTestCompileCapped.GetVerbosity(), ELogVerbosity::Display);
	UE_LOG(LogTestCompileCapped, Log, TEXT("dropped"));
	UE_LOG(LogTestCompileCapped, Display, TEXT("display kept"));
	// Raising a category lets Verbose through; NoLogging still lets Fatal through.
	LogTestDeclared.SetVerbosity(ELogVerbosity::Verbose);
	UE_LOG(LogTestDeclared, Verbose, TEXT("verbose kept"));
	LogTestDeclared.SetVerbosity(ELogVerbosity::NoLogging);
	UE_LOG(LogTestDeclared, Error, TEXT("dropped"));
	UE_LOG(LogTestDeclared, Fatal, TEXT("fatal kept"));

	const TArray<FLogLine> Lines = FLogCapture::Get().GetLines();
	// Nine calls were made and four were dropped; the five kept lines stand in call order.
	ASSERT_EQ(Lines.Num(), 5);
	EXPECT_STREQ(*Lines[0].Message, "kept");
	EXPECT_STREQ(*Lines[1].Message, "error kept");
	EXPECT_STREQ(*Lines[2].Message, "display kept");
	EXPECT_STREQ(*Lines[3].Message, "verbose kept");
	EXPECT_STREQ(*Lines[4].Message, "fatal kept");
	EXPECT_TRUE(LogTestStatic.GetCategoryName() == FName(TEXT("LogTestStatic")));
}

TEST_F(LogTest, SuppressedMessageDoesNotEvaluateItsArguments)
{
	int32 Evaluated = 0;
	auto Count = [&Evaluated]() { return ++Evaluated; };
	// The macro has to test the verbosity before it touches the arguments. At the default Log
	// level this call is dropped and the counter stays 0; the Log call below raises it to 1.
	UE_LOG(LogTestDeclared, VeryVerbose, TEXT("%d"), Count());
	EXPECT_EQ(Evaluated, 0);
	UE_LOG(LogTestDeclared, Log, TEXT("%d"), Count());
	EXPECT_EQ(Evaluated, 1);
}

TEST_F(LogTest, LongAndNonAsciiMessagesKeepEveryByte)
{
	const FString Long(5000, 'x');
	UE_LOG(LogTemp, Log, TEXT("%s|Русский · end"), *Long);
	const TArray<FLogLine> Lines = FLogCapture::Get().GetLines();
	ASSERT_EQ(Lines.Num(), 1);
	// Len counts bytes, not characters: in UTF-8 the tail is 22 bytes for 14 characters, giving
	// 5022. The -1 removes the terminator that sizeof includes.
	EXPECT_EQ(Lines[0].Message.Len(), 5000 + static_cast<int32>(sizeof("|Русский · end")) - 1);
	EXPECT_TRUE(Lines[0].Message.EndsWith(TEXT("|Русский · end"), ESearchCase::CaseSensitive));
}

TEST_F(LogTest, SilencingTheTerminalStillKeepsLines)
{
	EXPECT_FALSE(FLogCapture::Get().IsEchoingToTerminal());
	::testing::internal::CaptureStderr();
	UE_LOG(LogTemp, Display, TEXT("quiet"));
	const std::string Quiet = ::testing::internal::GetCapturedStderr();
	FLogCapture::Get().SetEchoToTerminal(true);
	::testing::internal::CaptureStderr();
	UE_LOG(LogTemp, Display, TEXT("loud"));
	const std::string Loud = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(Quiet, "");
	EXPECT_EQ(Loud, "[LogTemp] Display: loud\n");
	// Echo affects the terminal alone, so the quiet line is kept as well. The newline seen in Loud
	// belongs to the terminal output, not to the stored line.
	EXPECT_EQ(FLogCapture::Get().Num(), 2);
}

TEST_F(LogTest, CaptureKeepsOnlyTheMostRecentLines)
{
	for (int32 I = 0; I < FLogCapture::MaxKeptLines + 3; ++I) FMsg::Logf("LogTemp", ELogVerbosity::Log, "%d", I);
	const TArray<FLogLine> Lines = FLogCapture::Get().GetLines();
	ASSERT_EQ(Lines.Num(), FLogCapture::MaxKeptLines);
	EXPECT_STREQ(*Lines[0].Message, "3");
	EXPECT_EQ(Lines.Last().Message, FString::FromInt(FLogCapture::MaxKeptLines + 2));
}

TEST_F(LogTest, ConcurrentLoggingLosesNoLine)
{
	constexpr int32 Threads = 4;
	constexpr int32 PerThread = 250;
	std::vector<std::thread> Workers;
	for (int32 T = 0; T < Threads; ++T)
	{
		// T is captured by value because the loop goes on changing it while the threads run.
		Workers.emplace_back([T] {
			for (int32 I = 0; I < PerThread; ++I) UE_LOG(LogTemp, Log, TEXT("%d-%d"), T, I);
		});
	}
	// Joining comes before the count, since a running worker could still add lines, and destroying
	// an unjoined std::thread ends the program.
	for (std::thread& W : Workers) W.join();
	// The 1000 lines must fit within MaxKeptLines, or old ones would be discarded and the count
	// would fall short. Their order across threads is not checked.
	EXPECT_EQ(FLogCapture::Get().Num(), Threads * PerThread);
}
