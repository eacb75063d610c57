/*
 * Exercises the shared store of debug drawings: what a record keeps, how ticking ends it, and what
 * happens when the store is full. The fixture works on the one process-wide instance and empties
 * it around each test. Records come back oldest first, which the tests rely on when they read them
 * by index.
 */
#include "Physics/DebugDrawRecords.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class DebugDrawRecordsTest : public ::testing::Test
{
protected:
	// Clearing on both sides keeps records from leaking in from, or out to, other tests using the
	// same instance.
	void SetUp() override { Records.Clear(); }
	void TearDown() override { Records.Clear(); }

	FDebugDrawRecords& Records = FDebugDrawRecords::Get();
};

TEST_F(DebugDrawRecordsTest, RecordsWhatIsDrawn)
{
	// A null world is accepted; the record is kept and its World is simply not valid.
	Records.AddLine(nullptr, FVector(1, 2, 3), FVector(4, 5, 6), FLinearColor::Red, false, 5.0f);
	Records.AddPoint(nullptr, FVector(7, 8, 9), 16.0, FLinearColor::Green, true, 0.0f);
	Records.AddSphere(nullptr, FVector(0, 0, 10), 25.0, FLinearColor::Blue, false, 1.0f);
	Records.AddSweptSphere(nullptr, FVector(0, 0, 0), FVector(0, 0, -100), 5.0, FLinearColor::Yellow, false, 0.0f);
	const TArray<FDebugDrawRecord> All = Records.GetRecords();
	ASSERT_EQ(All.Num(), 4);
	EXPECT_EQ(All[0].Shape, EDebugDrawShape::Line);
	EXPECT_EQ(All[0].Start, FVector(1, 2, 3));
	EXPECT_EQ(All[0].End, FVector(4, 5, 6));
	EXPECT_EQ(All[0].Color, FLinearColor::Red);
	EXPECT_EQ(All[0].LifeTime, 5.0f);
	// The countdown starts at the full lifetime.
	EXPECT_EQ(All[0].TimeRemaining, 5.0f);
	EXPECT_EQ(All[1].Shape, EDebugDrawShape::Point);
	EXPECT_EQ(All[1].Size, 16.0);
	EXPECT_TRUE(All[1].bPersistent);
	EXPECT_EQ(All[2].Shape, EDebugDrawShape::Sphere);
	EXPECT_EQ(All[2].Start, FVector(0, 0, 10));
	EXPECT_EQ(All[2].Size, 25.0);
	EXPECT_EQ(All[3].Shape, EDebugDrawShape::SweptSphere);
	EXPECT_EQ(All[3].End, FVector(0, 0, -100));
	EXPECT_FALSE(All[3].World.IsValid());
}

TEST_F(DebugDrawRecordsTest, LifetimesRunOutOnTick)
{
	Records.AddLine(nullptr, FVector(), FVector(1, 0, 0), FLinearColor::Red, false, 0.0f);   // one frame
	Records.AddLine(nullptr, FVector(), FVector(2, 0, 0), FLinearColor::Red, false, -3.0f);  // one frame too
	// A NaN lifetime is treated as one frame, so such a record cannot stay for ever.
	Records.AddLine(nullptr, FVector(), FVector(3, 0, 0), FLinearColor::Red, false, std::numeric_limits<float>::quiet_NaN());
	Records.AddLine(nullptr, FVector(), FVector(4, 0, 0), FLinearColor::Red, false, 1.0f);
	Records.AddLine(nullptr, FVector(), FVector(5, 0, 0), FLinearColor::Red, true, 0.0f);    // persistent
	EXPECT_EQ(Records.Num(), 5);

	// A bad frame time still ends one-frame records but leaves the others.
	Records.Tick(std::numeric_limits<float>::quiet_NaN());
	TArray<FDebugDrawRecord> Left = Records.GetRecords();
	ASSERT_EQ(Left.Num(), 2);
	EXPECT_EQ(Left[0].End, FVector(4, 0, 0));
	EXPECT_EQ(Left[0].TimeRemaining, 1.0f);
	// A negative frame time removes neither remaining record.
	Records.Tick(-1.0f);
	EXPECT_EQ(Records.Num(), 2);

	// The lifetime of 1.0 drops to about 0.4 here and runs out in the next tick.
	Records.Tick(0.6f);
	EXPECT_EQ(Records.Num(), 2);
	Records.Tick(0.6f);
	Left = Records.GetRecords();
	ASSERT_EQ(Left.Num(), 1);
	EXPECT_EQ(Left[0].End, FVector(5, 0, 0));
	// Only Clear ends a persistent record, however much time passes.
	Records.Tick(1.0e6f);
	EXPECT_EQ(Records.Num(), 1);
	Records.Clear();
	EXPECT_EQ(Records.Num(), 0);
}

TEST_F(DebugDrawRecordsTest, KeepsOnlyTheNewestRecords)
{
	// The five extra points push out X = 0 to 4, the oldest ones. They are persistent, so that
	// flag does not protect a record from the limit.
	for (int32 Index = 0; Index < FDebugDrawRecords::MaxRecords + 5; ++Index)
	{
		Records.AddPoint(nullptr, FVector(Index, 0, 0), 1.0, FLinearColor::White, true, 0.0f);
	}
	const TArray<FDebugDrawRecord> All = Records.GetRecords();
	ASSERT_EQ(All.Num(), FDebugDrawRecords::MaxRecords);
	EXPECT_EQ(All[0].Start.X, 5.0);
	EXPECT_EQ(All.Last().Start.X, FDebugDrawRecords::MaxRecords + 4.0);
}
} // namespace
