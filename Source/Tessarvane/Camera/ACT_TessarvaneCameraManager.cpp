/*
 * Maps camera tags to camera components and moves the player's view between them, by a cut or a
 * timed blend. BeginPlay scans the scene and spawns the blend and player cameras if they are
 * missing. SwitchCamera records the start pose, fits curves where smoothing is wanted and cuts to
 * the blend camera, which UpdateLerpCamera then moves on each tick until it cuts to the target.
 * Tick also repeats the scan and measures the active camera's velocity, which seeds the next
 * smooth switch. bIsSwitching admits one blend at a time.
 */
#include "Camera/ACT_TessarvaneCameraManager.h"

#include "Camera/CameraActor.h"
#include "Camera/GenericMatrix.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetMathLibrary.h"
#include "Kismet/KismetSystemLibrary.h"

#include <cmath>

namespace
{
const TCHAR* const LerpCameraTag = TEXT("LerpCamera");
const TCHAR* const PlayerCameraTag = TEXT("Player");
const TCHAR* const OpeningCameraTag = TEXT("Camera_1_1");
// Shares the map with the actor tags and is added last in a scan, so the pawn's camera replaces a
// camera actor tagged with this text.
const TCHAR* const PlayerComponentKey = TEXT("PlayerComponent");
// In seconds, as it is compared with summed frame deltas.
constexpr float CameraRefreshInterval = 20.0f;

void PrintDiagnostic(const UObject* Context, const FString& Message, const FLinearColor& Color)
{
#if !UE_BUILD_SHIPPING
	UKismetSystemLibrary::PrintString(Context, Message, true, true, Color, 2.0f);
#else
	(void)Context;
	(void)Message;
	(void)Color;
#endif
}

const FLinearColor InfoColor(0.0f, 0.66f, 1.0f, 1.0f);
const FLinearColor WarningColor(1.0f, 1.0f, 0.0f, 1.0f);

// A 2D vector scaled to unit length; too short to have a direction: (0, 0).
FVector2D SafeNormal2D(const FVector2D& V)
{
	const double SquaredLength = V.X * V.X + V.Y * V.Y;
	// The negated test also catches a length that is not a number. The limit is on the square, so
	// vectors up to about 0.0001 long count as zero.
	if (!(SquaredLength > 1e-8)) return FVector2D(0.0, 0.0);
	const double Scale = 1.0 / std::sqrt(SquaredLength);
	return FVector2D(V.X * Scale, V.Y * Scale);
}

// Whichever of Yaw, Yaw + 360 and Yaw - 360 is nearest From; Yaw itself on a tie.
double NearestYaw(double From, double Yaw)
{
	// From 170 to -170 the candidates are -170, 190 and -530; 190 wins, giving a turn of 20
	// degrees instead of 340.
	double Best = Yaw;
	for (const double Candidate : {Yaw + 360.0, Yaw - 360.0})
		if (std::fabs(Candidate - From) < std::fabs(Best - From)) Best = Candidate;
	return Best;
}

// One condition on a curve: at time X, the derivative of the given order equals Value. Order 0
// fixes the point and order 1 its rate of change. Time goes first in the packed vector.
FCurveConstraint3D Constraint(int32 Order, double X, const FVector& Value)
{
	FCurveConstraint3D C;
	C._derivativeOrder = Order;
	C._value = FVector4(X, Value.X, Value.Y, Value.Z);
	return C;
}
}

AACT_TessarvaneCameraManager::AACT_TessarvaneCameraManager()
{
	PrimaryActorTick.bCanEverTick = true;
}

void AACT_TessarvaneCameraManager::BeginPlay()
{
	Super::BeginPlay();
	// The scan must come before the spawns, which skip a tag already in the map; otherwise placed
	// cameras would get duplicates.
	UpdateCamerasInScene();
	SpawnCameraWithTag(LerpCameraTag);
	SpawnCameraWithTag(PlayerCameraTag);

	UCameraComponent* FirstView = FindMappedCamera(OpeningCameraTag);
	if (!FirstView) FirstView = FindMappedCamera(PlayerCameraTag);
	if (!FirstView) return;
	CutViewTo(FirstView);
	ActiveCamera = FirstView;
}

