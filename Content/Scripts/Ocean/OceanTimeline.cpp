// The ocean in the host's timeline: once a second the water surface sampled under the
// player (from cascade 0's read-back), and with --dump-ocean DIR images of cascade 0's
// height, slopes and foam written every --dump-ocean-interval seconds (1 by default).
#include "Engine/World.h"
#include "Environment/Ocean.h"
#include "Environment/OceanReadback.h"
#include "GameFramework/Pawn.h"
#include "HAL/FileManager.h"
#include "Host/HostTimeline.h"
#include "ImageUtils.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <cmath>

namespace
{
const TCHAR* const Category = TEXT("ocean");
constexpr double SampleInterval = 1.0;
// Enough fixed-point steps to settle on the undisplaced point under the player.
constexpr int32 SampleIterations = 4;

// State of one run. The command-line options fill in the dump folder and interval, the probe
// updates the rest every frame, and the summary reads it at the end.
struct FOceanTimeline
{
	// Starting at 0 makes the first frame that has a player due at once. NextDump works the same
	// way.
	double NextSample = 0.0;
	int32 Samples = 0;
	// The two bounds mean nothing until bSawWater is true; the first sample sets both.
	float LowestWater = 0.0f;
	float HighestWater = 0.0f;
	bool bSawWater = false;
	bool bReportedWaiting = false;
	// Empty means no images are wanted. A failed write empties it again, which ends dumping for
	// the rest of the run.
	FString DumpDirectory;
	double DumpInterval = 1.0;
	double NextDump = 0.0;
	int32 Dumps = 0;
};

// The callbacks below capture nothing and reach the shared state through this function.
FOceanTimeline& Timeline()
{
	static FOceanTimeline State;
	return State;
}

FString Num(double Value, int32 Digits) { return FString::Printf(TEXT("%.*f"), Digits, Value); }

AOcean* FindOcean(UWorld* World)
{
	return Cast<AOcean>(UGameplayStatics::GetActorOfClass(World, AOcean::StaticClass()));
}

void ProbeSurface(const FHostFrame& Frame, FOceanTimeline& T, AOcean& Ocean)
{
	// NextSample moves only once a player exists, so frames without a pawn simply try again on the
	// next frame.
	if (Frame.Time < T.NextSample) return;
	APawn* Player = UGameplayStatics::GetPlayerPawn(Frame.World, 0);
	if (!Player) return;
	// Counted from this frame and not from the missed target: a sample at 1.4 s puts the next at
	// 2.4 s, so a long frame causes no burst of catching up. It is set before the read-back check,
	// so waiting is also polled once a second.
	T.NextSample = Frame.Time + SampleInterval;
	const FVector Where = Player->GetActorLocation();
	if (!OceanDisplacementReadback.bValid.load(std::memory_order_acquire))
	{
		// Reported once per run, however long the wait lasts.
		if (!T.bReportedWaiting) FHostTimeline::Event(Category, TEXT("surface not read back yet"));
		T.bReportedWaiting = true;
		return;
	}
	const FCascadeSample Sample = Ocean.SampleBufferAtWorldPosition(Where, SampleIterations);
	// As the event below prints them, B is the height, R and G the horizontal displacement and A
	// the foam.
	const FLinearColor& D = Sample.displacementSample;
	const FLinearColor& S = Sample.derivativeSample;
	// The first sample replaces both bounds. Without that the initial 0 would count as a height,
	// and water between 2 and 3 would be reported as 0 to 3.
	T.LowestWater = T.bSawWater ? FMath::Min(T.LowestWater, D.B) : D.B;
	T.HighestWater = T.bSawWater ? FMath::Max(T.HighestWater, D.B) : D.B;
	T.bSawWater = true;
	++T.Samples;
	FHostTimeline::Event(Category, TEXT("water under the player at (") + Num(Where.X, 0) + TEXT(", ") + Num(Where.Y, 0) +
	                                   TEXT("): height ") + Num(D.B, 3) + TEXT(", displacement (") + Num(D.R, 3) +
	                                   TEXT(", ") + Num(D.G, 3) + TEXT("), slope (") + Num(S.R, 3) + TEXT(", ") +
	                                   Num(S.G, 3) + TEXT("), foam ") + Num(D.A, 3));
}

// Maps values to bytes: symmetric ranges around mid-grey, or [0, 1] for foam.
uint8 ToByte(float Value, float Scale, bool bSigned)
{
	// Signed values map -Scale to 0, zero to 128 (127.5 rounded away from zero) and +Scale to 255.
	// Unsigned values ignore Scale.
	const float V = bSigned ? 0.5f + 0.5f * Value / Scale : Value;
	// The clamp has to come before the cast: a foam value of 1.2 gives 306, which would wrap to 50
	// in eight bits.
	return static_cast<uint8>(FMath::Clamp(std::lround(V * 255.0f), 0L, 255L));
}

bool WritePng(const FString& Path, int32 N, const TArray<FColor>& Colors)
{
	TArray<uint8> Png;
	return FImageUtils::PNGCompressImageArray(N, N, Colors, Png) && FFileHelper::SaveArrayToFile(Png, *Path);
}

void DumpImages(const FHostFrame& Frame, FOceanTimeline& T, AOcean& Ocean)
{
	if (T.DumpDirectory.IsEmpty() || Frame.Time < T.NextDump) return;
	// Both buffers are needed. Returning before NextDump moves means the next frame tries again.
	if (!OceanDisplacementReadback.bValid.load(std::memory_order_acquire) ||
	    !OceanDerivativesReadback.bValid.load(std::memory_order_acquire))
		return;
	T.NextDump = Frame.Time + T.DumpInterval;
	const int32 N = static_cast<int32>(Ocean.GetTextureSize());
	TArray<FVector4f> Displacement, Derivatives;
	{
		// The buffer is copied under its lock and converted afterwards, so the lock is not held
		// during the slow PNG work. The two locks are never held together.
		std::lock_guard<std::mutex> Guard(OceanDisplacementReadback.Lock);
		Displacement = OceanDisplacementReadback.Front;
	}
	{
		std::lock_guard<std::mutex> Guard(OceanDerivativesReadback.Lock);
		Derivatives = OceanDerivativesReadback.Front;
	}
	// The loops below index both arrays up to N * N, so a read-back of any other size is skipped
	// until the next interval.
	if (Displacement.Num() != N * N || Derivatives.Num() != N * N) return;

	// A tiny positive start keeps a flat surface from dividing by zero; it comes out mid-grey.
	float MaxHeight = 1e-6f, MaxSlope = 1e-6f;
	for (int32 I = 0; I < N * N; ++I)
	{
		// The scale is the largest absolute value in this dump, so grey levels of two dumps
		// compare only through the ranges in the event. With heights from -2 to 1 the range is 2,
		// and a height of 1 becomes 191.
		MaxHeight = FMath::Max(MaxHeight, std::abs(Displacement[I].Z));
		MaxSlope = FMath::Max(MaxSlope, FMath::Max(std::abs(Derivatives[I].X), std::abs(Derivatives[I].Y)));
	}
	TArray<FColor> Height, Slopes, Foam;
	Height.SetNum(N * N);
	Slopes.SetNum(N * N);
	Foam.SetNum(N * N);
	for (int32 I = 0; I < N * N; ++I)
	{
		const uint8 H = ToByte(Displacement[I].Z, MaxHeight, true);
		Height[I] = FColor(H, H, H, 255);
		// X goes to red and Y to green with one shared range, so the two channels can be compared
		// directly.
		Slopes[I] = FColor(ToByte(Derivatives[I].X, MaxSlope, true), ToByte(Derivatives[I].Y, MaxSlope, true), 128, 255);
		const uint8 F = ToByte(Displacement[I].W, 1.0f, false);
		Foam[I] = FColor(F, F, F, 255);
	}
	const FString Stem = T.DumpDirectory / FString::Printf(TEXT("ocean_%06lld_"), static_cast<long long>(Frame.Frame));
	// Stops at the first failure, so an incomplete set may stay on disk; only complete sets are
	// counted.
	const bool bWritten = WritePng(Stem + TEXT("height.png"), N, Height) &&
	                      WritePng(Stem + TEXT("slopes.png"), N, Slopes) && WritePng(Stem + TEXT("foam.png"), N, Foam);
	if (!bWritten)
	{
		FHostTimeline::Event(Category, TEXT("could not write the ocean images to ") + T.DumpDirectory);
		T.DumpDirectory.Reset();
		return;
	}
	++T.Dumps;
	FHostTimeline::Event(Category, TEXT("images ") + Stem + TEXT("{height,slopes,foam}.png (height range ±") +
	                                   Num(MaxHeight, 3) + TEXT(", slope range ±") + Num(MaxSlope, 3) + TEXT(")"));
}

void ProbeOcean(const FHostFrame& Frame)
{
	FOceanTimeline& T = Timeline();
	AOcean* Ocean = FindOcean(Frame.World);
	if (!Ocean || Ocean->waveCascades.IsEmpty()) return;
	ProbeSurface(Frame, T, *Ocean);
	DumpImages(Frame, T, *Ocean);
}
}

