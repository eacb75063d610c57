/*
 * Checks the trace and PrintString calls of UKismetSystemLibrary by what they leave behind: the
 * hit result, the debug draw records, the on-screen messages and the captured log. Trace tests
 * share a fixture that builds a fresh world with a ground plane at height 0, and most send one
 * vertical line or sphere through it. Actors, ignore lists and channels then decide what stops the
 * trace before the ground. Draw records, messages and log lines live in process-wide singletons,
 * so the fixtures clear what their tests count beforehand; otherwise the exact counts would depend
 * on test order.
 */
#include "../../Core/Math/MathTestHelpers.h"
#include "Engine/LevelDescription.h"
#include "Engine/World.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Logging/LogMacros.h"
#include "Logging/OnScreenMessages.h"
#include "Physics/CollisionScene.h"
#include "Physics/DebugDrawRecords.h"
#include "TraceTestTypes.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
::testing::AssertionResult Near(const FVector& A, const FVector& B, double Tolerance = 1e-6)
{
	// Computed positions and normals are compared with this tolerance, while values that a trace
	// merely passes on, such as its start and end, are compared exactly.
	return VectorsNear(A, B, Tolerance);
}

// Describes a plane named Ground, moved only along Z. No owner actor is set, so a trace that stops
// on it reports a blocking hit with a null actor. Tests use that null to tell the ground from a
// ball.
FLevelGeometryDescription GroundPlane(double Height = 0.0)
{
	FLevelGeometryDescription Ground;
	Ground.Kind = FName(TEXT("Plane"));
	Ground.Name = FName(TEXT("Ground"));
	Ground.Transform = FTransform(FVector(0, 0, Height));
	return Ground;
}

// Shared empty ignore list for the traces that leave nobody out.
const TArray<AActor*> NoActors;

// Gives each test its own world, whose only geometry at the start is the ground plane. The draw
// records are global rather than part of the world, so they are cleared on both sides of a test.
class KismetTraceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FLogCapture::Get().SetEchoToTerminal(false);
		FDebugDrawRecords::Get().Clear();
		World = NewObject<UWorld>(GetTransientPackage());
		World->SetLevelGeometry({GroundPlane()});
	}
	void TearDown() override
	{
		// The world ends play before its destruction begins. WorldCleanUpDropsItsScene has already
		// torn its world down by this point, so TearDown has to accept a second call.
		World->TearDown(EEndPlayReason::Quit);
		World->ConditionalBeginDestroy();
		FDebugDrawRecords::Get().Clear();
		FLogCapture::Get().SetEchoToTerminal(true);
	}

	// A test actor with a sphere of the radius as its root, at the location.
	ATraceTestActor* SpawnSphere(const FVector& Location, float Radius)
	{
		ATraceTestActor* Actor = World->SpawnActor<ATraceTestActor>(Location, FRotator::ZeroRotator);
		EXPECT_NE(Actor, nullptr);
		// The shape is set after the spawn and nothing is told about it, so the tests rely on a
		// trace seeing the shape the component has at that moment.
		Actor->ShapeComponent->TestShape = FCollisionShape::MakeSphere(Radius);
		return Actor;
	}

	// Traces 2000 units straight down through the origin, from 1000 to -1000, on the first trace
	// type. With nothing in the way it stops on the ground exactly halfway. The context object
	// decides both the world that is searched and, with bIgnoreSelf, which actor is left out.
	bool Down(const UObject* Context, const TArray<AActor*>& Ignore, bool bIgnoreSelf, FHitResult& OutHit,
	          EDrawDebugTrace::Type Draw = EDrawDebugTrace::None)
	{
		return UKismetSystemLibrary::LineTraceSingle(Context, FVector(0, 0, 1000), FVector(0, 0, -1000), TraceTypeQuery1,
		                                             false, Ignore, Draw, OutHit, bIgnoreSelf);
	}

	UWorld* World = nullptr;
};

