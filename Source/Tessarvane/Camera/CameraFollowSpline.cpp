/*
 * Projects player pawn 0 onto a spline and publishes camera values blended from the nodes on
 * either side of that point. Each tick first refreshes PlayerSplineDistance, then picks a node
 * pair and overwrites CurrentNodeData with the blend, so readers see the result of the latest
 * tick. The blend itself is a static function that depends only on its arguments. The test node's
 * height check stands apart from this path: it traces and prints but changes no member.
 */
#include "Camera/CameraFollowSpline.h"

#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetSystemLibrary.h"

#include <cmath>

ACameraFollowSpline::ACameraFollowSpline()
{
	PrimaryActorTick.bCanEverTick = true;
	splineComponent = CreateDefaultSubobject<USplineComponent>(TEXT("Spline"));
	RootComponent = splineComponent;
	// Replaces the green default that FCameraTestNode shares with the behavior nodes.
	testNode.debuggingColor = FColor(169, 7, 228, 255);
}

TStatId ACameraFollowSpline::GetStatId() const
{
	RETURN_QUICK_DECLARE_CYCLE_STAT(ACameraFollowSpline, STATGROUP_Tickables);
}

void ACameraFollowSpline::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	UpdateNodeData();
}

void ACameraFollowSpline::UpdateNodeData()
{
	// Without a world or a pawn the key keeps its last value.
	if (GetWorld() && IsValid(splineComponent))
	{
		if (APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0))
		{
			const USceneComponent* Root = Pawn->GetRootComponent();
			// A pawn without a root component is measured from the world origin.
			const FVector PawnLocation = Root ? Root->GetComponentLocation() : FVector::ZeroVector;
			PlayerSplineDistance = static_cast<float>(
				splineComponent->GetDistanceAlongSplineAtLocation(PawnLocation, ESplineCoordinateSpace::World));
		}
	}

	const int32 N = BehaviorNodes.Num();
	// Blending needs a pair, so a lone node's values are not used; the struct defaults, such as a
	// FOV of 75, are published instead.
	if (N < 2)
	{
		CurrentNodeData = FCameraSplineNodeInterpolatedData();
		return;
	}
	const double Key = PlayerSplineDistance;
	// The segment whose upper node is the first one past the key; a key on a node belongs
	// to the segment after it. Before the first node and past the last the end segments
	// extrapolate.
	int32 Upper = INDEX_NONE;
	// The early break relies on ascending distances. With nodes at 0, 100 and 300, a key of 100
	// gives Upper = 2, and t is then 0, which yields exactly the node at 100.
	for (int32 j = 0; j < N; ++j)
	{
		if (BehaviorNodes[j].distanceAlongSpline > Key)
		{
			Upper = j;
			break;
		}
	}
	// Together with N >= 2, these two cases keep both Upper - 1 and Upper valid indices.
	if (Upper == INDEX_NONE) Upper = N - 1;
	else if (Upper == 0) Upper = 1;
	CurrentNodeData = InterpolateSplineNodeData(BehaviorNodes[Upper - 1], BehaviorNodes[Upper], Key);
}

FCameraSplineNodeInterpolatedData ACameraFollowSpline::InterpolateSplineNodeData(const FCameraSplineNode& lower,
                                                                                 const FCameraSplineNode& upper, double x)
{
	// Not clamped to 0..1: a key of 350 between nodes at 100 and 300 gives t = 1.25, so a LINEAR
	// value going from 70 to 90 comes out as 95.
	double t = (x - lower.distanceAlongSpline) / (upper.distanceAlongSpline - lower.distanceAlongSpline);
	// Two nodes at the same distance (or a key that is not a number) would make every
	// blended value non-finite; the lower node's values are used instead.
	if (!std::isfinite(t)) t = 0.0;

	using FField = FCameraSplineNodeInterpolatedDataType FCameraSplineNodeInterpolatedData::*;
	// A value added to the struct must be listed here too, or it keeps its default in every
	// blended result.
	static constexpr FField Fields[] = {
		&FCameraSplineNodeInterpolatedData::MaxAngleBeforeBackup,     &FCameraSplineNodeInterpolatedData::LookAheadDistance,
		&FCameraSplineNodeInterpolatedData::DesiredDistanceToPlayer,  &FCameraSplineNodeInterpolatedData::PlayerVLookDirectionFactor,
		&FCameraSplineNodeInterpolatedData::CameraModifierSpeed,      &FCameraSplineNodeInterpolatedData::HorizontalFreedom,
		&FCameraSplineNodeInterpolatedData::FOV,                      &FCameraSplineNodeInterpolatedData::MaxBackupDistance,
		&FCameraSplineNodeInterpolatedData::PitchOffset,
	};
	FCameraSplineNodeInterpolatedData Result;
	for (FField Field : Fields)
	{
		const FCameraSplineNodeInterpolatedDataType& Low = lower.data.*Field;
		const FCameraSplineNodeInterpolatedDataType& High = upper.data.*Field;
		FCameraSplineNodeInterpolatedDataType& Out = Result.*Field;
		Out.mode = Low.mode;
		// CONSTANT ignores t altogether, so such a value does not extrapolate either.
		Out.data = Low.mode != ECameraSplineInterpolationMode::CONSTANT ? (1.0 - t) * Low.data + t * High.data : Low.data;
	}
	return Result;
}

void ACameraFollowSpline::CheckTestNodeHeight() const
{
	UWorld* World = GetWorld();
	if (!World || !IsValid(splineComponent)) return;
	const FVector Start = splineComponent->GetLocationAtDistanceAlongSpline(static_cast<float>(testNode.distanceAlongSpline),
	                                                                        ESplineCoordinateSpace::World);
	const FVector End = Start - FVector(0.0, 0.0, 10000000.0);
#if !UE_BUILD_SHIPPING
	const EDrawDebugTrace::Type Draw = EDrawDebugTrace::ForDuration;
#else
	const EDrawDebugTrace::Type Draw = EDrawDebugTrace::None;
#endif
	FHitResult Hit;
	// Traces against complex geometry with no actor ignored, this one included.
	const bool bHit = UKismetSystemLibrary::LineTraceSingle(this, Start, End,
	                                                        ETraceTypeQuery::TraceTypeQuery1, true, TArray<AActor*>(), Draw,
	                                                        Hit, false, FLinearColor::Red, FLinearColor::Green, 5.0f);
#if !UE_BUILD_SHIPPING
	FString Message;
	if (bHit)
	{
		// Both points share the same vertical line, so the Z difference is the full distance: a
		// start at 450 and a hit at 100 give 350.
		const double Height = Start.Z - Hit.Location.Z;
		Message = FString(TEXT("ACameraFollowSpline: Test node is ")) + FString::SanitizeFloat(Height) +
		          TEXT(" units above ground. Target distance for baby should be around: 300 units. Target distance for "
		               "adult should be around: 400 units.");
	}
	else
	{
		Message = TEXT("ACameraFollowSpline: Test node didn't hit ground");
	}
	UKismetSystemLibrary::PrintString(this, Message, true, true,
	                                  FLinearColor(0.0f, 0.0f, 1.0f, 1.0f), 2.0f);
#else
	(void)bHit;
#endif
}
