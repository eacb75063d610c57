/*
 * These tests start a small level in the engine test kit and drive the camera manager through its
 * public calls, checking which camera is mapped, active and on view. A test usually builds a
 * fixture world, lets the manager map cameras by tag at start, then calls SwitchCamera and moves
 * time on with kit ticks, Manager->Tick or UpdateLerpCamera directly. A timed switch puts the view
 * on the "LerpCamera" actor, moves it along a linear or a cubic path, and cuts to the target once
 * the elapsed time is past the duration. The later tests cover odd frame times, destroyed cameras,
 * control vectors and the reflected interface that scripts use.
 */
#include "Camera/ACT_TessarvaneCameraManager.h"
#include "Camera/CameraActor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Testing/EngineTestKit.h"
#include "UObject/ReflectionBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Printed compares colours exactly, so both constants must equal the manager's message colours to
// the last digit.
const FOnScreenMessageColor Info(0.0f, 0.66f, 1.0f, 1.0f);
const FOnScreenMessageColor Warning(1.0f, 1.0f, 0.0f, 1.0f);

// Cameras: the opening one at the origin looking along +X (field of view 90) and a second
// one away from it, turned and narrower. The player's pawn carries no camera yet.
FLevelDescription CameraLevel(bool bWithOpeningCamera = true)
{
	// Tests append their own actors to this description, and the order of adding matters where two
	// cameras share a tag. Leaving out "Opening" removes the only camera tagged "Camera_1_1".
	FLevelDescription Level("CameraTestMap");
	if (bWithOpeningCamera) Level.AddActor("CameraActor", "Opening").WithTag("Camera_1_1");
	Level.AddActor("CameraActor", "Second")
		.WithTag("Camera_2")
		.At(FVector(1000, 200, -100))
		.WithProperty("CameraComponent.FieldOfView", "60");
	// Counts as a camera actor but has no tag, which tells the actor count apart from the mapped
	// count.
	Level.AddActor("CameraActor", "Untagged").At(FVector(5, 5, 5));
	Level.AddActor("ACT_TessarvaneCameraManager", "Manager");
	Level.AddActor("Pawn", "Penguin").At(FVector(0, 0, 50)).PossessedByPlayer();
	return Level;
}

// The constructor cannot report a failed start, so each test asserts Kit.IsRunning() before it
// touches Manager or the helpers, which dereference without checks.
struct FCameraWorld
{
	FEngineTestKit Kit;
	AACT_TessarvaneCameraManager* Manager = nullptr;

	explicit FCameraWorld(const FLevelDescription& Level = CameraLevel())
	{
		Kit.Start(Level);
		Manager = Kit.FindActor<AACT_TessarvaneCameraManager>("Manager");
		// Exactly as written (the level's transform would carry it as a quaternion).
		if (ACameraActor* Second = Kit.FindActor<ACameraActor>("Second"))
			Second->GetCameraComponent()->SetWorldRotation(FRotator(10, 90, 4));
	}

	// Looks the camera up through the manager's own map and drops the bool result, so an unmapped
	// tag shows up as null.
	UCameraComponent* Camera(const FString& Tag)
	{
		UCameraComponent* Out = nullptr;
		Manager->GetCamera(Tag, Out);
		return Out;
	}
	// Goes by actor name and bypasses the manager, giving an independent value to compare Camera()
	// with. The name must exist in the level, since the result is dereferenced at once.
	UCameraComponent* Placed(const char* Name) { return Kit.FindActor<ACameraActor>(Name)->GetCameraComponent(); }
	AActor* ViewTarget() const { return Kit.PlayerController()->GetViewTarget(); }
	// Counts placed and spawned camera actors alike. A camera component on a pawn is not counted,
	// because its owner is not a camera actor.
	int32 CameraActorCount() const
	{
		TArray<AActor*> Cameras;
		Kit.World()->GetLiveActors(Cameras, ACameraActor::StaticClass());
		return Cameras.Num();
	}
	// The message with this text, shown for 2 seconds in the colour given.
	bool Printed(const FString& Text, const FOnScreenMessageColor& Color) const
	{
		for (const FOnScreenMessage& M : Kit.OnScreenMessages())
			if (M.Text == Text && M.Color == Color && M.Duration == 2.0f) return true;
		return false;
	}
	// Messages pile up from the start of the level, so a test clears them first when it must prove
	// that the next call printed something.
	void ClearMessages() { FOnScreenMessages::Get().Clear(); }
};

void ExpectNear(const FVector& Got, const FVector& Want, double Tolerance, const char* What)
{
	EXPECT_NEAR(Got.X, Want.X, Tolerance) << What;
	EXPECT_NEAR(Got.Y, Want.Y, Tolerance) << What;
	EXPECT_NEAR(Got.Z, Want.Z, Tolerance) << What;
}

// For X from 0 to 1 this rises from 0 to 1 with zero slope at both ends. For example, 0.25 gives
// 0.1875 - 0.03125 = 0.15625, and 0.5 gives 0.5.
double Smoothstep(double X)
{
	return 3 * X * X - 2 * X * X * X;
}
}

