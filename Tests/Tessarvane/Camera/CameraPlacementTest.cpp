// Orbit and chase placement of the third-person camera.
#include "Camera/ACT_TessarvaneCameraManager.h"
#include "Camera/CameraComponent.h"
#include "Camera/CameraContexts.h"
#include "Camera/CameraMovementState.h"
#include "Camera/CameraPlacement.h"
#include "CameraContextTestSupport.h"
#include "GameFramework/Pawn.h"
#include "Math/Rand.h"
#include "Testing/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class CameraOrbit : public ::testing::Test
{
protected:
	void SetUp() override
	{
		GCameraSensitivityMultiplier = 1.0f;
		GInvertControls = false;
		SetOrbit(0.0, 0.0, 0.0, 0.0);
		// Nothing centres unless a test lets the input rest.
		State.UntouchedTimer = 0.0f;
	}

	static void SetOrbit(double Yaw, double Pitch, double SmoothedYaw, double SmoothedPitch)
	{
		OrbitYawOffset = Yaw;
		OrbitPitchOffset = Pitch;
		OrbitSmoothedYaw = SmoothedYaw;
		OrbitSmoothedPitch = SmoothedPitch;
	}

	FCameraGlobalsGuard Guard;
	FST_CameraMovementState State;
};

bool IsFinite(const FVector& V)
{
	return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z);
}

bool IsFinite(const FRotator& R)
{
	return std::isfinite(R.Pitch) && std::isfinite(R.Yaw) && std::isfinite(R.Roll);
}
} // namespace

TEST_F(CameraOrbit, LookInputSlowsNearTheMaximumOnlyWhenPushingOutward)
{
	struct FCase
	{
		double Offset;
		double Input;
		float Max;
		double Expected;
	};
	const FCase Cases[] = {
		{0.0, 1.0, 1000000.0f, 12.0},  // from the centre: the full speed
		{15.0, 1.0, 30.0f, 21.0},      // half way out: 12 x 0.5
		{15.0, -1.0, 30.0f, 3.0},      // back toward the centre: a full 12
		{-15.0, -1.0, 30.0f, -21.0},
		{-15.0, 1.0, 30.0f, -3.0},
		{0.0, 0.5, 30.0f, 6.0},
		{10.0, 0.0, 30.0f, 10.0},      // no input, no change
	};
	for (const FCase& Case : Cases)
	{
		State.TPC_MaxX = Case.Max;
		State.TPC_MaxY = Case.Max;
		State.CameraControlValue = FVector2D(Case.Input, Case.Input);
		SetOrbit(Case.Offset, Case.Offset, 0.0, 0.0);
		ComputeOrbitView(0.0f, State, /*bApplyLookInput=*/true);
		EXPECT_DOUBLE_EQ(OrbitYawOffset, Case.Expected) << Case.Offset << " " << Case.Input;
		EXPECT_DOUBLE_EQ(OrbitPitchOffset, Case.Expected) << Case.Offset << " " << Case.Input;
	}
}

TEST_F(CameraOrbit, SensitivityAndInvertScaleTheStoredInputOnceMore)
{
	State.CameraControlValue = FVector2D(0.5, 0.25);
	GCameraSensitivityMultiplier = 2.0f;
	ComputeOrbitView(0.0f, State, true);
	EXPECT_DOUBLE_EQ(OrbitYawOffset, 12.0);  // 2 x 12 x 0.5
	EXPECT_DOUBLE_EQ(OrbitPitchOffset, 6.0); // 2 x 12 x 0.25

	// The invert flag turns the vertical axis here (the horizontal one was turned when stored).
	SetOrbit(0.0, 0.0, 0.0, 0.0);
	GInvertControls = true;
	ComputeOrbitView(0.0f, State, true);
	EXPECT_DOUBLE_EQ(OrbitYawOffset, 12.0);
	EXPECT_DOUBLE_EQ(OrbitPitchOffset, -6.0);

	// Speeds come from the winning context's tuning.
	SetOrbit(0.0, 0.0, 0.0, 0.0);
	GInvertControls = false;
	GCameraSensitivityMultiplier = 1.0f;
	State.TPC_SpeedX = 3.0f;
	State.TPC_SpeedY = 5.0f;
	ComputeOrbitView(0.0f, State, true);
	EXPECT_DOUBLE_EQ(OrbitYawOffset, 1.5);
	EXPECT_DOUBLE_EQ(OrbitPitchOffset, 1.25);
}

