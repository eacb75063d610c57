/*
 * Keeps two lists: modules queued by registration and modules whose objects exist. Loading tries
 * the loaded list, then the queue, runs the creation function, records the object and only then
 * starts it. Queue entries stay after loading, so an unloaded module can be loaded again as a new
 * object. Unloading takes records off the loaded list before any hook runs, and the number given
 * when a start-up returns decides the order of shutdown. Nothing here locks.
 */
#include "Modules/ModuleManager.h"

#include <algorithm>

FModuleManager& FModuleManager::Get()
{
	static FModuleManager Manager;
	return Manager;
}

FModuleManager::~FModuleManager() = default;

void FModuleManager::RegisterStaticallyLinkedModule(const TCHAR* InModuleName, FInitializeStaticallyLinkedModule InInitializer)
{
	if (!InModuleName || !*InModuleName || !InInitializer) return;
	if (FindPending(FString(InModuleName))) return; // the first registrant of a name wins
	Pending.push_back(FPending{InModuleName, std::move(InInitializer)});
}

const FModuleManager::FPending* FModuleManager::FindPending(const FString& Name) const
{
	for (const FPending& Entry : Pending)
		if (Name.Equals(FString(Entry.Name), ESearchCase::CaseSensitive)) return &Entry;
	return nullptr;
}

const FModuleManager::FLoaded* FModuleManager::FindLoaded(const FString& Name) const
{
	for (const auto& Entry : Loaded)
		if (Name.Equals(Entry->Name, ESearchCase::CaseSensitive)) return Entry.get();
	return nullptr;
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	const FString Name = InModuleName.ToString();
	if (const FLoaded* Existing = FindLoaded(Name)) return Existing->Module.get();
	const FPending* Entry = FindPending(Name);
	if (!Entry) return nullptr;
	IModuleInterface* Module = Entry->Initializer();
	if (!Module) return nullptr;

	// Listed before its start-up runs, so that a start-up which asks for its own module
	// (directly or through another one) gets this object instead of a second one.
	auto Record = std::make_unique<FLoaded>();
	Record->Name = Name;
	Record->Module.reset(Module);
	Loaded.push_back(std::move(Record));
	Module->StartupModule();
	// Record was moved away and the start-up may have changed the list, so the entry is found
	// again by its object. Numbering after the return means that if A loads B while starting, B
	// gets 0 and A gets 1.
	for (const auto& L : Loaded)
		if (L->Module.get() == Module) L->StartupOrder = NextStartupOrder++;
	return Module;
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName) const
{
	const FLoaded* Entry = FindLoaded(InModuleName.ToString());
	return Entry ? Entry->Module.get() : nullptr;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const { return GetModule(InModuleName) != nullptr; }

bool FModuleManager::UnloadModule(const FName InModuleName)
{
	const FString Name = InModuleName.ToString();
	auto It = std::find_if(Loaded.begin(), Loaded.end(),
	                       [&Name](const auto& L) { return Name.Equals(L->Name, ESearchCase::CaseSensitive); });
	if (It == Loaded.end()) return false;
	// Off the list first: hooks that look the module up see it gone.
	std::unique_ptr<FLoaded> Record = std::move(*It);
	Loaded.erase(It);
	Record->Module->PreUnloadCallback();
	Record->Module->ShutdownModule();
	return true;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	// The records leave Loaded before the first hook, so hooks that look these modules up get
	// null, and hooks that change Loaded do not disturb the loops below.
	std::vector<std::unique_ptr<FLoaded>> Going;
	for (auto It = Loaded.begin(); It != Loaded.end();)
	{
		if ((*It)->Module->SupportsAutomaticShutdown())
		{
			Going.push_back(std::move(*It));
			It = Loaded.erase(It);
		}
		else
			++It;
	}
	// Highest number first. A module whose start-up has not returned still has -1 and so comes
	// last.
	std::stable_sort(Going.begin(), Going.end(),
	                 [](const auto& A, const auto& B) { return A->StartupOrder > B->StartupOrder; });
	for (const auto& Record : Going) Record->Module->PreUnloadCallback();
	for (auto& Record : Going)
	{
		Record->Module->ShutdownModule();
		// Destroying each object right after its own ShutdownModule means that modules later in
		// the list still exist while it shuts down.
		Record.reset();
	}
}

TArray<FName> FModuleManager::GetRegisteredModuleNames() const
{
	TArray<FName> Names;
	for (const FPending& Entry : Pending) Names.Add(FName(Entry.Name));
	return Names;
}

TArray<FName> FModuleManager::GetLoadedModuleNames() const
{
	TArray<FName> Names;
	for (const auto& Entry : Loaded) Names.Add(FName(Entry->Name));
	return Names;
}
