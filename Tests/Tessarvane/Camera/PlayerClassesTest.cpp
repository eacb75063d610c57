/*
 * Checks the player controller base, a sphere sweep function and five small components, both as
 * registered classes and in a running level. Each test that needs play starts an engine kit on the
 * same small map, with one possessed pawn above a ground plane. Private members are reached
 * through reflection: the sweep is invoked as a UFunction and component fields are read through
 * their properties. The sweep returns zero in each tested case, so its work is observed through
 * the shared debug draw records.
 */
#include "ActorClass.h"
#include "DellanClass.h"
#include "PC_PenguinPlayerControllerParentClass.h"
#include "QuorinTest.h"
#include "QuorinTest2.h"
#include "ShapeClampFunctions.h"
#include "TestComponent.h"

#include "Components/SphereComponent.h"
#include "GameFramework/Pawn.h"
#include "Physics/DebugDrawRecords.h"
#include "Testing/EngineTestKit.h"

#include <gtest/gtest.h>

namespace
{
FLevelDescription PlayerLevel()
{
	FLevelDescription Level("PlayerClassesMap");
	// The controller is chosen by class name, so the class must be registered under exactly this
	// name.
	Level.PlayerControllerClass = "PC_PenguinPlayerControllerParentClass";
	Level.AddActor("Pawn", "Penguin").At(FVector(0, 0, 100)).PossessedByPlayer();
	FLevelGeometryDescription& Ground = Level.Geometry.AddDefaulted_GetRef();
	Ground.Kind = "Plane";
	Ground.Name = "Ground";
	return Level;
}

// The function is private, so it is looked up by name and invoked through reflection.
float CallSphereClamp(UObject* Library, USphereComponent* Sphere)
{
	UFunction* F = Library->FindFunction("SphereClamp");
	EXPECT_NE(F, nullptr);
	// A fatal gtest assertion cannot be used in a function that returns a value, so the null case
	// is left by hand.
	if (!F) return -1.0f;
	// The start value differs from the expected 0, so a call that writes no result is noticed.
	float Result = -1.0f;
	// Each entry is the address of an argument. For a pointer parameter that means the address of
	// the pointer, which also works when the pointer is null.
	void* Args[] = {&Sphere};
	F->InvokeWithArgs(Library, Args, &Result);
	return Result;
}
}

TEST(PlayerClasses, ControllerBaseIsRegisteredForTheGameConfig)
{
	UClass* Class = APC_PenguinPlayerControllerParentClass::StaticClass();
	EXPECT_EQ(Class->GetName(), "PC_PenguinPlayerControllerParentClass");
	EXPECT_EQ(Class->GetSuperClass(), APlayerController::StaticClass());
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_NotPlaceable | CLASS_HasInstancedReference));
	EXPECT_EQ(Class->GetConfigFileName(), "Game");
	EXPECT_TRUE(Class->GetOwnProperties().IsEmpty());
	// The timer is a plain C++ member, unknown to reflection.
	EXPECT_EQ(Class->FindPropertyByName("PreCutsceneTimer"), nullptr);
}

TEST(PlayerClasses, PreCutsceneTimerIsZeroAfterBeginPlayAndTicksLeaveIt)
{
	FEngineTestKit Kit(PlayerLevel());
	ASSERT_TRUE(Kit.IsRunning()) << Kit.GetStartError();
	auto* Controller = Cast<APC_PenguinPlayerControllerParentClass>(Kit.PlayerController());
	ASSERT_NE(Controller, nullptr);
	EXPECT_TRUE(Controller->PrimaryActorTick.bCanEverTick);
	EXPECT_EQ(Controller->PreCutsceneTimer, 0.0f);
	Controller->PreCutsceneTimer = 1.25f;
	Kit.TickFrames(5);
	EXPECT_EQ(Controller->PreCutsceneTimer, 1.25f); // only the camera rule advances it

	FActorSpawnParameters Deferred;
	// Construction is deferred so that the timer can be set before play begins. The 3.5 must then
	// become 0, which proves that BeginPlay resets it and that the zero is not just the initial
	// value.
	Deferred.bDeferConstruction = true;
	auto* Another = Kit.World()->SpawnActor<APC_PenguinPlayerControllerParentClass>(Deferred);
	ASSERT_NE(Another, nullptr);
	Another->PreCutsceneTimer = 3.5f;
	Another->DispatchBeginPlay();
	EXPECT_TRUE(Another->HasActorBegunPlay());
	EXPECT_EQ(Another->PreCutsceneTimer, 0.0f);
}

