// The player controller's records, the camera manager and the on-screen messages.
#include "Camera/CameraActor.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "FrameworkTestSupport.h"
#include "Kismet/GameplayStatics.h"

// Starts a level with a camera looking down from 300 and a pawn that the player possesses from the
// start. The tests reach both through the kit or the stored controller.
class FrameworkPlayerTest : public FrameworkTest
{
protected:
	void SetUp() override
	{
		// The base set-up clears the event log, so it runs before the level starts and logs its
		// own events.
		FrameworkTest::SetUp();
		FLevelDescription Level("PlayerMap");
		Level.AddActor("CameraActor", "Cam").At(FVector(0.0, 0.0, 300.0), FRotator(-30.0, 0.0, 0.0));
		// Possession is given on the placed actor, so the level needs no default pawn class for
		// the kit to have a player pawn.
		Level.AddActor("TestPawn", "Hero").At(FVector(10.0, 0.0, 0.0)).PossessedByPlayer();
		StartLevel(Level);
		Controller = Kit.PlayerController();
	}
	// A plain pointer to an object of the running level; it must not be used after the kit shuts
	// down.
	APlayerController* Controller = nullptr;
};

TEST_F(FrameworkPlayerTest, SetViewTargetWithBlendRecordsTheTargetAndTheBlend)
{
	AActor* Cam = Kit.FindActor(FName("Cam"));
	// A blend time of 0 puts the camera on the target at once: the position is checked below
	// without a single tick.
	Controller->SetViewTargetWithBlend(Cam, 0.0f, VTBlend_Cubic, 2.0f, false);
	EXPECT_EQ(Controller->GetViewTarget(), Cam);
	const FViewTargetTransitionParams& Blend = Controller->PlayerCameraManager->GetLastTransitionParams();
	EXPECT_EQ(Blend.BlendTime, 0.0f);
	EXPECT_EQ(Blend.BlendFunction.GetValue(), VTBlend_Cubic);
	EXPECT_EQ(Blend.BlendExp, 2.0f);
	EXPECT_FALSE(Blend.bLockOutgoing);
	// The camera is where the view target's camera is.
	APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(Cam, 0);
	EXPECT_EQ(Camera->GetCameraLocation(), FVector(0.0, 0.0, 300.0));
	EXPECT_NEAR(Camera->GetCameraRotation().Pitch, -30.0, 1e-9);
	// Back to the pawn: its camera component.
	Controller->SetViewTarget(Kit.PlayerPawn());
	// Hero stands at (10,0,0), and the camera follows the new view target without a tick as well.
	EXPECT_EQ(Camera->GetCameraLocation(), FVector(10.0, 0.0, 0.0));
	FMinimalViewInfo Pinned;
	Pinned.Location = FVector(5.0, 5.0, 5.0);
	// A set cache point of view wins over the view target until it is cleared; after that the
	// camera is back at the pawn.
	Camera->SetCameraCachePOV(Pinned);
	EXPECT_EQ(Camera->GetCameraLocation(), FVector(5.0, 5.0, 5.0));
	Camera->ClearCameraCachePOV();
	EXPECT_EQ(Camera->GetCameraLocation(), FVector(10.0, 0.0, 0.0));
}

TEST_F(FrameworkPlayerTest, InputModesAndTheCursorAreRecordedWithEverySetting)
{
	Controller->SetShowMouseCursor(true);
	Controller->SetInputMode(FInputModeGameAndUI()
	                             .SetWidgetToFocus(nullptr)
	                             .SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock)
	                             .SetHideCursorDuringCapture(false));
	EXPECT_TRUE(Controller->ShouldShowMouseCursor());
	// This is a copy, so it has to be read again after the next SetInputMode.
	FInputModeRecord Mode = Controller->GetInputModeRecord();
	EXPECT_EQ(Mode.Kind, EInputModeKind::GameAndUI);
	EXPECT_EQ(Mode.MouseLockMode, EMouseLockMode::DoNotLock);
	EXPECT_FALSE(Mode.bHideCursorDuringCapture);
	EXPECT_EQ(Mode.WidgetToFocus, nullptr);

	// Written straight to the field, where the first half used the setter; ShouldShowMouseCursor
	// must answer the same way for both.
	Controller->bShowMouseCursor = false;
	Controller->SetInputMode(FInputModeGameOnly().SetConsumeCaptureMouseDown(true));
	Mode = Controller->GetInputModeRecord();
	EXPECT_EQ(Mode.Kind, EInputModeKind::GameOnly);
	EXPECT_TRUE(Mode.bConsumeCaptureMouseDown);
	EXPECT_FALSE(Controller->ShouldShowMouseCursor());
	Controller->SetInputMode(FInputModeUIOnly());
	EXPECT_EQ(Controller->GetInputModeRecord().Kind, EInputModeKind::UIOnly);
	// Three SetInputMode calls were made; the two cursor changes do not count.
	EXPECT_EQ(Controller->GetInputModeChangeCount(), 3);
}

