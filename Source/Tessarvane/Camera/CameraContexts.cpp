#include "Camera/CameraContexts.h"
#include "Camera/ACT_TessarvaneCameraManager.h"
#include "Camera/CameraComponent.h"
#include "Camera/CameraMovementState.h"

#include <cmath>

TArray<CameraContext> CameraContextTable;

namespace
{
// A record always has every rule; these answers only keep a hand-made record without one harmless:
// no weight, no stiffness (the value stays), a hold target and plain pivot smoothing.
double CallScalar(FCameraScalarRule Rule, double Fallback)
{
	return Rule ? Rule() : Fallback;
}

FVector CallVector(FCameraVectorRule Rule, const FVector& Fallback)
{
	return Rule ? Rule() : Fallback;
}

double SmoothingBase(double Stiffness, float DeltaTime)
{
	return std::pow(1.0 - Stiffness, static_cast<double>(DeltaTime));
}

// One scalar camera value: stiffness first (skipped while teleporting), then the target.
void SmoothScalar(double& Value, FCameraScalarRule StiffnessRule, FCameraScalarRule TargetRule, bool bTeleport,
				  float DeltaTime, bool bUnwrapYaw = false)
{
	const double K = bTeleport ? 1.0 : CallScalar(StiffnessRule, 0.0);
	const double T = CallScalar(TargetRule, Value);
	if (bUnwrapYaw)
	{
		Value = CameraUnwrapYaw(Value, T);
	}
	Value = CameraSmoothValue(Value, T, K, DeltaTime);
}

UCameraComponent* FindPlayerCamera(AACT_TessarvaneCameraManager* CameraManager)
{
	if (!IsValid(CameraManager))
	{
		return nullptr;
	}
	UCameraComponent* Camera = nullptr;
	if (!CameraManager->GetCamera(TEXT("Player"), Camera) || !IsValid(Camera))
	{
		return nullptr;
	}
	return Camera;
}
} // namespace

double CameraSmoothValue(double Current, double Target, double Stiffness, float deltaTime)
{
	return Target + SmoothingBase(Stiffness, deltaTime) * (Current - Target);
}

double CameraUnwrapYaw(double Old, double Target)
{
	double Best = Old;
	double BestDistance = std::abs(Target - Old);
	const double Below = Old - 360.0;
	if (std::abs(Target - Below) < BestDistance)
	{
		Best = Below;
		BestDistance = std::abs(Target - Below);
	}
	const double Above = Old + 360.0;
	if (std::abs(Target - Above) < BestDistance)
	{
		Best = Above;
	}
	return Best;
}

void ReloadCameraContexts()
{
	CameraContextTable.Empty();
	CameraContextTable = MakeCameraContexts();
	for (CameraContext& Context : CameraContextTable)
	{
		Context.LastWeight = 0.0;
	}
}