TEST(PlayerClasses, SphereClampAnswersZeroAndSweepsOnlyInAWorld)
{
	FEngineTestKit Kit(PlayerLevel());
	ASSERT_TRUE(Kit.IsRunning()) << Kit.GetStartError();
	APawn* Pawn = Kit.PlayerPawn();
	USphereComponent* Sphere = NewObject<USphereComponent>(Pawn);
	Sphere->RegisterComponent();
	Sphere->SetWorldLocation(FVector(0, 0, 40));
	Sphere->SetSphereRadius(20.0f);
	// The smallest absolute scale is 0.5, which makes the swept radius 20 * 0.5 = 10. The negative
	// axis checks that the sign is dropped before the scales are compared.
	Sphere->SetWorldScale3D(FVector(2, -0.5, 3));

	// The library's default object has no world: nothing is swept.
	UObject* Cdo = UShapeClampFunctions::StaticClass()->GetDefaultObject();
	// The records are shared by the whole process, so earlier drawings must be removed before
	// counting.
	FDebugDrawRecords::Get().Clear();
	EXPECT_EQ(CallSphereClamp(Cdo, Sphere), 0.0f);
	EXPECT_EQ(CallSphereClamp(Cdo, nullptr), 0.0f);
	EXPECT_EQ(FDebugDrawRecords::Get().Num(), 0);

	// A library object in the world sweeps the scaled sphere 100 units down.
	UShapeClampFunctions* InWorld = NewObject<UShapeClampFunctions>(Kit.World());
	EXPECT_EQ(CallSphereClamp(InWorld, nullptr), 0.0f);
	// A null sphere returns before anything is swept or drawn.
	EXPECT_EQ(FDebugDrawRecords::Get().Num(), 0);
	EXPECT_EQ(CallSphereClamp(InWorld, Sphere), 0.0f);
#if !UE_BUILD_SHIPPING
	// A hit draws the sweep in two pieces, split where it hits; together they run 100 units down.
	TArray<FDebugDrawRecord> Swept;
	for (const FDebugDrawRecord& R : FDebugDrawRecords::Get().GetRecords())
	{
		// A hit may leave records of other shapes too; only the swept pieces matter for the path.
		if (R.Shape == EDebugDrawShape::SweptSphere) Swept.Add(R);
	}
	ASSERT_FALSE(Swept.IsEmpty());
	EXPECT_EQ(Swept[0].Start, FVector(0, 0, 40));
	// The sweep starts at z = 40 and goes down 100, so it ends at -60.
	EXPECT_EQ(Swept.Last().End, FVector(0, 0, -60));
	for (const FDebugDrawRecord& R : Swept)
	{
		EXPECT_DOUBLE_EQ(R.Size, 10.0); // 20 times the smallest absolute scale
	}
#endif

	UFunction* F = UShapeClampFunctions::StaticClass()->FindFunctionByName("SphereClamp");
	ASSERT_NE(F, nullptr);
	EXPECT_TRUE(F->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Private | FUNC_Native | FUNC_Final));
	// The function is not static, so the object it is called on decides whether there is a world.
	EXPECT_FALSE(F->HasAnyFunctionFlags(FUNC_Static | FUNC_Public | FUNC_BlueprintPure));
	EXPECT_EQ(UShapeClampFunctions::StaticClass()->GetName(), "ShapeClampFunctions");
	EXPECT_EQ(UShapeClampFunctions::StaticClass()->GetSuperClass()->GetName(), "BlueprintFunctionLibrary");
}