TEST_F(KismetTraceTest, LineTraceHitsTheLevelGeometry)
{
	FHitResult Hit;
	ASSERT_TRUE(Down(World, NoActors, false, Hit));
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_FALSE(Hit.bStartPenetrating);
	EXPECT_TRUE(Near(Hit.Location, FVector(0, 0, 0)));
	EXPECT_TRUE(Near(Hit.ImpactPoint, FVector(0, 0, 0)));
	EXPECT_TRUE(Near(Hit.Normal, FVector(0, 0, 1)));
	EXPECT_TRUE(Near(Hit.ImpactNormal, FVector(0, 0, 1)));
	// The ground lies 1000 units along a path of 2000, so Time is 1000 / 2000 = 0.5, a value a
	// float holds exactly. Time is a fraction of the path, while Distance is in world units.
	EXPECT_EQ(Hit.Time, 0.5f);
	EXPECT_EQ(Hit.Distance, 1000.0f);
	EXPECT_EQ(Hit.GetActor(), nullptr);
	EXPECT_EQ(Hit.TraceStart, FVector(0, 0, 1000));
	EXPECT_EQ(Hit.TraceEnd, FVector(0, 0, -1000));
}

TEST_F(KismetTraceTest, MissResetsTheHit)
{
	FHitResult Hit;
	// Stale values go in first, so the test fails if a miss leaves the caller's result untouched.
	// The trace ends at height 10, just short of the ground.
	Hit.bBlockingHit = true;
	Hit.Location = FVector(1, 2, 3);
	EXPECT_FALSE(UKismetSystemLibrary::LineTraceSingle(World, FVector(0, 0, 1000), FVector(0, 0, 10), TraceTypeQuery1,
	                                                   false, NoActors, EDrawDebugTrace::None, Hit, true));
	EXPECT_FALSE(Hit.bBlockingHit);
	// A miss counts as having travelled the whole path, hence 1 and not 0. Start and end are still
	// filled in, so a caller can tell which trace missed.
	EXPECT_EQ(Hit.Time, 1.0f);
	EXPECT_EQ(Hit.Location, FVector::ZeroVector);
	EXPECT_EQ(Hit.TraceStart, FVector(0, 0, 1000));
	EXPECT_EQ(Hit.TraceEnd, FVector(0, 0, 10));
}

TEST_F(KismetTraceTest, WithoutAWorldNothingIsHit)
{
	FHitResult Hit;
	EXPECT_FALSE(Down(nullptr, NoActors, true, Hit));
	EXPECT_FALSE(Hit.bBlockingHit);
	EXPECT_EQ(Hit.TraceStart, FVector(0, 0, 1000));
	// An object outside any world.
	UObject* Loose = NewObject<UTraceTestShapeComponent>(GetTransientPackage());
	// The component has no owning actor and sits in the transient package, so no world can be
	// found through it. That has to end as a plain miss, the same as a null context.
	EXPECT_FALSE(Down(Loose, NoActors, true, Hit));
}

TEST_F(KismetTraceTest, ComponentsOfActorsAreHitAndReported)
{
	ATraceTestActor* Ball = SpawnSphere(FVector(0, 0, 200), 50.0f);
	FHitResult Hit;
	ASSERT_TRUE(Down(World, NoActors, false, Hit));
	// The trace comes from above and meets the top of the ball: centre 200 plus radius 50 gives
	// 250. After the move to 500 the same sum gives 550, which shows that the old position is not
	// kept.
	EXPECT_TRUE(Near(Hit.Location, FVector(0, 0, 250)));
	EXPECT_EQ(Hit.GetActor(), Ball);
	EXPECT_EQ(Hit.GetComponent(), Ball->ShapeComponent);

	// The shape follows its actor.
	Ball->SetActorLocation(FVector(0, 0, 500));
	ASSERT_TRUE(Down(World, NoActors, false, Hit));
	EXPECT_TRUE(Near(Hit.Location, FVector(0, 0, 550)));

	// Destroyed: gone from the traces at once.
	Ball->Destroy();
	ASSERT_TRUE(Down(World, NoActors, false, Hit));
	EXPECT_TRUE(Near(Hit.Location, FVector(0, 0, 0)));
}

