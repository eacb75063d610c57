/*
 * Prints developer messages and runs single-hit line and sphere traces against a world's collision
 * scene. Both public traces go through one shared helper, which builds the query, asks the scene,
 * copies the answer into the caller's hit result and, outside shipping builds, records debug
 * shapes. The query setup relies on the two TvEngine functions to choose the channel and the actor
 * that counts as self. No state is kept here between calls; messages and debug records go to their
 * own global objects.
 */
#include "Kismet/KismetSystemLibrary.h"

#include "Components/ActorComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Logging/OnScreenMessages.h"
#include "Physics/CollisionScene.h"
#include "Physics/DebugDrawRecords.h"

ECollisionChannel TvEngine::TraceTypeQueryToCollisionChannel(ETraceTypeQuery TraceType)
{
	switch (TraceType)
	{
	case TraceTypeQuery1:
		return ECC_Visibility;
	case TraceTypeQuery2:
		return ECC_Camera;
	default:
		break;
	}
	// Rebases the query so that TraceTypeQuery3 becomes 0; TraceTypeQuery5, for example, gives 2
	// and so ECC_GameTraceChannel3. This needs both enums to stay consecutive and in the same
	// order. Values outside the 18 game channels, negative ones included, fail the range test
	// below.
	const int32 Index = static_cast<int32>(TraceType) - static_cast<int32>(TraceTypeQuery3);
	constexpr int32 NumGameChannels = ECC_GameTraceChannel18 - ECC_GameTraceChannel1 + 1;
	if (Index >= 0 && Index < NumGameChannels)
	{
		return static_cast<ECollisionChannel>(ECC_GameTraceChannel1 + Index);
	}
	return ECC_MAX;
}

const AActor* TvEngine::GetSelfActorOfContext(const UObject* WorldContextObject)
{
	if (!WorldContextObject)
	{
		return nullptr;
	}
	// The order of the tests decides the answer: an actor stands for itself even when it sits
	// inside another actor, and a component's owner is preferred over its outers.
	if (const AActor* Actor = Cast<AActor>(WorldContextObject))
	{
		return Actor;
	}
	if (const UActorComponent* Component = Cast<UActorComponent>(WorldContextObject))
	{
		// A component without an owner does not end the search; it falls through to the walk over
		// its outers.
		if (const AActor* Owner = Component->GetOwner())
		{
			return Owner;
		}
	}
	// Starts at the outer because the object itself was already tested, and ends when the
	// outermost object has no outer. The nearest enclosing actor wins.
	for (const UObject* Outer = WorldContextObject->GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (const AActor* Actor = Cast<AActor>(Outer))
		{
			return Actor;
		}
	}
	return nullptr;
}

void UKismetSystemLibrary::PrintString(const UObject* WorldContextObject, const FString& InString, bool bPrintToScreen,
                                       bool bPrintToLog, FLinearColor TextColor, float Duration, const FName Key)
{
	(void)WorldContextObject;
#if TESSARVANE_SHIPPING
	(void)InString;
	(void)bPrintToScreen;
	(void)bPrintToLog;
	(void)TextColor;
	(void)Duration;
	(void)Key;
#else
	if (bPrintToLog)
	{
		UE_LOG(LogBlueprintUserMessages, Log, TEXT("%s"), *InString);
	}
	if (bPrintToScreen)
	{
		// A named key replaces the message shown under the same key.
		const int64 MessageKey = Key.IsNone() ? int64{-1} : static_cast<int64>(GetTypeHash(Key));
		// Logging is turned off here because bPrintToLog has already been dealt with above;
		// otherwise a message could be logged twice, or logged when the caller asked for the
		// screen only.
		FOnScreenMessages::Get().Add(MessageKey, Duration, TextColor, InString, /*bAlsoLog*/ false);
	}
#endif
}