TEST(CameraManager, BeginPlayMapsTaggedCamerasAndCutsToTheOpeningCamera)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	ASSERT_NE(W.Manager, nullptr);
	EXPECT_EQ(W.Camera("Camera_1_1"), W.Placed("Opening"));
	EXPECT_EQ(W.Camera("Camera_2"), W.Placed("Second"));
	// Two spawned cameras join the three placed ones; the untagged one is not mapped.
	EXPECT_EQ(W.CameraActorCount(), 5);
	// The four are "Camera_1_1", "Camera_2", "LerpCamera" and "Player".
	EXPECT_EQ(W.Manager->GetMappedCameraCount(), 4);
	for (const char* Tag : {"LerpCamera", "Player"})
	{
		UCameraComponent* Spawned = W.Camera(Tag);
		ASSERT_NE(Spawned, nullptr) << Tag;
		EXPECT_FALSE(Spawned->bConstrainAspectRatio) << Tag;
		// The spawned actor has to carry its own tag, or the next scan of the level could not map
		// it again.
		EXPECT_EQ(Spawned->GetOwner()->Tags, TArray<FName>({FName(Tag)})) << Tag;
		EXPECT_EQ(Spawned->GetComponentLocation(), FVector::ZeroVector) << Tag;
	}
	// The view target is an actor while the active camera is a component, so the two are checked
	// separately; they can differ after ManuallySetActiveCamera.
	EXPECT_EQ(W.ViewTarget(), W.Kit.FindActor("Opening"));
	EXPECT_EQ(W.Manager->GetActiveCamera(), W.Placed("Opening"));
	EXPECT_TRUE(W.Manager->IsCameraReadyToSwitch());
}

TEST(CameraManager, WithoutAnOpeningCameraThePlayerCameraIsTheFirstView)
{
	FCameraWorld W(CameraLevel(false));
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	ASSERT_NE(W.Camera("Player"), nullptr);
	EXPECT_EQ(W.ViewTarget(), W.Camera("Player")->GetOwner());
	EXPECT_EQ(W.Manager->GetActiveCamera(), W.Camera("Player"));
}

TEST(CameraManager, TagsAreFirstTagsMatchedWithoutLetterCase)
{
	FLevelDescription Level = CameraLevel();
	// "Shared" and "SHARED" are one key, so these two cameras compete for a single map entry.
	Level.AddActor("CameraActor", "FirstDuplicate").WithTag("Shared");
	Level.AddActor("CameraActor", "LastDuplicate").WithTag("SHARED").WithTag("Other");
	Level.AddActor("CameraActor", "PlacedPlayer").WithTag("player");
	FCameraWorld W(Level);
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();

	EXPECT_EQ(W.Camera("shared"), W.Placed("LastDuplicate")); // the one listed last wins
	EXPECT_EQ(W.Camera("Other"), nullptr);                    // only the first tag counts
	// A camera tagged "player" is the "Player" camera, so none is spawned for it.
	EXPECT_EQ(W.Camera("Player"), W.Placed("PlacedPlayer"));
	EXPECT_EQ(W.Camera("PLAYER"), W.Placed("PlacedPlayer"));
	// Six cameras are placed: three from CameraLevel and three added here. The one spawned camera
	// is "LerpCamera", as "Player" is already taken.
	EXPECT_EQ(W.CameraActorCount(), 6 + 1);

	// Out starts non-null on purpose: the failed lookup must overwrite it with null, not leave the
	// old camera in place.
	UCameraComponent* Out = W.Placed("Opening");
	EXPECT_FALSE(W.Manager->GetCamera("Nope", Out));
	EXPECT_EQ(Out, nullptr);
	EXPECT_TRUE(W.Manager->GetCamera("camera_1_1", Out));
	EXPECT_EQ(Out, W.Placed("Opening"));
}

TEST(CameraManager, PawnCameraIsMappedAsPlayerComponentOnEveryScan)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	EXPECT_EQ(W.Camera("PlayerComponent"), nullptr); // the pawn has no camera yet
	APawn* Pawn = W.Kit.PlayerPawn();
	ASSERT_NE(Pawn, nullptr);
	UCameraComponent* PawnCamera = NewObject<UCameraComponent>(Pawn);
	PawnCamera->RegisterComponent();
	// The map changes only on a scan, so a component registered after the start stays unknown
	// until this call.
	W.Manager->UpdateCamerasInScene();
	EXPECT_EQ(W.Camera("PlayerComponent"), PawnCamera);
	EXPECT_EQ(W.Camera("playercomponent"), PawnCamera);
	// The spawned cameras carry their tags, so a re-scan maps them again.
	EXPECT_NE(W.Camera("LerpCamera"), nullptr);
	EXPECT_NE(W.Camera("Player"), nullptr);
	// Still five: the scan found the spawned cameras by tag and made no second pair.
	EXPECT_EQ(W.CameraActorCount(), 5);
}

