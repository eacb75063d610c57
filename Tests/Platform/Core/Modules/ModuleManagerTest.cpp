/*
 * Drives the process-wide module manager through registering, loading, unloading and shutdown, and
 * checks which module hooks run and in what order. The recording modules append to one shared log,
 * which tests compare with an exact sequence of events. The macros register the modules during
 * static initialisation, and a module object is created only when a test loads it. The manager
 * outlives each test, so the fixture clears the log and unloads the modules by name afterwards.
 * Nothing here takes back a registration, so one made inside a test must not upset the others.
 */
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// What the test modules did, in order: "Name.Event".
std::vector<std::string>& Events()
{
	// Built on the first call, so the log exists whenever a module first writes to it, whatever
	// the order of static initialisation.
	static std::vector<std::string> Log;
	return Log;
}

// The name is a template argument, so each module gets its own base class and the constructor and
// destructor can log without calling a virtual method. A string literal is not allowed as such an
// argument, which is why the names are arrays with static storage.
template <const char* Name>
class TRecordingModule : public IModuleInterface
{
public:
	TRecordingModule() { Events().push_back(std::string(Name) + ".Create"); }
	~TRecordingModule() override { Events().push_back(std::string(Name) + ".Destroy"); }
	void StartupModule() override { Events().push_back(std::string(Name) + ".Startup"); }
	void PreUnloadCallback() override { Events().push_back(std::string(Name) + ".PreUnload"); }
	void ShutdownModule() override { Events().push_back(std::string(Name) + ".Shutdown"); }
};

constexpr char NameA[] = "TvTestModuleA";
constexpr char NameB[] = "TvTestModuleB";
constexpr char NameC[] = "TvTestModuleC";
constexpr char NameKept[] = "TvTestModuleKept";

class FTestModuleA : public TRecordingModule<NameA>
{
};
class FTestModuleC : public TRecordingModule<NameC>
{
};
// Loads C while it starts, as a module that depends on another would.
class FTestModuleB : public TRecordingModule<NameB>
{
public:
	void StartupModule() override
	{
		// Logs B's start before C is created, so B.Startup comes ahead of C.Create.
		TRecordingModule<NameB>::StartupModule();
		FModuleManager::Get().LoadModule(TEXT("TvTestModuleC"));
		// B asks for itself before its own start has returned. The manager must already hold the
		// object by then, or this would create a second B or recurse without end.
		Self = FModuleManager::Get().LoadModule(TEXT("TvTestModuleB"));
	}
	IModuleInterface* Self = nullptr;
};
class FTestModuleKept : public TRecordingModule<NameKept>
{
public:
	// Opts out of UnloadModulesAtShutdown, so the fixture has to ask for this module's unloading
	// by name.
	bool SupportsAutomaticShutdown() override { return false; }
};
}

// The order of these lines matters: the first test compares the registered names with a list in
// this same order, so adding or moving a module means updating that list, and the names in
// TearDown for a new one.
IMPLEMENT_MODULE(FTestModuleA, TvTestModuleA)
IMPLEMENT_MODULE(FTestModuleB, TvTestModuleB);
IMPLEMENT_MODULE(FTestModuleC, TvTestModuleC)
IMPLEMENT_GAME_MODULE(FTestModuleKept, TvTestModuleKept)
IMPLEMENT_MODULE(FDefaultModuleImpl, TvTestPlainModule)
// A second registrant of a taken name is ignored.
IMPLEMENT_MODULE(FDefaultGameModuleImpl, TvTestModuleA_Duplicate)

