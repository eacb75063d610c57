/*
 * Checks how the ocean plane follows the player's camera, and how its class is registered for
 * reflection. Each test starts a small level through FOceanWorld, and the movement tests then
 * place the camera and tick before they compare the plane's location. The first tick leaves the
 * plane where it was placed, so a test that expects movement needs at least two. Only X and Y
 * follow the camera; the height stays at the placed -40.
 */
#include "Camera/PlayerCameraManager.h"
#include "Components/StaticMeshComponent.h"
#include "Environment/InfiniteOcean.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Testing/EngineTestKit.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
// Owns one running level with a possessed pawn and an ocean. Properties are given as text and
// applied before the start, so the actor begins play with them.
struct FOceanWorld
{
	explicit FOceanWorld(const TArray<TPair<FString, FString>>& Properties = {})
	{
		FLevelDescription Level("OceanMap");
		Level.AddActor("Pawn", "Penguin").PossessedByPlayer();
		// Deliberately off the grid: a plane that stays put reads (7, 8), while one snapped near
		// the origin would read (0, 0).
		FPlacedActorDescription& Ocean = Level.AddActor("InfiniteOcean", "Ocean").At(FVector(7, 8, -40));
		for (const TPair<FString, FString>& P : Properties) Ocean.WithProperty(P.Key, P.Value);
		Kit.Start(Level);
		Plane = Kit.FindActor<AInfiniteOcean>("Ocean");
	}

	// Overwrites the cached view that the plane reads on a later tick; nothing moves until the kit
	// ticks.
	void PutCameraAt(const FVector& Where)
	{
		FMinimalViewInfo View;
		View.Location = Where;
		UGameplayStatics::GetPlayerCameraManager(Kit.World(), 0)->SetCameraCachePOV(View);
	}

	FEngineTestKit Kit;
	AInfiniteOcean* Plane = nullptr;
};
} // namespace

TEST(OceanPlane, StaysOnTheFirstTickThenSnapsToTheNearestCell)
{
	struct FCase
	{
		FVector Camera;
		FVector Plane;
	};
	// The cell is 100 wide and halves round up, towards positive: 149.9 goes to 100 and 150 to
	// 200, but -50 goes to 0 and -150 to -100. The camera's height varies to show that it has no
	// effect.
	const FCase Cases[] = {
		{FVector(149.9, -50, 300), FVector(100, 0, -40)},
		{FVector(150, -50.1, 300), FVector(200, -100, -40)},
		{FVector(-150, -149.9, 0), FVector(-100, -100, -40)},
		{FVector(12345, 0, -9000), FVector(12300, 0, -40)},
	};
	FOceanWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	W.PutCameraAt(Cases[0].Camera);
	W.Kit.Tick();
	EXPECT_EQ(W.Plane->GetActorLocation(), FVector(7, 8, -40));
	// Starts again with the camera position of the first tick, so the second tick alone accounts
	// for the move.
	for (const FCase& Case : Cases)
	{
		W.PutCameraAt(Case.Camera);
		W.Kit.Tick();
		EXPECT_EQ(W.Plane->GetActorLocation(), Case.Plane) << Case.Camera;
	}
}

TEST(OceanPlane, WithoutCellsItFollowsTheCameraOrStaysPut)
{
	struct FCase
	{
		const char* PlaneSize;
		const char* VertexCount;
		FVector Expected;
	};
	const FVector Camera(123.4, -56.7, 800);
	// The step is PlaneSize / VertexCount. In the last case 300 / 2 = 150, so 123.4 rounds up to
	// 150 and -56.7 rounds to 0.
	const FCase Cases[] = {
		{"0", "100", FVector(123.4, -56.7, -40)}, // a step of 0 follows exactly
		{"0", "0", FVector(123.4, -56.7, -40)},   // 0 / 0 is no number: follows exactly
		{"10000", "0", FVector(7, 8, -40)},       // an endless step has no grid: stays
		{"300", "2", FVector(150, 0, -40)},
	};
	for (const FCase& Case : Cases)
	{
		FOceanWorld W({{"PlaneSize", Case.PlaneSize}, {"VertexCount", Case.VertexCount}});
		W.PutCameraAt(Camera);
		W.Kit.TickFrames(2);
		EXPECT_EQ(W.Plane->GetActorLocation(), Case.Expected) << Case.PlaneSize << " / " << Case.VertexCount;
	}
}

TEST(OceanPlane, IsRegisteredWithAShadowlessMeshAsRoot)
{
	FOceanWorld W;
	UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(W.Plane->GetRootComponent());
	ASSERT_NE(Mesh, nullptr);
	EXPECT_EQ(Mesh->GetName(), "OceanMesh");
	EXPECT_FALSE(Mesh->CastShadow);

	UClass* Class = AInfiniteOcean::StaticClass();
	EXPECT_EQ(Class->GetPathName(), "/Script/Tessarvane.InfiniteOcean");
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_HasInstancedReference));
	EXPECT_EQ(Class->GetOwnFunctions().Num(), 0);
	// The exact count makes a newly added property fail here until the test covers it.
	ASSERT_EQ(Class->GetOwnProperties().Num(), 4);
	const FProperty* OceanMesh = Class->FindPropertyByName("OceanMesh");
	ASSERT_NE(OceanMesh, nullptr);
	EXPECT_TRUE(OceanMesh->HasAllPropertyFlags(CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly |
	                                           CPF_NativeAccessSpecifierProtected));
	const FProperty* Camera = Class->FindPropertyByName("PlayerCamera");
	ASSERT_NE(Camera, nullptr);
	EXPECT_FALSE(Camera->HasAnyPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
	EXPECT_TRUE(Camera->HasAllPropertyFlags(CPF_NativeAccessSpecifierProtected));
	for (const char* Name : {"PlaneSize", "VertexCount"})
	{
		const FProperty* P = Class->FindPropertyByName(Name);
		ASSERT_NE(P, nullptr) << Name;
		EXPECT_TRUE(P->HasAllPropertyFlags(CPF_Edit)) << Name;
		// Eight bytes fit a double; a property narrowed to float would fail.
		EXPECT_EQ(P->GetSize(), 8) << Name;
	}
}

TEST(OceanPlane, ADestroyedCameraManagerIsDroppedAndThePlaneStays)
{
	FOceanWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	W.PutCameraAt(FVector(150, -50.1, 300));
	W.Kit.TickFrames(2);
	ASSERT_EQ(W.Plane->GetActorLocation(), FVector(200, -100, -40));
	APlayerController* Controller = W.Kit.PlayerController();
	// Taken before Destroy, as the controller's own pointer is expected to be null afterwards. A
	// weak pointer is stale only if it once had an object, so one that was null from the start
	// would fail the check below.
	TWeakObjectPtr<APlayerCameraManager> Manager(Controller->PlayerCameraManager);
	Controller->PlayerCameraManager->Destroy();
	W.Kit.TickFrames(5);
	EXPECT_TRUE(Manager.IsStale());
	EXPECT_EQ(Controller->PlayerCameraManager, nullptr);
	// The cached pointer is protected, so it is read through reflection.
	const FProperty* Cached = AInfiniteOcean::StaticClass()->FindPropertyByName("PlayerCamera");
	ASSERT_NE(Cached, nullptr);
	EXPECT_EQ(CastField<FObjectProperty>(Cached)->GetObjectPropertyValue(Cached->ContainerPtrToValuePtr<void>(W.Plane)),
	          nullptr);
	// Still the last snapped cell, neither the placed location nor the origin.
	EXPECT_EQ(W.Plane->GetActorLocation(), FVector(200, -100, -40));
}
