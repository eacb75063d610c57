#pragma once
// Shared set-up of the camera spine tests: a guard for the program-wide camera values and a level
// whose player controller script answers the camera's queries.
#include "Camera/CameraContexts.h"
#include "Camera/CameraMovementState.h"
#include "Camera/CameraPlacement.h"
#include "Engine/LevelDescription.h"

class AActor;
class APawn;
class UCameraComponent;
class USceneComponent;

// Saves the program-wide camera values and the context table, and puts them back (with no live
// state registered) when the test ends.
class FCameraGlobalsGuard
{
public:
	FCameraGlobalsGuard();
	~FCameraGlobalsGuard();

private:
	float Sensitivity;
	bool bInvert;
	double Orbit[4];
	TArray<CameraContext> Table;
};

// What the test controller's script answers.
struct FCameraTestScript
{
	// The mapping context "IsPrimaryMappingContext" answers true for (letter case as the script
	// compares: exactly).
	static FString PrimaryMappingContext;
	// "IsPreCutscene4".
	static bool bPreCutscene4;
	// Calls of "IsPrimaryMappingContext" so far.
	static int32 MappingQueries;
	static void Reset();
};

// A player controller script class answering "IsPrimaryMappingContext" and "IsPreCutscene4".
UClass* GetCameraTestControllerClass();

// A level with the test controller, a pawn (named "Penguin", possessed, with a root) and a camera
// manager (named "CameraManager").
FLevelDescription MakeCameraTestLevel(const FString& MapName);

// Gives an actor a root scene component (placed actors of plain classes have none).
USceneComponent* AddTestRootComponent(AActor* Actor);
// Adds a camera component to an actor (the pawn's own camera, mapped as "PlayerComponent").
UCameraComponent* AddTestCameraComponent(AActor* Actor);
