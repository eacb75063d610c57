#pragma once
// Debug drawing, recorded instead of drawn: trace helpers and other developer code add
// lines, points and spheres here, and tests (or a host that wants to show them) read the
// list. Development builds only; a shipping build records nothing.
//
// Lifetimes follow the engine's debug drawing: a persistent record stays until Clear; a
// record with a lifetime above 0 stays until Tick has counted that much time down; a
// record with no lifetime (0 or less) lasts one frame, i.e. until the next Tick.
// The frame loop calls Tick once per frame. So that a program that never ticks does not
// grow without bound, only the newest MaxRecords records are kept.
//
// Records are oldest first. Game thread only.

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class UWorld;

enum class EDebugDrawShape : uint8
{
	// A line from Start to End.
	Line,
	// A point at Start, Size its drawn size.
	Point,
	// A sphere around Start of radius Size.
	Sphere,
	// A sphere of radius Size swept from Start to End (the capsule the engine draws for a
	// sphere trace).
	SweptSphere
};

struct FDebugDrawRecord
{
	EDebugDrawShape Shape = EDebugDrawShape::Line;
	FVector Start = FVector::ZeroVector;
	FVector End = FVector::ZeroVector;
	double Size = 0.0;
	FLinearColor Color;
	bool bPersistent = false;
	float LifeTime = 0.0f;
	float TimeRemaining = 0.0f;
	// The world drawn in (may be empty).
	TWeakObjectPtr<UWorld> World;
};

class FDebugDrawRecords
{
public:
	static constexpr int32 MaxRecords = 10000;

	static FDebugDrawRecords& Get();

	void AddLine(const UWorld* World, const FVector& Start, const FVector& End, const FLinearColor& Color,
	             bool bPersistent, float LifeTime);
	void AddPoint(const UWorld* World, const FVector& Position, double Size, const FLinearColor& Color,
	              bool bPersistent, float LifeTime);
	void AddSphere(const UWorld* World, const FVector& Centre, double Radius, const FLinearColor& Color,
	               bool bPersistent, float LifeTime);
	void AddSweptSphere(const UWorld* World, const FVector& Start, const FVector& End, double Radius,
	                    const FLinearColor& Color, bool bPersistent, float LifeTime);
	void Add(const FDebugDrawRecord& Record);

	// Counts lifetimes down and drops what has run out (see above). A bad frame time
	// (negative, NaN or infinite) still ends one-frame records but does not shorten others.
	void Tick(float DeltaSeconds);
	TArray<FDebugDrawRecord> GetRecords() const { return Records; }
	int32 Num() const { return Records.Num(); }
	void Clear() { Records.Empty(); }

private:
	FDebugDrawRecords() = default;
	TArray<FDebugDrawRecord> Records;
};
