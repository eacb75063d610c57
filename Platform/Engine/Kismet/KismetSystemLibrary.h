#pragma once
// The Blueprint system library: the developer print and the single-hit traces.
//
// PrintString writes the text to the on-screen messages (FOnScreenMessages, with the
// colour and duration given; a key other than NAME_None replaces the message of the same
// key) and to the log (category LogBlueprintUserMessages). Shipping builds print nothing.
//
// Traces run against the collision world of the context object's world
// (FCollisionScene::ForWorld); without a world nothing is hit. bTraceComplex is
// accepted and changes nothing (simple and complex collision are the same shapes).
// bIgnoreSelf ignores the context object when it is an actor, its owner when it is a
// component, and otherwise the first actor among its outers (nothing when there is
// none). Trace type queries map to channels as the engine's defaults do:
// TraceTypeQuery1 is the visibility channel, TraceTypeQuery2 the camera channel; the
// stand-in maps TraceTypeQuery3 to 20 onto the game trace channels 1 to 18 in order, and
// anything else to no channel (nothing is hit).
//
// Debug drawing (development builds only, recorded in FDebugDrawRecords): ForOneFrame
// lasts one frame, ForDuration DrawTime seconds, Persistent until cleared. A line trace
// that hits draws Start to the impact point in TraceColor, the impact point to End in
// TraceHitColor, and a point (size 16) at the impact point in TraceColor; a miss draws
// Start to End in TraceColor. A sphere trace draws the swept sphere the same way, split
// at the sphere's centre at the hit (OutHit.Location).

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetSystemLibrary.generated.h"

class AActor;

UCLASS()
class UKismetSystemLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// Size of the point drawn at a trace's impact point.
	static constexpr double TraceDebugImpactPointSize = 16.0;

	static void PrintString(const UObject* WorldContextObject, const FString& InString = FString(TEXT("Hello")),
	                        bool bPrintToScreen = true, bool bPrintToLog = true,
	                        FLinearColor TextColor = FLinearColor(0.0f, 0.66f, 1.0f), float Duration = 2.f,
	                        const FName Key = NAME_None);

	// The first blocking hit from Start to End: true with OutHit filled, or false with
	// OutHit reset to "no hit" (Time 1, TraceStart and TraceEnd set).
	static bool LineTraceSingle(const UObject* WorldContextObject, const FVector Start, const FVector End,
	                            ETraceTypeQuery TraceChannel, bool bTraceComplex, const TArray<AActor*>& ActorsToIgnore,
	                            EDrawDebugTrace::Type DrawDebugType, FHitResult& OutHit, bool bIgnoreSelf,
	                            FLinearColor TraceColor = FLinearColor::Red,
	                            FLinearColor TraceHitColor = FLinearColor::Green, float DrawTime = 5.0f);

	// The same for a sphere of the given radius: OutHit.Location is the sphere's centre
	// when it touches, OutHit.ImpactPoint the point touched. A radius of 0 or less is a
	// line trace.
	static bool SphereTraceSingle(const UObject* WorldContextObject, const FVector Start, const FVector End,
	                              float Radius, ETraceTypeQuery TraceChannel, bool bTraceComplex,
	                              const TArray<AActor*>& ActorsToIgnore, EDrawDebugTrace::Type DrawDebugType,
	                              FHitResult& OutHit, bool bIgnoreSelf, FLinearColor TraceColor = FLinearColor::Red,
	                              FLinearColor TraceHitColor = FLinearColor::Green, float DrawTime = 5.0f);
};

namespace TvEngine
{
// The channel a trace type query traces (see the top of the file).
ECollisionChannel TraceTypeQueryToCollisionChannel(ETraceTypeQuery TraceType);
// The actor bIgnoreSelf ignores for a context object, or null.
const AActor* GetSelfActorOfContext(const UObject* WorldContextObject);
} // namespace TvEngine