TEST_F(KismetTraceTest, ComponentsThatDoNotBlockQueries)
{
	ATraceTestActor* Ball = SpawnSphere(FVector(0, 0, 200), 50.0f);
	FHitResult Hit;
	// An overlap response does not stop a single trace, so it goes on to the ground and the actor
	// is null. The blocking profile afterwards proves that the profile alone made the difference.
	Ball->ShapeComponent->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
	ASSERT_TRUE(Down(World, NoActors, false, Hit));
	EXPECT_EQ(Hit.GetActor(), nullptr);
	Ball->ShapeComponent->SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));
	ASSERT_TRUE(Down(World, NoActors, false, Hit));
	EXPECT_EQ(Hit.GetActor(), Ball);
	// PhysicsOnly takes the component out of queries although its profile still blocks.
	Ball->ShapeComponent->SetCollisionEnabled(ECollisionEnabled::PhysicsOnly);
	ASSERT_TRUE(Down(World, NoActors, false, Hit));
	EXPECT_EQ(Hit.GetActor(), nullptr);
	// Queries are switched on again so that only the shape can explain the next miss of the ball.
	Ball->ShapeComponent->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
	// A line shape (the primitive default) takes no part.
	Ball->ShapeComponent->TestShape = FCollisionShape();
	ASSERT_TRUE(Down(World, NoActors, false, Hit));
	EXPECT_EQ(Hit.GetActor(), nullptr);
}

TEST_F(KismetTraceTest, IgnoreListAndIgnoreSelf)
{
	ATraceTestActor* Ball = SpawnSphere(FVector(0, 0, 200), 50.0f);
	// This ball stands 500 units to the side with a radius of 10, so the trace never meets it.
	// Ignoring it must not change the result, which shows that the list leaves out the named
	// actors and no others.
	ATraceTestActor* Other = SpawnSphere(FVector(500, 0, 0), 10.0f);
	FHitResult Hit;

	ASSERT_TRUE(Down(World, {Ball}, false, Hit));
	EXPECT_EQ(Hit.GetActor(), nullptr);
	ASSERT_TRUE(Down(World, {Other}, false, Hit));
	EXPECT_EQ(Hit.GetActor(), Ball);

	// Self: the actor itself, the owner of a component, the first actor among the outers.
	UObject* Inner = NewObject<UObject>(Ball);
	// Three ways to reach the same self actor. Each context is traced with and without
	// bIgnoreSelf: the first trace must pass through the ball, and the second must hit it again,
	// so finding the self actor alone ignores nothing.
	const UObject* Contexts[] = {Ball, Ball->ShapeComponent, Inner};
	for (const UObject* Context : Contexts)
	{
		EXPECT_EQ(TvEngine::GetSelfActorOfContext(Context), Ball);
		ASSERT_TRUE(Down(Context, NoActors, true, Hit));
		EXPECT_EQ(Hit.GetActor(), nullptr);
		ASSERT_TRUE(Down(Context, NoActors, false, Hit));
		EXPECT_EQ(Hit.GetActor(), Ball);
	}
	// A world as context has no self.
	EXPECT_EQ(TvEngine::GetSelfActorOfContext(World), nullptr);
	ASSERT_TRUE(Down(World, NoActors, true, Hit));
	EXPECT_EQ(Hit.GetActor(), Ball);
}

// Level geometry can name a placed actor as its owner; hits then report that actor, and ignoring
// the actor ignores the geometry. A second world is used so that the fixture's ground at height 0
// does not stop the trace before it reaches the one at -50.
TEST_F(KismetTraceTest, LevelGeometryOwnedByAPlacedActor)
{
	UWorld* Level = NewObject<UWorld>(GetTransientPackage());
	FActorSpawnParameters Parameters;
	// The geometry refers to its owner by name, so this name and OwnerActor below have to match.
	Parameters.Name = FName(TEXT("Landscape"));
	AActor* Landscape = Level->SpawnActor<AActor>(Parameters);
	ASSERT_NE(Landscape, nullptr);
	FLevelGeometryDescription Land;
	Land.Kind = FName(TEXT("HeightField"));
	Land.Transform = FTransform(FVector(-100, -100, 0));
	Land.Columns = 3;
	Land.Rows = 3;
	// Nine heights for 3 by 3 points. The fifth, index 4, is column 1 of row 1, the middle of the
	// grid. With the grid's corner at (-100, -100) the peak lies at the origin, right under the
	// trace, which therefore stops at 100.
	Land.Heights = {0, 0, 0, 0, 100, 0, 0, 0, 0};
	Land.OwnerActor = FName(TEXT("Landscape"));
	Level->SetLevelGeometry({GroundPlane(-50.0), Land});

	FHitResult Hit;
	ASSERT_TRUE(Down(Level, NoActors, false, Hit));
	EXPECT_TRUE(Near(Hit.Location, FVector(0, 0, 100)));
	EXPECT_EQ(Hit.GetActor(), Landscape);
	ASSERT_TRUE(Down(Level, {Landscape}, false, Hit));
	EXPECT_TRUE(Near(Hit.Location, FVector(0, 0, -50)));
	EXPECT_EQ(Hit.GetActor(), nullptr);
	Level->TearDown(EEndPlayReason::Quit);
	Level->ConditionalBeginDestroy();
}

