#include "Camera/CameraPlacement.h"
#include "Camera/ACT_TessarvaneCameraManager.h"
#include "Camera/CameraComponent.h"
#include "Camera/CameraContexts.h"
#include "Camera/CameraMovementState.h"
#include "Engine/GameInstance.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetMathLibrary.h"
#include "Math/Rand.h"

double OrbitYawOffset = 0.0;
double OrbitPitchOffset = 0.0;
double OrbitSmoothedYaw = 0.0;
double OrbitSmoothedPitch = 0.0;

namespace
{
const FVector WorldUp(0.0, 0.0, 1.0);

UCameraComponent* FindCamera(AACT_TessarvaneCameraManager* CameraManager, const TCHAR* Tag)
{
	if (!IsValid(CameraManager))
	{
		return nullptr;
	}
	UCameraComponent* Camera = nullptr;
	if (!CameraManager->GetCamera(FString(Tag), Camera) || !IsValid(Camera))
	{
		return nullptr;
	}
	return Camera;
}

void ApplyView(UCameraComponent* Camera, const FCameraPlacementView& View)
{
	Camera->SetWorldLocationAndRotationNoPhysics(View.Location, View.Rotation);
	Camera->SetFieldOfView(View.FieldOfView);
}

// "Player" always, "PlayerComponent" (the pawn's own camera) when the manager has one.
void PlaceCameras(AACT_TessarvaneCameraManager* CameraManager, UCameraComponent* PlayerCamera,
				  const FCameraPlacementView& View)
{
	ApplyView(PlayerCamera, View);
	if (UCameraComponent* PawnCamera = FindCamera(CameraManager, TEXT("PlayerComponent")))
	{
		ApplyView(PawnCamera, View);
	}
}

bool SameSign(double A, double B)
{
	return (A > 0.0 && B > 0.0) || (A < 0.0 && B < 0.0);
}

// A uniform draw in [-Amplitude, Amplitude] from the program's 15-bit generator.
double ShakeDraw(double Amplitude)
{
	const float R = static_cast<float>(FMath::Rand()) / 32767.0f;
	return -Amplitude + 2.0 * Amplitude * R;
}
} // namespace

FCameraPlacementView ComputeOrbitView(float deltaTime, const FST_CameraMovementState& state, bool bApplyLookInput)
{
	// Look input: pushing away from the centre slows down near the maximum, pushing back is full speed.
	// The stored input is applied once per call, without a frame-time factor.
	const float SpeedX = GCameraSensitivityMultiplier * state.TPC_SpeedX;
	const float SpeedY = GCameraSensitivityMultiplier * state.TPC_SpeedY * (GInvertControls ? -1.0f : 1.0f);
	if (bApplyLookInput)
	{
		const double InputX = state.CameraControlValue.X;
		const double InputY = state.CameraControlValue.Y;
		const double FactorX = SameSign(OrbitYawOffset, InputX) ? 1.0 - FMath::Abs(OrbitYawOffset) / state.TPC_MaxX : 1.0;
		const double FactorY =
			SameSign(OrbitPitchOffset, InputY) ? 1.0 - FMath::Abs(OrbitPitchOffset) / state.TPC_MaxY : 1.0;
		OrbitYawOffset += SpeedX * InputX * FactorX;
		OrbitPitchOffset += SpeedY * InputY * FactorY;
	}

	// Self-centring once the input has been left alone long enough; a larger yaw offset waits longer.
	const double CentringDelay = FMath::Abs(OrbitYawOffset) * (1.0 / 180.0) * state.TPC_UntouchedTimeAngleMultiplier +
								 state.TPC_UntouchedBaseTimeBeforeDecay;
	if (state.UntouchedTimer > CentringDelay)
	{
		OrbitPitchOffset -= state.TPC_UntouchedDecaySpeed * OrbitPitchOffset * deltaTime;
		OrbitYawOffset -= state.TPC_UntouchedDecaySpeed * OrbitYawOffset * deltaTime;
	}

	// Wrapping moves the applied offset with the wanted one, so the view does not jump.
	if (OrbitYawOffset > 180.0)
	{
		OrbitYawOffset -= 360.0;
		OrbitSmoothedYaw -= 360.0;
	}
	else if (OrbitYawOffset < -180.0)
	{
		OrbitYawOffset += 360.0;
		OrbitSmoothedYaw += 360.0;
	}

	OrbitYawOffset = FMath::Max(FMath::Min(static_cast<double>(state.TPC_MaxX), OrbitYawOffset),
								-static_cast<double>(state.TPC_MaxX));
	OrbitPitchOffset = FMath::Max(FMath::Min(static_cast<double>(state.TPC_MaxY), OrbitPitchOffset),
								  -static_cast<double>(state.TPC_MaxY));
	OrbitPitchOffset = FMath::Max(FMath::Min(89.0 + state.CameraPitch, OrbitPitchOffset), -89.0 - state.CameraPitch);

	const double CatchUp = state.TPC_UntouchedCameraCatchupSpeed;
	OrbitSmoothedYaw += (OrbitYawOffset - OrbitSmoothedYaw) * CatchUp * deltaTime;
	OrbitSmoothedPitch += (OrbitPitchOffset - OrbitSmoothedPitch) * CatchUp * deltaTime;

	double Yaw = OrbitSmoothedYaw + state.CameraYaw;
	double Pitch = FMath::Max(FMath::Min(OrbitSmoothedPitch + state.CameraPitch, 89.0), -89.0);

	// The shake of the ending power sequence; the pitch is deliberately not limited again.
	const double PowerTime = state.EndingSequencePowerTime;
	if (PowerTime > 6.2 && PowerTime < 10.2)
	{
		const double Amplitude = 0.35 * (PowerTime - 6.2);
		Yaw += ShakeDraw(Amplitude);
		Pitch += ShakeDraw(Amplitude);
	}

	// From the camera to the pivot.
	const FVector ToPivot = UKismetMathLibrary::CreateVectorFromYawPitch(
		static_cast<float>(Yaw), static_cast<float>(Pitch), static_cast<float>(state.CameraDistance));
	FRotator Rotation = UKismetMathLibrary::MakeRotFromXZ(ToPivot, WorldUp);
	Rotation.Roll = state.CameraRoll;
	const FVector Right = UKismetMathLibrary::GetRightVector(Rotation);

	FCameraPlacementView View;
	View.Location = state.PivotLocation - ToPivot + Right * state.HorizontalPivotOffset + WorldUp * state.VerticalPivotOffset;
	View.Rotation = Rotation;
	View.FieldOfView = static_cast<float>(state.CameraFOV);
	return View;
}