namespace
{
class ModuleManagerTest : public ::testing::Test
{
protected:
	void SetUp() override { Events().clear(); }
	void TearDown() override
	{
		// TearDown also runs when an ASSERT ends a test early, so modules left loaded are dealt
		// with here. Names that are not loaded just return false.
		FModuleManager& M = FModuleManager::Get();
		for (const TCHAR* Name : {"TvTestModuleA", "TvTestModuleB", "TvTestModuleC", "TvTestModuleKept", "TvTestPlainModule",
		                          "TvTestModuleA_Duplicate", "RuntimeNullModule"})
			M.UnloadModule(Name);
		// Cleared after the unloads, because they write events of their own.
		Events().clear();
	}
	static std::vector<std::string> LoadedTestModules()
	{
		std::vector<std::string> Names;
		// The prefix keeps out modules that other tests in the same program register or load, such
		// as TvCoreTestGame.
		for (const FName& N : FModuleManager::Get().GetLoadedModuleNames())
			if (N.ToString().StartsWith("TvTest")) Names.push_back(N.ToString().ToStdString());
		return Names;
	}
};

TEST_F(ModuleManagerTest, RegistrantsQueueTheirModulesDuringStaticInitialisation)
{
	std::vector<std::string> Registered;
	for (const FName& N : FModuleManager::Get().GetRegisteredModuleNames())
		if (N.ToString().StartsWith("TvTest")) Registered.push_back(N.ToString().ToStdString());
	// In file order; nothing is created before it is loaded.
	EXPECT_EQ(Registered, (std::vector<std::string>{"TvTestModuleA", "TvTestModuleB", "TvTestModuleC", "TvTestModuleKept",
	                                                  "TvTestPlainModule", "TvTestModuleA_Duplicate"}));
	EXPECT_TRUE(LoadedTestModules().empty());
	EXPECT_TRUE(Events().empty());
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded("TvTestModuleA"));
	EXPECT_EQ(FModuleManager::Get().GetModule("TvTestModuleA"), nullptr);
}

TEST_F(ModuleManagerTest, LoadCreatesOnceAndStartsOnce)
{
	FModuleManager& M = FModuleManager::Get();
	IModuleInterface* First = M.LoadModule("TvTestModuleA");
	ASSERT_NE(First, nullptr);
	EXPECT_NE(dynamic_cast<FTestModuleA*>(First), nullptr);
	EXPECT_EQ(M.LoadModule("TvTestModuleA"), First);
	EXPECT_EQ(M.GetModule("TvTestModuleA"), First);
	EXPECT_EQ(&M.LoadModuleChecked<FTestModuleA>("TvTestModuleA"), First);
	EXPECT_TRUE(M.IsModuleLoaded("TvTestModuleA"));
	// Several loads and lookups, yet one Create and one Startup: later calls hand back the
	// existing object.
	EXPECT_EQ(Events(), (std::vector<std::string>{"TvTestModuleA.Create", "TvTestModuleA.Startup"}));
}

TEST_F(ModuleManagerTest, NamesMustMatchExactly)
{
	FModuleManager& M = FModuleManager::Get();
	EXPECT_EQ(M.LoadModule("NoSuchModule"), nullptr);
	EXPECT_EQ(M.LoadModule(NAME_None), nullptr);
	// The engine's names ignore case; module lookup here does not.
	EXPECT_EQ(M.LoadModule("tvtestmodulea"), nullptr);
	EXPECT_EQ(M.LoadModule("TvTestModuleA "), nullptr);
	EXPECT_TRUE(Events().empty());
	// Loaded under its exact name so that the checks below fail on case alone, not because the
	// module is absent.
	ASSERT_NE(M.LoadModule("TvTestModuleA"), nullptr);
	EXPECT_FALSE(M.IsModuleLoaded("TVTESTMODULEA"));
	EXPECT_EQ(M.GetModule("tvTestModuleA"), nullptr);
	EXPECT_FALSE(M.UnloadModule("tvtestmodulea"));
	EXPECT_TRUE(M.IsModuleLoaded("TvTestModuleA"));
}

TEST_F(ModuleManagerTest, UnloadRunsTheHooksThenDestroys)
{
	FModuleManager& M = FModuleManager::Get();
	ASSERT_NE(M.LoadModule("TvTestModuleA"), nullptr);
	Events().clear();
	EXPECT_TRUE(M.UnloadModule("TvTestModuleA"));
	// Both hooks run while the object is still alive. After Destroy, a pointer kept from
	// LoadModule dangles.
	EXPECT_EQ(Events(), (std::vector<std::string>{"TvTestModuleA.PreUnload", "TvTestModuleA.Shutdown", "TvTestModuleA.Destroy"}));
	EXPECT_FALSE(M.IsModuleLoaded("TvTestModuleA"));
	EXPECT_FALSE(M.UnloadModule("TvTestModuleA"));

	// It can be loaded again: a new object, started again.
	Events().clear();
	ASSERT_NE(M.LoadModule("TvTestModuleA"), nullptr);
	EXPECT_EQ(Events(), (std::vector<std::string>{"TvTestModuleA.Create", "TvTestModuleA.Startup"}));
}

