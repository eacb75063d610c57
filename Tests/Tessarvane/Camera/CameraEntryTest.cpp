// The four script-callable camera functions.
#include "Camera/ACT_TessarvaneCameraManager.h"
#include "Camera/BPFL_ThirdPersonCameraController.h"
#include "Camera/CameraComponent.h"
#include "Camera/CameraFollowSpline.h"
#include "CameraContextTestSupport.h"
#include "GameFramework/Pawn.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Testing/EngineTestKit.h"
#include "UObject/ReflectionBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Lib = UBPFL_ThirdPersonCameraController;

// One expected parameter: its name as scripts see it and how it is passed.
struct FParamRow
{
	const char* Name;
	EParamPassing Passing;
};

// Looks a function up by name and compares flags, parameter order, names and passing. The ASSERTs
// return from this helper only, so after a failure the caller goes on with the next function.
void ExpectSignature(const char* Function, const std::vector<FParamRow>& Expected, bool bReturnsBool)
{
	UFunction* F = Lib::StaticClass()->FindFunctionByName(Function);
	ASSERT_NE(F, nullptr) << Function;
	EXPECT_TRUE(F->HasAllFunctionFlags(FUNC_Static | FUNC_Native | FUNC_Final | FUNC_BlueprintCallable | FUNC_Public))
		<< Function;
	EXPECT_FALSE(F->HasAnyFunctionFlags(FUNC_BlueprintPure | FUNC_Const | FUNC_Event)) << Function;
	const TArray<FProperty*> Params = F->GetParameters();
	// The sizes must agree before the loop indexes both lists. The return value is not among the
	// parameters: GetInvertControls expects an empty list and still returns a bool.
	ASSERT_EQ(Params.Num(), static_cast<int32>(Expected.size())) << Function;
	for (int32 i = 0; i < Params.Num(); ++i)
	{
		EXPECT_EQ(Params[i]->GetName(), Expected[i].Name) << Function;
		EXPECT_EQ(UFunction::GetPassing(Params[i]), Expected[i].Passing) << Function << " " << Expected[i].Name;
	}
	EXPECT_EQ(F->GetReturnProperty() != nullptr, bReturnsBool) << Function;
}

// A level with the camera manager, the scripted controller, a pawn, a follow spline and actors tagged
// for the occlusion list.
FLevelDescription MakeEntryLevel(const FString& MapName, bool bWithSpline = true)
{
	// Rock and Ice carry the occlusion tag and Tree does not, so a refreshed list must hold
	// exactly those two.
	FLevelDescription Level = MakeCameraTestLevel(MapName);
	Level.AddActor("Actor", "Rock").WithTag("CameraOcclusionAllowed");
	Level.AddActor("Actor", "Tree");
	Level.AddActor("Actor", "Ice").WithTag("CameraOcclusionAllowed");
	if (bWithSpline)
	{
		Level.AddActor("CameraFollowSpline", "Rail");
	}
	return Level;
}

// Gives each test a fresh table and neutral look settings, but no level; tests that need one start
// their own kit.
class CameraEntry : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ReloadCameraContexts();
		GCameraSensitivityMultiplier = 1.0f;
		GInvertControls = false;
	}
	// Constructed before SetUp runs, so it saves the values from before SetUp changes them.
	FCameraGlobalsGuard Guard;
	FST_CameraMovementState State;
};
} // namespace

TEST(CameraEntryRegistration, LibraryAndItsFourFunctionsAreRegisteredAsScriptsCallThem)
{
	UClass* C = Lib::StaticClass();
	EXPECT_EQ(C->GetName(), "BPFL_ThirdPersonCameraController");
	EXPECT_EQ(FindClassByName("/Script/Tessarvane.BPFL_ThirdPersonCameraController"), C);
	EXPECT_EQ(C->GetSuperClass(), UBlueprintFunctionLibrary::StaticClass());
	EXPECT_FALSE(C->HasAnyClassFlags(CLASS_Config | CLASS_Transient | CLASS_NotPlaceable | CLASS_Abstract));
	EXPECT_TRUE(C->GetOwnProperties().IsEmpty());

	ExpectSignature("TickCamera",
					{{"deltaTime", EParamPassing::ByValue},
					 {"cameraState", EParamPassing::Reference},
					 {"cameraManager", EParamPassing::ByValue}},
					false);
	ExpectSignature("OnMoveCameraTriggered",
					{{"ActionValue", EParamPassing::ByValue}, {"cameraState", EParamPassing::Reference}}, false);
	ExpectSignature("UpdateActorsToIgnore",
					{{"deltaTime", EParamPassing::ByValue},
					 {"UpdateActorsToIgnoreTimer", EParamPassing::Reference},
					 {"actorsToIgnore", EParamPassing::Reference}},
					false);
	ExpectSignature("GetInvertControls", {}, true);
}

