#include "CameraContextTestSupport.h"
#include "Camera/CameraComponent.h"
#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "UObject/ReflectionBuilder.h"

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
	GLiveCameraState = nullptr;
	FCameraTestScript::Reset();
}

UClass* GetCameraTestControllerClass()
{
	static UClass* Class = [] {
		UClass* Script = UClass::CreateScriptClass(
			"/Game/Tests/Camera/BP_CameraTestController.BP_CameraTestController_C", APlayerController::StaticClass());

		UFunction* Mapping = TvReflect::NewFunctionObject(Script, TEXT("IsPrimaryMappingContext"),
														  FUNC_Public | FUNC_BlueprintEvent);
		TvReflect::AddSignatureParams<bool(FString)>(Mapping, {TEXT("Name")});
		Script->SetScriptFunction(
			"IsPrimaryMappingContext",
			[Mapping](UObject*, void* Parms) {
				++FCameraTestScript::MappingQueries;
				const FString& Name = *Mapping->GetParameters()[0]->ContainerPtrToValuePtr<FString>(Parms);
				*Mapping->GetReturnProperty()->ContainerPtrToValuePtr<bool>(Parms) =
					Name.Equals(FCameraTestScript::PrimaryMappingContext, ESearchCase::CaseSensitive);
			},
			Mapping);

		UFunction* PreCutscene = TvReflect::NewFunctionObject(Script, TEXT("IsPreCutscene4"),
															  FUNC_Public | FUNC_BlueprintEvent);
		TvReflect::AddSignatureParams<bool()>(PreCutscene, {});
		Script->SetScriptFunction(
			"IsPreCutscene4",
			[PreCutscene](UObject*, void* Parms) {
				*PreCutscene->GetReturnProperty()->ContainerPtrToValuePtr<bool>(Parms) = FCameraTestScript::bPreCutscene4;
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
	if (Actor->GetRootComponent())
	{
		Camera->SetupAttachment(Actor->GetRootComponent());
	}
	Camera->RegisterComponent();
	return Camera;
}
