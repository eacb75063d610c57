// Components: transforms through attachment, look-ups, activation, life cycle.
#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "FrameworkTestSupport.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
// Compares within a tolerance, since composing rotations leaves small rounding errors that an
// exact comparison would trip over.
void ExpectNear(const FVector& Actual, const FVector& Expected)
{
	EXPECT_NEAR(Actual.X, Expected.X, 1e-9);
	EXPECT_NEAR(Actual.Y, Expected.Y, 1e-9);
	EXPECT_NEAR(Actual.Z, Expected.Z, 1e-9);
}
}

// Places one actor whose sphere hangs under its pivot, which hangs under the root. The actor's yaw
// of 90 and the two offsets along different axes make a wrong order of composition show up in the
// numbers.
class FrameworkComponentTest : public FrameworkTest
{
protected:
	void SetUp() override
	{
		// The base set-up has to run first, as StartLevel below relies on the fixture it prepares.
		FrameworkTest::SetUp();
		FLevelDescription Level("ComponentMap");
		Level.AddActor("TestRecorderActor", "A")
			.At(FVector(100.0, 0.0, 0.0), FRotator(0.0, 90.0, 0.0))
			.WithComponentTag("Pivot", "BananaCamPivot")
			.WithComponentTag("Recorder", "BananaCamPivot")
			.WithProperty("Pivot.RelativeLocation", "(X=10,Y=0,Z=0)")
			.WithProperty("Sphere.RelativeLocation", "(X=0,Y=5,Z=0)");
		StartLevel(Level);
		A = Actor("A");
	}
	ATestRecorderActor* A = nullptr;
};

TEST_F(FrameworkComponentTest, WorldTransformsComposeThroughTheAttachmentChain)
{
	// Yaw 90 turns local X to world Y and local Y to world -X.
	ExpectNear(A->Pivot->GetComponentLocation(), FVector(100.0, 10.0, 0.0));
	// The pivot's (10, 0) turns into world (0, 10), giving (100, 10). The sphere's (0, 5) turns
	// into (-5, 0), giving (95, 10).
	ExpectNear(A->Sphere->GetComponentLocation(), FVector(95.0, 10.0, 0.0));
	ExpectNear(A->Sphere->GetForwardVector(), FVector(0.0, 1.0, 0.0));
	ExpectNear(A->Sphere->GetRightVector(), FVector(-1.0, 0.0, 0.0));
	ExpectNear(A->Sphere->GetUpVector(), FVector(0.0, 0.0, 1.0));
	EXPECT_NEAR(A->Sphere->GetComponentRotation().Yaw, 90.0, 1e-9);

	// Children follow their actor at once.
	A->SetActorLocationAndRotation(FVector(0.0, 0.0, 50.0), FRotator::ZeroRotator);
	// With no rotation the offsets simply add up: (10, 0, 0) plus (0, 5, 0) on top of (0, 0, 50).
	ExpectNear(A->Sphere->GetComponentLocation(), FVector(10.0, 5.0, 50.0));
	A->SetActorScale3D(FVector(2.0, 2.0, 2.0));
	// The scale doubles the offsets of the children but not the actor's own location, so Z stays
	// 50.
	ExpectNear(A->Sphere->GetComponentLocation(), FVector(20.0, 10.0, 50.0));
	ExpectNear(A->Sphere->GetComponentScale(), FVector(2.0, 2.0, 2.0));
}

TEST_F(FrameworkComponentTest, SettingAWorldTransformOfAnAttachedComponentSolvesItsRelativeOne)
{
	// Preset to a blocking hit, so that false afterwards proves the call reset the result even
	// though it did not sweep.
	FHitResult Hit;
	Hit.bBlockingHit = true;
	A->Sphere->K2_SetWorldLocationAndRotation(FVector(0.0, 0.0, 10.0), FRotator(0.0, 45.0, 0.0), false, Hit, true);
	ExpectNear(A->Sphere->GetComponentLocation(), FVector(0.0, 0.0, 10.0));
	EXPECT_NEAR(A->Sphere->GetComponentRotation().Yaw, 45.0, 1e-9);
	EXPECT_FALSE(Hit.bBlockingHit);
	// The parent did not move.
	ExpectNear(A->Pivot->GetComponentLocation(), FVector(100.0, 10.0, 0.0));

	// The root still has yaw 90, so a world yaw of 0 needs a relative yaw of -90 on the pivot.
	A->Pivot->SetWorldLocationAndRotationNoPhysics(FVector(1.0, 2.0, 3.0), FRotator(0.0, 0.0, 0.0));
	ExpectNear(A->Pivot->GetComponentLocation(), FVector(1.0, 2.0, 3.0));
	EXPECT_NEAR(A->Pivot->GetComponentRotation().Yaw, 0.0, 1e-9);
}