TEST(CameraManager, ShortSwitchTimesCutAtOnce)
{
	struct FCase
	{
		float Time;
		bool bCut;
	};
	// The limit lies above 0.005 and no higher than 0.01, which already blends. Negative and NaN
	// times have to cut as well, since neither gives a usable duration to divide the elapsed time
	// by.
	const FCase Cases[] = {{0.005f, true},  {0.0f, true}, {-1.0f, true}, {std::numeric_limits<float>::quiet_NaN(), true},
	                       {0.01f, false}, {2.0f, false}};
	for (const FCase& Case : Cases)
	{
		// Each case needs a fresh world, because a blend left running would make the manager
		// ignore the next switch.
		FCameraWorld W;
		ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
		W.ClearMessages();
		W.Manager->SwitchCamera("Camera_2", Case.Time, false, FVector::ZeroVector, false, FVector::ZeroVector);
		EXPECT_TRUE(W.Printed("Requested to switch camera to: Camera_2", Info)) << Case.Time;
		const bool bSkipped = W.Printed("Skipping Lerping in Camera Manager as time is close enough to 0", Info);
		EXPECT_EQ(bSkipped, Case.bCut) << Case.Time;
		EXPECT_EQ(W.Manager->IsCameraReadyToSwitch(), Case.bCut) << Case.Time;
		// A timed switch moves the view to the blend camera straight away, before any tick.
		UCameraComponent* Shown = Case.bCut ? W.Camera("Camera_2") : W.Camera("LerpCamera");
		EXPECT_EQ(W.ViewTarget(), Shown->GetOwner()) << Case.Time;
		EXPECT_EQ(W.Manager->GetActiveCamera(), Shown) << Case.Time;
	}
}

TEST(CameraManager, TimedSwitchBlendsBySmoothstepThenCutsToTheTarget)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	UCameraComponent* Lerp = W.Camera("LerpCamera");
	UCameraComponent* Target = W.Camera("Camera_2");
	// With both smooth flags false the path is a straight line whose progress is
	// Smoothstep(elapsed / time).
	W.Manager->SwitchCamera("Camera_2", 2.0f, false, FVector::ZeroVector, false, FVector::ZeroVector);
	// The blend camera starts at the opening camera's pose and field of view.
	EXPECT_EQ(Lerp->GetComponentLocation(), FVector::ZeroVector);
	EXPECT_EQ(Lerp->FieldOfView, 90.0f);
	EXPECT_EQ(W.Manager->GetSwitchTargetCamera(), Target);

	W.Kit.TickFrames(2, 0.5f); // elapsed 1 of 2: s = 0.5
	// The frame times are sums of binary fractions, so exact comparison holds here and for the
	// poses below.
	EXPECT_EQ(W.Manager->GetSwitchElapsed(), 1.0f);
	EXPECT_EQ(Lerp->GetComponentLocation(), FVector(500, 100, -50));
	EXPECT_EQ(Lerp->GetComponentRotation(), FRotator(5, 45, 2));
	// Field of view blends with the same factor: 90 + (60 - 90) * 0.5 = 75.
	EXPECT_EQ(Lerp->FieldOfView, 75.0f);
	EXPECT_EQ(W.ViewTarget(), Lerp->GetOwner());
	EXPECT_FALSE(W.Manager->IsCameraReadyToSwitch());

	W.Kit.TickFrames(2, 0.5f); // elapsed 2 of 2: s = 1, at the target, still switching
	EXPECT_EQ(Lerp->GetComponentLocation(), FVector(1000, 200, -100));
	EXPECT_EQ(Lerp->GetComponentRotation(), FRotator(10, 90, 4));
	EXPECT_EQ(Lerp->FieldOfView, 60.0f);
	// The cut needs an elapsed time greater than the duration. At exactly 2 of 2 the blend camera
	// already matches the target but still holds the view.
	EXPECT_EQ(W.ViewTarget(), Lerp->GetOwner());

	W.Kit.Tick(0.5f); // elapsed past the duration: the cut
	EXPECT_EQ(W.ViewTarget(), Target->GetOwner());
	EXPECT_EQ(W.Manager->GetActiveCamera(), Target);
	EXPECT_TRUE(W.Manager->IsCameraReadyToSwitch());
	EXPECT_EQ(Lerp->GetComponentLocation(), FVector(1000, 200, -100)); // stays at its last pose
}

TEST(CameraManager, LinearBlendFollowsAMovingTarget)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	W.Manager->SwitchCamera("Camera_2", 2.0f, false, FVector::ZeroVector, false, FVector::ZeroVector);
	// The target moves after the switch has begun. The linear path reads the target's pose again
	// at each update, so half way is (1000, 0, 0) and not the (500, 100, -50) of the old position.
	W.Camera("Camera_2")->SetWorldLocation(FVector(2000, 0, 0));
	W.Manager->UpdateLerpCamera(1.0f);
	EXPECT_EQ(W.Camera("LerpCamera")->GetComponentLocation(), FVector(1000, 0, 0));
}

TEST(CameraManager, LinearYawTurnsTheShortWayAcross180)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	W.Placed("Opening")->SetWorldRotation(FRotator(0, 170, 0));
	// From 170 to -170 the short way is +20 degrees, so the blend runs towards 190.
	W.Camera("Camera_2")->SetWorldRotation(FRotator(0, -170, 0));
	W.Manager->SwitchCamera("Camera_2", 2.0f, false, FVector::ZeroVector, false, FVector::ZeroVector);
	UCameraComponent* Lerp = W.Camera("LerpCamera");
	// The yaw is 170 + 20 * 0.15625 = 173.125.
	W.Manager->UpdateLerpCamera(0.5f); // x = 0.25, s = 0.15625
	EXPECT_NEAR(Lerp->GetComponentRotation().Yaw, 173.125, 1e-4);
	W.Manager->UpdateLerpCamera(0.5f); // half way: through 180, not through 0
	EXPECT_NEAR(Lerp->GetComponentRotation().Yaw, 180.0, 1e-4);
	W.Manager->UpdateLerpCamera(1.0f);
	// The end yaw reads 190, the same direction as -170: the blend does not fold it back into the
	// range of -180 to 180.
	EXPECT_NEAR(Lerp->GetComponentRotation().Yaw, 190.0, 1e-4);
}

