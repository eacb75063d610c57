// Shows the level's weather and wildlife in the host's timeline: the rain's target and,
// while it eases, its intensity once a second; the flock's spread (mean distance of the
// birds from their centre) every two seconds; the snow mesh's size once it is built; and
// the ocean plane's cell when it first stands and then at most once a second while it steps.
#include "DynamicMesh/DynamicMesh3.h"
#include "DynamicMesh/UDynamicMesh.h"
#include "Engine/World.h"
#include "Environment/FlockingComponent.h"
#include "Environment/InfiniteOcean.h"
#include "Environment/RainManager.h"
#include "Environment/SnowLayer.h"
#include "Host/HostTimeline.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
const TCHAR* const Category = TEXT("environment");
constexpr double RainInterval = 1.0;
constexpr double FlockInterval = 2.0;

// What the probes remember between frames. Probe replaces the whole struct when the world changes,
// so a field that must outlive a level has to be carried over there.
struct FEnvironmentTrace
{
	TWeakObjectPtr<UWorld> World;
	// Zero matches a dry level, so no target line is written until the rain is first asked for.
	float LastRainTarget = 0.0f;
	float LastRainSent = 0.0f;
	double NextRainMark = 0.0;
	double NextFlockMark = 0.0;
	bool bSnowReported = false;
	bool bOceanSeen = false;
	FVector LastOcean = FVector::ZeroVector;
	float PeakRain = 0.0f;
	// A mean distance cannot be negative, so -1 marks a flock that was never measured.
	double LastSpread = -1.0;
	int32 FlockMembers = 0;
	FString SnowSize;
	int32 OceanSteps = 0;
	// The plane steps every few frames while the camera moves; one line a second is enough.
	double LastOceanLine = 0.0;
	int32 OceanStepsSinceLine = 0;
};

FEnvironmentTrace& Trace()
{
	static FEnvironmentTrace State;
	return State;
}

FString Num(double Value, int32 Digits) { return FString::Printf(TEXT("%.*f"), Digits, Value); }

void Emit(const FString& Text) { FHostTimeline::Event(Category, Text); }

template <class T>
T* FirstOf(UWorld* World)
{
	return Cast<T>(UGameplayStatics::GetActorOfClass(World, T::StaticClass()));
}

void ProbeRain(const FHostFrame& Frame, FEnvironmentTrace& T)
{
	ARainManager* Rain = FirstOf<ARainManager>(Frame.World);
	if (!Rain) return;
	const float Target = Rain->GetTargetRainIntensity();
	const float Current = Rain->GetCurrentRainIntensity();
	// Taken before the early return below, so the peak also covers frames on which the target
	// changes.
	T.PeakRain = FMath::Max(T.PeakRain, Current);
	if (Target != T.LastRainTarget)
	{
		T.LastRainTarget = Target;
		// A new target is reported at once and pushes the next intensity line a full interval
		// away: a change at 2.0 s allows the next one from 3.0 s.
		T.NextRainMark = Frame.Time + RainInterval;
		Emit(TEXT("rain target ") + Num(Target, 2) + TEXT(" (intensity ") + Num(Current, 3) + TEXT(")"));
		return;
	}
	// Comparing with the last value written, not the last one seen, ends the lines once the rain
	// has settled and its final value is out.
	if (Current != T.LastRainSent && Frame.Time >= T.NextRainMark)
	{
		T.LastRainSent = Current;
		T.NextRainMark = Frame.Time + RainInterval;
		Emit(TEXT("rain intensity ") + Num(Current, 3) + TEXT(" -> ") + Num(Target, 2));
	}
}

void ProbeFlock(const FHostFrame& Frame, FEnvironmentTrace& T)
{
	if (Frame.Time < T.NextFlockMark) return;
	// The mark moves before the search, so the walk over all the actors runs once per interval
	// even in a level without birds.
	T.NextFlockMark = Frame.Time + FlockInterval;
	TArray<AActor*> Actors;
	UGameplayStatics::GetAllActorsOfClass(Frame.World, AActor::StaticClass(), Actors);
	TArray<FVector> Birds;
	for (AActor* Actor : Actors)
		if (Actor->FindComponentByClass<UFlockingComponent>()) Birds.Add(Actor->GetActorLocation());
	// Stored before the empty check: when the birds are gone the count drops to 0 while LastSpread
	// keeps its last measured value.
	T.FlockMembers = Birds.Num();
	if (Birds.IsEmpty()) return;
	FVector Centre = FVector::ZeroVector;
	for (const FVector& B : Birds) Centre += B;
	Centre = Centre / static_cast<double>(Birds.Num());
	double Spread = 0.0;
	// Two birds 200 units apart have their centre midway, 100 from each, which gives a spread of
	// 100.
	for (const FVector& B : Birds) Spread += (B - Centre).Size();
	Spread /= Birds.Num();
	T.LastSpread = Spread;
	Emit(TEXT("flock spread ") + Num(Spread, 1) + TEXT(" over ") + FString::FromInt(Birds.Num()) +
	     TEXT(" birds, centre (") + Num(Centre.X, 0) + TEXT(", ") + Num(Centre.Y, 0) + TEXT(", ") + Num(Centre.Z, 0) +
	     TEXT(")"));
}

