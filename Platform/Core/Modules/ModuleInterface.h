#pragma once
#include "CoreTypes.h"

// What a module answers the module manager. Every hook does nothing by default.
class IModuleInterface
{
public:
	virtual ~IModuleInterface() = default;

	// Run once, right after the manager creates the module object.
	virtual void StartupModule() {}
	// Run before ShutdownModule when the module is unloaded.
	virtual void PreUnloadCallback() {}
	// Belongs to reloading a module, which this build does not do: never called here.
	virtual void PostLoadCallback() {}
	// Run once before the module object is destroyed.
	virtual void ShutdownModule() {}

	virtual bool SupportsDynamicReloading() { return true; }
	// Whether UnloadModulesAtShutdown takes this module down.
	virtual bool SupportsAutomaticShutdown() { return true; }
	virtual bool IsGameModule() const { return false; }
};