void AACT_TessarvaneCameraManager::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
	// Moves the blend camera before the velocities are measured below, so they include this
	// frame's step.
	UpdateLerpCamera(DeltaTime);

	// A delta that is not a number would stop the re-scans for good.
	if (!std::isnan(DeltaTime)) CameraRefreshTimer += DeltaTime;
	if (CameraRefreshTimer > CameraRefreshInterval)
	{
		UpdateCamerasInScene();
		CameraRefreshTimer = 0.0f;
	}

	// A frame without elapsed time (0, negative or not a number) has no velocity to
	// measure: the velocities and the last pose stay, so the next frame measures across
	// both.
	UCameraComponent* Camera = ActiveCamera.Get();
	if (!Camera || !(DeltaTime > 0.0f)) return;
	const FVector Location = Camera->GetComponentLocation();
	const FRotator Rotation = Camera->GetComponentRotation();
	// Units per second: 5 units moved in 0.5 seconds give 10.
	ApparentCameraVelocity = (Location - LastCameraLocation) / DeltaTime;
	LastCameraLocation = Location;
	// Plain differences: a yaw crossing +-180 reads as a fast turn.
	ApparentCameraAngularVelocity = FVector((Rotation.Roll - LastCameraRotation.Roll) / DeltaTime,
	                                        (Rotation.Pitch - LastCameraRotation.Pitch) / DeltaTime,
	                                        (Rotation.Yaw - LastCameraRotation.Yaw) / DeltaTime);
	LastCameraRotation = Rotation;
}

// Turns stick input into a world direction on the ground plane, relative to the active camera: X
// runs along its forward and Y along its left. At yaw 0, an input of (0, 1) gives (0, -1). The
// result has unit length or is zero, so (0.5, 0) and (1, 0) give the same answer and the strength
// of the push is lost.
FVector2D AACT_TessarvaneCameraManager::CorrectControlsVector(FVector2D input)
{
	UCameraComponent* Camera = ActiveCamera.Get();
	if (!Camera)
	{
		Camera = FindMappedCamera(PlayerCameraTag);
		// Remembered, so later calls and the velocity measurement in Tick use the same camera.
		ActiveCamera = Camera;
	}
	if (!Camera)
	{
		PrintDiagnostic(this, TEXT("ERROR: Could not find 3rd person camera in the scene for some reason"), InfoColor);
		return FVector2D(0.0, 0.0);
	}
	const FRotator Rotation = Camera->GetComponentRotation();
	const FVector Forward = UKismetMathLibrary::GetForwardVector(Rotation);
	const FVector Right = UKismetMathLibrary::GetRightVector(Rotation);
	// Dropping Z before normalising keeps a tilted camera from shortening the forward part.
	// Looking straight up or down leaves no forward part at all.
	const FVector2D F = SafeNormal2D(FVector2D(Forward.X, Forward.Y));
	const FVector2D R = SafeNormal2D(FVector2D(-Right.X, -Right.Y));
	return SafeNormal2D(FVector2D(input.X * F.X + input.Y * R.X, input.X * F.Y + input.Y * R.Y));
}

// Not a pure read: when the active camera is unset or destroyed, the "Player" camera is made
// active. Answers null when that is missing too.
UCameraComponent* AACT_TessarvaneCameraManager::GetActiveCamera()
{
	if (UCameraComponent* Camera = ActiveCamera.Get()) return Camera;
	UCameraComponent* Player = nullptr;
	GetCamera(PlayerCameraTag, Player);
	ActiveCamera = Player;
	if (!Player)
		PrintDiagnostic(this, TEXT("ERROR: Could not find 3rd person camera in the scene for some reason"), InfoColor);
	return Player;
}

