#pragma once
// The module "AssetRegistry", which owns the registry.
#include "AssetRegistry/IAssetRegistry.h"
#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

#include <memory>

class FAssetRegistryModule : public IModuleInterface
{
public:
	FAssetRegistryModule();
	~FAssetRegistryModule() override;

	IAssetRegistry& Get() const { return *Registry; }
	// The registry of the module, loading the module when needed.
	static IAssetRegistry& GetRegistry();

private:
	std::unique_ptr<IAssetRegistry> Registry;
};