TEST_F(CameraOrbit, InputThatIsNotAllowedLeavesTheOffsets)
{
	State.CameraControlValue = FVector2D(1.0, -1.0);
	SetOrbit(7.0, -3.0, 0.0, 0.0);
	ComputeOrbitView(0.0f, State, /*bApplyLookInput=*/false);
	EXPECT_EQ(OrbitYawOffset, 7.0);
	EXPECT_EQ(OrbitPitchOffset, -3.0);
}

TEST_F(CameraOrbit, OffsetsCentreOnceTheInputHasRestedLongEnough)
{
	// Tuning 4 and 1 with a yaw offset of 90: the threshold is 1 + 90 / 180 x 4 = 3.
	struct FCase
	{
		float Untouched;
		double ExpectedYaw;
		double ExpectedPitch;
	};
	const FCase Cases[] = {
		{1.5f, 90.0, 10.0},
		{3.0f, 90.0, 10.0},  // not yet: strictly greater
		{3.1f, 72.0, 8.0},   // 90 - 2 x 90 x 0.1, 10 - 2 x 10 x 0.1
	};
	for (const FCase& Case : Cases)
	{
		SetOrbit(90.0, 10.0, 0.0, 0.0);
		State.UntouchedTimer = Case.Untouched;
		ComputeOrbitView(0.1f, State, false);
		EXPECT_NEAR(OrbitYawOffset, Case.ExpectedYaw, 1e-6) << Case.Untouched;
		EXPECT_NEAR(OrbitPitchOffset, Case.ExpectedPitch, 1e-6) << Case.Untouched;
	}

	// Centring runs also while input is applied, after it.
	SetOrbit(0.0, 0.0, 0.0, 0.0);
	State.UntouchedTimer = 10.0f;
	State.CameraControlValue = FVector2D(1.0, 0.0);
	ComputeOrbitView(0.25f, State, true);
	EXPECT_NEAR(OrbitYawOffset, 12.0 - 2.0 * 12.0 * 0.25, 1e-6);
}

TEST_F(CameraOrbit, WrapMovesTheAppliedOffsetWithTheWantedOne)
{
	State.CameraControlValue = FVector2D(1.0, 0.0);
	SetOrbit(175.0, 0.0, 170.0, 0.0);
	ComputeOrbitView(0.0f, State, true);
	// The default maximum of 1000000 still slows the push a little.
	const double Step = 12.0 * (1.0 - 175.0 / 1000000.0);
	EXPECT_DOUBLE_EQ(OrbitYawOffset, 175.0 + Step - 360.0);
	EXPECT_DOUBLE_EQ(OrbitSmoothedYaw, 170.0 - 360.0);

	State.CameraControlValue = FVector2D(-1.0, 0.0);
	SetOrbit(-175.0, 0.0, -172.0, 0.0);
	ComputeOrbitView(0.0f, State, true);
	EXPECT_DOUBLE_EQ(OrbitYawOffset, -175.0 - Step + 360.0);
	EXPECT_DOUBLE_EQ(OrbitSmoothedYaw, -172.0 + 360.0);

	// Exactly 180 stays.
	State.CameraControlValue = FVector2D(0.0, 0.0);
	SetOrbit(180.0, 0.0, 180.0, 0.0);
	ComputeOrbitView(0.0f, State, true);
	EXPECT_EQ(OrbitYawOffset, 180.0);
}

