#include "Camera/LookAtTargeting.h"

#include "Camera/CameraFollowSpline.h"
#include "Camera/CameraMovementState.h"
#include "Camera/CameraRuleSupport.h"
#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetMathLibrary.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Math/Color.h"

using namespace CameraRuleSupport;

namespace CameraContextRules
{
namespace
{
void ShowDiagnostic(const FString& Text, const FLinearColor& Color, float Seconds)
{
#if !UE_BUILD_SHIPPING
	UKismetSystemLibrary::PrintString(GetRuleWorld(), Text, true, true, Color, Seconds);
#else
	(void)Text;
	(void)Color;
	(void)Seconds;
#endif
}

const FLinearColor WarningColor(1.0f, 1.0f, 0.0f, 1.0f);
const FLinearColor ErrorColor(1.0f, 0.0f, 0.0f, 1.0f);

void ShowTargetError()
{
	ShowDiagnostic(TEXT("Error: CameraContexts: Tried to target actor with tag but couldn't find it."), ErrorColor, 10.0f);
}

void ShowPawnError()
{
	ShowDiagnostic(TEXT("Error: CameraContexts: Could not find player pawn."), ErrorColor, 10.0f);
}

FLookAtRotation RotationOf(const FVector& Direction)
{
	FLookAtRotation Result;
	GetYawPitch(Direction, Result.Yaw, Result.Pitch);
	return Result;
}

// The actor carrying the tag: the cached one while it lives, else the single actor of the world with the
// tag (then cached). None or several: a warning and null; a stale cache entry stays as it is.
AActor* FindTargetActor(const TCHAR* Tag)
{
	FST_CameraMovementState& State = GetRuleState();
	TMap<FString, TWeakObjectPtr<AActor>>& Cache = State.actorReferences.ActorsByTag;
	const FString Key(Tag);
	if (const TWeakObjectPtr<AActor>* Entry = Cache.Find(Key))
	{
		if (AActor* Cached = Entry->Get())
		{
			return Cached;
		}
	}
	TArray<AActor*> Found;
	if (UWorld* World = GetRuleWorld())
	{
		UGameplayStatics::GetAllActorsWithTag(World, FName(Tag), Found);
	}
	if (Found.Num() == 1)
	{
		Cache.Add(Key, TWeakObjectPtr<AActor>(Found[0]));
		return Found[0];
	}
	if (Found.Num() == 0)
	{
		ShowDiagnostic(FString(TEXT("Warning: CameraContexts: No actors found with tag: ")) + Key, WarningColor, 2.0f);
	}
	else
	{
		ShowDiagnostic(FString(TEXT("Warning: CameraContexts: Multiple actors found with tag that should be unique: ")) + Key,
		               WarningColor, 2.0f);
	}
	return nullptr;
}

// Aim from Origin at the tagged actor of Target. The birds target is an offset from the player, so its aim
// point is the pawn's location plus the actor's. False when the actor (or a needed pawn) is missing.
bool AimAtTaggedActor(LookAtTargets Target, const TCHAR* Tag, const FVector* Origin, FLookAtRotation& OutRotation)
{
	AActor* Actor = FindTargetActor(Tag);
	if (!Actor)
	{
		return false;
	}
	FVector AimPoint = GetActorLocationOrZero(Actor);
	if (Target == LookAtTargets::ENDING_FLIGHT_LOOK_AT_BIRDS)
	{
		APawn* Pawn = GetRulePawn();
		if (!Pawn)
		{
			return false;
		}
		AimPoint += GetActorLocationOrZero(Pawn);
	}
	if (!Origin)
	{
		// From the pawn.
		APawn* Pawn = GetRulePawn();
		if (!Pawn)
		{
			return false;
		}
		// The birds' offset is the direction itself; adding and taking away the pawn's location would
		// only add rounding.
		OutRotation = Target == LookAtTargets::ENDING_FLIGHT_LOOK_AT_BIRDS
		                  ? RotationOf(GetActorLocationOrZero(Actor))
		                  : RotationOf(AimPoint - GetActorLocationOrZero(Pawn));
		return true;
	}
	OutRotation = RotationOf(AimPoint - *Origin);
	return true;
}

// From the pivot at a tagged target, shared by the two pivot functions.
FLookAtRotation FromPivotAtTag(LookAtTargets Target)
{
	const TCHAR* Tag = GetLookAtTargetTag(Target);
	if (!Tag)
	{
		ShowTargetError();
		return FLookAtRotation();
	}
	const FVector Pivot = GetRuleState().PivotLocation;
	FLookAtRotation Result;
	return AimAtTaggedActor(Target, Tag, &Pivot, Result) ? Result : FLookAtRotation();
}
} // namespace

const TCHAR* GetLookAtTargetTag(LookAtTargets Target)
{
	switch (Target)
	{
	case LookAtTargets::I1_PETREL_FLYOVER1:
		return TEXT("PetrelShadow");
	case LookAtTargets::I1_PETREL_FLYOVER2:
		return TEXT("PetrelPivot");
	case LookAtTargets::PAPA_PENGUIN:
		return TEXT("PapaPenguin");
	case LookAtTargets::MAMA_PENGUIN:
		return TEXT("MamaPenguin");
	case LookAtTargets::WATCH_PARENTS_SLIDE_FIRST:
		return TEXT("WatchParentsSlideFirst");
	case LookAtTargets::PLAYER:
		return nullptr;
	case LookAtTargets::BALLET_GATE:
		return TEXT("LanternCamera");
	case LookAtTargets::TIME_SAND:
		return TEXT("TimeSand");
	case LookAtTargets::BALLET_TARGET:
		return TEXT("BalletTarget");
	case LookAtTargets::ENDING_FLIGHT_LOOK_AT_BIRDS:
		return TEXT("EndingFlightBirdsTarget");
	case LookAtTargets::ENDING_FLIGHT_LOOK_AT_ROCKET:
		return TEXT("EndingFlightRocketTarget");
	}
	return nullptr;
}

FLookAtRotation LookAtRotationToTarget(LookAtTargets Target)
{
	const TCHAR* Tag = GetLookAtTargetTag(Target);
	if (!Tag)
	{
		ShowTargetError();
		return FLookAtRotation();
	}
	FLookAtRotation Result;
	// From the pawn; the birds' aim point is relative to the pawn, so their direction is the actor's location.
	return AimAtTaggedActor(Target, Tag, nullptr, Result) ? Result : FLookAtRotation();
}

FLookAtRotation LookAtRotationFromPivot(LookAtTargets Target)
{
	if (Target != LookAtTargets::PLAYER)
	{
		return FromPivotAtTag(Target);
	}
	APawn* Pawn = GetRulePawn();
	if (!Pawn)
	{
		ShowPawnError();
		return FLookAtRotation();
	}
	return RotationOf(GetActorLocationOrZero(Pawn) - GetRuleState().PivotLocation);
}

FLookAtRotation LookAtRotationFromPivotSpline(LookAtTargets Target)
{
	if (Target != LookAtTargets::PLAYER)
	{
		return FromPivotAtTag(Target);
	}
	const FST_CameraMovementState& State = GetRuleState();
	APawn* Pawn = GetRulePawn();
	ACameraFollowSpline* Spline = GetFollowSpline(State);
	if (!Pawn || !Spline)
	{
		return FLookAtRotation();
	}
	const FCameraSplineNodeInterpolatedData& Data = Spline->CurrentNodeData;
	USplineComponent* Component = Spline->splineComponent;
	const FVector Pivot = State.PivotLocation;
	const FVector ToPawn = GetActorLocationOrZero(Pawn) - Pivot;
	const float PivotDistance = Component->GetDistanceAlongSplineAtLocation(Pivot, ESplineCoordinateSpace::World);
	const float AheadDistance = static_cast<float>(static_cast<double>(PivotDistance) + Data.LookAheadDistance.data);
	const FVector RailDirection = Component->GetDirectionAtDistanceAlongSpline(AheadDistance, ESplineCoordinateSpace::World);
	// The horizontal aim follows the spline's factor, the vertical aim always turns 30 % toward the rail.
	const FVector Horizontal =
		UKismetMathLibrary::Vector_SlerpVectorToDirection(ToPawn, RailDirection, Data.PlayerVLookDirectionFactor.data);
	const FVector Vertical = UKismetMathLibrary::Vector_SlerpVectorToDirection(ToPawn, RailDirection, 0.3);
	FLookAtRotation Result = RotationOf(FVector(Horizontal.X, Horizontal.Y, Vertical.Z));
	Result.Pitch = static_cast<float>(static_cast<double>(Result.Pitch) + Data.PitchOffset.data);
	return Result;
}
} // namespace CameraContextRules