// For a sphere, Location is the centre when it touches and ImpactPoint is the spot touched. With
// radius 25 over ground at 0 the centre stops at 25, so it has travelled 500 - 25 = 475. For a
// line the two points coincide.
TEST_F(KismetTraceTest, SphereTraceReportsCentreAndImpactPoint)
{
	FHitResult Hit;
	ASSERT_TRUE(UKismetSystemLibrary::SphereTraceSingle(World, FVector(30, 40, 500), FVector(30, 40, -500), 25.0f,
	                                                    TraceTypeQuery1, true, NoActors, EDrawDebugTrace::None, Hit,
	                                                    true));
	EXPECT_TRUE(Near(Hit.Location, FVector(30, 40, 25)));
	EXPECT_TRUE(Near(Hit.ImpactPoint, FVector(30, 40, 0)));
	EXPECT_TRUE(Near(Hit.Normal, FVector(0, 0, 1)));
	EXPECT_EQ(Hit.Distance, 475.0f);
	// A radius of 0 is a line trace.
	ASSERT_TRUE(UKismetSystemLibrary::SphereTraceSingle(World, FVector(30, 40, 500), FVector(30, 40, -500), 0.0f,
	                                                    TraceTypeQuery1, true, NoActors, EDrawDebugTrace::None, Hit,
	                                                    true));
	EXPECT_TRUE(Near(Hit.Location, FVector(30, 40, 0)));
}

TEST_F(KismetTraceTest, TraceTypeQueriesPickTheChannel)
{
	// The first two trace types are the built-in channels, and from the third on they map to game
	// channels with the number lowered by two: 3 gives channel 1 and 20 gives channel 18. From 21
	// there is no channel left, and ECC_MAX stands for none.
	EXPECT_EQ(TvEngine::TraceTypeQueryToCollisionChannel(TraceTypeQuery1), ECC_Visibility);
	EXPECT_EQ(TvEngine::TraceTypeQueryToCollisionChannel(TraceTypeQuery2), ECC_Camera);
	EXPECT_EQ(TvEngine::TraceTypeQueryToCollisionChannel(TraceTypeQuery3), ECC_GameTraceChannel1);
	EXPECT_EQ(TvEngine::TraceTypeQueryToCollisionChannel(TraceTypeQuery20), ECC_GameTraceChannel18);
	EXPECT_EQ(TvEngine::TraceTypeQueryToCollisionChannel(TraceTypeQuery21), ECC_MAX);

	// A wall that the visibility channel sees through.
	FCollisionSceneShape Wall = FCollisionSceneShape::MakeBox(FVector(100, 100, 10), FTransform(FVector(0, 0, 300)));
	Wall.SetResponseToChannel(ECC_Visibility, false);
	// The box goes straight into the world's scene without an actor. Its half height is 10 around
	// centre 300, so a trace on the camera channel stops at 310, while one on visibility passes
	// through to the ground.
	FCollisionScene::ForWorld(World).AddShape(Wall);
	FHitResult Hit;
	ASSERT_TRUE(UKismetSystemLibrary::LineTraceSingle(World, FVector(0, 0, 1000), FVector(0, 0, -1000), TraceTypeQuery1,
	                                                  false, NoActors, EDrawDebugTrace::None, Hit, false));
	EXPECT_TRUE(Near(Hit.Location, FVector(0, 0, 0)));
	ASSERT_TRUE(UKismetSystemLibrary::LineTraceSingle(World, FVector(0, 0, 1000), FVector(0, 0, -1000), TraceTypeQuery2,
	                                                  false, NoActors, EDrawDebugTrace::None, Hit, false));
	EXPECT_TRUE(Near(Hit.Location, FVector(0, 0, 310)));
	// A query with no channel hits nothing.
	EXPECT_FALSE(UKismetSystemLibrary::LineTraceSingle(World, FVector(0, 0, 1000), FVector(0, 0, -1000),
	                                                   TraceTypeQuery25, false, NoActors, EDrawDebugTrace::None, Hit,
	                                                   false));
}