// The pause set through the controller is seen and lifted through the statics, so both must work
// on the same state. A null context object answers false in both static calls and does not crash.
TEST_F(FrameworkPlayerTest, PauseThroughTheControllerOrTheStatics)
{
	EXPECT_TRUE(Controller->SetPause(true));
	EXPECT_TRUE(UGameplayStatics::IsGamePaused(Kit.World()));
	EXPECT_TRUE(UGameplayStatics::SetGamePaused(Kit.World(), false));
	EXPECT_FALSE(Controller->IsPaused());
	EXPECT_FALSE(UGameplayStatics::SetGamePaused(nullptr, true));
	EXPECT_FALSE(UGameplayStatics::IsGamePaused(nullptr));
}

// Key -1 adds a new message, while a repeated key replaces the one that has it: three calls leave
// two messages.
TEST_F(FrameworkPlayerTest, OnScreenMessagesAreAddedReplacedByKeyAndExpire)
{
	ASSERT_NE(GEngine, nullptr);
	GEngine->AddOnScreenDebugMessage(-1, 1.0f, FColor::Red, "first");
	GEngine->AddOnScreenDebugMessage(7, 5.0f, FColor::Green, "keyed");
	GEngine->AddOnScreenDebugMessage(7, 5.0f, FColor::Yellow, "keyed again");
	TArray<FOnScreenMessage> Messages = Kit.OnScreenMessages();
	ASSERT_EQ(Messages.Num(), 2);
	EXPECT_EQ(Messages[0].Text, FString("first"));
	EXPECT_EQ(Messages[0].Color, FOnScreenMessageColor(1.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_EQ(Messages[1].Text, FString("keyed again"));
	EXPECT_TRUE(GEngine->OnScreenDebugMessageExists(7));
	EXPECT_TRUE(Kit.LogContains("keyed again"));
	// Two frames of 0.5 s use up the 1 s life of the first message; the keyed one still has about
	// 4 of its 5 s.
	Kit.TickFrames(2, 0.5f);
	EXPECT_FALSE(Kit.HasOnScreenMessage("first"));
	EXPECT_TRUE(Kit.HasOnScreenMessage("keyed again"));
}

TEST_F(FrameworkPlayerTest, TheWorldOfAContextObject)
{
	EXPECT_EQ(GEngine->GetWorldFromContextObject(Kit.PlayerPawn(), EGetWorldErrorMode::ReturnNull), Kit.World());
	EXPECT_EQ(GEngine->GetWorldFromContextObject(Kit.GameInstance(), EGetWorldErrorMode::ReturnNull), Kit.World());
	EXPECT_EQ(GEngine->GameViewport->GetWorld(), Kit.World());
	// This mode also logs the failure, which the next check reads; ReturnNull above asks for
	// silence.
	EXPECT_EQ(GEngine->GetWorldFromContextObject(nullptr, EGetWorldErrorMode::LogAndReturnNull), nullptr);
	EXPECT_TRUE(Kit.LogContains("GetWorldFromContextObject: no object given"));
	// A class's default object belongs to no level, so it has no world even while one is running.
	EXPECT_EQ(GEngine->GetWorldFromContextObject(ATestRecorderActor::StaticClass()->GetDefaultObject(),
	                                             EGetWorldErrorMode::ReturnNull),
	          nullptr);
	FVector2D Size;
	GEngine->GameViewport->GetViewportSize(Size);
	EXPECT_EQ(Size, FVector2D(1920.0, 1080.0));
}
