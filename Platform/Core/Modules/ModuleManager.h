#pragma once
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Misc/App.h"
#include "Modules/ModuleInterface.h"
#include "Templates/Function.h"
#include "UObject/NameTypes.h"

#include <memory>
#include <vector>

class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	bool IsGameModule() const override { return true; }
};

using FInitializeStaticallyLinkedModule = TFunction<IModuleInterface*()>;

// The registry of the modules linked into the program.
//
// Modules announce themselves from static initialisers (FStaticallyLinkedModuleRegistrant);
// the manager is made on its first use, so that works whatever order the initialisers run
// in. Loading a module by name creates its object through the queued creation function
// and runs StartupModule once; the manager owns the object until the module is unloaded.
//
// Names match exactly, letter case included: the engine's names would also find
// "tessarvane" for "Tessarvane", but our modules are always asked for by their exact
// names, and a misspelt name should not load anything. When two registrants use the
// same name the first one registered is kept.
//
// Game thread only, like the engine's module loading.
class FModuleManager
{
public:
	static FModuleManager& Get();

	// Queues a module for loading by name. The name text must live for the whole program
	// (a literal); its engine name is made only when the module is listed or loaded.
	void RegisterStaticallyLinkedModule(const TCHAR* InModuleName, FInitializeStaticallyLinkedModule InInitializer);

	// The loaded module, loading it first when needed; null for a name that nothing
	// registered or whose creation function gave no object.
	IModuleInterface* LoadModule(const FName InModuleName);
	template <typename ModuleType>
	ModuleType* LoadModulePtr(const FName InModuleName)
	{
		return static_cast<ModuleType*>(LoadModule(InModuleName));
	}
	template <typename ModuleType>
	ModuleType& LoadModuleChecked(const FName InModuleName)
	{
		IModuleInterface* Module = LoadModule(InModuleName);
		check(Module);
		return *static_cast<ModuleType*>(Module);
	}

	// The loaded module or null; never loads.
	IModuleInterface* GetModule(const FName InModuleName) const;
	bool IsModuleLoaded(const FName InModuleName) const;

	// PreUnloadCallback, ShutdownModule, then the object is destroyed. False when the
	// module was not loaded.
	bool UnloadModule(const FName InModuleName);
	// Takes down every loaded module that supports automatic shutdown, in the reverse
	// order in which their start-ups finished (a module that loads another during its
	// start-up is shut down before it): first all their PreUnloadCallbacks, then each
	// ShutdownModule followed by the object's destruction.
	void UnloadModulesAtShutdown();

	// Names of the queued modules in registration order, and of the loaded ones in
	// loading order, for the host to list.
	TArray<FName> GetRegisteredModuleNames() const;
	TArray<FName> GetLoadedModuleNames() const;

	// Modules still loaded at exit are destroyed without their hooks.
	~FModuleManager();

private:
	FModuleManager() = default;

	struct FPending
	{
		const TCHAR* Name;
		FInitializeStaticallyLinkedModule Initializer;
	};
	struct FLoaded
	{
		FString Name;
		std::unique_ptr<IModuleInterface> Module;
		int64 StartupOrder = -1; // set once StartupModule has returned
	};

	const FPending* FindPending(const FString& Name) const;
	const FLoaded* FindLoaded(const FString& Name) const;

	std::vector<FPending> Pending;
	std::vector<std::unique_ptr<FLoaded>> Loaded;
	int64 NextStartupOrder = 0;
};

// One static instance per module queues it during static initialisation.
template <typename ModuleClass>
class FStaticallyLinkedModuleRegistrant
{
public:
	explicit FStaticallyLinkedModuleRegistrant(const TCHAR* InModuleName)
	{
		FModuleManager::Get().RegisterStaticallyLinkedModule(InModuleName, &FStaticallyLinkedModuleRegistrant::InitializeModule);
	}

	static IModuleInterface* InitializeModule() { return new ModuleClass(); }
};

// The module name is written as a bare word, as in the engine. Each macro also defines
// an empty function named after the module that a program can call to make sure the
// module's file is linked in.
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                                          \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName)); \
	extern "C" void IMPLEMENT_MODULE_##ModuleName() {}

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

// The primary game module also defines the project name (see Misc/App.h).
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName)                                   \
	TCHAR GInternalProjectName[64] = TEXT(GameName);                                                            \
	IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName)
