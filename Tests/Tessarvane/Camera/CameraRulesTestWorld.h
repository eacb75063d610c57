#pragma once
// A running level for the camera rule and look-at tests: a player controller and pawn made from script
// classes whose answers the test sets, tagged actors, ground geometry and a follow spline, with a camera
// state registered as the live one.
#include "Camera/CameraMovementState.h"
#include "CoreMinimal.h"
#include "Engine/LevelDescription.h"
#include "Testing/EngineTestKit.h"

class ACameraFollowSpline;
class APawn;
class UPrimitiveComponent;
class USphereComponent;

// What the scripted controller and pawn answer, and what they were asked.
struct FCameraRulesScript
{
	TArray<FString> PrimaryContexts; // "IsPrimaryMappingContext" answers true for these (case ignored)
	TArray<FString> AskedContexts;
	int32 WaddleState = 0;
	bool bPreCutscene4 = false;
	UPrimitiveComponent* PhysicsRoot = nullptr; // what "GetPhysicsRoot" returns
	int32 PhysicsRootCalls = 0;
};
FCameraRulesScript& CameraRulesScript();

// Script classes (made once per run). Paths for FLevelDescription.
namespace CameraRulesClasses
{
// A penguin controller answering all three queries from CameraRulesScript().
const FString& ScriptedController();
// A penguin controller whose "IsPrimaryMappingContext" takes an integer (the wrong shape) and whose
// "GetWaddleState" writes nothing.
const FString& OddController();
// A pawn whose "GetPhysicsRoot" answers CameraRulesScript().PhysicsRoot.
const FString& ScriptedPawn();
} // namespace CameraRulesClasses

struct FCameraRulesWorldSetup
{
	// Empty: the native penguin controller base, which has no script functions.
	FString ControllerClass = CameraRulesClasses::ScriptedController();
	// Empty: no pawn in the level.
	FString PawnClass = CameraRulesClasses::ScriptedPawn();
	FVector PawnLocation = FVector(0.0, 0.0, 100.0);
	TFunction<void(FLevelDescription&)> AddToLevel;
};

inline FCameraRulesWorldSetup WithoutPawn()
{
	FCameraRulesWorldSetup Setup;
	Setup.PawnClass.Reset();
	return Setup;
}


class FCameraRulesWorld
{
public:
	explicit FCameraRulesWorld(const FCameraRulesWorldSetup& Setup = FCameraRulesWorldSetup());
	~FCameraRulesWorld();

	// Runs one frame of DeltaSeconds, so the rules see that frame time (the world's delta).
	void Frame(float DeltaSeconds);

	// A follow spline through the points (world space), referenced by the state. Its node data is the
	// record defaults until the test changes CurrentNodeData (after a frame, since its tick rewrites it).
	ACameraFollowSpline* AddRail(const TArray<FVector>& Points);

	// Moves the pawn and sets the velocity its actor reports.
	void PlacePawn(const FVector& Location, const FVector& Velocity = FVector::ZeroVector);

	// Messages on screen with exactly this text.
	int32 CountMessages(const FString& Text) const;

	FEngineTestKit Kit;
	FST_CameraMovementState State;
	APawn* Pawn = nullptr;
	USphereComponent* Body = nullptr; // the pawn's root
};

// A flat ground plane at height Z, as level geometry.
FLevelGeometryDescription FlatGround(double Z = 0.0);