TEST(CameraManager, SecondSwitchWhileSwitchingIsIgnored)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	W.Manager->SwitchCamera("Camera_2", 1.0f, false, FVector::ZeroVector, false, FVector::ZeroVector);
	W.Manager->UpdateLerpCamera(0.25f);
	W.ClearMessages();
	// A time of 0 would normally cut at once, but the check for a running switch comes first and
	// refuses this call too.
	W.Manager->SwitchCamera("Camera_1_1", 0.0f, false, FVector::ZeroVector, false, FVector::ZeroVector);
	// The request is announced even when the call is then ignored, so this message alone does not
	// mean that a switch began.
	EXPECT_TRUE(W.Printed("Requested to switch camera to: Camera_1_1", Info));
	EXPECT_TRUE(W.Printed("CAMERA ALREADY SWITCHING, SWITCH CAMERA CALL IGNORED.", Warning));
	// The refused call must leave the running switch alone: same target, same elapsed time, same
	// view.
	EXPECT_EQ(W.Manager->GetSwitchTargetCamera(), W.Camera("Camera_2"));
	EXPECT_EQ(W.Manager->GetSwitchElapsed(), 0.25f);
	EXPECT_EQ(W.ViewTarget(), W.Camera("LerpCamera")->GetOwner());
	// Elapsed becomes 1.25 of 1, so the first switch still ends at its own target.
	W.Manager->UpdateLerpCamera(1.0f);
	EXPECT_EQ(W.ViewTarget(), W.Camera("Camera_2")->GetOwner());
}

TEST(CameraManager, MissingCamerasRefuseTheSwitch)
{
	{
		FCameraWorld W;
		ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
		W.ClearMessages();
		W.Manager->SwitchCamera("Nope", 1.0f, false, FVector::ZeroVector, false, FVector::ZeroVector);
		EXPECT_TRUE(W.Printed("TessarvaneCameraManager: New Camera Not Found:Nope", Warning));
		EXPECT_TRUE(W.Manager->IsCameraReadyToSwitch());
		EXPECT_EQ(W.ViewTarget(), W.Kit.FindActor("Opening"));
	}
	{
		// No camera can be spawned: neither "LerpCamera" nor "Player" exists, so the level
		// starts without a view of the manager's choosing.
		FLevelDescription Level("NoCameras");
		Level.AddActor("ACT_TessarvaneCameraManager", "Manager");
		Level.AddActor("Pawn", "Penguin").PossessedByPlayer();
		FEngineTestKit Kit;
		// Has to come before Start, because the manager spawns its cameras while the level starts.
		// That is why this block uses the kit directly: FCameraWorld starts the level in its
		// constructor.
		Kit.FailSpawnsOf(ACameraActor::StaticClass());
		ASSERT_TRUE(Kit.Start(Level)) << Kit.GetStartError();
		AACT_TessarvaneCameraManager* Manager = Kit.FindActor<AACT_TessarvaneCameraManager>("Manager");
		ASSERT_NE(Manager, nullptr);
		EXPECT_EQ(Manager->GetMappedCameraCount(), 0);
		AActor* ViewBefore = Kit.PlayerController()->GetViewTarget();
		FOnScreenMessages::Get().Clear();
		// With no active camera the manager falls back to the "Player" tag, finds nothing and
		// reports it.
		EXPECT_EQ(Manager->GetActiveCamera(), nullptr);
		EXPECT_TRUE(Kit.HasOnScreenMessage("ERROR: Could not find 3rd person camera in the scene for some reason"));
		// "Camera_2" is not in this level either, yet the message expected is the one about
		// "LerpCamera". The blend camera is required even for a time of 0, where no blending would
		// take place.
		Manager->SwitchCamera("Camera_2", 0.0f, false, FVector::ZeroVector, false, FVector::ZeroVector);
		EXPECT_TRUE(Kit.HasOnScreenMessage("TessarvaneCameraManager: LerpCamera did not exist on scene load."));
		EXPECT_EQ(Kit.PlayerController()->GetViewTarget(), ViewBefore);
		// The same text was printed by GetActiveCamera above, so it must be cleared to show that
		// CorrectControlsVector prints it again.
		FOnScreenMessages::Get().Clear();
		EXPECT_EQ(Manager->CorrectControlsVector(FVector2D(1, 0)), FVector2D(0, 0));
		EXPECT_TRUE(Kit.HasOnScreenMessage("ERROR: Could not find 3rd person camera in the scene for some reason"));
		Kit.TickFrames(2); // ticks without an active camera measure nothing
		EXPECT_EQ(Manager->ApparentCameraVelocity, FVector::ZeroVector);
	}
}