bool AACT_TessarvaneCameraManager::GetCamera(FString cameraTag, UCameraComponent*& outCameraComponent)
{
	outCameraComponent = FindMappedCamera(cameraTag);
	return outCameraComponent != nullptr;
}

bool AACT_TessarvaneCameraManager::IsCameraReadyToSwitch()
{
	// False only during a timed blend, when SwitchCamera ignores requests.
	return !bIsSwitching;
}

void AACT_TessarvaneCameraManager::ManuallySetActiveCamera(UCameraComponent* newActiveCamera)
{
	// Leaves the player's view alone. Call it between switches, because UpdateLerpCamera places
	// whichever camera is active.
	ActiveCamera = newActiveCamera;
}

// A tag whose camera has been destroyed counts as unmapped, so the camera is made again.
void AACT_TessarvaneCameraManager::SpawnCameraWithTag(FString newCameraTag)
{
	if (FindMappedCamera(newCameraTag)) return;
	UWorld* World = GetWorld();
	if (!World) return;
	ACameraActor* Camera = World->SpawnActor<ACameraActor>();
	if (!Camera || !Camera->GetCameraComponent()) return;
	Camera->GetCameraComponent()->bConstrainAspectRatio = false;
	// The first tag is the key UpdateCamerasInScene uses, so the spawned camera is found again
	// when the map is rebuilt.
	Camera->Tags.Add(FName(*newCameraTag));
	CameraMap.Add(newCameraTag, Camera->GetCameraComponent());
}

// A request made during a blend, without a blend camera or for an unmapped tag changes no state.
// The destination velocities are per second, and the angular one holds roll, pitch and yaw in X, Y
// and Z.
void AACT_TessarvaneCameraManager::SwitchCamera(FString newCameraTag, float time, bool bDoSmoothInterpolation,
                                                FVector destinationVelocity, bool doSmoothAngularInterpolation,
                                                FVector destinationAngularVelocity)
{
	PrintDiagnostic(this, FString(TEXT("Requested to switch camera to: ")) + newCameraTag, InfoColor);
	if (bIsSwitching)
	{
		PrintDiagnostic(this, TEXT("CAMERA ALREADY SWITCHING, SWITCH CAMERA CALL IGNORED."), WarningColor);
		return;
	}
	UCameraComponent* LerpCamera = FindMappedCamera(LerpCameraTag);
	if (!LerpCamera)
	{
		PrintDiagnostic(this, TEXT("TessarvaneCameraManager: LerpCamera did not exist on scene load."), WarningColor);
		return;
	}
	UCameraComponent* Target = FindMappedCamera(newCameraTag);
	if (!Target)
	{
		PrintDiagnostic(this, FString(TEXT("TessarvaneCameraManager: New Camera Not Found:")) + newCameraTag, WarningColor);
		return;
	}

	// Written negated so that a time that is not a number also cuts. It keeps SwitchDuration at
	// 0.01 or more, which UpdateLerpCamera relies on when dividing by it.
	if (!(time >= 0.01f))
	{
		CutViewTo(Target);
		ActiveCamera = Target;
		bIsSwitching = false;
		PrintDiagnostic(this, TEXT("Skipping Lerping in Camera Manager as time is close enough to 0"), InfoColor);
		return;
	}

	// Without an active camera the switch starts from the "Player" camera, and without
	// that from wherever the blend camera is.
	UCameraComponent* From = GetActiveCamera();
	if (!From) From = LerpCamera;
	const FVector StartLocation = From->GetComponentLocation();
	const FRotator StartRotation = From->GetComponentRotation();

	FHitResult IgnoredHit;
	// The blend camera takes the start pose before the view cuts to it, so the cut itself shows no
	// jump.
	LerpCamera->K2_SetWorldLocationAndRotation(StartLocation, StartRotation, false, IgnoredHit, true);
	CutViewTo(LerpCamera);

	SwitchDuration = time;
	SwitchElapsed = 0.0f;
	SwitchTargetCamera = Target;
	SwitchStartLocation = StartLocation;
	SwitchStartRotation = StartRotation;
	SwitchStartFOV = From->FieldOfView;

	bIsSwitching = true;
	// From here Tick measures the blend camera and the controls follow it, matching what the
	// player sees.
	ActiveCamera = LerpCamera;
	LerpCamera->SetFieldOfView(static_cast<float>(SwitchStartFOV));

	const double Duration = time;
	bSmoothPosition = bDoSmoothInterpolation;
	if (bSmoothPosition)
	{
		// Start point, start velocity, end point and end velocity are the four conditions of a
		// cubic. The target's location is sampled once here, so the curve does not follow a target
		// that moves during the blend.
		PositionCurveCoefficients = UGenericMatrix::FindCurveCoefficients3D(
			{Constraint(0, 0.0, SwitchStartLocation), Constraint(1, 0.0, ApparentCameraVelocity),
		     Constraint(0, Duration, Target->GetComponentLocation()), Constraint(1, Duration, destinationVelocity)});
	}
	bSmoothRotation = doSmoothAngularInterpolation;
	if (bSmoothRotation)
	{
		const FRotator TargetRotation = Target->GetComponentRotation();
		const FVector Start(SwitchStartRotation.Roll, SwitchStartRotation.Pitch, SwitchStartRotation.Yaw);
		// Uses the same roll, pitch, yaw order as the measured angular velocity. The unwrapped yaw
		// makes the curve turn the short way.
		const FVector End(TargetRotation.Roll, TargetRotation.Pitch, NearestYaw(SwitchStartRotation.Yaw, TargetRotation.Yaw));
		RotationCurveCoefficients = UGenericMatrix::FindCurveCoefficients3D(
			{Constraint(0, 0.0, Start), Constraint(1, 0.0, ApparentCameraAngularVelocity), Constraint(0, Duration, End),
		     Constraint(1, Duration, destinationAngularVelocity)});
	}
}

