/*
 * Answers asset look-ups by loading: a path becomes a string for StaticLoadObject, and an entry is
 * filled in only if an object comes back. The registry is owned by its module, so both static
 * getters ask the module manager for the module first; Get passes on a missing module as null,
 * while GetChecked relies on the checked load.
 */
#include "AssetRegistry/AssetRegistryModule.h"

#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"

namespace
{
const TCHAR* const AssetRegistryModuleName = TEXT("AssetRegistry");

class FAssetRegistryImpl : public IAssetRegistry
{
public:
	FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath, bool, bool) const override
	{
		if (!ObjectPath.IsValid()) return FAssetData();
		const FString Path = ObjectPath.ToString();
		// The loaded object is only a proof of existence; the entry keeps the path, and GetAsset
		// loads through it again.
		if (!StaticLoadObject(nullptr, nullptr, *Path)) return FAssetData();
		return FAssetData(ObjectPath);
	}
};
}

UObject* FAssetData::GetAsset() const
{
	if (!IsValid()) return nullptr;
	const FString Path = ObjectPath.ToString();
	return StaticLoadObject(nullptr, nullptr, *Path);
}

IAssetRegistry* IAssetRegistry::Get()
{
	FAssetRegistryModule* Module = FModuleManager::Get().LoadModulePtr<FAssetRegistryModule>(AssetRegistryModuleName);
	return Module ? &Module->Get() : nullptr;
}

IAssetRegistry& IAssetRegistry::GetChecked() { return FAssetRegistryModule::GetRegistry(); }

FAssetRegistryModule::FAssetRegistryModule() : Registry(std::make_unique<FAssetRegistryImpl>()) {}

FAssetRegistryModule::~FAssetRegistryModule() = default;

IAssetRegistry& FAssetRegistryModule::GetRegistry()
{
	return FModuleManager::Get().LoadModuleChecked<FAssetRegistryModule>(AssetRegistryModuleName).Get();
}

IMPLEMENT_MODULE(FAssetRegistryModule, AssetRegistry);