TEST_F(CameraEntry, LookInputIsScaledAndOnlyTheHorizontalAxisInverted)
{
	struct FCase
	{
		FVector2D Input;
		float Sensitivity;
		bool bInvert;
		FVector2D Stored;
		bool bResetsTimer;
	};
	// With input (0.3, -0.5), sensitivity 2 and inversion, X becomes -0.6 and Y stays at -1.0.
	// Input on either axis resets the timer; zero input does not. The -0.0 row compares equal to
	// 0.0, so it only checks the magnitude.
	const FCase Cases[] = {
		{FVector2D(0.0, 0.0), 1.0f, false, FVector2D(0.0, 0.0), false},
		{FVector2D(0.0, 0.0), 1.0f, true, FVector2D(-0.0, 0.0), false},
		{FVector2D(0.3, 0.0), 1.0f, true, FVector2D(-0.3, 0.0), true},
		{FVector2D(0.3, -0.5), 2.0f, false, FVector2D(0.6, -1.0), true},
		{FVector2D(0.3, -0.5), 2.0f, true, FVector2D(-0.6, -1.0), true},
		{FVector2D(0.0, 0.25), 0.5f, true, FVector2D(0.0, 0.125), true},
	};
	for (const FCase& Case : Cases)
	{
		GCameraSensitivityMultiplier = Case.Sensitivity;
		GInvertControls = Case.bInvert;
		// Starting values that no case produces: they show that zero input still overwrites the
		// stored control value while the timer keeps its 4.5.
		State.UntouchedTimer = 4.5f;
		State.CameraControlValue = FVector2D(9.0, 9.0);
		Lib::OnMoveCameraTriggered(Case.Input, State);
		EXPECT_EQ(State.CameraControlValue, Case.Stored) << Case.Input.X << "," << Case.Input.Y;
		EXPECT_EQ(State.UntouchedTimer, Case.bResetsTimer ? 0.0f : 4.5f) << Case.Input.X << "," << Case.Input.Y;
	}
	// The multiplier is applied in its single precision.
	GCameraSensitivityMultiplier = 0.1f;
	GInvertControls = false;
	Lib::OnMoveCameraTriggered(FVector2D(1.0, 1.0), State);
	// 0.1f widened to double is about 0.1000000015, so scaling by a double 0.1 would fail this
	// exact comparison.
	EXPECT_EQ(State.CameraControlValue.X, static_cast<double>(0.1f));
}

TEST_F(CameraEntry, GetInvertControlsAnswersTheProgramWideFlag)
{
	GInvertControls = true;
	EXPECT_TRUE(Lib::GetInvertControls());
	GInvertControls = false;
	EXPECT_FALSE(Lib::GetInvertControls());
}

TEST_F(CameraEntry, IgnoreListRefreshesOnlyOnceTheTimerPassesTen)
{
	FEngineTestKit Kit(MakeEntryLevel("CameraEntryIgnore"));
	ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
	AActor* Tree = Kit.FindActor("Tree");
	AActor* Rock = Kit.FindActor("Rock");
	AActor* Ice = Kit.FindActor("Ice");

	float Timer = 9.95f;
	// Begins with the untagged Tree, so the refresh must replace the list and not add to it.
	TArray<AActor*> Ignored = {Tree};
	Lib::UpdateActorsToIgnore(0.05f, Timer, Ignored); // exactly 10: not yet
	EXPECT_EQ(Timer, 10.0f);
	EXPECT_EQ(Ignored, TArray<AActor*>({Tree}));
	// 10 + 0.05 is past the limit, so the list is rebuilt and the timer goes back to 0, without
	// carrying over the extra 0.05.
	Lib::UpdateActorsToIgnore(0.05f, Timer, Ignored);
	EXPECT_EQ(Timer, 0.0f);
	EXPECT_EQ(Ignored, TArray<AActor*>({Rock, Ice}));

	// The state's own list follows the same rule inside TickCamera, also on a cinematic frame.
	auto* Manager = Kit.FindActor<AACT_TessarvaneCameraManager>("CameraManager");
	State.CameraUpdateOcclusionAllowedActorsTimer = 9.95f;
	Lib::TickCamera(0.05f, State, Manager);
	// This frame brings the timer to exactly 10, which is not enough; the cinematic frame that
	// follows passes it.
	EXPECT_TRUE(State.CameraOcclusionAllowedActors.IsEmpty());
	State.Cinematic12Override = true;
	Lib::TickCamera(0.05f, State, Manager);
	EXPECT_EQ(State.CameraUpdateOcclusionAllowedActorsTimer, 0.0f);
	EXPECT_EQ(State.CameraOcclusionAllowedActors, TArray<AActor*>({Rock, Ice}));
}

