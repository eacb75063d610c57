#pragma once
// What the asset registry knows of one asset.
#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"

class UObject;

struct FAssetData
{
	FAssetData() = default;
	explicit FAssetData(const FSoftObjectPath& InObjectPath)
		: PackageName(*InObjectPath.GetLongPackageName()), AssetName(*InObjectPath.GetAssetName()),
		  ObjectPath(InObjectPath)
	{
	}

	// "/Game/Folder/Asset"
	FName PackageName;
	// "Asset"
	FName AssetName;

	bool IsValid() const { return !AssetName.IsNone(); }
	FSoftObjectPath GetSoftObjectPath() const { return ObjectPath; }
	FString GetObjectPathString() const { return ObjectPath.ToString(); }
	// The asset, loaded when needed; null for an empty entry or an asset that no longer loads.
	UObject* GetAsset() const;

private:
	FSoftObjectPath ObjectPath;
};