FCameraPlacementView ComputeChaseView(const FVector& PawnVelocity, const FST_CameraMovementState& state)
{
	const FVector Direction =
		PawnVelocity.SizeSquared() > 0.00000001 ? PawnVelocity / PawnVelocity.Size() : PawnVelocity;
	const FVector Axis = FVector::CrossProduct(Direction, WorldUp);

	// Direction turned 15 degrees about Axis (Rodrigues, with the axis as computed, not normalised):
	// for level flight the view looks 15 degrees above the direction of travel.
	constexpr double Cos15 = 0.9659258262890683;
	constexpr double Sin15 = 0.25881904510252074;
	constexpr double OneMinusCos15 = 0.03407417371093169;
	const FVector ViewDirection = Direction * Cos15 + FVector::CrossProduct(Axis, Direction) * Sin15 +
								  Axis * (FVector::DotProduct(Axis, Direction) * OneMinusCos15);

	// At rest (or flying straight up or down) the axes are degenerate; MakeRotFromXZ then answers its
	// stable frame (the zero rotator at rest), so the camera keeps a defined rotation.
	FCameraPlacementView View;
	View.Rotation = UKismetMathLibrary::MakeRotFromXZ(ViewDirection, FVector::CrossProduct(Axis, ViewDirection));
	const FVector Right = UKismetMathLibrary::GetRightVector(View.Rotation);
	// Behind the pivot along the direction of travel, not along the view.
	View.Location = state.PivotLocation - Direction * state.CameraDistance + Right * state.HorizontalPivotOffset +
					WorldUp * state.VerticalPivotOffset;
	View.FieldOfView = static_cast<float>(state.CameraFOV);
	return View;
}

bool IsLookAroundCameraEnabled(const UObject* WorldContextObject)
{
	// The menus' subsystem is reached through the reflection by its registered name and asked by name,
	// so a build without the menus simply has no look-around.
	static FScriptFunctionLookup LookAround(TEXT("GetLookAroundCamera"));
	// Kept while no class has gone (the serial tells); a missing class is asked for again.
	static UClass* UIClass = nullptr;
	static uint64 UIClassSerial = 0;
	if (!UIClass || UIClassSerial != GetFunctionLookupSerial())
	{
		UIClass = FindClassByName(TEXT("SS_TessarvaneUI"));
		UIClassSerial = GetFunctionLookupSerial();
	}
	UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	if (!UIClass || !GameInstance)
	{
		return false;
	}
	UObject* UI = GameInstance->GetSubsystemBase(UIClass);
	UFunction* Query = IsValid(UI) ? LookAround.Find(UI) : nullptr;
	if (!Query)
	{
		return false;
	}
	FParamBlock Block(Query);
	UI->ProcessEvent(Query, Block.GetData());
	return Block.ReturnValue<bool>();
}

void UpdateOrbitCamera(AACT_TessarvaneCameraManager* cameraManager, float deltaTime, FST_CameraMovementState& state)
{
	UCameraComponent* PlayerCamera = FindCamera(cameraManager, TEXT("Player"));
	if (!PlayerCamera)
	{
		return;
	}
	const bool bContextAllowsLook = CameraContextTable.IsValidIndex(state.WinningContextIndex) &&
									CameraContextTable[state.WinningContextIndex].bAllowLookInput;
	const bool bApplyLookInput = bContextAllowsLook && IsLookAroundCameraEnabled(cameraManager);
	PlaceCameras(cameraManager, PlayerCamera, ComputeOrbitView(deltaTime, state, bApplyLookInput));
}

void UpdateChaseCamera(AACT_TessarvaneCameraManager* cameraManager, float /*deltaTime*/, FST_CameraMovementState& state)
{
	UCameraComponent* PlayerCamera = FindCamera(cameraManager, TEXT("Player"));
	if (!PlayerCamera)
	{
		return;
	}
	APawn* Pawn = UGameplayStatics::GetPlayerPawn(cameraManager, 0);
	if (!IsValid(Pawn))
	{
		return;
	}
	PlaceCameras(cameraManager, PlayerCamera, ComputeChaseView(Pawn->GetVelocity(), state));
}
