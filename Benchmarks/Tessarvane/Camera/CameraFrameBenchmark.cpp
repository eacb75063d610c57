// Cost of one third-person camera frame on a populated level, and of one script call by name,
// both set against the same run's direct call of the script body that the call by name runs
// (its parameter block made once): a frame and a call are reported in units of that call.
#include "Camera/ACT_TessarvaneCameraManager.h"
#include "Camera/BPFL_ThirdPersonCameraController.h"
#include "Camera/CameraContextRules.h"
#include "Camera/CameraContexts.h"
#include "Camera/CameraFollowSpline.h"
#include "Camera/CameraMovementState.h"
#include "Components/SphereComponent.h"
#include "Components/SplineComponent.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "PC_PenguinPlayerControllerParentClass.h"
#include "Testing/EngineTestKit.h"
#include "../../../Tests/Tessarvane/Camera/CameraScriptClasses.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
struct FBenchScript
{
	FString Primary = TEXT("IMC_WaddlingMovementContext");
	UPrimitiveComponent* PhysicsRoot = nullptr;
	int64 Calls = 0;
};
FBenchScript Script;

// A penguin controller answering the camera's three queries, as the content's does.
const FString& ControllerClass()
{
	static const FString Path(TEXT("/Game/Bench/Camera/BP_BenchController.BP_BenchController_C"));
	static const bool bMade = [] {
		UClass* Class = UClass::CreateScriptClass(Path, APC_PenguinPlayerControllerParentClass::StaticClass());
		CameraScriptClasses::AddCameraQueries(
			Class,
			[](const FString& Name) {
				++Script.Calls;
				return Name.Equals(Script.Primary, ESearchCase::IgnoreCase);
			},
			[] {
				++Script.Calls;
				return static_cast<int32>(Script.Calls & 1) + 1;
			},
			[] {
				++Script.Calls;
				return false;
			});
		return true;
	}();
	(void)bMade;
	return Path;
}

const FString& PawnClass()
{
	static const FString Path(TEXT("/Game/Bench/Camera/BP_BenchPawn.BP_BenchPawn_C"));
	static const bool bMade = [] {
		UClass* Class = UClass::CreateScriptClass(Path, APawn::StaticClass());
		CameraScriptClasses::AddPhysicsRoot(Class, [] {
			++Script.Calls;
			return Script.PhysicsRoot;
		});
		return true;
	}();
	(void)bMade;
	return Path;
}

// The level of a waddling stretch: manager, pawn on a rail with behaviour nodes, look-at targets,
// cameras, occlusion actors and ground.
struct FCameraBenchLevel
{
	FCameraBenchLevel()
	{
		FLevelDescription Level(TEXT("CameraBenchMap"));
		Level.PlayerControllerClass = ControllerClass();
		Level.AddActor(PawnClass(), TEXT("Penguin")).PossessedByPlayer();
		Level.AddActor(TEXT("ACT_TessarvaneCameraManager"), TEXT("CameraManager"));
		Level.AddActor(TEXT("CameraActor"), TEXT("Opening")).WithTag(TEXT("Camera_1_1")).At(FVector(0.0, -800.0, 400.0));
		Level.AddActor(TEXT("CameraActor"), TEXT("Cliff")).WithTag(TEXT("Camera_1_2")).At(FVector(2000.0, 600.0, 700.0));
		for (const TCHAR* Tag : {TEXT("PapaPenguin"), TEXT("MamaPenguin"), TEXT("PetrelShadow"), TEXT("TimeSand")})
		{
			Level.AddActor(TEXT("Actor")).WithTag(Tag).At(FVector(1500.0, 300.0, 0.0));
		}
		for (int32 i = 0; i < 8; ++i)
		{
			Level.AddActor(TEXT("Actor")).WithTag(TEXT("CameraOcclusionAllowed")).At(FVector(200.0 * i, 400.0, 0.0));
		}
		Level.AddActor(TEXT("CameraFollowSpline"), TEXT("Rail"));
		FLevelGeometryDescription Ground;
		Ground.Kind = TEXT("Plane");
		Ground.Name = TEXT("Ground");
		Level.Geometry.Add(Ground);

		Kit = std::make_unique<FEngineTestKit>(Level);
		Manager = Kit->FindActor<AACT_TessarvaneCameraManager>(TEXT("CameraManager"));
		auto* Rail = Kit->FindActor<ACameraFollowSpline>(TEXT("Rail"));
		APawn* Pawn = Kit->PlayerPawn();
		if (!Manager || !Rail || !Pawn)
		{
			return;
		}
		Rail->splineComponent->SetSplinePoints(
			{FVector(0.0, 0.0, 50.0), FVector(1000.0, 200.0, 80.0), FVector(2000.0, 0.0, 120.0), FVector(3000.0, -300.0, 90.0)},
			ESplineCoordinateSpace::World);
		for (const double Distance : {0.0, 800.0, 1600.0, 2400.0})
		{
			FCameraSplineNode& Node = Rail->BehaviorNodes.AddDefaulted_GetRef();
			Node.distanceAlongSpline = Distance;
			Node.data.FOV.data = 70.0 + Distance / 100.0;
		}
		Body = NewObject<USphereComponent>(Pawn, USphereComponent::StaticClass(), TEXT("Body"));
		Body->RegisterComponent();
		Pawn->SetRootComponent(Body);
		Pawn->SetActorLocation(FVector(900.0, 250.0, 100.0));
		Body->ComponentVelocity = FVector(300.0, 40.0, 0.0);
		Script.PhysicsRoot = Body;
		Kit->Tick(1.0f / 60.0f);
	}