TEST(CameraManager, SmoothSwitchFromRestFollowsTheSmoothstepPath)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	const FVector Start(100, -50, 20);
	W.Placed("Opening")->SetWorldLocation(Start);
	// The move above can show up as a velocity in the first frame. The following frames see no
	// movement and bring it back to zero, which the expected path depends on.
	W.Kit.TickFrames(3, 0.25f); // at rest for a while: no apparent velocity
	ASSERT_EQ(W.Manager->ApparentCameraVelocity, FVector::ZeroVector);
	ASSERT_EQ(W.Manager->ApparentCameraAngularVelocity, FVector::ZeroVector);

	const FVector End(1000, 200, -100);
	// A cubic with zero velocity at both ends is the smoothstep between its end points. In X, from
	// 100 to 1000 in 2 seconds, it is 100 + 675 t^2 - 225 t^3, which gives 550, the middle, at t =
	// 1.
	W.Manager->SwitchCamera("Camera_2", 2.0f, true, FVector::ZeroVector, true, FVector::ZeroVector);
	const TArray<FVector>& K = W.Manager->GetPositionCurveCoefficients();
	ASSERT_EQ(K.Num(), 4);
	ExpectNear(K[0], Start, 1e-9, "c0 is the start");
	ExpectNear(K[1], FVector::ZeroVector, 1e-9, "c1 is the start velocity");
	UCameraComponent* Lerp = W.Camera("LerpCamera");
	// The steps add up to 1.75 of 2 seconds, so the switch is still running at each check and the
	// blend camera keeps being moved.
	for (const float Step : {0.25f, 0.25f, 0.5f, 0.5f, 0.25f})
	{
		W.Manager->UpdateLerpCamera(Step);
		const double T = W.Manager->GetSwitchElapsed();
		const FVector Want = Start + (End - Start) * Smoothstep(T / 2.0);
		ExpectNear(Lerp->GetComponentLocation(), Want, 1e-6, "smooth position");
		// The rotation curve, at rest on both ends, is the smoothstep of each axis too.
		const FRotator R = Lerp->GetComponentRotation();
		EXPECT_NEAR(R.Pitch, 10 * Smoothstep(T / 2.0), 1e-6);
		EXPECT_NEAR(R.Yaw, 90 * Smoothstep(T / 2.0), 1e-6);
		EXPECT_NEAR(R.Roll, 4 * Smoothstep(T / 2.0), 1e-6);
	}
}

TEST(CameraManager, SmoothSwitchLeavesWithTheViewsVelocityAndArrivesWithTheGivenOne)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	W.Placed("Second")->SetWorldRotation(FRotator(0, -170, 0));
	W.Placed("Opening")->SetWorldRotation(FRotator(0, 170, 0));
	// The velocities are set by hand and no tick comes before the switch, as a tick would measure
	// the resting camera and overwrite them.
	W.Manager->ApparentCameraVelocity = FVector(30, 0, 0);
	W.Manager->ApparentCameraAngularVelocity = FVector(0, 0, 5); // yaw rate
	const FVector Arrive(0, -40, 10);
	const FVector ArriveAngular(1, 2, 3);
	// The curve runs in seconds, not in a 0 to 1 fraction, so velocities go in unscaled. In X,
	// leaving at 30 and arriving at 0, it is 30 t + 720 t^2 - 242.5 t^3: at t = 2 the value is 60
	// + 2880 - 1940 = 1000 and the slope 30 + 2880 - 2910 = 0.
	W.Manager->SwitchCamera("Camera_2", 2.0f, true, Arrive, true, ArriveAngular);
	// Derivative of K0 + K1 t + K2 t^2 + K3 t^3.
	auto Slope = [](const TArray<FVector>& K, double T) { return K[1] + K[2] * (2 * T) + K[3] * (3 * T * T); };
	const TArray<FVector>& P = W.Manager->GetPositionCurveCoefficients();
	ASSERT_EQ(P.Num(), 4);
	ExpectNear(Slope(P, 0), FVector(30, 0, 0), 1e-9, "leaving velocity");
	ExpectNear(Slope(P, 2), Arrive, 1e-9, "arriving velocity");
	const TArray<FVector>& R = W.Manager->GetRotationCurveCoefficients();
	ASSERT_EQ(R.Num(), 4);
	// Rotation curves store roll, pitch and yaw in X, Y and Z, whereas FRotator takes pitch, yaw,
	// roll.
	ExpectNear(R[0], FVector(0, 0, 170), 1e-9, "start (roll, pitch, yaw)");
	// This is the curve at t = 2, with the powers written out as 2, 4 and 8. The yaw of -170
	// becomes 190, 20 degrees from the start instead of 340.
	ExpectNear(R[0] + R[1] * 2 + R[2] * 4 + R[3] * 8, FVector(0, 0, 190), 1e-9, "end yaw unwrapped to 190");
	ExpectNear(Slope(R, 0), FVector(0, 0, 5), 1e-9, "leaving angular velocity");
	ExpectNear(Slope(R, 2), ArriveAngular, 1e-9, "arriving angular velocity");
}

TEST(CameraManager, TickMeasuresApparentVelocityWithoutWrappingYaw)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	UCameraComponent* Cam = W.Placed("Opening");
	Cam->SetWorldLocationAndRotation(FVector(10, 0, 0), FRotator(1, 179, 2));
	// Records a known last pose; the velocity of this first tick depends on the earlier pose and
	// is not checked.
	W.Manager->Tick(0.5f);
	EXPECT_EQ(W.Manager->LastCameraLocation, FVector(10, 0, 0));
	Cam->SetWorldLocationAndRotation(FVector(20, -5, 0), FRotator(2, -179, 0));
	W.Manager->Tick(0.5f);
	// (20 - 10) / 0.5 = 20 and (-5 - 0) / 0.5 = -10.
	EXPECT_EQ(W.Manager->ApparentCameraVelocity, FVector(20, -10, 0));
	// (roll rate, pitch rate, yaw rate): 179 to -179 reads as -358 degrees.
	EXPECT_EQ(W.Manager->ApparentCameraAngularVelocity, FVector(-4, 2, -716));
	EXPECT_EQ(W.Manager->LastCameraRotation, FRotator(2, -179, 0));
}

