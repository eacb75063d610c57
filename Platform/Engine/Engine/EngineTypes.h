/*
 * Carries the choices callers make about collision, tracing, spawning, attaching and ending play,
 * and the record that a trace fills in. The attachment and detachment rules keep a separate rule
 * for location, rotation and scale, so one part can be treated differently from the others. A hit
 * record starts out as a miss and refers to its actor and component weakly, so keeping an old
 * result does not keep them alive.
 */
#pragma once
// Collision, trace, attachment and end-of-play types shared by the world, the
// components and the trace queries.
#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "UObject/WeakObjectPtr.h"

class AActor;
class UPrimitiveComponent;

enum ECollisionChannel : int
{
	// Values run on from 0 without gaps, so inserting an entry shifts all later ones.
	// ECC_Visibility is 3, ECC_GameTraceChannel1 is 14 and ECC_GameTraceChannel18 is 31.
	ECC_WorldStatic,
	ECC_WorldDynamic,
	ECC_Pawn,
	ECC_Visibility,
	ECC_Camera,
	ECC_PhysicsBody,
	ECC_Vehicle,
	ECC_Destructible,
	ECC_EngineTraceChannel1,
	ECC_EngineTraceChannel2,
	ECC_EngineTraceChannel3,
	ECC_EngineTraceChannel4,
	ECC_EngineTraceChannel5,
	ECC_EngineTraceChannel6,
	ECC_GameTraceChannel1,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_GameTraceChannel9,
	ECC_GameTraceChannel10,
	ECC_GameTraceChannel11,
	ECC_GameTraceChannel12,
	ECC_GameTraceChannel13,
	ECC_GameTraceChannel14,
	ECC_GameTraceChannel15,
	ECC_GameTraceChannel16,
	ECC_GameTraceChannel17,
	ECC_GameTraceChannel18,
	ECC_OverlapAll_Deprecated,
	ECC_MAX,
};

// Trace type queries as Blueprints pass them: TraceTypeQuery1 is the visibility
// channel, TraceTypeQuery2 the camera channel (the engine's default mapping).
enum ETraceTypeQuery : int
{
	// The value is one less than the number in the name: TraceTypeQuery1 is 0 and TraceTypeQuery32
	// is 31. A query is therefore not a channel and must be mapped, not cast: 0 as an
	// ECollisionChannel is ECC_WorldStatic, not visibility.
	TraceTypeQuery1,
	TraceTypeQuery2,
	TraceTypeQuery3,
	TraceTypeQuery4,
	TraceTypeQuery5,
	TraceTypeQuery6,
	TraceTypeQuery7,
	TraceTypeQuery8,
	TraceTypeQuery9,
	TraceTypeQuery10,
	TraceTypeQuery11,
	TraceTypeQuery12,
	TraceTypeQuery13,
	TraceTypeQuery14,
	TraceTypeQuery15,
	TraceTypeQuery16,
	TraceTypeQuery17,
	TraceTypeQuery18,
	TraceTypeQuery19,
	TraceTypeQuery20,
	TraceTypeQuery21,
	TraceTypeQuery22,
	TraceTypeQuery23,
	TraceTypeQuery24,
	TraceTypeQuery25,
	TraceTypeQuery26,
	TraceTypeQuery27,
	TraceTypeQuery28,
	TraceTypeQuery29,
	TraceTypeQuery30,
	TraceTypeQuery31,
	TraceTypeQuery32,
	TraceTypeQuery_MAX,
};

namespace EDrawDebugTrace
{
// The namespace keeps short names such as None from clashing with other enums, while the values
// still convert to integers implicitly, which an enum class would not allow.
enum Type
{
	None,
	ForOneFrame,
	ForDuration,
	Persistent,
};
}

namespace ECollisionEnabled
{
enum Type
{
	NoCollision,
	QueryOnly,
	PhysicsOnly,
	QueryAndPhysics,
	ProbeOnly,
	QueryAndProbe,
};
}

