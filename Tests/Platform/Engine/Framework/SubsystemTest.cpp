// Game-instance start and its subsystems.
#include "FrameworkTestSupport.h"

namespace
{
// No actors are needed: subsystems belong to the game instance and not to the level.
FLevelDescription EmptyLevel() { return FLevelDescription("SubsystemMap"); }
}

// The filter lets five classes through, but three are made: the abstract class and the one that
// declines are left out. The array keeps the order A, B, Concrete.
TEST_F(FrameworkTest, EveryConcreteSubsystemClassIsMadeOnceAndInitialisedOnce)
{
	StartLevel(EmptyLevel(), WithSubsystems({UTestSubsystemA::StaticClass(), UTestSubsystemB::StaticClass(),
	                                         UTestSubsystemDeclined::StaticClass(),
	                                         UTestSubsystemAbstract::StaticClass(),
	                                         UTestSubsystemConcrete::StaticClass()}));
	const TArray<USubsystem*>& All = Kit.GameInstance()->GetSubsystemArray();
	ASSERT_EQ(All.Num(), 3);
	EXPECT_EQ(All[0]->GetClass(), UTestSubsystemA::StaticClass());
	EXPECT_EQ(All[1]->GetClass(), UTestSubsystemB::StaticClass());
	EXPECT_EQ(All[2]->GetClass(), UTestSubsystemConcrete::StaticClass());
	// The counter is static; the fixture's SetUp sets it to 0, so 1 means this start alone.
	EXPECT_EQ(UTestSubsystemA::InitializeCount, 1);
	EXPECT_EQ(FFrameworkEventLog::Count("Initialize:TestSubsystemA"), 1);
	// B stored what it found while it was initialising, so A must have been available by then.
	EXPECT_EQ(Kit.Subsystem<UTestSubsystemB>()->DependencyAtInitialize, Kit.Subsystem<UTestSubsystemA>());
	EXPECT_EQ(Kit.Subsystem<UTestSubsystemDeclined>(), nullptr);
	// A look-up by a base class finds the subsystem derived from it.
	EXPECT_EQ(Kit.Subsystem<UTestSubsystemAbstract>(), Kit.Subsystem<UTestSubsystemConcrete>());
	EXPECT_EQ(UGameInstance::GetSubsystem<UTestSubsystemA>(nullptr), nullptr);
}

TEST_F(FrameworkTest, ASubsystemsWorldIsTheGameInstancesCurrentWorld)
{
	StartLevel(EmptyLevel(), WithSubsystems({UTestSubsystemA::StaticClass()}));
	UTestSubsystemA* A = Kit.Subsystem<UTestSubsystemA>();
	ASSERT_NE(A, nullptr);
	EXPECT_EQ(A->GetGameInstance(), Kit.GameInstance());
	EXPECT_EQ(A->GetWorld(), Kit.World());
	EXPECT_EQ(Kit.GameInstance()->GetWorld(), Kit.World());
	EXPECT_EQ(Kit.GameInstance()->GetFirstLocalPlayerController(), Kit.PlayerController());
	// The default objects of subsystem classes have no world.
	EXPECT_EQ(UTestSubsystemA::StaticClass()->GetDefaultObject()->GetWorld(), nullptr);
	// The class itself demands a game instance as the outer object of its subsystems.
	EXPECT_EQ(UGameInstanceSubsystem::StaticClass()->ClassWithin, UGameInstance::StaticClass());
}

TEST_F(FrameworkTest, TheGameInstanceClassMayBeChosen)
{
	FEngineTestKitOptions Options = WithSubsystems({UTestSubsystemA::StaticClass()});
	Options.GameInstanceClass = UTestGameInstance::StaticClass();
	StartLevel(EmptyLevel(), Options);
	EXPECT_EQ(Kit.GameInstance()->GetClass(), UTestGameInstance::StaticClass());
	// The game instance's own Init comes before its subsystems are initialised.
	EXPECT_LT(FFrameworkEventLog::IndexOf("Init:GameInstance"), FFrameworkEventLog::IndexOf("Initialize:TestSubsystemA"));
	// Drops the start-up events so that the exact list below holds the shutdown alone.
	FFrameworkEventLog::Clear();
	// TearDown shuts the kit down again, so a second Shutdown must do no harm.
	Kit.Shutdown();
	// The game instance logs its shutdown while its subsystems are still alive; they are
	// deinitialised after it.
	EXPECT_EQ(FFrameworkEventLog::Events(), (TArray<FString>{"Shutdown:GameInstance", "Deinitialize:TestSubsystemA"}));
}

// The refusal comes back as a false result with a message, so the kit is started directly and not
// through StartLevel.
TEST_F(FrameworkTest, AClassThatIsNoGameInstanceIsRefused)
{
	FEngineTestKitOptions Options = NoSubsystems();
	Options.GameInstanceClass = AActor::StaticClass();
	EXPECT_FALSE(Kit.Start(EmptyLevel(), Options));
	EXPECT_EQ(Kit.GetStartError(), FString("Actor is not a game instance class"));
}