TEST_F(FrameworkComponentTest, AttachmentRulesKeepTheRelativeOrTheWorldTransform)
{
	// Read before the attachment changes, as the value that must be kept.
	const FVector SphereWorld = A->Sphere->GetComponentLocation();
	A->Sphere->AttachToComponent(A->GetRootComponent(), FAttachmentTransformRules::KeepWorldTransform);
	EXPECT_EQ(A->Sphere->GetAttachParent(), A->GetRootComponent());
	ExpectNear(A->Sphere->GetComponentLocation(), SphereWorld);
	EXPECT_FALSE(A->Pivot->GetAttachChildren().Contains(A->Sphere));

	// Relative to the root it sits at (10, 5, 0); kept relative, now under the pivot.
	ExpectNear(A->Sphere->GetRelativeLocation(), FVector(10.0, 5.0, 0.0));
	// Under the pivot at (100, 10) with yaw 90, the kept (10, 5) turns into (-5, 10), which gives
	// (95, 20).
	A->Sphere->AttachToComponent(A->Pivot, FAttachmentTransformRules::KeepRelativeTransform);
	ExpectNear(A->Sphere->GetComponentLocation(), FVector(95.0, 20.0, 0.0));

	// Snapping drops the relative offset, so the sphere lands exactly on the pivot.
	A->Sphere->AttachToComponent(A->Pivot, FAttachmentTransformRules::SnapToTargetIncludingScale);
	ExpectNear(A->Sphere->GetComponentLocation(), A->Pivot->GetComponentLocation());

	// A cycle is refused.
	EXPECT_FALSE(A->Pivot->AttachToComponent(A->Sphere, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_FALSE(A->Pivot->AttachToComponent(A->Pivot, FAttachmentTransformRules::KeepWorldTransform));
}

TEST_F(FrameworkComponentTest, ScaledSphereRadiusUsesTheSmallestAbsoluteWorldScaleAxis)
{
	struct FCase
	{
		FVector ActorScale;
		FVector PivotScale;
		float Radius;
		float Expected;
	};
	// The expected radius is the unscaled one times the smallest absolute axis of the combined
	// scale. Third row: the axes are 0.5, 2 and 2, so 32 becomes 16. Fourth row: Y is 2 * 0.25 =
	// 0.5, so 10 becomes 5. A zero axis gives a zero radius.
	const FCase Cases[] = {
		{FVector(1.0, 1.0, 1.0), FVector(1.0, 1.0, 1.0), 32.0f, 32.0f},
		{FVector(2.0, 3.0, 4.0), FVector(1.0, 1.0, 1.0), 32.0f, 64.0f},
		{FVector(-0.5, 2.0, 2.0), FVector(1.0, 1.0, 1.0), 32.0f, 16.0f},
		{FVector(2.0, 2.0, 2.0), FVector(1.0, 0.25, 1.0), 10.0f, 5.0f},
		{FVector(1.0, 1.0, 1.0), FVector(0.0, 1.0, 1.0), 32.0f, 0.0f},
	};
	for (const FCase& C : Cases)
	{
		// Each case sets both scales and the radius, so nothing carries over from the case before.
		A->SetActorScale3D(C.ActorScale);
		A->Pivot->SetRelativeScale3D(C.PivotScale);
		A->Sphere->SetSphereRadius(C.Radius);
		EXPECT_FLOAT_EQ(A->Sphere->GetScaledSphereRadius(), C.Expected) << C.ActorScale.X << " " << C.PivotScale.Y;
		EXPECT_FLOAT_EQ(A->Sphere->GetUnscaledSphereRadius(), C.Radius);
		EXPECT_FLOAT_EQ(A->Sphere->GetCollisionShape().GetSphereRadius(), C.Expected);
	}
}

TEST_F(FrameworkComponentTest, ComponentsAreFoundByClassAndByTagInCreationOrder)
{
	EXPECT_EQ(A->FindComponentByClass<USphereComponent>(), A->Sphere);
	// A search by base class gives the first match, and the root was created first.
	EXPECT_EQ(A->FindComponentByClass<USceneComponent>(), A->GetRootComponent());
	EXPECT_EQ(A->GetComponentByClass(UCameraComponent::StaticClass()), nullptr);
	TArray<USceneComponent*> Scenes;
	A->GetComponents(Scenes);
	// The root, the pivot, the sphere and the recorder, which is a scene component too.
	ASSERT_EQ(Scenes.Num(), 4);
	EXPECT_EQ(Scenes[1], A->Pivot);

	const TArray<UActorComponent*> Tagged = A->GetComponentsByTag(USceneComponent::StaticClass(), FName("BananaCamPivot"));
	EXPECT_EQ(Tagged, (TArray<UActorComponent*>{A->Pivot, A->Recorder}));
	// Names compare without regard to case, so the lower-case tag still matches. The narrower
	// class leaves the pivot out.
	EXPECT_EQ(A->GetComponentsByTag(UTestRecorderComponent::StaticClass(), FName("bananacampivot")),
	          (TArray<UActorComponent*>{A->Recorder}));
	EXPECT_TRUE(A->GetComponentsByTag(USceneComponent::StaticClass(), FName("Nothing")).IsEmpty());
	EXPECT_FALSE(A->Pivot->ComponentHasTag(NAME_None));
}

TEST_F(FrameworkComponentTest, VelocityIsTheRootsPhysicsVelocityWhenSimulatingElseItsComponentVelocity)
{
	EXPECT_EQ(A->GetVelocity(), FVector::ZeroVector);
	A->GetRootComponent()->ComponentVelocity = FVector(1.0, 2.0, 3.0);
	EXPECT_EQ(A->GetVelocity(), FVector(1.0, 2.0, 3.0));

	// The two velocities are given different values so that the result tells which one was read.
	// The physics velocity is stored already but is not reported until the root simulates.
	A->Sphere->SetPhysicsLinearVelocity(FVector(0.0, 0.0, -9.0));
	A->Sphere->ComponentVelocity = FVector(4.0, 0.0, 0.0);
	ASSERT_TRUE(A->SetRootComponent(A->Sphere));
	EXPECT_EQ(A->GetVelocity(), FVector(4.0, 0.0, 0.0));
	A->Sphere->SetSimulatePhysics(true);
	EXPECT_EQ(A->GetVelocity(), FVector(0.0, 0.0, -9.0));
	// The last argument adds to the current velocity instead of replacing it: -9 + 1 = -8.
	A->Sphere->SetPhysicsLinearVelocity(FVector(0.0, 0.0, 1.0), true);
	EXPECT_EQ(A->Sphere->GetPhysicsLinearVelocity(), FVector(0.0, 0.0, -8.0));

	// A component of another actor cannot become the root.
	ATestRecorderActor* Other = Kit.Spawn<ATestRecorderActor>();
	EXPECT_FALSE(A->SetRootComponent(Other->Sphere));
}

TEST_F(FrameworkComponentTest, AnActorWithoutRootReadsZeroAndIgnoresMoves)
{
	// A plain AActor has no root component, so there is nothing to store a transform in. Moves
	// report false and reads fall back to the identity transform, whose forward is X and right is
	// Y.
	AActor* Bare = Kit.Spawn<AActor>();
	ASSERT_NE(Bare, nullptr);
	EXPECT_FALSE(Bare->SetActorLocation(FVector(1.0, 1.0, 1.0)));
	EXPECT_FALSE(Bare->SetActorRotation(FRotator(0.0, 10.0, 0.0)));
	EXPECT_EQ(Bare->GetActorLocation(), FVector::ZeroVector);
	EXPECT_EQ(Bare->GetActorRotation(), FRotator::ZeroRotator);
	EXPECT_EQ(Bare->GetActorForwardVector(), FVector(1.0, 0.0, 0.0));
	EXPECT_EQ(Bare->GetActorRightVector(), FVector(0.0, 1.0, 0.0));
	EXPECT_EQ(Bare->GetVelocity(), FVector::ZeroVector);
}

TEST_F(FrameworkComponentTest, AComponentAddedAtRunTimeStartsWhenRegistered)
{
	UTestRecorderComponent* Extra = NewObject<UTestRecorderComponent>(A, FName("Extra"));
	// The owner comes from the outer given at creation, before any registration.
	EXPECT_EQ(Extra->GetOwner(), A);
	EXPECT_FALSE(Extra->HasBegunPlay());
	Kit.Tick();
	EXPECT_TRUE(Extra->Deltas.IsEmpty());
	// Cleared so that the log holds only what registration causes. The actor is already in play,
	// so BeginPlay arrives within the RegisterComponent call.
	FFrameworkEventLog::Clear();
	Extra->RegisterComponent();
	EXPECT_EQ(FFrameworkEventLog::Events(), (TArray<FString>{"BeginPlay:A.Extra"}));
	Kit.Tick();
	EXPECT_EQ(Extra->Deltas.Num(), 1);

	TWeakObjectPtr<UTestRecorderComponent> Weak = Extra;
	Extra->DestroyComponent();
	// EndPlay is sent within DestroyComponent, without waiting for a frame.
	EXPECT_EQ(FFrameworkEventLog::Count("EndPlay:A.Extra"), 1);
	EXPECT_FALSE(Weak.IsValid());
	TArray<UTestRecorderComponent*> Recorders;
	A->GetComponents(Recorders);
	EXPECT_EQ(Recorders, (TArray<UTestRecorderComponent*>{A->Recorder}));
	Kit.Tick();
	// The log has not been cleared since registration, so the one entry is from the frame before
	// the destruction.
	EXPECT_EQ(FFrameworkEventLog::Count("TickComponent:A.Extra"), 1);
}

TEST_F(FrameworkComponentTest, DeactivatingAComponentStopsItsTick)
{
	A->Recorder->Activate();
	EXPECT_TRUE(A->Recorder->IsActive());
	A->Recorder->Deactivate();
	EXPECT_FALSE(A->Recorder->IsActive());
	FFrameworkEventLog::Clear();
	Kit.Tick();
	EXPECT_EQ(FFrameworkEventLog::Count("TickComponent:A.Recorder"), 0);
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:A"), 1);
	A->Recorder->SetActive(true);
	Kit.Tick();
	EXPECT_EQ(FFrameworkEventLog::Count("TickComponent:A.Recorder"), 1);
	// The log now runs over three frames. The actor ticks in the first two and the recorder in the
	// last two, so both counts end at 2.
	A->SetActorTickEnabled(false);
	Kit.Tick();
	// The actor's tick and its components' ticks are separate.
	EXPECT_EQ(FFrameworkEventLog::Count("Tick:A"), 2);
	EXPECT_EQ(FFrameworkEventLog::Count("TickComponent:A.Recorder"), 2);
}

TEST_F(FrameworkComponentTest, EngineComponentsHaveTheEngineDefaults)
{
	ACameraActor* Camera = Kit.Spawn<ACameraActor>();
	ASSERT_NE(Camera, nullptr);
	UCameraComponent* Component = Camera->GetCameraComponent();
	EXPECT_EQ(Camera->GetRootComponent(), Component);
	EXPECT_EQ(Component->FieldOfView, 90.0f);
	EXPECT_FALSE(Component->bConstrainAspectRatio);
	EXPECT_TRUE(Component->IsActive());
	Component->SetFieldOfView(70.0f);
	EXPECT_EQ(Component->FieldOfView, 70.0f);
	// The level sets only the sphere's location, so this radius is the one it was constructed
	// with.
	EXPECT_FLOAT_EQ(A->Sphere->GetUnscaledSphereRadius(), 32.0f);

	UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(A, FName("Mesh"));
	UStaticMesh* Asset = NewObject<UStaticMesh>();
	EXPECT_TRUE(Mesh->SetStaticMesh(Asset));
	// Setting the same asset again reports no change and does not mark the render state dirty,
	// which is why the count below stays at 1.
	EXPECT_FALSE(Mesh->SetStaticMesh(Asset));
	EXPECT_EQ(Mesh->GetStaticMesh(), Asset);
	EXPECT_EQ(Mesh->GetRenderStateDirtyCount(), 1);
}