namespace
{
FCollisionSceneQuery MakeQuery(const UObject* WorldContextObject, ETraceTypeQuery TraceChannel, bool bTraceComplex,
                               const TArray<AActor*>& ActorsToIgnore, bool bIgnoreSelf)
{
	// The channel may be ECC_MAX when the trace type has no mapping. The query is still built and
	// passed on with it, so the trace itself needs no special case.
	FCollisionSceneQuery Query(TvEngine::TraceTypeQueryToCollisionChannel(TraceChannel), bTraceComplex);
	Query.AddIgnoredActors(ActorsToIgnore);
	if (bIgnoreSelf)
	{
		Query.AddIgnoredActor(TvEngine::GetSelfActorOfContext(WorldContextObject));
	}
	return Query;
}

void CopyHit(const FCollisionSceneHit& Hit, FHitResult& OutHit)
{
	// Rebuilding the whole struct first clears whatever a reused OutHit held from an earlier
	// trace. A miss then returns with just the trace ends set, and the fields below are filled for
	// blocking hits only.
	OutHit = FHitResult(Hit.TraceStart, Hit.TraceEnd);
	if (!Hit.bBlockingHit)
	{
		return;
	}
	OutHit.bBlockingHit = true;
	OutHit.bStartPenetrating = Hit.bStartPenetrating;
	// Time and Distance are doubles narrowed to float here, so comparing them with values worked
	// out in double needs a tolerance.
	OutHit.Time = static_cast<float>(Hit.Time);
	OutHit.Distance = static_cast<float>(Hit.Distance);
	OutHit.Location = Hit.Location;
	OutHit.ImpactPoint = Hit.ImpactPoint;
	OutHit.Normal = Hit.Normal;
	OutHit.ImpactNormal = Hit.ImpactNormal;
	OutHit.FaceIndex = Hit.FaceIndex;
	OutHit.HitActor = Hit.Actor;
	OutHit.Component = Hit.Component;
}

// Shared body of both public traces. bSphere picks the sweep or the line, and Radius is read only
// when it is true. OutHit is written on every path, so callers may read its trace ends even when
// the result is false.
bool Trace(const UObject* WorldContextObject, const FVector& Start, const FVector& End, double Radius,
           ETraceTypeQuery TraceChannel, bool bTraceComplex, const TArray<AActor*>& ActorsToIgnore,
           EDrawDebugTrace::Type DrawDebugType, FHitResult& OutHit, bool bIgnoreSelf, const FLinearColor& TraceColor,
           const FLinearColor& TraceHitColor, float DrawTime, bool bSphere)
{
	UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	const FCollisionSceneQuery Query = MakeQuery(WorldContextObject, TraceChannel, bTraceComplex, ActorsToIgnore, bIgnoreSelf);
	FCollisionSceneHit Hit;
	bool bHit = false;
	if (World)
	{
		const FCollisionScene& Scene = FCollisionScene::ForWorld(World);
		bHit = bSphere ? Scene.SweepSphereSingle(Start, End, Radius, Query, Hit) : Scene.LineTraceSingle(Start, End, Query, Hit);
	}
	else
	{
		// No scene fills Hit on this path, so the ends are set by hand for CopyHit to pass on.
		Hit.TraceStart = Start;
		Hit.TraceEnd = End;
	}
	CopyHit(Hit, OutHit);

#if !TESSARVANE_SHIPPING
	if (DrawDebugType != EDrawDebugTrace::None)
	{
		const bool bPersistent = DrawDebugType == EDrawDebugTrace::Persistent;
		// ForOneFrame and Persistent both get a lifetime of 0, so bPersistent is what tells them
		// apart. DrawTime counts only for ForDuration.
		const float LifeTime = DrawDebugType == EDrawDebugTrace::ForDuration ? DrawTime : 0.0f;
		FDebugDrawRecords& Records = FDebugDrawRecords::Get();
		// Lines split at the impact point; swept spheres at the centre at the hit.
		const FVector Split = bSphere ? OutHit.Location : OutHit.ImpactPoint;
		// Draws one section in the shape of the trace, so the hit and miss cases below need no
		// shape test. It captures locals by reference and must not outlive this block.
		const auto Draw = [&](const FVector& From, const FVector& To, const FLinearColor& Color) {
			if (bSphere)
			{
				Records.AddSweptSphere(World, From, To, Radius, Color, bPersistent, LifeTime);
			}
			else
			{
				Records.AddLine(World, From, To, Color, bPersistent, LifeTime);
			}
		};
		// For example, a line from X = 0 to X = 100 that hits at X = 40 is drawn from 0 to 40 in
		// TraceColor and from 40 to 100 in TraceHitColor.
		if (bHit)
		{
			Draw(Start, Split, TraceColor);
			Draw(Split, End, TraceHitColor);
			Records.AddPoint(World, OutHit.ImpactPoint, UKismetSystemLibrary::TraceDebugImpactPointSize, TraceColor,
			                 bPersistent, LifeTime);
		}
		else
		{
			Draw(Start, End, TraceColor);
		}
	}
#else
	(void)DrawDebugType;
	(void)TraceColor;
	(void)TraceHitColor;
	(void)DrawTime;
#endif
	return bHit;
}
} // namespace

bool UKismetSystemLibrary::LineTraceSingle(const UObject* WorldContextObject, const FVector Start, const FVector End,
                                           ETraceTypeQuery TraceChannel, bool bTraceComplex,
                                           const TArray<AActor*>& ActorsToIgnore, EDrawDebugTrace::Type DrawDebugType,
                                           FHitResult& OutHit, bool bIgnoreSelf, FLinearColor TraceColor,
                                           FLinearColor TraceHitColor, float DrawTime)
{
	// The radius of 0.0 only fills the parameter; with bSphere false it is not read.
	return Trace(WorldContextObject, Start, End, 0.0, TraceChannel, bTraceComplex, ActorsToIgnore, DrawDebugType, OutHit,
	             bIgnoreSelf, TraceColor, TraceHitColor, DrawTime, false);
}

bool UKismetSystemLibrary::SphereTraceSingle(const UObject* WorldContextObject, const FVector Start, const FVector End,
                                             float Radius, ETraceTypeQuery TraceChannel, bool bTraceComplex,
                                             const TArray<AActor*>& ActorsToIgnore, EDrawDebugTrace::Type DrawDebugType,
                                             FHitResult& OutHit, bool bIgnoreSelf, FLinearColor TraceColor,
                                             FLinearColor TraceHitColor, float DrawTime)
{
	// NaN fails the comparison and infinity fails the finite test, so both become 0, as do
	// negative radii: 25 stays 25, -3 becomes 0. bSphere stays true even then, so the call still
	// goes through SweepSphereSingle and debug drawing still splits at OutHit.Location.
	const double SweepRadius = (Radius > 0.0f && FMath::IsFinite(Radius)) ? static_cast<double>(Radius) : 0.0;
	return Trace(WorldContextObject, Start, End, SweepRadius, TraceChannel, bTraceComplex, ActorsToIgnore, DrawDebugType,
	             OutHit, bIgnoreSelf, TraceColor, TraceHitColor, DrawTime, true);
}