TEST_F(CameraOrbit, OffsetsStayWithinTheTuningAndThePitchRange)
{
	struct FCase
	{
		float Max;
		double CameraPitch;
		double Yaw;
		double Pitch;
		double ExpectedYaw;
		double ExpectedPitch;
	};
	const FCase Cases[] = {
		{30.0f, 0.0, 45.0, -45.0, 30.0, -30.0},       // sliding maxima
		{10.0f, 0.0, -12.0, 11.0, -10.0, 10.0},       // time world maxima
		{1000000.0f, -20.0, 100.0, 80.0, 100.0, 69.0}, // 89 + pitch
		{1000000.0f, -20.0, 0.0, -80.0, 0.0, -69.0},   // -89 - pitch
		{1000000.0f, 30.0, 0.0, 200.0, 0.0, 119.0},
	};
	for (const FCase& Case : Cases)
	{
		State.TPC_MaxX = Case.Max;
		State.TPC_MaxY = Case.Max;
		State.CameraPitch = Case.CameraPitch;
		SetOrbit(Case.Yaw, Case.Pitch, 0.0, 0.0);
		ComputeOrbitView(0.0f, State, false);
		EXPECT_DOUBLE_EQ(OrbitYawOffset, Case.ExpectedYaw) << Case.Max;
		EXPECT_DOUBLE_EQ(OrbitPitchOffset, Case.ExpectedPitch) << Case.Max;
	}

	// Pushing against a maximum of 30 from inside never leaves the range.
	State.TPC_MaxX = 30.0f;
	State.TPC_MaxY = 30.0f;
	State.CameraPitch = 0.0;
	State.CameraControlValue = FVector2D(5.0, -5.0);
	SetOrbit(0.0, 0.0, 0.0, 0.0);
	for (int32 Frame = 0; Frame < 50; ++Frame)
	{
		ComputeOrbitView(1.0f / 60.0f, State, true);
		ASSERT_LE(std::abs(OrbitYawOffset), 30.0);
		ASSERT_LE(std::abs(OrbitPitchOffset), 30.0);
	}
	EXPECT_EQ(OrbitYawOffset, 30.0);
	EXPECT_EQ(OrbitPitchOffset, -30.0);
}

TEST_F(CameraOrbit, AppliedOffsetsCatchUpAndTheSumIsLimitedTo89)
{
	SetOrbit(20.0, -8.0, 0.0, 0.0);
	State.TPC_UntouchedCameraCatchupSpeed = 2.0f;
	State.CameraYaw = 30.0;
	State.CameraPitch = -10.0;
	const FCameraPlacementView View = ComputeOrbitView(0.25f, State, false);
	EXPECT_DOUBLE_EQ(OrbitSmoothedYaw, 10.0);   // 20 x 2 x 0.25
	EXPECT_DOUBLE_EQ(OrbitSmoothedPitch, -4.0);
	EXPECT_NEAR(View.Rotation.Yaw, 40.0, 1e-4);
	EXPECT_NEAR(View.Rotation.Pitch, -14.0, 1e-4);

	// Looking far up: the sum stops at 89.
	SetOrbit(0.0, 0.0, 0.0, 40.0);
	State.CameraPitch = 70.0;
	const FCameraPlacementView Up = ComputeOrbitView(0.0f, State, false);
	EXPECT_NEAR(Up.Rotation.Pitch, 89.0, 1e-3);
}