// A frame without elapsed time measures nothing: the next real frame measures across it.
TEST(CameraManager, ZeroTimeTickKeepsTheVelocitiesAndTheLastPose)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	UCameraComponent* Cam = W.Placed("Opening");
	W.Manager->Tick(0.5f);
	Cam->SetWorldLocation(FVector(10, 0, 0));
	W.Manager->Tick(0.5f);
	ASSERT_EQ(W.Manager->ApparentCameraVelocity, FVector(20, 0, 0));
	Cam->SetWorldLocation(FVector(30, 0, 0));
	// Negative and NaN frame times are treated like zero: dividing by them would give a reversed
	// or a NaN velocity.
	for (const float Zero : {0.0f, -0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
	{
		W.Manager->Tick(Zero);
		EXPECT_EQ(W.Manager->ApparentCameraVelocity, FVector(20, 0, 0));
		// The last pose must stay at 10 although the camera is at 30. Were it updated here, the
		// next real frame would see no movement.
		EXPECT_EQ(W.Manager->LastCameraLocation, FVector(10, 0, 0));
	}
	W.Manager->Tick(0.5f);
	// (30 - 10) / 0.5 = 40, the whole move since the last measured frame.
	EXPECT_EQ(W.Manager->ApparentCameraVelocity, FVector(40, 0, 0));
}

TEST(CameraManager, CamerasAreRescannedWhenTheTimerFirstPassesTwentySeconds)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	ASSERT_EQ(W.Manager->GetCameraRefreshTimer(), 0.0f);
	// Spawned after the scan at the start, so it becomes known only through a re-scan.
	ACameraActor* Late = W.Kit.Spawn<ACameraActor>();
	Late->Tags.Add("Late");
	for (int32 i = 0; i < 4; ++i) W.Manager->Tick(5.0f);
	EXPECT_EQ(W.Manager->GetCameraRefreshTimer(), 20.0f); // not yet: 20 is not past 20
	EXPECT_EQ(W.Camera("Late"), nullptr);
	W.Manager->Tick(0.5f);
	EXPECT_EQ(W.Camera("Late"), Late->GetCameraComponent());
	EXPECT_EQ(W.Manager->GetCameraRefreshTimer(), 0.0f); // set to 0, not reduced by 20

	ACameraActor* Later = W.Kit.Spawn<ACameraActor>();
	Later->Tags.Add("Later");
	// Shows the reset to 0: had the extra 0.5 been carried over, this tick would reach 20.5 and
	// scan too early.
	W.Manager->Tick(20.0f);
	EXPECT_EQ(W.Camera("Later"), nullptr);
	W.Manager->Tick(0.001f);
	EXPECT_EQ(W.Camera("Later"), Later->GetCameraComponent());
}

// A frame time that is not a number is dropped; an infinite one is a frame longer than any
// switch and any re-scan interval.
TEST(CameraManager, InfiniteFrameTimeEndsTheSwitchAndRescansWhileNaNIsDropped)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	W.Manager->SwitchCamera("Camera_2", 2.0f, false, FVector::ZeroVector, false, FVector::ZeroVector);
	ACameraActor* Late = W.Kit.Spawn<ACameraActor>();
	Late->Tags.Add("Late");

	// Adding NaN to the elapsed time or the refresh timer would make it NaN for good, and no later
	// comparison with a limit would succeed. Both must therefore still be 0 afterwards.
	W.Manager->Tick(std::numeric_limits<float>::quiet_NaN());
	EXPECT_FALSE(W.Manager->IsCameraReadyToSwitch());
	EXPECT_EQ(W.Manager->GetSwitchElapsed(), 0.0f);
	EXPECT_EQ(W.Manager->GetCameraRefreshTimer(), 0.0f);
	EXPECT_EQ(W.Camera("Late"), nullptr);

	W.Manager->Tick(std::numeric_limits<float>::infinity());
	EXPECT_TRUE(W.Manager->IsCameraReadyToSwitch());
	EXPECT_EQ(W.ViewTarget(), W.Camera("Camera_2")->GetOwner());
	EXPECT_EQ(W.Camera("Late"), Late->GetCameraComponent());
	// The timer is set to 0 after the scan; an infinite value left in it would trigger a scan on
	// each later frame.
	EXPECT_EQ(W.Manager->GetCameraRefreshTimer(), 0.0f);
}