// Marks where a cinematic frame ends: the state is registered and the occlusion list refreshed,
// but contexts, untouched timer, spline lookup and placement are all skipped.
TEST_F(CameraEntry, CinematicOverrideStopsAfterRegistrationAndTheOcclusionRefresh)
{
	FEngineTestKit Kit(MakeEntryLevel("CameraEntryCinematic"));
	ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
	auto* Manager = Kit.FindActor<AACT_TessarvaneCameraManager>("CameraManager");
	UCameraComponent* PlayerCamera = nullptr;
	ASSERT_TRUE(Manager->GetCamera(TEXT("Player"), PlayerCamera));
	const FVector CameraBefore = PlayerCamera->GetComponentLocation();

	State.Cinematic12Override = true;
	State.CameraYaw = 40.0;
	State.CameraDistance = 321.0;
	State.UntouchedTimer = 2.0f;
	// Already past ten, so this single call has to refresh the list.
	State.CameraUpdateOcclusionAllowedActorsTimer = 10.5f;
	Lib::TickCamera(0.1f, State, Manager);

	EXPECT_EQ(GLiveCameraState, &State);
	EXPECT_EQ(State.CameraOcclusionAllowedActors.Num(), 2);
	EXPECT_EQ(State.CameraYaw, 40.0);
	EXPECT_EQ(State.CameraDistance, 321.0);
	EXPECT_EQ(State.UntouchedTimer, 2.0f);
	// An empty name shows that no context was evaluated.
	EXPECT_TRUE(State.CurrentContextName.IsEmpty());
	EXPECT_FALSE(State.actorReferences.FollowSpline.IsValid());
	EXPECT_EQ(PlayerCamera->GetComponentLocation(), CameraBefore);
}

TEST_F(CameraEntry, AFrameEvaluatesPlacesCountsTheUntouchedTimeAndFindsTheSpline)
{
	FEngineTestKit Kit(MakeEntryLevel("CameraEntryFrame"));
	ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
	auto* Manager = Kit.FindActor<AACT_TessarvaneCameraManager>("CameraManager");
	UCameraComponent* PlayerCamera = nullptr;
	ASSERT_TRUE(Manager->GetCamera(TEXT("Player"), PlayerCamera));
	auto* Rail = Kit.FindActor<ACameraFollowSpline>("Rail");
	ASSERT_NE(Rail, nullptr);

	State.UntouchedTimer = 0.25f;
	State.CameraFOV = 75.0;
	// The frame time is added to the untouched timer: 0.25 + 0.5 = 0.75.
	Lib::TickCamera(0.5f, State, Manager);
	EXPECT_EQ(GLiveCameraState, &State);
	EXPECT_EQ(State.CurrentContextName, "FCCWeights::DefaultCameraSettingsWeight");
	EXPECT_EQ(State.UntouchedTimer, 0.75f);
	EXPECT_EQ(State.actorReferences.FollowSpline.Get(), Rail);
	EXPECT_EQ(PlayerCamera->FieldOfView, 75.0f);

	// A destroyed spline reads as empty and is looked up again; with none left it stays empty.
	Rail->Destroy();
	// The reference to the destroyed spline must not survive this frame, and the lookup finds no
	// replacement yet.
	Lib::TickCamera(0.5f, State, Manager);
	EXPECT_FALSE(State.actorReferences.FollowSpline.IsValid());
	auto* NewRail = Kit.Spawn<ACameraFollowSpline>();
	Lib::TickCamera(0.5f, State, Manager);
	EXPECT_EQ(State.actorReferences.FollowSpline.Get(), NewRail);

	// Called by name with the script's own variable, the variable is updated in place.
	UFunction* Tick = Lib::StaticClass()->FindFunctionByName("TickCamera");
	float Delta = 0.5f;
	// Holds the address of each argument in parameter order. The manager is itself a pointer, so
	// its entry is a pointer to that pointer, and State's own address lets the call change it
	// directly.
	void* Args[] = {&Delta, &State, &Manager};
	Tick->InvokeWithArgs(Lib::StaticClass()->GetDefaultObject(), Args, nullptr);
	// The timer has run on through the two frames above: 0.75, 1.25, 1.75, and now 2.25.
	EXPECT_EQ(State.UntouchedTimer, 2.25f);
}