TEST_F(CameraOrbit, CameraSitsOnTheOrbitAroundThePivotWithItsOffsets)
{
	State.CameraYaw = 90.0;
	State.CameraPitch = 0.0;
	State.CameraRoll = 0.0;
	State.CameraDistance = 500.0;
	State.PivotLocation = FVector(100.0, 200.0, 300.0);
	State.HorizontalPivotOffset = 50.0;
	State.VerticalPivotOffset = 25.0;
	State.CameraFOV = 81.5;
	const FCameraPlacementView View = ComputeOrbitView(0.0f, State, false);
	// Looking along +Y from 500 behind the pivot; right is -X.
	EXPECT_NEAR(View.Location.X, 100.0 - 50.0, 1e-3);
	EXPECT_NEAR(View.Location.Y, 200.0 - 500.0, 1e-3);
	EXPECT_NEAR(View.Location.Z, 300.0 + 25.0, 1e-3);
	EXPECT_NEAR(View.Rotation.Yaw, 90.0, 1e-4);
	EXPECT_NEAR(View.Rotation.Pitch, 0.0, 1e-4);
	EXPECT_EQ(View.FieldOfView, 81.5f);

	// Looking down 30 degrees: the camera is raised along the view line.
	State.CameraYaw = 0.0;
	State.CameraPitch = -30.0;
	State.HorizontalPivotOffset = 0.0;
	State.VerticalPivotOffset = 0.0;
	State.PivotLocation = FVector(0.0, 0.0, 0.0);
	const FCameraPlacementView Down = ComputeOrbitView(0.0f, State, false);
	EXPECT_NEAR(Down.Location.X, -500.0 * std::cos(FMath::DegreesToRadians(30.0)), 1e-2);
	EXPECT_NEAR(Down.Location.Z, 500.0 * std::sin(FMath::DegreesToRadians(30.0)), 1e-2);
	EXPECT_NEAR(Down.Rotation.Pitch, -30.0, 1e-4);

	// The roll replaces the frame's roll and turns the right vector with it.
	State.CameraPitch = 0.0;
	State.CameraRoll = 90.0;
	State.HorizontalPivotOffset = 40.0;
	const FCameraPlacementView Rolled = ComputeOrbitView(0.0f, State, false);
	EXPECT_EQ(Rolled.Rotation.Roll, 90.0);
	EXPECT_NEAR(Rolled.Location.X, -500.0, 1e-3);
	EXPECT_NEAR(Rolled.Location.Y, 0.0, 1e-3);
	EXPECT_NEAR(std::abs(Rolled.Location.Z), 40.0, 1e-3);
}

TEST_F(CameraOrbit, PowerSequenceShakesWithAGrowingAmplitude)
{
	State.CameraYaw = 10.0;
	State.CameraPitch = -5.0;
	const FCameraPlacementView Still = ComputeOrbitView(0.0f, State, false);

	// Inside (6.2, 10.2) the amplitude is 0.35 x (t - 6.2); yaw draws first, then pitch.
	for (const double Time : {6.5, 8.2, 10.1})
	{
		const double Amplitude = 0.35 * (Time - 6.2);
		FMath::RandInit(1234);
		const float R1 = static_cast<float>(FMath::Rand()) / 32767.0f;
		const float R2 = static_cast<float>(FMath::Rand()) / 32767.0f;
		FMath::RandInit(1234);
		State.EndingSequencePowerTime = Time;
		const FCameraPlacementView Shaken = ComputeOrbitView(0.0f, State, false);
		EXPECT_NEAR(Shaken.Rotation.Yaw - Still.Rotation.Yaw, -Amplitude + 2.0 * Amplitude * R1, 1e-4) << Time;
		EXPECT_NEAR(Shaken.Rotation.Pitch - Still.Rotation.Pitch, -Amplitude + 2.0 * Amplitude * R2, 1e-4) << Time;
	}

	// At the ends there is no shake and no draw.
	for (const double Time : {0.0, 6.2, 10.2, 12.0})
	{
		FMath::RandInit(99);
		const int32 Expected = FMath::Rand();
		FMath::RandInit(99);
		State.EndingSequencePowerTime = Time;
		const FCameraPlacementView View = ComputeOrbitView(0.0f, State, false);
		EXPECT_EQ(View.Rotation, Still.Rotation) << Time;
		EXPECT_EQ(FMath::Rand(), Expected) << Time;
	}
}