TEST(CameraManager, ControlsFollowTheActiveCameraOnTheGround)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	UCameraComponent* Cam = W.Placed("Opening");
	struct FCase
	{
		FRotator Camera;
		FVector2D Input;
		FVector2D Want;
	};
	// Input X follows the camera's forward direction on the ground and input Y runs against its
	// right. The result has length 1 or 0: (0.5, 0) becomes (1, 0), and (3, 3) becomes about
	// (0.707, -0.707). At yaw 90 the right is -X, so input (0, 2) gives (1, 0), and a pitch of -30
	// changes nothing.
	const FCase Cases[] = {
		{FRotator(0, 0, 0), FVector2D(0.5, 0), FVector2D(1, 0)},
		{FRotator(0, 0, 0), FVector2D(0, 1), FVector2D(0, -1)},
		{FRotator(0, 0, 0), FVector2D(0, 0), FVector2D(0, 0)},
		{FRotator(0, 0, 0), FVector2D(3, 3), FVector2D(std::sqrt(0.5), -std::sqrt(0.5))},
		{FRotator(0, 90, 0), FVector2D(1, 0), FVector2D(0, 1)},
		{FRotator(-30, 90, 0), FVector2D(0, 2), FVector2D(1, 0)},
		// Straight down: the forward part has no ground direction.
		{FRotator(-90, 0, 0), FVector2D(1, 0), FVector2D(0, 0)},
		{FRotator(-90, 0, 0), FVector2D(1, 1), FVector2D(0, -1)},
	};
	for (const FCase& Case : Cases)
	{
		Cam->SetWorldRotation(Case.Camera);
		const FVector2D Got = W.Manager->CorrectControlsVector(Case.Input);
		EXPECT_NEAR(Got.X, Case.Want.X, 1e-9) << Case.Camera << " " << Case.Input;
		EXPECT_NEAR(Got.Y, Case.Want.Y, 1e-9) << Case.Camera << " " << Case.Input;
	}
}

TEST(CameraManager, ManuallySetCameraKeepsTheViewAndNullFallsBackToPlayer)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	W.Manager->ManuallySetActiveCamera(W.Camera("Camera_2"));
	EXPECT_EQ(W.Manager->GetActiveCamera(), W.Camera("Camera_2"));
	// Only the manager's notion of the active camera changes; the player's view target stays with
	// "Opening".
	EXPECT_EQ(W.ViewTarget(), W.Kit.FindActor("Opening"));
	W.Manager->ManuallySetActiveCamera(nullptr);
	EXPECT_EQ(W.Manager->GetActiveCamera(), W.Camera("Player"));

	// Controls without an active camera use the "Player" camera (and keep it).
	W.Manager->ManuallySetActiveCamera(nullptr);
	// Tells the cameras apart: at yaw 90 forward is +Y, giving (0, 1), while the unturned opening
	// camera would give (1, 0).
	W.Camera("Player")->SetWorldRotation(FRotator(0, 90, 0));
	const FVector2D Got = W.Manager->CorrectControlsVector(FVector2D(1, 0));
	EXPECT_NEAR(Got.X, 0.0, 1e-9);
	EXPECT_NEAR(Got.Y, 1.0, 1e-9);
}

// Without an active camera a timed switch starts from the "Player" camera.
TEST(CameraManager, TimedSwitchWithoutActiveCameraStartsFromThePlayerCamera)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	// Position and field of view differ from the opening camera's, so the checks below show which
	// of the two the blend started from.
	W.Camera("Player")->SetWorldLocation(FVector(-400, 0, 0));
	W.Camera("Player")->SetFieldOfView(100.0f);
	W.Manager->ManuallySetActiveCamera(nullptr);
	W.Manager->SwitchCamera("Camera_2", 2.0f, false, FVector::ZeroVector, false, FVector::ZeroVector);
	UCameraComponent* Lerp = W.Camera("LerpCamera");
	EXPECT_EQ(Lerp->GetComponentLocation(), FVector(-400, 0, 0));
	EXPECT_EQ(Lerp->FieldOfView, 100.0f);
	W.Manager->UpdateLerpCamera(1.0f);
	// Half way: X is (-400 + 1000) / 2 = 300, and the field of view is (100 + 60) / 2 = 80.
	EXPECT_EQ(Lerp->GetComponentLocation(), FVector(300, 100, -50));
	EXPECT_EQ(Lerp->FieldOfView, 80.0f);
}

// Cameras are held weakly: a destroyed one reads as missing instead of dangling.
TEST(CameraManager, DestroyedCamerasReadAsMissing)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	// The "Player" camera goes: the tag reads as unmapped and is spawned again on request.
	UCameraComponent* OldPlayer = W.Camera("Player");
	OldPlayer->GetOwner()->Destroy();
	EXPECT_EQ(W.Camera("Player"), nullptr);
	// Destroying the camera does not bring a new one by itself, so the test asks for the spawn
	// explicitly.
	W.Manager->SpawnCameraWithTag("Player");
	ASSERT_NE(W.Camera("Player"), nullptr);
	EXPECT_NE(W.Camera("Player"), OldPlayer);

	// The active camera goes: the "Player" camera takes over.
	W.Kit.FindActor("Opening")->Destroy();
	EXPECT_EQ(W.Manager->GetActiveCamera(), W.Camera("Player"));
	W.Kit.TickFrames(2); // measuring and re-scanning go on

	// The target of a running switch goes: the switch stops, the view staying with the
	// blend camera, and the next switch is accepted.
	W.Manager->SwitchCamera("Camera_2", 2.0f, false, FVector::ZeroVector, false, FVector::ZeroVector);
	W.Manager->UpdateLerpCamera(0.5f);
	W.Kit.FindActor("Second")->Destroy();
	// The loss of the target is noticed by the next update, well before the 2 seconds are over.
	// There is no camera left to cut to, so the switch just ends.
	W.Manager->UpdateLerpCamera(0.5f);
	EXPECT_TRUE(W.Manager->IsCameraReadyToSwitch());
	EXPECT_EQ(W.ViewTarget(), W.Camera("LerpCamera")->GetOwner());
	W.Kit.TickFrames(3);
	// Cutting at time 0 shows that the stopped switch left no busy state behind.
	W.Manager->SwitchCamera("Player", 0.0f, false, FVector::ZeroVector, false, FVector::ZeroVector);
	EXPECT_EQ(W.ViewTarget(), W.Camera("Player")->GetOwner());
}