TEST(PlayerClasses, EmptyComponentsAreRegisteredAndChangeNothingInPlay)
{
	struct FCase
	{
		UClass* Class;
		const char* Name;
		TArray<FString> Properties;
	};
	const FCase Cases[] = {
		{UActorClass::StaticClass(), "ActorClass", {}},
		{UQuorinTest::StaticClass(), "QuorinTest", {}},
		{UQuorinTest2::StaticClass(), "QuorinTest2", {"pleaseWork", "someVariable"}},
		{UDellanClass::StaticClass(), "DellanClass", {"dellanWasHere"}},
		{UTestComponent::StaticClass(), "TestComponent", {"TobrinWasHere"}},
	};

	FEngineTestKit Kit(PlayerLevel());
	ASSERT_TRUE(Kit.IsRunning()) << Kit.GetStartError();
	APawn* Pawn = Kit.PlayerPawn();
	ASSERT_NE(Pawn, nullptr);
	// Saved before any component is added, to compare with after the ticks.
	const FTransform Before = Pawn->GetActorTransform();
	TArray<UActorComponent*> Added;
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Class->GetName(), Case.Name);
		EXPECT_EQ(Case.Class->GetSuperClass(), UActorComponent::StaticClass()) << Case.Name;
		EXPECT_TRUE(Case.Class->HasAllClassFlags(CLASS_Config | CLASS_DefaultToInstanced | CLASS_HasInstancedReference))
			<< Case.Name;
		EXPECT_FALSE(Case.Class->HasAnyClassFlags(CLASS_Abstract | CLASS_EditInlineNew)) << Case.Name;
		EXPECT_EQ(Case.Class->GetConfigFileName(), "Engine") << Case.Name;
		const TArray<FProperty*>& Props = Case.Class->GetOwnProperties();
		// The loop indexes the expected names by position, so the counts must agree first.
		ASSERT_EQ(Props.Num(), Case.Properties.Num()) << Case.Name;
		for (int32 i = 0; i < Props.Num(); ++i)
		{
			EXPECT_EQ(Props[i]->GetName(), Case.Properties[i]);
			// The kind name is a C string, so its text has to be compared, not its address.
			EXPECT_STREQ(Props[i]->GetKindName(), "FloatProperty");
			EXPECT_TRUE(Props[i]->HasAllPropertyFlags(CPF_Edit | CPF_NativeAccessSpecifierPrivate)) << Case.Name;
			EXPECT_FALSE(Props[i]->HasAnyPropertyFlags(CPF_BlueprintVisible | CPF_EditConst)) << Case.Name;
		}

		UActorComponent* C = NewObject<UActorComponent>(Pawn, Case.Class);
		ASSERT_NE(C, nullptr) << Case.Name;
		EXPECT_TRUE(C->PrimaryComponentTick.bCanEverTick) << Case.Name;
		// The fields are private, so they are read through the property's offset. This happens
		// before registration, which shows that they start at zero.
		for (FProperty* P : Props) EXPECT_EQ(*P->ContainerPtrToValuePtr<float>(C), 0.0f) << P->GetName();
		C->RegisterComponent();
		Added.Add(C);
	}
	Kit.TickFrames(10);
	// A tolerance of 0 allows no movement at all over the ten frames.
	EXPECT_TRUE(Pawn->GetActorTransform().Equals(Before, 0.0));
	for (UActorComponent* C : Added)
	{
		EXPECT_TRUE(C->HasBegunPlay()) << C->GetClass()->GetName();
		EXPECT_TRUE(IsValid(C));
		// The fields must still be zero after play has begun and the ticks have run.
		for (FProperty* P : C->GetClass()->GetOwnProperties()) EXPECT_EQ(*P->ContainerPtrToValuePtr<float>(C), 0.0f);
	}
}
