/*
 * Isolates the camera tests from each other and gives them a controller whose answers they can
 * set. The guard copies the camera globals and the context table when built and writes them back
 * when destroyed. The script functions of the test controller read the statics of
 * FCameraTestScript at each call, so a test changes an answer by assigning a static before it
 * evaluates.
 */
#include "CameraContextTestSupport.h"
#include "CameraScriptClasses.h"
#include "Camera/CameraComponent.h"
#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"

FString FCameraTestScript::PrimaryMappingContext;
bool FCameraTestScript::bPreCutscene4 = false;
int32 FCameraTestScript::MappingQueries = 0;

void FCameraTestScript::Reset()
{
	PrimaryMappingContext.Empty();
	bPreCutscene4 = false;
	MappingQueries = 0;
}

FCameraGlobalsGuard::FCameraGlobalsGuard()
	: Sensitivity(GCameraSensitivityMultiplier)
	, bInvert(GInvertControls)
	, Orbit{OrbitYawOffset, OrbitPitchOffset, OrbitSmoothedYaw, OrbitSmoothedPitch}
	, Table(CameraContextTable)
{
	// Starts the test with no mapping, a false pre-cutscene answer and a zero count.
	FCameraTestScript::Reset();
}

FCameraGlobalsGuard::~FCameraGlobalsGuard()
{
	GCameraSensitivityMultiplier = Sensitivity;
	GInvertControls = bInvert;
	OrbitYawOffset = Orbit[0];
	OrbitPitchOffset = Orbit[1];
	OrbitSmoothedYaw = Orbit[2];
	OrbitSmoothedPitch = Orbit[3];
	CameraContextTable = Table;
	// Cleared, not restored, because it may point to a state owned by the ending test.
	GLiveCameraState = nullptr;
	FCameraTestScript::Reset();
}

UClass* GetCameraTestControllerClass()
{
	using namespace CameraScriptClasses;
	// Built on the first call and then shared by all later ones, so the lambdas capture only their
	// function and take the answers from statics.
	static UClass* Class = [] {
		UClass* Script = UClass::CreateScriptClass(
			"/Game/Tests/Camera/BP_CameraTestController.BP_CameraTestController_C", APlayerController::StaticClass());

		UFunction* Mapping = NewSignature<bool(FString)>(Script, TEXT("IsPrimaryMappingContext"), {TEXT("Name")});
		Script->SetScriptFunction(
			"IsPrimaryMappingContext",
			[Mapping](UObject*, void* Parms) {
				// Counts every query, whatever the answer.
				++FCameraTestScript::MappingQueries;
				const FString& Name = *Mapping->GetParameters()[0]->ContainerPtrToValuePtr<FString>(Parms);
				ResultOf<bool>(Mapping, Parms) =
					Name.Equals(FCameraTestScript::PrimaryMappingContext, ESearchCase::CaseSensitive);
			},
			Mapping);

		UFunction* PreCutscene = NewSignature<bool()>(Script, TEXT("IsPreCutscene4"), {});
		Script->SetScriptFunction(
			"IsPreCutscene4",
			[PreCutscene](UObject*, void* Parms) {
				ResultOf<bool>(PreCutscene, Parms) = FCameraTestScript::bPreCutscene4;
			},
			PreCutscene);
		return Script;
	}();
	return Class;
}

FLevelDescription MakeCameraTestLevel(const FString& MapName)
{
	FLevelDescription Level(MapName);
	Level.PlayerControllerClass = GetCameraTestControllerClass()->GetPathName();
	Level.AddActor("Pawn", "Penguin").PossessedByPlayer();
	Level.AddActor("ACT_TessarvaneCameraManager", "CameraManager");
	return Level;
}

USceneComponent* AddTestRootComponent(AActor* Actor)
{
	USceneComponent* Root = NewObject<USceneComponent>(Actor, FName("Root"));
	Actor->SetRootComponent(Root);
	Root->RegisterComponent();
	return Root;
}

UCameraComponent* AddTestCameraComponent(AActor* Actor)
{
	UCameraComponent* Camera = NewObject<UCameraComponent>(Actor, FName("PawnCamera"));
	// Without a root the camera is still registered, just not attached to anything.
	if (Actor->GetRootComponent())
	{
		Camera->SetupAttachment(Actor->GetRootComponent());
	}
	Camera->RegisterComponent();
	return Camera;
}
