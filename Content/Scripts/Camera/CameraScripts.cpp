#include "Scripts/Camera/CameraScripts.h"

#include "Camera/ACT_TessarvaneCameraManager.h"
#include "Camera/BPFL_ThirdPersonCameraController.h"
#include "Camera/CameraComponent.h"
#include "Camera/CameraContexts.h"
#include "Camera/CameraFollowSpline.h"
#include "Camera/CameraMovementState.h"
#include "Components/SphereComponent.h"
#include "Components/SplineComponent.h"
#include "ContentScripts.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Host/HostTimeline.h"
#include "Kismet/GameplayStatics.h"
#include "Scripts/Base/BaseScripts.h"
#include "UObject/GCObject.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace CameraScripts
{
namespace
{
// What the pawn script keeps between frames: its camera state and where it is in the run.
struct FPenguinRun
{
	TWeakObjectPtr<APawn> Pawn;
	TWeakObjectPtr<AACT_TessarvaneCameraManager> Manager;
	FST_CameraMovementState CameraState;
	double Time = 0.0;
	double RailDistance = 0.0;
	int32 Pass = 0;
	int32 NextSwitch = 0;
	FVector LastLocation = FVector::ZeroVector;
};

// Owned through pointers: the camera code keeps the address of the state it last ran. The
// states hold actor references (the occlusion list), which the collector sees through here
// as it would see a Blueprint's variables.
class FPenguinRuns : public FGCObject
{
public:
	std::vector<std::unique_ptr<FPenguinRun>> Entries;

	void AddReferencedObjects(FReferenceCollector& Collector) override
	{
		for (const std::unique_ptr<FPenguinRun>& Run : Entries)
			Collector.AddPropertyReferences(FST_CameraMovementState::StaticStruct(), &Run->CameraState);
	}
	FString GetReferencerName() const override { return TEXT("the penguin pawn script's camera states"); }
};

std::vector<std::unique_ptr<FPenguinRun>>& Runs()
{
	static FPenguinRuns Holder;
	return Holder.Entries;
}

// Drops the runs of pawns that are gone, so their states never outlive them.
void ForgetGoneRuns()
{
	std::vector<std::unique_ptr<FPenguinRun>>& Entries = Runs();
	for (auto It = Entries.begin(); It != Entries.end();)
	{
		if ((*It)->Pawn.IsValid())
		{
			++It;
			continue;
		}
		if (GLiveCameraState == &(*It)->CameraState) GLiveCameraState = nullptr;
		It = Entries.erase(It);
	}
}

FPenguinRun* FindRun(const UObject* Pawn)
{
	if (!Pawn) return nullptr;
	for (const std::unique_ptr<FPenguinRun>& Run : Runs())
		if (Run->Pawn.Get() == Pawn) return Run.get();
	return nullptr;
}

FPenguinRun* FindRunOfController(UObject* Self)
{
	const AController* Controller = Cast<AController>(Self);
	return Controller ? FindRun(Controller->GetPawn()) : nullptr;
}

// Speed along the rail per mode, in units per second.
double RailSpeedOf(EPenguinMode Mode)
{
	switch (Mode)
	{
	case EPenguinMode::Waddling:
	case EPenguinMode::WaddlingBack:
		return 150.0;
	case EPenguinMode::Sliding:
		return 700.0;
	case EPenguinMode::Flying:
		return 900.0;
	}
	return 0.0;
}

// The camera switches of one pass, in time order.
struct FScriptedSwitch
{
	double At;
	const TCHAR* Tag;
	float Seconds;
	bool bFittedCurves;
};
const FScriptedSwitch Switches[] = {
	{0.5, TEXT("Player"), 1.5f, true},        // from the opening shot down to the penguin
	{6.5, TEXT("Camera_Cliff"), 1.0f, false}, // the flight seen from the cliff
	{8.0, TEXT("Player"), 0.0f, false},       // and a cut back
};

void SwitchCameraAsScripted(AACT_TessarvaneCameraManager* Manager, const FScriptedSwitch& Switch)
{
	if (!Manager->IsCameraReadyToSwitch()) return;
	FString Blend;
	if (Switch.Seconds < 0.01f)
		Blend = TEXT("cut");
	else
		Blend = FString::Printf("%.2f s %s", Switch.Seconds, Switch.bFittedCurves ? "along fitted curves" : "smoothstep");
	FHostTimeline::Event(TEXT("camera"), FString::Printf("switch to %s, %s", Switch.Tag, *Blend));
	Manager->SwitchCamera(Switch.Tag, Switch.Seconds, Switch.bFittedCurves, FVector::ZeroVector, Switch.bFittedCurves,
	                      FVector::ZeroVector);
}

// The look stick of the run: a slow sweep while waddling, still otherwise.
FVector2D ScriptedLookInput(double Seconds)
{
	const double T = std::fmod(Seconds, RunSeconds);
	if (T < 1.0 || T >= 2.8) return FVector2D(0.0, 0.0);
	return FVector2D(0.5 * std::sin(2.0 * T), 0.2 * std::cos(T));
}

// The pawn's body: a sphere at its root, which "GetPhysicsRoot" answers.
UPrimitiveComponent* EnsurePhysicsBody(APawn* Pawn)
{
	UPrimitiveComponent* Body = Cast<UPrimitiveComponent>(Pawn->GetRootComponent());
	if (!Body)
	{
		USphereComponent* Sphere = NewObject<USphereComponent>(Pawn, USphereComponent::StaticClass(), TEXT("PhysicsBody"));
		Sphere->SetSphereRadius(40.0f);
		Sphere->RegisterComponent();
		Pawn->SetRootComponent(Sphere);
		Body = Sphere;
	}
	// Moved by the script, not by a solver; simulating makes its velocity the physics velocity.
	Body->SetSimulatePhysics(true);
	return Body;
}

// Where the run puts the pawn: on the rail, a little to the side while sliding, up in the air
// while flying.
FVector RunLocation(const ACameraFollowSpline* Rail, const FPenguinRun& Run, EPenguinMode Mode)
{
	FVector Location = Rail && Rail->splineComponent
	                       ? Rail->splineComponent->GetLocationAtDistanceAlongSpline(static_cast<float>(Run.RailDistance),
	                                                                                  ESplineCoordinateSpace::World)
	                       : FVector(Run.RailDistance, 0.0, 100.0);
	const double T = std::fmod(Run.Time, RunSeconds);
	if (Mode == EPenguinMode::Sliding) Location.Y += 150.0 * std::sin((T - SlideStarts) * 2.5);
	if (Mode == EPenguinMode::Flying)
		Location.Z += 900.0 * std::sin(3.14159265358979323846 * (T - FlightStarts) / (WaddleBackStarts - FlightStarts));
	return Location;
}

void InvokeByName(UClass* Class, const char* Function, void** Args)
{
	if (UFunction* F = Class->FindFunctionByName(Function)) F->InvokeWithArgs(Class->GetDefaultObject(), Args, nullptr);
}

void PawnBeginPlay(UObject* Self, void*)
{
	APawn* Pawn = Cast<APawn>(Self);
	if (!Pawn) return;
	ForgetGoneRuns();
	Runs().push_back(std::make_unique<FPenguinRun>());
	FPenguinRun& Run = *Runs().back();
	Run.Pawn = Pawn;
	// The run starts with the camera on its targets.
	Run.CameraState.bDoTeleportCameraToDestinationThisTick = 2;
	EnsurePhysicsBody(Pawn);
	Pawn->PrimaryActorTick.bCanEverTick = true;
	Pawn->SetActorTickEnabled(true);
	const ACameraFollowSpline* Rail =
		Cast<ACameraFollowSpline>(UGameplayStatics::GetActorOfClass(Pawn, ACameraFollowSpline::StaticClass()));
	Run.LastLocation = RunLocation(Rail, Run, EPenguinMode::Waddling);
	Pawn->SetActorLocation(Run.LastLocation);
}

void PawnTick(UObject* Self, void* Parms, const UFunction* Signature)
{
	APawn* Pawn = Cast<APawn>(Self);
	FPenguinRun* Run = FindRun(Pawn);
	if (!Run) return;
	const float DeltaSeconds = ContentScripts::Param<float>(Signature, Parms, 0);

	// Advance the run; each pass starts again at the head of the rail.
	Run->Time += DeltaSeconds;
	const int32 Pass = static_cast<int32>(std::floor(Run->Time / RunSeconds));
	const EPenguinMode Mode = ModeAt(Run->Time);
	const bool bRestarted = Pass != Run->Pass;
	if (bRestarted)
	{
		Run->Pass = Pass;
		Run->RailDistance = 0.0;
		Run->NextSwitch = 0;
		Run->CameraState.bDoTeleportCameraToDestinationThisTick = 2;
	}
	else
	{
		Run->RailDistance += RailSpeedOf(Mode) * DeltaSeconds;
	}

	const ACameraFollowSpline* Rail =
		Cast<ACameraFollowSpline>(UGameplayStatics::GetActorOfClass(Pawn, ACameraFollowSpline::StaticClass()));
	const FVector Location = RunLocation(Rail, *Run, Mode);
	UPrimitiveComponent* Body = EnsurePhysicsBody(Pawn);
	// The scripted velocity is what the body's physics reports, and so the pawn's velocity too.
	Body->SetPhysicsLinearVelocity(
		DeltaSeconds > 0.0f && !bRestarted ? (Location - Run->LastLocation) / DeltaSeconds : FVector::ZeroVector);
	Pawn->SetActorLocation(Location);
	Run->LastLocation = Location;

	// The story switches the camera state's scripts set.
	const double T = std::fmod(Run->Time, RunSeconds);
	FST_CameraMovementState& State = Run->CameraState;
	if (T >= FreeRoamStarts && T < FreeRoamEnds)
		State.modifiers.Add(CameraStateModifiers::FLIGHT_FREE_ROAM);
	else
		State.modifiers.Remove(CameraStateModifiers::FLIGHT_FREE_ROAM);
	State.HorizontalLagTurnValue = Mode == EPenguinMode::Sliding ? (std::cos((T - SlideStarts) * 2.5) >= 0.0 ? 1 : -1) : 0;

	if (!Run->Manager.IsValid())
		Run->Manager = Cast<AACT_TessarvaneCameraManager>(
			UGameplayStatics::GetActorOfClass(Pawn, AACT_TessarvaneCameraManager::StaticClass()));
	AACT_TessarvaneCameraManager* Manager = Run->Manager.Get();
	while (Manager && Run->NextSwitch < static_cast<int32>(std::size(Switches)) && T >= Switches[Run->NextSwitch].At)
	{
		SwitchCameraAsScripted(Manager, Switches[Run->NextSwitch]);
		++Run->NextSwitch;
	}

	// The look action and the camera frame, called by name as the Blueprint graph does.
	UClass* Library = UBPFL_ThirdPersonCameraController::StaticClass();
	FVector2D Look = ScriptedLookInput(Run->Time);
	void* LookArgs[] = {&Look, &State};
	InvokeByName(Library, "OnMoveCameraTriggered", LookArgs);
	float Delta = DeltaSeconds;
	void* TickArgs[] = {&Delta, &State, &Manager};
	InvokeByName(Library, "TickCamera", TickArgs);
}

void ControllerIsPrimaryMappingContext(UObject* Self, void* Parms, const UFunction* Signature)
{
	const FPenguinRun* Run = FindRunOfController(Self);
	const FString& Name = ContentScripts::Param<FString>(Signature, Parms, 0);
	ContentScripts::Result<bool>(Signature, Parms) =
		Run && Name.Equals(MappingContextOf(ModeAt(Run->Time)), ESearchCase::CaseSensitive);
}

void ControllerGetWaddleState(UObject* Self, void* Parms, const UFunction* Signature)
{
	const FPenguinRun* Run = FindRunOfController(Self);
	int32 Side = 0;
	if (Run)
	{
		const EPenguinMode Mode = ModeAt(Run->Time);
		// The feet alternate every 0.4 s while waddling.
		if (Mode == EPenguinMode::Waddling || Mode == EPenguinMode::WaddlingBack)
			Side = static_cast<int32>(std::floor(Run->Time / 0.4)) % 2 + 1;
	}
	ContentScripts::Result<int32>(Signature, Parms) = Side;
}
} // namespace

EPenguinMode ModeAt(double Seconds)
{
	const double T = std::fmod(std::max(Seconds, 0.0), RunSeconds);
	if (T < SlideStarts) return EPenguinMode::Waddling;
	if (T < FlightStarts) return EPenguinMode::Sliding;
	if (T < WaddleBackStarts) return EPenguinMode::Flying;
	return EPenguinMode::WaddlingBack;
}

const TCHAR* MappingContextOf(EPenguinMode Mode)
{
	switch (Mode)
	{
	case EPenguinMode::Waddling:
	case EPenguinMode::WaddlingBack:
		return TEXT("IMC_WaddlingMovementContext");
	case EPenguinMode::Sliding:
		return TEXT("IMC_SlidingMovementContext");
	case EPenguinMode::Flying:
		return TEXT("IMC_FlyingMovementContext");
	}
	return TEXT("");
}

const TCHAR* NameOf(EPenguinMode Mode)
{
	switch (Mode)
	{
	case EPenguinMode::Waddling:
		return TEXT("waddling");
	case EPenguinMode::Sliding:
		return TEXT("sliding");
	case EPenguinMode::Flying:
		return TEXT("flying");
	case EPenguinMode::WaddlingBack:
		return TEXT("waddling back");
	}
	return TEXT("");
}

FST_CameraMovementState* FindPawnCameraState(const UWorld* World)
{
	for (const std::unique_ptr<FPenguinRun>& Run : Runs())
	{
		const APawn* Pawn = Run->Pawn.Get();
		if (Pawn && Pawn->GetWorld() == World) return &Run->CameraState;
	}
	return nullptr;
}

double GetRunTime(const UWorld* World)
{
	for (const std::unique_ptr<FPenguinRun>& Run : Runs())
	{
		const APawn* Pawn = Run->Pawn.Get();
		if (Pawn && Pawn->GetWorld() == World) return Run->Time;
	}
	return 0.0;
}
} // namespace CameraScripts