TV_HOST_EXTENSION(OceanTimeline)
{
	// Clears what an earlier run in this process left behind, before any option is parsed.
	Timeline() = FOceanTimeline();
	FHostTimeline::AddOption(TEXT("--dump-ocean"), TEXT("DIR"),
	                         TEXT("write PNG images of cascade 0's height, slopes and foam into DIR"),
	                         [](const FString& Value, FString& OutError) {
		                         // The folder is made, with its parents, while the option is
		                         // parsed, so a bad path is refused there and not at the first
		                         // dump.
		                         if (Value.IsEmpty() || !IFileManager::Get().MakeDirectory(*Value, true))
		                         {
			                         OutError = TEXT("cannot make the folder '") + Value + TEXT("'");
			                         return false;
		                         }
		                         Timeline().DumpDirectory = Value;
		                         return true;
	                         });
	FHostTimeline::AddOption(TEXT("--dump-ocean-interval"), TEXT("SECONDS"),
	                         TEXT("seconds between two --dump-ocean images (default 1)"),
	                         [](const FString& Value, FString& OutError) {
		                         const double Seconds = FCString::Atod(*Value);
		                         // Text without a number reads as 0 and is refused. Writing the
		                         // test as a negation refuses NaN too, and isfinite refuses
		                         // infinity.
		                         if (!(Seconds > 0.0) || !std::isfinite(Seconds))
		                         {
			                         OutError = TEXT("expected a positive number of seconds, got '") + Value + TEXT("'");
			                         return false;
		                         }
		                         Timeline().DumpInterval = Seconds;
		                         return true;
	                         });
	FHostTimeline::AddProbe(TEXT("ocean"), &ProbeOcean);
	FHostTimeline::AddSummary(TEXT("ocean"), [](TArray<FString>& OutLines) {
		const FOceanTimeline& T = Timeline();
		if (T.bSawWater)
			OutLines.Add(FString::Printf(TEXT("surface samples: %d, water height under the player %s to %s"), T.Samples,
			                             *Num(T.LowestWater, 3), *Num(T.HighestWater, 3)));
		else
			OutLines.Add(TEXT("surface samples: none (no read-back arrived)"));
		if (!T.DumpDirectory.IsEmpty()) OutLines.Add(FString::Printf(TEXT("image sets written: %d"), T.Dumps));
	});
}
