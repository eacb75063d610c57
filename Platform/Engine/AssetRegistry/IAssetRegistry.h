#pragma once
// The asset registry: asset look-ups by object path.
//
// The content's assets are made by its loaders on first request, so there is no index
// apart from them: looking an asset up asks the loaders, which makes the asset (a second
// look-up or GetAsset finds the same object).
#include "AssetRegistry/AssetData.h"
#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"

class IAssetRegistry
{
public:
	virtual ~IAssetRegistry() = default;

	// The registry of the loaded "AssetRegistry" module (loading it first).
	static IAssetRegistry* Get();
	static IAssetRegistry& GetChecked();

	// The asset at the path; an empty entry (IsValid false) when there is none. The two
	// flags are the engine's and change nothing here: every asset is on disk and none is
	// filtered.
	virtual FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath, bool bIncludeOnlyOnDiskAssets = false,
	                                        bool bSkipARFilteredAssets = true) const = 0;
};
