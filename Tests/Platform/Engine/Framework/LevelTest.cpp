// Worlds made from level descriptions.
#include "FrameworkTestSupport.h"
#include "Kismet/GameplayStatics.h"

namespace
{
// Builds the level shared by the first two tests. Actor A carries one value for each text form the
// loader parses: number, quoted string, name, flag, enumerator, struct, nested struct, array,
// actor reference, class path and a component's property. B is placed last, so A's Buddy names an
// actor that comes later in the list.
FLevelDescription PropertyLevel()
{
	FLevelDescription Level("PropertyMap");
	Level.AddActor("TestRecorderActor", "A")
		.At(FVector(1.0, 2.0, 3.0), FRotator(0.0, 45.0, 0.0))
		.WithScale(FVector(2.0, 2.0, 2.0))
		.WithTag("Player")
		.WithProperty("Counter", "7")
		.WithProperty("Speed", "2.5")
		.WithProperty("Label", "\"hello, world\"")
		.WithProperty("Key", "Camera_1_1")
		.WithProperty("bFlag", "true")
		.WithProperty("Mode", "Running")
		.WithProperty("Offset", "(X=1,Y=-2,Z=3.5)")
		.WithProperty("Settings", "(Level=4,Offset=(X=0,Y=0,Z=9))")
		.WithProperty("Numbers", "(3,1,2)")
		.WithProperty("Buddy", "B")
		.WithProperty("SpawnClass", "/Script/Engine.CameraActor")
		.WithProperty("Recorder.Gain", "0.5")
		.WithProperty("Tags", "(Player,Extra)");
	// A gives its class by short name and its enumerator bare; B uses the full script path and the
	// qualified enumerator, so both spellings are covered.
	Level.AddActor("/Script/TessarvaneEngineTests.TestRecorderActor", "B").WithProperty("Mode", "ETestRecorderMode::Finished");
	return Level;
}
}

// Starts the shared level and reads each value back from the live actors. The Tags property
// repeats the Player that WithTag already gave, yet the result must hold it once: Player, Extra.
TEST_F(FrameworkTest, PlacedActorsTakeTheirTransformTagsAndPropertyValues)
{
	StartLevel(PropertyLevel());
	ATestRecorderActor* A = Actor("A");
	ATestRecorderActor* B = Actor("B");
	// The pointers are dereferenced below, so a missing actor ends the test here instead of
	// crashing the whole run.
	ASSERT_NE(A, nullptr);
	ASSERT_NE(B, nullptr);
	EXPECT_EQ(A->GetActorLocation(), FVector(1.0, 2.0, 3.0));
	EXPECT_NEAR(A->GetActorRotation().Yaw, 45.0, 1e-9);
	EXPECT_EQ(A->GetActorScale3D(), FVector(2.0, 2.0, 2.0));
	EXPECT_EQ(A->Tags, (TArray<FName>{FName("Player"), FName("Extra")}));
	EXPECT_EQ(A->Counter, 7);
	// 2.5 has an exact binary form, so plain equality holds; the yaw above gets a tolerance
	// instead.
	EXPECT_EQ(A->Speed, 2.5f);
	EXPECT_EQ(A->Label, FString("hello, world"));
	EXPECT_EQ(A->Key, FName("Camera_1_1"));
	EXPECT_TRUE(A->bFlag);
	EXPECT_EQ(A->Mode, ETestRecorderMode::Running);
	EXPECT_EQ(B->Mode, ETestRecorderMode::Finished);
	EXPECT_EQ(A->Offset, FVector(1.0, -2.0, 3.5));
	EXPECT_EQ(A->Settings.Level, 4);
	EXPECT_EQ(A->Settings.Offset, FVector(0.0, 0.0, 9.0));
	EXPECT_EQ(A->Numbers, (TArray<int32>{3, 1, 2}));
	EXPECT_EQ(A->Buddy, B);
	EXPECT_EQ(A->SpawnClass.Get(), FindClassByName("CameraActor"));
	EXPECT_EQ(A->Recorder->Gain, 0.5f);
	// The count covers A and B, not the player controller that the start makes as well.
	EXPECT_TRUE(Kit.LogContains("Loaded map PropertyMap (2 placed actors)"));
}

TEST_F(FrameworkTest, PropertyValuesAreSetBeforeAnyActorBeginsPlay)
{
	FLevelDescription Level = PropertyLevel();
	StartLevel(Level);
	// B was placed after A and is named by A's Buddy: both exist before play begins.
	EXPECT_LT(FFrameworkEventLog::IndexOf("BeginPlay:A"), FFrameworkEventLog::IndexOf("BeginPlay:B"));
	EXPECT_EQ(Actor("A")->Buddy, Actor("B"));
}

