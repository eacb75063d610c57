#include "Math/UnrealMath.h"

float FMath::FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	const float Dist = Target - Current;
	if (Square(Dist) < UE_SMALL_NUMBER)
	{
		return Target;
	}
	return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f);
}

double FMath::FInterpTo(double Current, double Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	const double Dist = Target - Current;
	if (Square(Dist) < UE_DOUBLE_SMALL_NUMBER)
	{
		return Target;
	}
	// The step fraction is formed in single precision, like the engine's float parameters.
	return Current + Dist * static_cast<double>(Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f));
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	const FVector Dist = Target - Current;
	if (Dist.SizeSquared() < UE_DOUBLE_KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f);
}

// A frame with no time (or nothing to do) keeps Current exactly, unnormalised; a speed of 0
// or less jumps to Target as given. Otherwise the step is the normalised difference (each axis
// the short way round, in (-180, 180]) times DeltaTime * InterpSpeed limited to [0, 1], and the
// result is normalised; a difference within KINDA_SMALL_NUMBER degrees on every axis snaps to
// Target as given.
FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
	if (DeltaTime == 0.0f || Current == Target)
	{
		return Current;
	}
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	const float DeltaInterpSpeed = InterpSpeed * DeltaTime;
	const FRotator Delta = (Target - Current).GetNormalized();
	if (Delta.IsNearlyZero())
	{
		return Target;
	}
	const FRotator DeltaMove = Delta * Clamp(DeltaInterpSpeed, 0.0f, 1.0f);
	return (Current + DeltaMove).GetNormalized();
}