TV_CONTENT_SCRIPTS(CameraScripts)
{
	using namespace CameraScripts;
	UClass* Pawn = BaseScripts::PlayerPawnClass();
	Pawn->SetScriptFunction("ReceiveBeginPlay", &PawnBeginPlay);
	if (UFunction* TickEvent = Pawn->FindFunctionByName("ReceiveTick"))
		Pawn->SetScriptFunction(
			"ReceiveTick", [TickEvent](UObject* Self, void* Parms) { PawnTick(Self, Parms, TickEvent); });

	UClass* Controller = BaseScripts::PlayerControllerClass();
	UFunction* Primary =
		ContentScripts::NewSignature<bool(FString)>(Controller, TEXT("IsPrimaryMappingContext"), {TEXT("MappingContext")});
	Controller->SetScriptFunction(
		"IsPrimaryMappingContext",
		[Primary](UObject* Self, void* Parms) { ControllerIsPrimaryMappingContext(Self, Parms, Primary); }, Primary);
	UFunction* Waddle = ContentScripts::NewSignature<int32()>(Controller, TEXT("GetWaddleState"), {});
	Controller->SetScriptFunction(
		"GetWaddleState", [Waddle](UObject* Self, void* Parms) { ControllerGetWaddleState(Self, Parms, Waddle); }, Waddle);
}