// Eight values fail, each in its own way, and one is good. The start must still succeed, because
// StartLevel asserts it: a bad value costs that property and not the level. Speed comes last to
// show that setting goes on after the failures.
TEST_F(FrameworkTest, AValueThatCannotBeSetIsLoggedAndSkipped)
{
	FLevelDescription Level("BadValues");
	Level.AddActor("TestRecorderActor", "A")
		.WithProperty("Counter", "seven")
		.WithProperty("Nope", "1")
		.WithProperty("Ghost.Gain", "1")
		.WithProperty("Mode", "Sleeping")
		.WithProperty("Numbers", "(1,x,3)")
		.WithProperty("Buddy", "Nobody")
		.WithProperty("SpawnClass", "TestSubsystemA")
		.WithProperty("Offset", "(X=1,W=2)")
		.WithProperty("Speed", "4");
	StartLevel(Level);
	ATestRecorderActor* A = Actor("A");
	// One message for each bad value, in the order they were given. Each starts with the level and
	// actor names, so a designer can find the entry; the text is matched literally, so rewording a
	// message in the engine breaks this list.
	const char* Expected[] = {
		"BadValues: actor 'A': TestRecorderActor.Counter: 'seven' is not an integer",
		"BadValues: actor 'A': TestRecorderActor has no property 'Nope'",
		"BadValues: actor 'A' has no component 'Ghost'",
		"BadValues: actor 'A': TestRecorderActor.Mode: 'Sleeping' is not an enumerator of ETestRecorderMode",
		"BadValues: actor 'A': TestRecorderActor.Numbers: 'x' is not an integer",
		"BadValues: actor 'A': TestRecorderActor.Buddy: no TestRecorderActor named 'Nobody'",
		"BadValues: actor 'A': TestRecorderActor.SpawnClass: 'TestSubsystemA' is not a class derived from Actor",
		"BadValues: actor 'A': TestRecorderActor.Offset: Vector has no field 'W'",
	};
	for (const char* Message : Expected) EXPECT_TRUE(Kit.LogContains(Message)) << Message;
	// Failed values leave the property as it was, whole.
	EXPECT_EQ(A->Counter, 0);
	// In (1,x,3) the first element parses before x fails; the 1 must not be left behind in the
	// array.
	EXPECT_TRUE(A->Numbers.IsEmpty());
	// X=1 is valid and W is not, so a setter that wrote field by field would leave (1,0,0) here.
	EXPECT_EQ(A->Offset, FVector::ZeroVector);
	EXPECT_EQ(A->Speed, 4.0f);
}

// Unlike a bad property value, a bad class or a repeated name stops the whole level. Kit.Start is
// called directly because StartLevel would fail the test on the refusal that is expected here.
TEST_F(FrameworkTest, ALevelWithABadActorDescriptionDoesNotLoad)
{
	struct FCase
	{
		const char* Class;
		// X asks for a second actor under the same name; Y adds none and marks a case about the
		// class alone.
		const char* SecondName;
		const char* Error;
	};
	const FCase Cases[] = {
		{"NoSuchThing", "Y", "Failed to load map 'Broken': actor 'X': unknown class 'NoSuchThing'"},
		{"TestAbstractActor", "Y", "Failed to load map 'Broken': actor 'X': class 'TestAbstractActor' is not a concrete actor class"},
		{"TestSubsystemA", "Y", "Failed to load map 'Broken': actor 'X': class 'TestSubsystemA' is not a concrete actor class"},
		{"TestRecorderActor", "X", "Failed to load map 'Broken': actor 'X': the name is used twice"},
	};
	for (const FCase& C : Cases)
	{
		FLevelDescription Level("Broken");
		Level.AddActor("TestRecorderActor", "X");
		// The duplicate case ends with two actors named X of a valid class. The other cases keep
		// one actor and overwrite its class, so the error always names X.
		if (FString(C.SecondName) == "X") Level.AddActor(C.Class, C.SecondName);
		else Level.Actors[0].Class = C.Class;
		EXPECT_FALSE(Kit.Start(Level, NoSubsystems())) << C.Error;
		EXPECT_EQ(Kit.GetStartError(), FString(C.Error));
		// The kit is one fixture member used by all four cases, so each refused start is shut down
		// before the next begins.
		Kit.Shutdown();
	}
}

TEST_F(FrameworkTest, TheLevelChoosesThePlayerControllerAndPawn)
{
	FLevelDescription Level("PlayerMap");
	Level.PlayerControllerClass = "TestPlayerController";
	Level.DefaultPawnClass = "TestPawn";
	// The rotation comes first in this constructor and the location second; the pawn is expected
	// at that location, 500 up.
	Level.PlayerStart = FTransform(FRotator(0.0, 180.0, 0.0), FVector(0.0, 0.0, 500.0));
	StartLevel(Level);
	APlayerController* Controller = Kit.PlayerController();
	ASSERT_NE(Controller, nullptr);
	// Class pointers are compared, so a base or derived class would not pass.
	EXPECT_EQ(Controller->GetClass(), ATestPlayerController::StaticClass());
	APawn* Pawn = Kit.PlayerPawn();
	ASSERT_NE(Pawn, nullptr);
	EXPECT_EQ(Pawn->GetClass(), ATestPawn::StaticClass());
	EXPECT_EQ(Pawn->GetActorLocation(), FVector(0.0, 0.0, 500.0));
	EXPECT_TRUE(Pawn->IsPlayerControlled());
	// Possessing made the pawn the view target.
	EXPECT_EQ(Controller->GetViewTarget(), Pawn);
}