namespace EEndPlayReason
{
enum Type
{
	Destroyed,
	LevelTransition,
	EndPlayInEditor,
	RemovedFromWorld,
	Quit,
};
}

enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics,
};

enum class ESpawnActorCollisionHandlingMethod : uint8
{
	Undefined,
	AlwaysSpawn,
	AdjustIfPossibleButAlwaysSpawn,
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding,
};

enum class EAttachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
	SnapToTarget,
};

// There is no default constructor, so a caller has to choose the rules; the member initialisers
// below are overridden by both constructors.
struct FAttachmentTransformRules
{
	EAttachmentRule LocationRule = EAttachmentRule::KeepRelative;
	EAttachmentRule RotationRule = EAttachmentRule::KeepRelative;
	EAttachmentRule ScaleRule = EAttachmentRule::KeepRelative;
	bool bWeldSimulatedBodies = false;

	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}
	// For mixed rules, such as snapping location and rotation to the target while keeping the
	// relative scale.
	FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule, EAttachmentRule InScaleRule,
	                          bool bInWeldSimulatedBodies)
		: LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule),
		  bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	// The struct is still incomplete at this point, so constants of its own type can only be
	// declared here and need a definition outside it.
	static const FAttachmentTransformRules KeepRelativeTransform;
	static const FAttachmentTransformRules KeepWorldTransform;
	static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

// Detaching leaves no target to snap to, so there are just the two keep rules.
enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
};

struct FDetachmentTransformRules
{
	EDetachmentRule LocationRule = EDetachmentRule::KeepRelative;
	EDetachmentRule RotationRule = EDetachmentRule::KeepRelative;
	EDetachmentRule ScaleRule = EDetachmentRule::KeepRelative;
	bool bCallModify = true;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
	{
	}

	static const FDetachmentTransformRules KeepRelativeTransform;
	static const FDetachmentTransformRules KeepWorldTransform;
};

// The result of a trace. Lengths in world units; Time is the fraction of the way from
// TraceStart to TraceEnd at which the hit happened (1 when nothing was hit).
struct FHitResult
{
	int32 FaceIndex = INDEX_NONE;
	float Time = 1.0f;
	float Distance = 0.0f;
	FVector Location = FVector::ZeroVector;
	FVector ImpactPoint = FVector::ZeroVector;
	FVector Normal = FVector::ZeroVector;
	FVector ImpactNormal = FVector::ZeroVector;
	FVector TraceStart = FVector::ZeroVector;
	FVector TraceEnd = FVector::ZeroVector;
	float PenetrationDepth = 0.0f;
	int32 Item = INDEX_NONE;
	FName BoneName;
	FName MyBoneName;
	bool bBlockingHit = false;
	bool bStartPenetrating = false;
	TWeakObjectPtr<AActor> HitActor;
	TWeakObjectPtr<UPrimitiveComponent> Component;

	FHitResult() = default;
	FHitResult(const FVector& Start, const FVector& End) : TraceStart(Start), TraceEnd(End) {}

	AActor* GetActor() const;
	UPrimitiveComponent* GetComponent() const;
	// A hit that began already penetrating does not count, even when it blocks.
	bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
	// Clears everything except, by default, the trace's end points. After a hit at Time 0.25,
	// Reset() gives Time 1, no actor and the same start and end; Reset(0.5f, false) gives Time 0.5
	// and zero end points.
	void Reset(float InTime = 1.0f, bool bPreserveTraceData = true)
	{
		// Saved first because the assignment below overwrites the whole record.
		const FVector SavedStart = TraceStart;
		const FVector SavedEnd = TraceEnd;
		*this = FHitResult();
		Time = InTime;
		if (bPreserveTraceData)
		{
			TraceStart = SavedStart;
			TraceEnd = SavedEnd;
		}
	}
	// Unlike Reset() with its defaults, this drops the end points too.
	void Init() { *this = FHitResult(); }
	void Init(const FVector& Start, const FVector& End) { *this = FHitResult(Start, End); }
};