void EvaluateCameraContexts(AACT_TessarvaneCameraManager* cameraManager, float deltaTime, FST_CameraMovementState& state)
{
	if (CameraContextTable.IsEmpty())
	{
		return;
	}

	// Weigh every context; only a strictly greater weight takes over, so ties keep the earlier
	// record and a weight that is not a number never wins.
	int32 WinnerIndex = 0;
	double BestWeight = CallScalar(CameraContextTable[0].WeightFunction, 0.0);
	for (int32 Index = 1; Index < CameraContextTable.Num(); ++Index)
	{
		CameraContext& Context = CameraContextTable[Index];
		const double Weight = CallScalar(Context.WeightFunction, 0.0);
		Context.LastWeight = Weight;
		if (Weight > BestWeight)
		{
			BestWeight = Weight;
			WinnerIndex = Index;
		}
	}

	CameraContext Working = CameraContextTable[WinnerIndex];
	state.WinningContextIndex = WinnerIndex;
	state.TPC_SpeedX = Working.TPC_SpeedX;
	state.TPC_SpeedY = Working.TPC_SpeedY;
	state.TPC_MaxX = Working.TPC_MaxX;
	state.TPC_MaxY = Working.TPC_MaxY;
	state.TPC_UntouchedDecaySpeed = Working.TPC_UntouchedDecaySpeed;
	state.TPC_UntouchedTimeAngleMultiplier = Working.TPC_UntouchedTimeAngleMultiplier;
	state.TPC_UntouchedBaseTimeBeforeDecay = Working.TPC_UntouchedBaseTimeBeforeDecay;
	state.TPC_UntouchedCameraCatchupSpeed = Working.TPC_UntouchedCameraCatchupSpeed;

	// The debug override swaps in another record's rules and name only: look tuning and the look-input
	// permission stay with the weighted winner.
	if (state.overrideContextTarget && CameraContextTable.IsValidIndex(state.contextOverrideIndex))
	{
		Working = CameraContextTable[state.contextOverrideIndex];
	}
	state.CurrentContextName = Working.ContextName;

	SmoothScalar(state.CameraYaw, Working.YawStiffness, Working.YawTarget,
				 state.bDoTeleportCameraToDestinationThisTick > 0, deltaTime, /*bUnwrapYaw=*/true);
	SmoothScalar(state.CameraPitch, Working.PitchStiffness, Working.PitchTarget,
				 state.bDoTeleportCameraToDestinationThisTick > 0, deltaTime);
	SmoothScalar(state.CameraRoll, Working.RollStiffness, Working.RollTarget,
				 state.bDoTeleportCameraToDestinationThisTick > 0, deltaTime);

	const double FrameFactor = CallScalar(Working.PivotFrameFactor, 1.0);
	if (FrameFactor != 1.0 && state.bDoTeleportCameraToDestinationThisTick == 0)
	{
		// Camera-frame smoothing: the sideways axis of the view eases at its own rate. It needs the
		// "Player" camera; without it the rest of this frame's evaluation is skipped, teleport
		// counter included.
		UCameraComponent* PlayerCamera = FindPlayerCamera(cameraManager);
		if (!PlayerCamera)
		{
			return;
		}
		const FQuat Frame(PlayerCamera->GetComponentRotation());
		const FVector Current = Frame.RotateVector(state.PivotLocation);
		const FVector Target = Frame.RotateVector(CallVector(Working.PivotTarget, state.PivotLocation));
		// Rules may keep state, so the calls go in a fixed order: X, then Y (stiffness, then factor), then Z.
		const double StiffnessX = CallScalar(Working.PivotStiffness, 0.0);
		const double StiffnessYBase = CallScalar(Working.PivotStiffness, 0.0);
		const double StiffnessY = StiffnessYBase * CallScalar(Working.PivotFrameFactor, 1.0);
		const double StiffnessZ = CallScalar(Working.PivotStiffness, 0.0);
		const FVector Smoothed(CameraSmoothValue(Current.X, Target.X, StiffnessX, deltaTime),
							   CameraSmoothValue(Current.Y, Target.Y, StiffnessY, deltaTime),
							   CameraSmoothValue(Current.Z, Target.Z, StiffnessZ, deltaTime));
		state.PivotLocation = Frame.UnrotateVector(Smoothed);
	}
	else
	{
		const double K = state.bDoTeleportCameraToDestinationThisTick > 0 ? 1.0 : CallScalar(Working.PivotStiffness, 0.0);
		const FVector Target = CallVector(Working.PivotTarget, state.PivotLocation);
		// The world-axes pivot path carries its factor in single precision.
		const double P = static_cast<double>(static_cast<float>(SmoothingBase(K, deltaTime)));
		state.PivotLocation = FVector(Target.X + P * (state.PivotLocation.X - Target.X),
									  Target.Y + P * (state.PivotLocation.Y - Target.Y),
									  Target.Z + P * (state.PivotLocation.Z - Target.Z));
	}

	SmoothScalar(state.CameraDistance, Working.DistanceStiffness, Working.DistanceTarget,
				 state.bDoTeleportCameraToDestinationThisTick > 0, deltaTime);
	SmoothScalar(state.HorizontalPivotOffset, Working.HorizontalOffsetStiffness, Working.HorizontalOffsetTarget,
				 state.bDoTeleportCameraToDestinationThisTick > 0, deltaTime);
	SmoothScalar(state.VerticalPivotOffset, Working.VerticalOffsetStiffness, Working.VerticalOffsetTarget,
				 state.bDoTeleportCameraToDestinationThisTick > 0, deltaTime);
	SmoothScalar(state.CameraFOV, Working.FOVStiffness, Working.FOVTarget,
				 state.bDoTeleportCameraToDestinationThisTick > 0, deltaTime);

	// Lowered once per finished evaluation and never below 0 (also for a negative value a script wrote).
	state.bDoTeleportCameraToDestinationThisTick =
		state.bDoTeleportCameraToDestinationThisTick > 0 ? state.bDoTeleportCameraToDestinationThisTick - 1 : 0;
}