void AACT_TessarvaneCameraManager::UpdateCamerasInScene()
{
	// Starting empty drops entries for destroyed or retagged cameras. When two cameras share a
	// first tag, the one found later wins.
	CameraMap.Empty();
	TArray<AActor*> Cameras;
	UGameplayStatics::GetAllActorsOfClass(this, ACameraActor::StaticClass(), Cameras);
	for (AActor* Actor : Cameras)
	{
		ACameraActor* Camera = Cast<ACameraActor>(Actor);
		if (!Camera || Camera->Tags.IsEmpty()) continue;
		CameraMap.Add(Camera->Tags[0].ToString(), Camera->GetCameraComponent());
	}
	// A pawn that does not exist yet at BeginPlay is picked up by a later scan.
	if (APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0))
	{
		if (UCameraComponent* PawnCamera = Cast<UCameraComponent>(Pawn->GetComponentByClass(UCameraComponent::StaticClass())))
			CameraMap.Add(PlayerComponentKey, PawnCamera);
	}
}

void AACT_TessarvaneCameraManager::UpdateLerpCamera(float deltaTime)
{
	if (!bIsSwitching) return;
	// A delta that is not a number would leave the switch running forever.
	if (std::isnan(deltaTime)) deltaTime = 0.0f;
	UCameraComponent* Target = SwitchTargetCamera.Get();
	// The target was destroyed mid-way: the switch stops where it is, the view staying
	// with the blend camera.
	if (!Target)
	{
		bIsSwitching = false;
		return;
	}

	SwitchElapsed += deltaTime;
	// Ending on the target itself makes the final pose exact, whatever the curve gave. The test is
	// strict, so a frame landing exactly on the duration is still blended.
	if (SwitchElapsed > SwitchDuration)
	{
		CutViewTo(Target);
		ActiveCamera = Target;
		bIsSwitching = false;
		return;
	}

	const float X = SwitchElapsed / SwitchDuration;
	const float OneMinusX = 1.0f - X;
	// Mixes an ease-out with an ease-in, which reduces to 3X² - 2X³: slow at both ends. X = 0.25
	// gives 0.156, and 0.5 gives 0.5.
	const float S = FMath::Clamp((1.0f - OneMinusX * OneMinusX) * X + X * X * OneMinusX, 0.0f, 1.0f);

	FVector Location;
	if (bSmoothPosition)
	{
		// The curves were fitted over seconds, so they take the elapsed time and not the 0 to 1
		// fraction.
		Location = UGenericMatrix::EvaluateCurveCoefficients3D(PositionCurveCoefficients, SwitchElapsed);
	}
	else
	{
		// Read again on each tick, so this path does follow a moving target.
		const FVector TargetLocation = Target->GetComponentLocation();
		Location = FVector(SwitchStartLocation.X + (TargetLocation.X - SwitchStartLocation.X) * S,
		                   SwitchStartLocation.Y + (TargetLocation.Y - SwitchStartLocation.Y) * S,
		                   SwitchStartLocation.Z + (TargetLocation.Z - SwitchStartLocation.Z) * S);
	}

	FRotator Rotation;
	if (bSmoothRotation)
	{
		const FVector RollPitchYaw = UGenericMatrix::EvaluateCurveCoefficients3D(RotationCurveCoefficients, SwitchElapsed);
		// FRotator takes pitch, yaw, roll, while the curve holds roll, pitch, yaw; hence the
		// reordering.
		Rotation = FRotator(RollPitchYaw.Y, RollPitchYaw.Z, RollPitchYaw.X);
	}
	else
	{
		const FRotator TargetRotation = Target->GetComponentRotation();
		// From 170 to -170 the blend aims at 190, so halfway it faces 180 rather than 0.
		const double TargetYaw = NearestYaw(SwitchStartRotation.Yaw, TargetRotation.Yaw);
		const float Pitch = static_cast<float>(SwitchStartRotation.Pitch + (TargetRotation.Pitch - SwitchStartRotation.Pitch) * S);
		const float Yaw = static_cast<float>(SwitchStartRotation.Yaw + (TargetYaw - SwitchStartRotation.Yaw) * S);
		const float Roll = static_cast<float>(SwitchStartRotation.Roll + (TargetRotation.Roll - SwitchStartRotation.Roll) * S);
		Rotation = FRotator(Pitch, Yaw, Roll);
	}

	// The blend camera is the active one; if it is gone there is nothing to place.
	if (UCameraComponent* Blend = ActiveCamera.Get())
	{
		Blend->SetWorldLocationAndRotationNoPhysics(Location, Rotation);
		// The field of view follows S even when both curves are in use: from 90 to 60, halfway
		// gives 75.
		Blend->SetFieldOfView(static_cast<float>(SwitchStartFOV + (Target->FieldOfView - SwitchStartFOV) * S));
	}
}

UCameraComponent* AACT_TessarvaneCameraManager::FindMappedCamera(const FString& Tag) const
{
	const TWeakObjectPtr<UCameraComponent>* Found = CameraMap.Find(Tag);
	// An unknown tag and a destroyed camera both answer null, so callers need a single check.
	return Found ? Found->Get() : nullptr;
}

void AACT_TessarvaneCameraManager::CutViewTo(UCameraComponent* Camera) const
{
	APlayerController* Controller = UGameplayStatics::GetPlayerController(this, 0);
	if (!Controller || !Camera) return;
	// The view target is the owning actor, so for the pawn's own camera it is the pawn.
	Controller->SetViewTarget(Camera->GetOwner()); // the default transition: an immediate cut
}