TEST(CameraManager, IsRegisteredWithItsFunctionsAndProperties)
{
	UClass* Class = AACT_TessarvaneCameraManager::StaticClass();
	EXPECT_EQ(Class->GetName(), "ACT_TessarvaneCameraManager");
	EXPECT_EQ(Class->GetSuperClass(), AActor::StaticClass());
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_HasInstancedReference));
	EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_NotPlaceable | CLASS_Abstract | CLASS_DefaultToInstanced));
	EXPECT_EQ(Class->GetConfigFileName(), "Engine");

	const char* Props[] = {"LastCameraLocation", "LastCameraRotation", "ApparentCameraVelocity",
	                       "ApparentCameraAngularVelocity"};
	// The loop below compares by index, so adding, removing or reordering a reflected property of
	// the class breaks this test.
	ASSERT_EQ(Class->GetOwnProperties().Num(), 4);
	for (int32 i = 0; i < 4; ++i)
	{
		const FProperty* P = Class->GetOwnProperties()[i];
		EXPECT_EQ(P->GetName(), Props[i]);
		EXPECT_TRUE(P->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << Props[i];
		// Scripts and the editor may write these values as well as read them.
		EXPECT_FALSE(P->HasAnyPropertyFlags(CPF_BlueprintReadOnly | CPF_EditConst)) << Props[i];
	}

	const char* Functions[] = {"CorrectControlsVector", "GetActiveCamera",  "GetCamera",
	                           "IsCameraReadyToSwitch", "ManuallySetActiveCamera", "SpawnCameraWithTag",
	                           "SwitchCamera",          "UpdateCamerasInScene",    "UpdateLerpCamera"};
	for (const char* Name : Functions)
	{
		UFunction* F = Class->FindFunctionByName(Name);
		ASSERT_NE(F, nullptr) << Name;
		EXPECT_TRUE(F->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Native | FUNC_Final | FUNC_Public)) << Name;
		// Neither pure nor const, even for the getters: GetActiveCamera, for one, can print a
		// message and take up the "Player" camera.
		EXPECT_FALSE(F->HasAnyFunctionFlags(FUNC_BlueprintPure | FUNC_Static | FUNC_Const)) << Name;
	}
	const TArray<FProperty*> GetCameraParams = Class->FindFunctionByName("GetCamera")->GetParameters();
	ASSERT_EQ(GetCameraParams.Num(), 2);
	EXPECT_EQ(GetCameraParams[0]->GetName(), "cameraTag");
	EXPECT_EQ(UFunction::GetPassing(GetCameraParams[0]), EParamPassing::ByValue);
	EXPECT_EQ(GetCameraParams[1]->GetName(), "outCameraComponent");
	// The second parameter is an output, so a script receives the component through it next to the
	// bool result.
	EXPECT_EQ(UFunction::GetPassing(GetCameraParams[1]), EParamPassing::Output);
	const TArray<FProperty*> SwitchParams = Class->FindFunctionByName("SwitchCamera")->GetParameters();
	// Names and order are the interface that scripts bind to, so renaming a C++ parameter changes
	// that interface.
	const char* SwitchNames[] = {"newCameraTag", "time", "bDoSmoothInterpolation", "destinationVelocity",
	                             "doSmoothAngularInterpolation", "destinationAngularVelocity"};
	ASSERT_EQ(SwitchParams.Num(), 6);
	for (int32 i = 0; i < 6; ++i)
	{
		EXPECT_EQ(SwitchParams[i]->GetName(), SwitchNames[i]);
		EXPECT_EQ(UFunction::GetPassing(SwitchParams[i]), EParamPassing::ByValue) << SwitchNames[i];
	}
}

TEST(CameraManager, ScriptsReachTheCamerasByName)
{
	FCameraWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	UFunction* GetCamera = W.Manager->FindFunction("GetCamera");
	ASSERT_NE(GetCamera, nullptr);
	// The block is laid out from the function's signature. Param takes an index in declaration
	// order, and its type must match the parameter declared there.
	FParamBlock Block(GetCamera);
	Block.Param<FString>(0) = "camera_2";
	W.Manager->ProcessEvent(GetCamera, Block.GetData());
	EXPECT_TRUE(Block.ReturnValue<bool>());
	EXPECT_EQ(Block.Param<UCameraComponent*>(1), W.Placed("Second"));

	FParamBlock Missing(GetCamera);
	Missing.Param<FString>(0) = "Nope";
	W.Manager->ProcessEvent(GetCamera, Missing.GetData());
	EXPECT_FALSE(Missing.ReturnValue<bool>());
	EXPECT_EQ(Missing.Param<UCameraComponent*>(1), nullptr);

	UFunction* Switch = W.Manager->FindFunction("SwitchCamera");
	FParamBlock SwitchBlock(Switch);
	SwitchBlock.Param<FString>(0) = "Camera_2";
	SwitchBlock.Param<float>(1) = 0.0f;
	// Only the tag and the time are filled in. The other four parameters keep the block's initial
	// values, which shape a blend, and a time of 0 cuts without one.
	W.Manager->ProcessEvent(Switch, SwitchBlock.GetData());
	EXPECT_EQ(W.ViewTarget(), W.Kit.FindActor("Second"));
}