TEST_F(KismetTraceTest, WorldCleanUpDropsItsScene)
{
	FHitResult Hit;
	// Only the scene that this trace works with matters here, so its result is not looked at.
	Down(World, NoActors, false, Hit);
	EXPECT_NE(FCollisionScene::FindForWorld(World), nullptr);
	EXPECT_EQ(&FCollisionScene::ForWorld(World), FCollisionScene::FindForWorld(World));
	World->TearDown(EEndPlayReason::LevelTransition);
	// FindForWorld returns a pointer and can answer that there is no scene. ForWorld returns a
	// reference and could not show that the scene is gone.
	EXPECT_EQ(FCollisionScene::FindForWorld(World), nullptr);
}

// ---- debug drawing ----

TEST_F(KismetTraceTest, LineTraceDrawsRedToTheHitAndGreenBeyond)
{
	FHitResult Hit;
	// The end lies ten million units down, so this also checks that the hit point stays within the
	// tolerance on a very long path.
	ASSERT_TRUE(UKismetSystemLibrary::LineTraceSingle(World, FVector(0, 0, 100), FVector(0, 0, -10000000), TraceTypeQuery1,
	                                                  true, NoActors, EDrawDebugTrace::ForDuration, Hit, false,
	                                                  FLinearColor::Red, FLinearColor::Green, 5.0f));
	const TArray<FDebugDrawRecord> Records = FDebugDrawRecords::Get().GetRecords();
	// A hit gives three records in this order: start to hit in the trace colour, hit to end in the
	// hit colour, and a point at the impact in the trace colour.
	ASSERT_EQ(Records.Num(), 3);
	EXPECT_EQ(Records[0].Shape, EDebugDrawShape::Line);
	EXPECT_EQ(Records[0].Start, FVector(0, 0, 100));
	EXPECT_TRUE(Near(Records[0].End, FVector(0, 0, 0)));
	EXPECT_EQ(Records[0].Color, FLinearColor::Red);
	EXPECT_EQ(Records[1].Shape, EDebugDrawShape::Line);
	EXPECT_TRUE(Near(Records[1].Start, FVector(0, 0, 0)));
	EXPECT_EQ(Records[1].End, FVector(0, 0, -10000000));
	EXPECT_EQ(Records[1].Color, FLinearColor::Green);
	EXPECT_EQ(Records[2].Shape, EDebugDrawShape::Point);
	EXPECT_TRUE(Near(Records[2].Start, FVector(0, 0, 0)));
	EXPECT_EQ(Records[2].Size, UKismetSystemLibrary::TraceDebugImpactPointSize);
	EXPECT_EQ(Records[2].Color, FLinearColor::Red);
	for (const FDebugDrawRecord& Record : Records)
	{
		EXPECT_FALSE(Record.bPersistent);
		EXPECT_EQ(Record.LifeTime, 5.0f);
		EXPECT_EQ(Record.World.Get(), World);
	}
	// Five seconds later they are gone.
	FDebugDrawRecords::Get().Tick(4.9f);
	EXPECT_EQ(FDebugDrawRecords::Get().Num(), 3);
	FDebugDrawRecords::Get().Tick(0.2f);
	EXPECT_EQ(FDebugDrawRecords::Get().Num(), 0);
}