TEST_F(CameraOrbit, ShakeIsNotLimitedAfterThePitchClamp)
{
	State.CameraPitch = 89.0;
	State.EndingSequencePowerTime = 10.0; // amplitude 1.33
	bool bAbove89 = false;
	for (int32 Seed = 1; Seed < 20 && !bAbove89; ++Seed)
	{
		FMath::RandInit(Seed);
		bAbove89 = ComputeOrbitView(0.0f, State, false).Rotation.Pitch > 89.01;
	}
	EXPECT_TRUE(bAbove89);
}

TEST(CameraChase, FollowsTheDirectionOfTravelLooking15DegreesAbove)
{
	FST_CameraMovementState State;
	State.PivotLocation = FVector(1000.0, 0.0, 500.0);
	State.CameraDistance = 400.0;
	State.HorizontalPivotOffset = 30.0;
	State.VerticalPivotOffset = 20.0;
	State.CameraFOV = 95.0;
	// Yaw and pitch of the state play no part.
	State.CameraYaw = 123.0;
	State.CameraPitch = -40.0;
	const FCameraPlacementView View = ComputeChaseView(FVector(300.0, 0.0, 0.0), State);
	EXPECT_NEAR(View.Rotation.Yaw, 0.0, 1e-9);
	EXPECT_NEAR(View.Rotation.Pitch, 15.0, 1e-9);
	EXPECT_NEAR(View.Rotation.Roll, 0.0, 1e-9);
	// Behind the pivot along the travel, not along the view; right is +Y.
	EXPECT_NEAR(View.Location.X, 1000.0 - 400.0, 1e-9);
	EXPECT_NEAR(View.Location.Y, 30.0, 1e-9);
	EXPECT_NEAR(View.Location.Z, 500.0 + 20.0, 1e-9);
	EXPECT_EQ(View.FieldOfView, 95.0f);

	// Climbing at 45 degrees the turning axis d x up is only sqrt(1/2) long and is used as it is, so
	// the view rises less than 15 degrees above the climb: (0, r c - s / 2, r c + s / 2), r = sqrt(1/2).
	State.HorizontalPivotOffset = 0.0;
	State.VerticalPivotOffset = 0.0;
	const FCameraPlacementView Climb = ComputeChaseView(FVector(0.0, 100.0, 100.0), State);
	const double R = std::sqrt(0.5);
	const double ViewY = R * 0.9659258262890683 - 0.5 * 0.25881904510252074;
	const double ViewZ = R * 0.9659258262890683 + 0.5 * 0.25881904510252074;
	EXPECT_NEAR(Climb.Rotation.Yaw, 90.0, 1e-9);
	EXPECT_NEAR(Climb.Rotation.Pitch, FMath::RadiansToDegrees(std::atan2(ViewZ, ViewY)), 1e-9);
	EXPECT_LT(Climb.Rotation.Pitch, 60.0);
	const double Back = 400.0 / std::sqrt(2.0);
	EXPECT_NEAR(Climb.Location.Y, -Back, 1e-9);
	EXPECT_NEAR(Climb.Location.Z, 500.0 - Back, 1e-9);
}

TEST(CameraChase, DegenerateAxesGiveAStableViewAtThePivot)
{
	FST_CameraMovementState State;
	State.PivotLocation = FVector(10.0, 20.0, 30.0);
	State.CameraDistance = 400.0;
	State.HorizontalPivotOffset = 5.0;
	State.VerticalPivotOffset = 7.0;

	// At rest: no direction, so the camera sits at the pivot plus its offsets with the zero rotator.
	const FCameraPlacementView Rest = ComputeChaseView(FVector(0.0, 0.0, 0.0), State);
	EXPECT_EQ(Rest.Rotation, FRotator(0.0, 0.0, 0.0));
	EXPECT_NEAR(Rest.Location.X, 10.0, 1e-9);
	EXPECT_NEAR(Rest.Location.Y, 20.0 + 5.0, 1e-9);
	EXPECT_NEAR(Rest.Location.Z, 30.0 + 7.0, 1e-9);

	// Straight up: the turning axis vanishes; the view still looks up and stays finite.
	const FCameraPlacementView Up = ComputeChaseView(FVector(0.0, 0.0, 900.0), State);
	EXPECT_TRUE(IsFinite(Up.Rotation));
	EXPECT_TRUE(IsFinite(Up.Location));
	EXPECT_NEAR(Up.Rotation.Pitch, 90.0, 1e-6);
	EXPECT_NEAR(Up.Location.Z, 30.0 - 400.0 + 7.0, 1e-6);

	// A tiny velocity (below the direction threshold) is used as it is.
	const FCameraPlacementView Tiny = ComputeChaseView(FVector(1e-5, 0.0, 0.0), State);
	EXPECT_TRUE(IsFinite(Tiny.Rotation));
	EXPECT_NEAR(Tiny.Location.X, 10.0 - 1e-5 * 400.0, 1e-9);
}