	~FCameraBenchLevel()
	{
		GLiveCameraState = nullptr;
		Script.PhysicsRoot = nullptr;
	}

	bool IsReady() const { return Kit && Kit->IsRunning() && Manager && Body; }

	std::unique_ptr<FEngineTestKit> Kit;
	AACT_TessarvaneCameraManager* Manager = nullptr;
	USphereComponent* Body = nullptr;
};

void BM_TickCameraFrame(benchmark::State& BenchState)
{
	FCameraBenchLevel Level;
	if (!Level.IsReady())
	{
		BenchState.SkipWithError("the camera level did not start");
		return;
	}
	FST_CameraMovementState CameraState;
	UBPFL_ThirdPersonCameraController::TickCamera(1.0f / 60.0f, CameraState, Level.Manager);
	const int64 CallsBefore = Script.Calls;
	// The penguin walks a small circle, so that no frame asks what the one before asked.
	APawn* Pawn = Level.Kit->PlayerPawn();
	const FVector Centre = Pawn->GetActorLocation();
	int64 Step = 0;
	for (auto _ : BenchState)
	{
		const double Angle = 0.05 * static_cast<double>(++Step);
		Pawn->SetActorLocation(Centre + FVector(40.0 * std::cos(Angle), 40.0 * std::sin(Angle), 0.0));
		UBPFL_ThirdPersonCameraController::TickCamera(1.0f / 60.0f, CameraState, Level.Manager);
		benchmark::DoNotOptimize(CameraState.PivotLocation);
	}
	BenchState.counters["script calls per frame"] =
		static_cast<double>(Script.Calls - CallsBefore) / static_cast<double>(BenchState.iterations());
	BenchState.counters["weights"] = static_cast<double>(CameraContextTable.Num());
	BenchState.SetLabel(TCHAR_TO_UTF8(*CameraState.CurrentContextName));
}
BENCHMARK(BM_TickCameraFrame);

void BM_ScriptCallByName(benchmark::State& BenchState)
{
	FCameraBenchLevel Level;
	if (!Level.IsReady())
	{
		BenchState.SkipWithError("the camera level did not start");
		return;
	}
	const FString Name(TEXT("IMC_SlidingMovementContext"));
	for (auto _ : BenchState)
	{
		benchmark::DoNotOptimize(CameraContextRules::QueryPrimaryMappingContext(Name));
	}
}
BENCHMARK(BM_ScriptCallByName);

// The body of "IsPrimaryMappingContext" run directly on a block made once: what a call by name
// costs without finding the controller and the function and without making the block.
void BM_ScriptBodyDirect(benchmark::State& BenchState)
{
	FCameraBenchLevel Level;
	APlayerController* Controller = Level.Kit ? Level.Kit->PlayerController() : nullptr;
	UFunction* Function = Controller ? Controller->FindFunction(FName(TEXT("IsPrimaryMappingContext"))) : nullptr;
	if (!Level.IsReady() || !Function)
	{
		BenchState.SkipWithError("the camera level did not start");
		return;
	}
	FParamBlock Block(Function);
	Block.Param<FString>(0) = TEXT("IMC_SlidingMovementContext");
	for (auto _ : BenchState)
	{
		Controller->ProcessEvent(Function, Block.GetData());
		benchmark::DoNotOptimize(Block.ReturnValue<bool>());
	}
}
BENCHMARK(BM_ScriptBodyDirect);
} // namespace