TEST_F(KismetTraceTest, MissDrawsOneLineInTheTraceColour)
{
	FHitResult Hit;
	const FLinearColor Blue(0.0f, 0.0f, 1.0f);
	// The trace starts 10 units below the ground and moves away from it, so there is nothing to
	// hit. Blue instead of the usual red shows that the colour comes from the argument.
	EXPECT_FALSE(UKismetSystemLibrary::LineTraceSingle(World, FVector(0, 0, -10), FVector(0, 0, -500), TraceTypeQuery1,
	                                                   false, NoActors, EDrawDebugTrace::Persistent, Hit, false, Blue,
	                                                   FLinearColor::Green, 5.0f));
	const TArray<FDebugDrawRecord> Records = FDebugDrawRecords::Get().GetRecords();
	ASSERT_EQ(Records.Num(), 1);
	EXPECT_EQ(Records[0].Start, FVector(0, 0, -10));
	EXPECT_EQ(Records[0].End, FVector(0, 0, -500));
	EXPECT_EQ(Records[0].Color, Blue);
	EXPECT_TRUE(Records[0].bPersistent);
	// Persistent records do not age, so even a step far beyond the 5 seconds passed as draw time
	// leaves the record in place.
	FDebugDrawRecords::Get().Tick(1000.0f);
	EXPECT_EQ(FDebugDrawRecords::Get().Num(), 1);
}

TEST_F(KismetTraceTest, SphereTraceForOneFrameDrawsSweptSpheres)
{
	FHitResult Hit;
	ASSERT_TRUE(UKismetSystemLibrary::SphereTraceSingle(World, FVector(0, 0, 100), FVector(0, 0, 0), 20.0f,
	                                                    TraceTypeQuery1, true, NoActors, EDrawDebugTrace::ForOneFrame, Hit,
	                                                    true, FLinearColor::Red, FLinearColor::Green, 5.0f));
	const TArray<FDebugDrawRecord> Records = FDebugDrawRecords::Get().GetRecords();
	ASSERT_EQ(Records.Num(), 3);
	EXPECT_EQ(Records[0].Shape, EDebugDrawShape::SweptSphere);
	// The swept spheres are joined at the centre of the sphere on contact, at height 20 for radius
	// 20. The point is drawn where the ground was touched, at height 0.
	EXPECT_TRUE(Near(Records[0].End, FVector(0, 0, 20)));
	EXPECT_EQ(Records[0].Size, 20.0);
	EXPECT_EQ(Records[1].Shape, EDebugDrawShape::SweptSphere);
	EXPECT_TRUE(Near(Records[1].Start, FVector(0, 0, 20)));
	EXPECT_EQ(Records[1].End, FVector(0, 0, 0));
	EXPECT_EQ(Records[2].Shape, EDebugDrawShape::Point);
	EXPECT_TRUE(Near(Records[2].Start, FVector(0, 0, 0)));
	// One frame: the draw time does not count.
	EXPECT_EQ(Records[0].LifeTime, 0.0f);
	FDebugDrawRecords::Get().Tick(0.016f);
	EXPECT_EQ(FDebugDrawRecords::Get().Num(), 0);
}

TEST_F(KismetTraceTest, NoDebugDrawingUnlessAsked)
{
	FHitResult Hit;
	Down(World, NoActors, false, Hit, EDrawDebugTrace::None);
	EXPECT_EQ(FDebugDrawRecords::Get().Num(), 0);
}

// ---- PrintString ----

class KismetPrintStringTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FLogCapture::Get().SetEchoToTerminal(false);
		FLogCapture::Get().Clear();
		FOnScreenMessages::Get().Clear();
	}
	void TearDown() override
	{
		FOnScreenMessages::Get().Clear();
		FLogCapture::Get().SetEchoToTerminal(true);
	}

	// Counts the captured lines with exactly this text in the category PrintString logs to. Lines
	// from elsewhere in the engine do not disturb the count.
	static int32 LoggedCount(const FString& Text)
	{
		int32 Count = 0;
		for (const FLogLine& Line : FLogCapture::Get().GetLines())
		{
			if (Line.Message == Text && Line.Category == TEXT("LogBlueprintUserMessages")) ++Count;
		}
		return Count;
	}
};