TEST_F(CameraOrbit, BothPlayerCamerasArePlacedAndLookAroundNeedsTheMenus)
{
	FEngineTestKit Kit(MakeCameraTestLevel("CameraOrbitPlace"));
	ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
	auto* Manager = Kit.FindActor<AACT_TessarvaneCameraManager>("CameraManager");
	ASSERT_NE(Manager, nullptr);
	AddTestRootComponent(Kit.PlayerPawn());
	UCameraComponent* PawnCamera = AddTestCameraComponent(Kit.PlayerPawn());
	Manager->UpdateCamerasInScene();
	UCameraComponent* PlayerCamera = nullptr;
	ASSERT_TRUE(Manager->GetCamera(TEXT("Player"), PlayerCamera));
	UCameraComponent* Mapped = nullptr;
	ASSERT_TRUE(Manager->GetCamera(TEXT("PlayerComponent"), Mapped));
	ASSERT_EQ(Mapped, PawnCamera);

	ReloadCameraContexts();
	State.WinningContextIndex = 1; // DefaultCameraSettingsWeight allows look input
	ASSERT_TRUE(CameraContextTable[1].bAllowLookInput);
	State.CameraYaw = 45.0;
	State.CameraDistance = 300.0;
	State.PivotLocation = FVector(0.0, 0.0, 100.0);
	State.CameraFOV = 70.0;
	State.CameraControlValue = FVector2D(1.0, 1.0);

	UpdateOrbitCamera(Manager, 1.0f / 60.0f, State);
	// This level has no menu subsystem: look-around is off, so the input moves nothing.
	EXPECT_FALSE(IsLookAroundCameraEnabled(Manager));
	EXPECT_EQ(OrbitYawOffset, 0.0);
	EXPECT_EQ(OrbitPitchOffset, 0.0);

	const FCameraPlacementView Expected = ComputeOrbitView(1.0f / 60.0f, State, false);
	for (UCameraComponent* Camera : {PlayerCamera, PawnCamera})
	{
		EXPECT_TRUE(Camera->GetComponentLocation().Equals(Expected.Location, 1e-6));
		EXPECT_TRUE(Camera->GetComponentRotation().Equals(Expected.Rotation, 1e-6));
		EXPECT_EQ(Camera->FieldOfView, 70.0f);
	}
}

TEST_F(CameraOrbit, ChaseWithoutAPawnPlacesNothing)
{
	FLevelDescription Level("CameraChaseNoPawn");
	Level.AddActor("ACT_TessarvaneCameraManager", "CameraManager");
	FEngineTestKit Kit(Level);
	ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
	auto* Manager = Kit.FindActor<AACT_TessarvaneCameraManager>("CameraManager");
	UCameraComponent* PlayerCamera = nullptr;
	ASSERT_TRUE(Manager->GetCamera(TEXT("Player"), PlayerCamera));
	const FVector Before = PlayerCamera->GetComponentLocation();
	State.PivotLocation = FVector(500.0, 500.0, 500.0);
	UpdateChaseCamera(Manager, 0.1f, State);
	EXPECT_EQ(PlayerCamera->GetComponentLocation(), Before);
}