void ProbeSnow(const FHostFrame& Frame, FEnvironmentTrace& T)
{
	if (T.bSnowReported) return;
	ASnowLayer* Snow = FirstOf<ASnowLayer>(Frame.World);
	if (!Snow || !Snow->GetDynamicMeshComponent() || !Snow->GetDynamicMeshComponent()->GetDynamicMesh()) return;
	// Set only once the mesh exists, so the probe tries again each frame until then and afterwards
	// returns at once.
	T.bSnowReported = true;
	const UE::Geometry::FDynamicMesh3& Mesh = Snow->GetDynamicMeshComponent()->GetDynamicMesh()->GetMeshRef();
	T.SnowSize = FString::FromInt(Mesh.VertexCount()) + TEXT(" vertices, ") + FString::FromInt(Mesh.TriangleCount()) +
	             TEXT(" triangles");
	Emit(TEXT("snow mesh ") + T.SnowSize);
}

void ProbeOcean(const FHostFrame& Frame, FEnvironmentTrace& T)
{
	AInfiniteOcean* Ocean = FirstOf<AInfiniteOcean>(Frame.World);
	if (!Ocean) return;
	const FVector Where = Ocean->GetActorLocation();
	const bool bFirst = !T.bOceanSeen;
	// The first sighting is where the plane stands, not a step, and LastOcean holds no real place
	// before it.
	if (!bFirst && Where != T.LastOcean)
	{
		++T.OceanSteps;
		++T.OceanStepsSinceLine;
	}
	T.bOceanSeen = true;
	T.LastOcean = Where;
	// Steps pile up until a second has passed since the last line. After a line at 10.0 s, steps
	// at 10.2, 10.5 and 10.8 come out as one line of 3 steps on the first frame at or after 11.0,
	// even if the plane is still by then.
	if (!bFirst && (T.OceanStepsSinceLine == 0 || Frame.Time - T.LastOceanLine < 1.0)) return;
	FString Line = TEXT("ocean plane at (") + Num(Where.X, 0) + TEXT(", ") + Num(Where.Y, 0) + TEXT(", ") + Num(Where.Z, 0) +
	               TEXT(")");
	if (!bFirst)
		Line += FString::Printf(TEXT(", %d step%s since the last line"), T.OceanStepsSinceLine,
		                        T.OceanStepsSinceLine == 1 ? TEXT("") : TEXT("s"));
	Emit(Line);
	T.LastOceanLine = Frame.Time;
	T.OceanStepsSinceLine = 0;
}

void Probe(const FHostFrame& Frame)
{
	if (!Frame.World) return;
	FEnvironmentTrace& T = Trace();
	// A new level starts its own account.
	if (T.World.Get() != Frame.World)
	{
		// The peak is the one value carried into the next level. The summary's other figures
		// therefore describe the last world probed.
		const float Peak = T.PeakRain;
		T = FEnvironmentTrace();
		T.PeakRain = Peak;
		T.World = Frame.World;
	}
	// Each of the four works on its own fields, so their order decides just the order of lines
	// within a frame.
	ProbeRain(Frame, T);
	ProbeFlock(Frame, T);
	ProbeSnow(Frame, T);
	ProbeOcean(Frame, T);
}

void Summary(TArray<FString>& OutLines)
{
	const FEnvironmentTrace& T = Trace();
	OutLines.Add(TEXT("rain peak intensity ") + Num(T.PeakRain, 3) + TEXT(", last target ") + Num(T.LastRainTarget, 2));
	// Left out when no flock was ever measured in this world.
	if (T.LastSpread >= 0.0)
		OutLines.Add(TEXT("flock of ") + FString::FromInt(T.FlockMembers) + TEXT(", last spread ") + Num(T.LastSpread, 1));
	if (!T.SnowSize.IsEmpty()) OutLines.Add(TEXT("snow mesh ") + T.SnowSize);
	OutLines.Add(TEXT("ocean plane steps: ") + FString::FromInt(T.OceanSteps));
}
} // namespace

TV_HOST_EXTENSION(EnvironmentTimeline)
{
	// Clears the peak too, which Probe would otherwise carry over from an earlier run.
	Trace() = FEnvironmentTrace();
	FHostTimeline::AddProbe(TEXT("environment"), &Probe);
	FHostTimeline::AddSummary(TEXT("environment"), &Summary);
}
