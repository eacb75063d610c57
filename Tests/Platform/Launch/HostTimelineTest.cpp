/*
 * Tests the process-wide state behind the host timeline. Extensions and tests add events, options,
 * probes and shutdown steps through FHostTimeline, and FHostTimelineSession begins, reads, runs
 * and ends what was added. That state outlives a single test, so the fixture ends the session and
 * clears the kept events after each one, and tests that count entries also clear before they
 * start.
 */
#include "Host/HostTimeline.h"

#include <gtest/gtest.h>

namespace
{
int32 GTimelineExtensionRuns = 0;
}

TV_HOST_EXTENSION(TimelineTestExtension)
{
	++GTimelineExtensionRuns;
	FHostTimeline::AddOption("--timeline-test", "", "used by the timeline tests", [](const FString&, FString&) { return true; });
}

class HostTimelineTest : public ::testing::Test
{
protected:
	// This runs even after a failed ASSERT. The sink, probes and handlers below capture locals by
	// reference, so none of them may be called once their test has returned.
	void TearDown() override
	{
		FHostTimelineSession::End();
		FHostTimelineSession::ClearKeptEvents();
	}
};

TEST_F(HostTimelineTest, EventsWithoutAHostAreKeptWithTheClocksStamp)
{
	FHostTimelineSession::ClearKeptEvents();
	// An event is stamped when it is added, not when it is read: this one keeps frame 0 although
	// the clock set next would say 7.
	FHostTimeline::Event("cat", "before any clock");
	FHostTimelineSession::SetClock([](int64& Frame, double& Time) { Frame = 7; Time = 0.5; });
	FHostTimeline::Event("cat", "with a clock");
	const TArray<FHostTimelineEvent> Kept = FHostTimelineSession::GetKeptEvents();
	ASSERT_EQ(Kept.Num(), 2);
	EXPECT_EQ(Kept[0].Frame, 0);
	EXPECT_EQ(Kept[0].Text, FString("before any clock"));
	EXPECT_EQ(Kept[1].Frame, 7);
	EXPECT_DOUBLE_EQ(Kept[1].Time, 0.5);
	EXPECT_EQ(Kept[1].Category, FString("cat"));
}

TEST_F(HostTimelineTest, ASinkTakesEventsInsteadOfTheKeptList)
{
	FHostTimelineSession::ClearKeptEvents();
	TArray<FString> Seen;
	FHostTimelineSession::SetEventSink([&Seen](const FHostTimelineEvent& E) { Seen.Add(E.Category + ":" + E.Text); });
	FHostTimeline::Event("a", "one");
	FHostTimeline::Event("b", "two");
	EXPECT_EQ(Seen, (TArray<FString>{"a:one", "b:two"}));
	EXPECT_TRUE(FHostTimelineSession::GetKeptEvents().IsEmpty());
}

TEST_F(HostTimelineTest, BeginRunsEveryExtensionAfreshEachTime)
{
	// The counter is never reset, so only the difference is tested.
	const int32 Before = GTimelineExtensionRuns;
	FHostTimelineSession::Begin();
	FHostTimelineSession::Begin();
	EXPECT_EQ(GTimelineExtensionRuns, Before + 2);
	// A second Begin forgets the first one's additions instead of doubling them.
	int32 Named = 0;
	for (const FHostOptionInfo& O : FHostTimelineSession::GetOptions())
		if (O.Name == "--timeline-test") ++Named;
	EXPECT_EQ(Named, 1);
	EXPECT_TRUE(FHostTimelineSession::GetExtensionNames().Contains(FString("TimelineTestExtension")));
	FHostTimelineSession::End();
	EXPECT_EQ(FHostTimelineSession::FindOption("--timeline-test"), nullptr);
}

TEST_F(HostTimelineTest, ProbesRunInOrderAndShutdownsRunOnceLatestFirst)
{
	// Without a Begin after this End, no extension adds anything, and the lists hold just what
	// this test puts in.
	FHostTimelineSession::End();
	TArray<FString> Calls;
	FHostTimeline::AddProbe("p1", [&Calls](const FHostFrame& F) { Calls.Add(FString::Printf("p1@%lld", (long long)F.Frame)); });
	FHostTimeline::AddProbe("p2", [&Calls](const FHostFrame& F) { Calls.Add(FString::Printf("p2@%lld", (long long)F.Frame)); });
	FHostTimeline::AddShutdown([&Calls] { Calls.Add("s1"); });
	FHostTimeline::AddShutdown([&Calls] { Calls.Add("s2"); });
	FHostFrame Frame;
	Frame.Frame = 3;
	FHostTimelineSession::RunProbes(Frame);
	FHostTimelineSession::RunShutdown();
	// The second call must add nothing to Calls: a shutdown step is used up by running.
	FHostTimelineSession::RunShutdown();
	EXPECT_EQ(Calls, (TArray<FString>{"p1@3", "p2@3", "s2", "s1"}));
}

TEST_F(HostTimelineTest, AnOptionNameIsTakenByTheFirstExtensionOnly)
{
	FHostTimelineSession::End();
	int32 Which = 0;
	FHostTimeline::AddOption("--dup", "", "first", [&Which](const FString&, FString&) { Which = 1; return true; });
	FHostTimeline::AddOption("--dup", "", "second", [&Which](const FString&, FString&) { Which = 2; return true; });
	ASSERT_EQ(FHostTimelineSession::GetOptions().Num(), 1);
	FString Error;
	// FindOption gives null for an unknown name. The count asserted above is what makes this
	// dereference sound.
	FHostTimelineSession::FindOption("--dup")->Handler(FString(), Error);
	EXPECT_EQ(Which, 1);
}
