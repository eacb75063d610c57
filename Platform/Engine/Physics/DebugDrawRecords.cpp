/*
 * Keeps one process-wide list of debug shapes for others to read. The shape helpers build a record
 * and hand it to Add, which settles its lifetime and trims the list, and Tick later ages the
 * records and drops those that ran out.
 */
#include "Physics/DebugDrawRecords.h"

#include <cmath>

FDebugDrawRecords& FDebugDrawRecords::Get()
{
	// The object is never deleted, so destructors of other statics running at exit can still reach
	// it.
	static FDebugDrawRecords* Instance = new FDebugDrawRecords; // lives until exit
	return *Instance;
}

void FDebugDrawRecords::Add(const FDebugDrawRecord& Record)
{
#if TESSARVANE_SHIPPING
	(void)Record;
#else
	// The reference points into the array, so it must not be used after the trimming below shifts
	// the elements.
	FDebugDrawRecord& Added = Records.Add_GetRef(Record);
	// NaN counts as no lifetime, i.e. one frame.
	Added.LifeTime = Record.LifeTime > 0.0f ? Record.LifeTime : 0.0f;
	Added.TimeRemaining = Added.LifeTime;
	if (Records.Num() > MaxRecords)
	{
		// Trimming takes the oldest records from the front, persistent ones included.
		Records.RemoveAt(0, Records.Num() - MaxRecords);
	}
#endif
}

namespace
{
// TimeRemaining keeps its default here because Add derives it from LifeTime.
FDebugDrawRecord MakeRecord(EDebugDrawShape Shape, const UWorld* World, const FVector& Start, const FVector& End,
                            double Size, const FLinearColor& Color, bool bPersistent, float LifeTime)
{
	FDebugDrawRecord Record;
	Record.Shape = Shape;
	Record.World = World;
	Record.Start = Start;
	Record.End = End;
	Record.Size = Size;
	Record.Color = Color;
	Record.bPersistent = bPersistent;
	Record.LifeTime = LifeTime;
	return Record;
}
} // namespace

void FDebugDrawRecords::AddLine(const UWorld* World, const FVector& Start, const FVector& End,
                                const FLinearColor& Color, bool bPersistent, float LifeTime)
{
	Add(MakeRecord(EDebugDrawShape::Line, World, Start, End, 0.0, Color, bPersistent, LifeTime));
}

void FDebugDrawRecords::AddPoint(const UWorld* World, const FVector& Position, double Size, const FLinearColor& Color,
                                 bool bPersistent, float LifeTime)
{
	Add(MakeRecord(EDebugDrawShape::Point, World, Position, Position, Size, Color, bPersistent, LifeTime));
}

void FDebugDrawRecords::AddSphere(const UWorld* World, const FVector& Centre, double Radius, const FLinearColor& Color,
                                  bool bPersistent, float LifeTime)
{
	Add(MakeRecord(EDebugDrawShape::Sphere, World, Centre, Centre, Radius, Color, bPersistent, LifeTime));
}

void FDebugDrawRecords::AddSweptSphere(const UWorld* World, const FVector& Start, const FVector& End, double Radius,
                                       const FLinearColor& Color, bool bPersistent, float LifeTime)
{
	Add(MakeRecord(EDebugDrawShape::SweptSphere, World, Start, End, Radius, Color, bPersistent, LifeTime));
}

void FDebugDrawRecords::Tick(float DeltaSeconds)
{
	// A NaN step would leave TimeRemaining NaN, which never compares as run out, and an infinite
	// one would end all timed records at once.
	const float Delta = (DeltaSeconds > 0.0f && std::isfinite(DeltaSeconds)) ? DeltaSeconds : 0.0f;
	for (FDebugDrawRecord& Record : Records)
	{
		if (!Record.bPersistent)
		{
			Record.TimeRemaining -= Delta;
		}
	}
	// One-frame records start at 0 and go even when Delta is 0. A lifetime of 0.05 with steps of
	// 0.02 leaves 0.03, 0.01, then -0.01, so it goes on the third Tick.
	Records.RemoveAll([](const FDebugDrawRecord& Record) { return !Record.bPersistent && Record.TimeRemaining <= 0.0f; });
}
