/*
 * Builds a playable level for one camera test and takes it down again. The constructor resets the
 * shared script, describes the level, starts the kit, gives the pawn a body and registers State as
 * the live camera state. While frames run, calls into the script classes read their answers from
 * CameraRulesScript() at that moment, so a test can change an answer between two frames.
 */
#include "CameraRulesTestWorld.h"

#include "Camera/CameraFollowSpline.h"
#include "CameraScriptClasses.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SphereComponent.h"
#include "Components/SplineComponent.h"
#include "GameFramework/Pawn.h"
#include "PC_PenguinPlayerControllerParentClass.h"
#include "UObject/Class.h"

// One instance serves the whole process, and each FCameraRulesWorld resets it on construction and
// destruction. Two worlds alive at once would therefore overwrite each other's answers.
FCameraRulesScript& CameraRulesScript()
{
	static FCameraRulesScript Script;
	return Script;
}

namespace CameraRulesClasses
{
using namespace CameraScriptClasses;

const FString& ScriptedController()
{
	static const FString Path(TEXT("/Game/Tests/Camera/BP_RulesController.BP_RulesController_C"));
	// The static initialiser runs the lambda on the first call only, so later calls return the
	// path without creating the class again.
	static const bool bMade = [] {
		UClass* Class = UClass::CreateScriptClass(Path, APC_PenguinPlayerControllerParentClass::StaticClass());
		AddCameraQueries(
			Class,
			[](const FString& Name) {
				// Logged before the lookup, so contexts answered with false are recorded too.
				CameraRulesScript().AskedContexts.Add(Name);
				return CameraRulesScript().PrimaryContexts.Contains(Name);
			},
			[] { return CameraRulesScript().WaddleState; }, [] { return CameraRulesScript().bPreCutscene4; });
		return true;
	}();
	(void)bMade;
	return Path;
}

const FString& OddController()
{
	static const FString Path(TEXT("/Game/Tests/Camera/BP_OddController.BP_OddController_C"));
	static const bool bMade = [] {
		UClass* Class = UClass::CreateScriptClass(Path, APC_PenguinPlayerControllerParentClass::StaticClass());
		UFunction* Primary = NewSignature<bool(int32)>(Class, TEXT("IsPrimaryMappingContext"), {TEXT("Index")});
		Class->SetScriptFunction(
			"IsPrimaryMappingContext", [Primary](UObject*, void* Parms) { ResultOf<bool>(Primary, Parms) = true; }, Primary);
		UFunction* Waddle = NewSignature<int32()>(Class, TEXT("GetWaddleState"), {});
		// The empty body leaves the return slot as the caller prepared it.
		Class->SetScriptFunction("GetWaddleState", [](UObject*, void*) {}, Waddle);
		return true;
	}();
	(void)bMade;
	return Path;
}

const FString& ScriptedPawn()
{
	static const FString Path(TEXT("/Game/Tests/Camera/BP_RulesPawn.BP_RulesPawn_C"));
	static const bool bMade = [] {
		UClass* Class = UClass::CreateScriptClass(Path, APawn::StaticClass());
		AddPhysicsRoot(Class, [] {
			++CameraRulesScript().PhysicsRootCalls;
			return CameraRulesScript().PhysicsRoot;
		});
		return true;
	}();
	(void)bMade;
	return Path;
}
} // namespace CameraRulesClasses

FCameraRulesWorld::FCameraRulesWorld(const FCameraRulesWorldSetup& Setup)
{
	// Answers set before construction are lost here; set them afterwards, or in AddToLevel, which
	// runs after this reset.
	CameraRulesScript() = FCameraRulesScript();
	FLevelDescription Level(TEXT("CameraRulesMap"));
	Level.PlayerControllerClass =
		Setup.ControllerClass.IsEmpty() ? FString(TEXT("PC_PenguinPlayerControllerParentClass")) : Setup.ControllerClass;
	if (!Setup.PawnClass.IsEmpty())
	{
		Level.AddActor(Setup.PawnClass, TEXT("Player")).PossessedByPlayer();
	}
	if (Setup.AddToLevel)
	{
		Setup.AddToLevel(Level);
	}
	Kit.Start(Level);
	if (!Kit.IsRunning())
	{
		// After a failed start Pawn and Body stay null and State is not registered.
		return;
	}
	Pawn = Kit.PlayerPawn();
	if (Pawn)
	{
		Body = NewObject<USphereComponent>(Pawn, USphereComponent::StaticClass(), TEXT("Body"));
		Body->RegisterComponent();
		// Body must be the root before PlacePawn, which moves the actor through its root and
		// writes to Body.
		Pawn->SetRootComponent(Body);
		PlacePawn(Setup.PawnLocation);
	}
	RegisterLiveCameraState(State, Kit.World());
}

FCameraRulesWorld::~FCameraRulesWorld()
{
	// State is a member and still alive here, so the live pointer never outlasts it.
	Kit.Shutdown();
	// The kit's world clean-up clears the registration; make sure of it for tests without a world.
	GLiveCameraState = nullptr;
	CameraRulesScript() = FCameraRulesScript();
}

void FCameraRulesWorld::Frame(float DeltaSeconds)
{
	Kit.Tick(DeltaSeconds);
}

ACameraFollowSpline* FCameraRulesWorld::AddRail(const TArray<FVector>& Points)
{
	ACameraFollowSpline* Spline = Kit.Spawn<ACameraFollowSpline>();
	if (Spline)
	{
		Spline->splineComponent->SetSplinePoints(Points, ESplineCoordinateSpace::World);
		State.actorReferences.FollowSpline = Spline;
	}
	return Spline;
}

void FCameraRulesWorld::PlacePawn(const FVector& Location, const FVector& Velocity)
{
	if (Pawn)
	{
		Pawn->SetActorLocation(Location);
		// Without a Velocity argument this resets the pawn to standing still.
		Body->ComponentVelocity = Velocity;
	}
}

int32 FCameraRulesWorld::CountMessages(const FString& Text) const
{
	int32 Count = 0;
	for (const FOnScreenMessage& Message : Kit.OnScreenMessages())
	{
		// Equals is used because FString's == ignores case.
		Count += Message.Text.Equals(Text, ESearchCase::CaseSensitive) ? 1 : 0;
	}
	return Count;
}

FLevelGeometryDescription FlatGround(double Z)
{
	FLevelGeometryDescription Ground;
	Ground.Kind = TEXT("Plane");
	Ground.Name = TEXT("Ground");
	Ground.Transform = FTransform(FRotator::ZeroRotator, FVector(0.0, 0.0, Z));
	return Ground;
}