TEST_F(KismetPrintStringTest, PrintsToScreenAndLogWithColourAndDuration)
{
	// A null context is enough: printing needs no world.
	UKismetSystemLibrary::PrintString(nullptr, TEXT("ACameraFollowSpline: Test node didn't hit ground"), true, true,
	                                  FLinearColor(0.0f, 0.0f, 1.0f, 1.0f), 2.0f);
	const TArray<FOnScreenMessage> Messages = FOnScreenMessages::Get().GetMessages();
	ASSERT_EQ(Messages.Num(), 1);
	EXPECT_EQ(Messages[0].Text, TEXT("ACameraFollowSpline: Test node didn't hit ground"));
	EXPECT_EQ(Messages[0].Color, FOnScreenMessageColor(0.0f, 0.0f, 1.0f, 1.0f));
	EXPECT_EQ(Messages[0].Duration, 2.0f);
	// A message printed without a key name gets -1, which marks it as one that replaces no other.
	EXPECT_EQ(Messages[0].Key, -1);
	// Logged once (the screen message does not log a second time).
	EXPECT_EQ(LoggedCount(TEXT("ACameraFollowSpline: Test node didn't hit ground")), 1);
}

TEST_F(KismetPrintStringTest, Defaults)
{
	UKismetSystemLibrary::PrintString(nullptr, TEXT("Requested to switch camera to: Player"));
	const TArray<FOnScreenMessage> Messages = FOnScreenMessages::Get().GetMessages();
	ASSERT_EQ(Messages.Num(), 1);
	EXPECT_EQ(Messages[0].Color, FOnScreenMessageColor(0.0f, 0.66f, 1.0f, 1.0f));
	EXPECT_EQ(Messages[0].Duration, 2.0f);
	EXPECT_EQ(LoggedCount(TEXT("Requested to switch camera to: Player")), 1);
	UKismetSystemLibrary::PrintString(nullptr);
	// The text has a default as well. It is read from the last entry because the first message is
	// still on the list.
	EXPECT_EQ(FOnScreenMessages::Get().GetMessages().Last().Text, TEXT("Hello"));
}

TEST_F(KismetPrintStringTest, ScreenAndLogCanBeChosen)
{
	UKismetSystemLibrary::PrintString(nullptr, TEXT("log only"), false, true);
	EXPECT_EQ(FOnScreenMessages::Get().Num(), 0);
	EXPECT_EQ(LoggedCount(TEXT("log only")), 1);
	UKismetSystemLibrary::PrintString(nullptr, TEXT("screen only"), true, false);
	EXPECT_EQ(FOnScreenMessages::Get().Num(), 1);
	EXPECT_EQ(LoggedCount(TEXT("screen only")), 0);
	UKismetSystemLibrary::PrintString(nullptr, TEXT("nowhere"), false, false);
	// The count stays at 1 from the screen-only message before, so this call added nothing.
	EXPECT_EQ(FOnScreenMessages::Get().Num(), 1);
	EXPECT_EQ(LoggedCount(TEXT("nowhere")), 0);
}

TEST_F(KismetPrintStringTest, ANamedKeyReplacesItsMessage)
{
	const FLinearColor Yellow(1.0f, 1.0f, 0.0f);
	UKismetSystemLibrary::PrintString(nullptr, TEXT("first"), true, false, Yellow, 2.0f, FName(TEXT("Status")));
	UKismetSystemLibrary::PrintString(nullptr, TEXT("other"), true, false, Yellow, 2.0f, FName(TEXT("Other")));
	UKismetSystemLibrary::PrintString(nullptr, TEXT("second"), true, false, Yellow, 10.0f, FName(TEXT("Status")));
	UKismetSystemLibrary::PrintString(nullptr, TEXT("unkeyed"), true, false, Yellow, 2.0f);
	UKismetSystemLibrary::PrintString(nullptr, TEXT("unkeyed"), true, false, Yellow, 2.0f);
	const TArray<FOnScreenMessage> Messages = FOnScreenMessages::Get().GetMessages();
	// Five prints leave four messages. "second" has the same key as "first" and takes over its
	// place at the front with its own duration, instead of going to the end. The two unkeyed
	// messages stay separate although their texts are equal.
	ASSERT_EQ(Messages.Num(), 4);
	EXPECT_EQ(Messages[0].Text, TEXT("second"));
	EXPECT_EQ(Messages[0].Duration, 10.0f);
	EXPECT_EQ(Messages[1].Text, TEXT("other"));
	EXPECT_EQ(Messages[2].Text, TEXT("unkeyed"));
	EXPECT_EQ(Messages[3].Text, TEXT("unkeyed"));
}
} // namespace