TEST_F(ModuleManagerTest, ShutdownGoesInReverseOrderOfFinishedStartUps)
{
	FModuleManager& M = FModuleManager::Get();
	ASSERT_NE(M.LoadModule("TvTestModuleA"), nullptr);
	auto* B = M.LoadModulePtr<FTestModuleB>("TvTestModuleB");
	ASSERT_NE(B, nullptr);
	EXPECT_EQ(B->Self, B); // asking for itself while starting gives the same object
	ASSERT_NE(M.LoadModule("TvTestModuleKept"), nullptr);
	// B is listed before C although C finished starting first, so this list does not show the
	// shutdown order.
	EXPECT_EQ(LoadedTestModules(), (std::vector<std::string>{"TvTestModuleA", "TvTestModuleB", "TvTestModuleC", "TvTestModuleKept"}));
	Events().clear();

	// Shutdown makes two passes: PreUnload on every module that takes part, then Shutdown and
	// Destroy one module at a time. In PreUnload a module can therefore still count on the others
	// being alive. Start-ups finished in the order A, C, B, which gives B, C, A here.
	M.UnloadModulesAtShutdown();
	// C finished starting before B (B loaded it), so B goes first. Kept opts out.
	EXPECT_EQ(Events(), (std::vector<std::string>{"TvTestModuleB.PreUnload", "TvTestModuleC.PreUnload", "TvTestModuleA.PreUnload",
	                                              "TvTestModuleB.Shutdown", "TvTestModuleB.Destroy", "TvTestModuleC.Shutdown",
	                                              "TvTestModuleC.Destroy", "TvTestModuleA.Shutdown", "TvTestModuleA.Destroy"}));
	EXPECT_EQ(LoadedTestModules(), (std::vector<std::string>{"TvTestModuleKept"}));
}

TEST_F(ModuleManagerTest, TheFirstRegistrantOfANameWins)
{
	FModuleManager& M = FModuleManager::Get();
	M.RegisterStaticallyLinkedModule(TEXT("TvTestModuleA"), [] { return static_cast<IModuleInterface*>(new FDefaultGameModuleImpl); });
	IModuleInterface* A = M.LoadModule("TvTestModuleA");
	ASSERT_NE(A, nullptr);
	// The cast would give null if the later registration had replaced the first, since that one
	// creates a plain default game module.
	EXPECT_NE(dynamic_cast<FTestModuleA*>(A), nullptr);
	// The duplicate macro above registered its own name, so it is a module of its own.
	IModuleInterface* Other = M.LoadModule("TvTestModuleA_Duplicate");
	ASSERT_NE(Other, nullptr);
	EXPECT_TRUE(Other->IsGameModule());
}

TEST_F(ModuleManagerTest, ACreationFunctionWithoutObjectLoadsNothing)
{
	FModuleManager& M = FModuleManager::Get();
	// This name lacks the TvTest prefix, so the list of registered names checked in the first test
	// stays the same even if that test runs after this one.
	M.RegisterStaticallyLinkedModule(TEXT("RuntimeNullModule"), [] { return static_cast<IModuleInterface*>(nullptr); });
	// The functions given for the empty and the null name would both create an object, so a null
	// from LoadModule("") comes from the name and not from a failed creation.
	M.RegisterStaticallyLinkedModule(TEXT(""), [] { return static_cast<IModuleInterface*>(new FDefaultModuleImpl); });
	M.RegisterStaticallyLinkedModule(nullptr, [] { return static_cast<IModuleInterface*>(new FDefaultModuleImpl); });
	EXPECT_EQ(M.LoadModule("RuntimeNullModule"), nullptr);
	// A failed creation must leave no entry behind that counts as loaded.
	EXPECT_FALSE(M.IsModuleLoaded("RuntimeNullModule"));
	EXPECT_EQ(M.LoadModule(""), nullptr);
}

TEST_F(ModuleManagerTest, DefaultModulesAnswerAsTheEngineExpects)
{
	FModuleManager& M = FModuleManager::Get();
	IModuleInterface* Plain = M.LoadModule("TvTestPlainModule");
	ASSERT_NE(Plain, nullptr);
	EXPECT_FALSE(Plain->IsGameModule());
	EXPECT_TRUE(Plain->SupportsDynamicReloading());
	EXPECT_TRUE(Plain->SupportsAutomaticShutdown());

	// Made directly on the stack, so the manager neither starts nor owns it; the answers come from
	// the class alone. It differs from the plain module only in IsGameModule.
	FDefaultGameModuleImpl Game;
	EXPECT_TRUE(Game.IsGameModule());
	EXPECT_TRUE(Game.SupportsDynamicReloading());
	EXPECT_TRUE(Game.SupportsAutomaticShutdown());
}
}