// With no pawn class and no placed pawn the controller is still made, and its view target falls
// back to the controller itself, not to null.
TEST_F(FrameworkTest, WithoutAPawnTheControllerHasNone)
{
	StartLevel(FLevelDescription("NoPawnMap"));
	EXPECT_NE(Kit.PlayerController(), nullptr);
	EXPECT_EQ(Kit.PlayerPawn(), nullptr);
	EXPECT_EQ(Kit.PlayerController()->GetViewTarget(), Kit.PlayerController());
}

TEST_F(FrameworkTest, LevelNamesAreShortAndFoundWithoutRegardToCase)
{
	struct FCase
	{
		const char* Asked;
		const char* Short;
	};
	// A long package path, a path with the object name after the dot, a bare name and one with
	// spaces around it all reduce to the short name.
	for (const FCase& C : {FCase{"/Game/Maps/M3_Main", "M3_Main"}, FCase{"/Game/Maps/M3_Main.M3_Main", "M3_Main"},
	                       FCase{"M3_Main", "M3_Main"}, FCase{"  TimeWorld ", "TimeWorld"}})
		EXPECT_EQ(FLevelLoader::ToShortMapName(C.Asked), FString(C.Short)) << C.Asked;

	// The registry is static and outlives the fixture, so the level has to be unregistered below
	// or later tests would find it.
	FLevelLoader::RegisterLevel(FLevelDescription("M3_Main"));
	FLevelDescription Out;
	FString Error;
	EXPECT_TRUE(FLevelLoader::Load("/game/maps/m3_main", Out, Error));
	// The look-up was in lower case, but the description keeps the spelling it was registered
	// with.
	EXPECT_EQ(Out.MapName, FString("M3_Main"));
	FLevelLoader::UnregisterLevel("M3_Main");
	EXPECT_FALSE(FLevelLoader::Load("M3_Main", Out, Error));
	EXPECT_EQ(Error, FString("no level named 'M3_Main' is known"));
}

// The loader knows one map, FromFile. The first level is handed over as a description, so its
// start does not depend on the loader, which would refuse the name Start.
TEST_F(FrameworkTest, TheInstalledLoaderIsAskedForUnknownMapsAndItsMessageIsKept)
{
	FLevelLoader::SetLoader(
		[](const FString& MapName, FLevelDescription& Out, FString& Error)
		{
			if (MapName == "FromFile")
			{
				Out.AddActor("TestRecorderActor", "Loaded");
				return true;
			}
			// The loader gives the reason alone; travel puts the map name in front of it, as the
			// expected text below shows.
			Error = "Content/Maps/" + MapName + ".json: line 3: expected a value";
			return false;
		});
	StartLevel(FLevelDescription("Start"));
	EXPECT_TRUE(Kit.Travel("FromFile"));
	EXPECT_NE(Actor("Loaded"), nullptr);
	EXPECT_FALSE(Kit.Travel("Broken"));
	EXPECT_EQ(Kit.Engine()->GetLastTravelError(),
	          FString("Failed to load map 'Broken': Content/Maps/Broken.json: line 3: expected a value"));
	// The loader is static state, so it is taken out again before another test asks for a level.
	FLevelLoader::ClearLoader();
}

TEST_F(FrameworkTest, CollisionGeometryIsPassedToTheWorld)
{
	FLevelDescription Level("GeometryMap");
	// The reference points into the array's storage, so it must not be used after another element
	// is added.
	FLevelGeometryDescription& Ground = Level.Geometry.AddDefaulted_GetRef();
	Ground.Kind = FName("HeightField");
	Ground.Columns = 2;
	Ground.Rows = 2;
	// Two columns by two rows need four heights.
	Ground.Heights = {0.0f, 1.0f, 2.0f, 3.0f};
	Ground.Parameters.Add(FName("Spacing"), 100.0);
	StartLevel(Level);
	// The checks below index element 0, so the count has to be asserted first.
	ASSERT_EQ(Kit.World()->GetLevelGeometry().Num(), 1);
	EXPECT_EQ(Kit.World()->GetLevelGeometry()[0].Kind, FName("HeightField"));
	EXPECT_EQ(Kit.World()->GetLevelGeometry()[0].Heights, (TArray<float>{0.0f, 1.0f, 2.0f, 3.0f}));
}