TEST_F(CameraEntry, WithoutAManagerTheValuesStillEaseButNothingIsPlaced)
{
	FEngineTestKit Kit(MakeEntryLevel("CameraEntryNoManager", false));
	ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
	// An offset to centre, together with the long untouched time below, would make the orbit move
	// if its step ran to the end.
	OrbitYawOffset = 5.0;
	State.UntouchedTimer = 100.0f;
	State.CameraRoll = 8.0;
	Lib::TickCamera(0.5f, State, nullptr);
	EXPECT_EQ(State.CurrentContextName, "FCCWeights::DefaultCameraSettingsWeight");
	// A stiffness of 1 reaches the target within this one frame, so the roll is exactly 0 and not
	// merely closer to it.
	EXPECT_EQ(State.CameraRoll, 0.0); // default context: roll 1 / 0
	EXPECT_EQ(OrbitYawOffset, 5.0);   // the orbit step returned before centring
	EXPECT_EQ(State.UntouchedTimer, 100.5f);
	EXPECT_FALSE(State.actorReferences.FollowSpline.IsValid());
}

TEST_F(CameraEntry, ChaseModifierPlacesBehindThePawnAndLeavesTheOrbitAlone)
{
	FEngineTestKit Kit(MakeEntryLevel("CameraEntryChase"));
	ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
	auto* Manager = Kit.FindActor<AACT_TessarvaneCameraManager>("CameraManager");
	UCameraComponent* PlayerCamera = nullptr;
	ASSERT_TRUE(Manager->GetCamera(TEXT("Player"), PlayerCamera));
	// The velocity that gives the direction of travel is set on a scene component, so the pawn
	// gets a root first.
	USceneComponent* Body = AddTestRootComponent(Kit.PlayerPawn());
	Body->ComponentVelocity = FVector(0.0, 250.0, 0.0);

	OrbitYawOffset = 20.0;
	OrbitPitchOffset = -5.0;
	OrbitSmoothedYaw = 10.0;
	State.UntouchedTimer = 100.0f; // the orbit would centre
	// Look input that would turn the orbit if the chase frame still processed it.
	State.CameraControlValue = FVector2D(1.0, 1.0);
	State.modifiers.Add(CameraStateModifiers::FLIGHT_CHASE_ROCKET);
	Lib::TickCamera(0.5f, State, Manager);

	EXPECT_EQ(OrbitYawOffset, 20.0);
	EXPECT_EQ(OrbitPitchOffset, -5.0);
	EXPECT_EQ(OrbitSmoothedYaw, 10.0);
	// Travelling along +Y: the camera looks along +Y, 15 degrees up.
	EXPECT_NEAR(PlayerCamera->GetComponentRotation().Yaw, 90.0, 1e-9);
	// The yaw comes from the velocity (0, 250, 0), which points 90 degrees from +X; the pitch of
	// 15 does not come from the level motion.
	EXPECT_NEAR(PlayerCamera->GetComponentRotation().Pitch, 15.0, 1e-9);
}

// A level change drops the pointer to the live state but keeps the player's look settings.
TEST_F(CameraEntry, LiveStateIsClearedByALevelChange)
{
	FLevelDescription Next("CameraEntryNext");
	FEngineTestKit Kit(MakeEntryLevel("CameraEntryTravel"));
	ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
	Kit.AddLevel(Next);
	GCameraSensitivityMultiplier = 0.6f;
	GInvertControls = true;

	Lib::TickCamera(1.0f / 60.0f, State, Kit.FindActor<AACT_TessarvaneCameraManager>("CameraManager"));
	// The pointer must be set before travelling, or finding it null afterwards would prove
	// nothing.
	ASSERT_EQ(GLiveCameraState, &State);
	ASSERT_TRUE(Kit.Travel("CameraEntryNext"));
	EXPECT_EQ(GLiveCameraState, nullptr);
	EXPECT_EQ(GCameraSensitivityMultiplier, 0.6f);
	EXPECT_TRUE(GInvertControls);
	EXPECT_EQ(CameraContextTable.Num(), 33); // the table survives too
}

TEST_F(CameraEntry, LaterCallsDoNotRebuildTheTable)
{
	// This first call gets any first-use set-up out of the way before the table is altered.
	Lib::TickCamera(1.0f / 60.0f, State, nullptr);
	// Removes the last record as a marker: a rebuild in the next call would bring the count back
	// to 33. The guard restores the table afterwards.
	CameraContextTable.Pop();
	Lib::TickCamera(1.0f / 60.0f, State, nullptr);
	EXPECT_EQ(CameraContextTable.Num(), 32);
}
