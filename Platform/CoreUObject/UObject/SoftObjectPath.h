#pragma once
// The path of an object that may not be loaded: "/Game/Folder/Asset.Asset", the package
// name, a dot and the asset's name.
#include "CoreMinimal.h"

struct FSoftObjectPath
{
	FSoftObjectPath() = default;
	FSoftObjectPath(const FString& Path) : PathString(Path) {}
	FSoftObjectPath(const TCHAR* Path) : PathString(Path ? FString(Path) : FString()) {}

	const FString& ToString() const { return PathString; }
	bool IsNull() const { return PathString.IsEmpty(); }
	// A package name starting with "/" and an asset name after the dot.
	bool IsValid() const { return PathString.StartsWith(TEXT("/")) && !GetAssetName().IsEmpty(); }
	// "/Game/Folder/Asset"
	FString GetLongPackageName() const
	{
		const int32 Dot = AssetDot();
		return Dot == INDEX_NONE ? PathString : PathString.Left(Dot);
	}
	// "Asset"; empty without a dot after the last "/".
	FString GetAssetName() const
	{
		const int32 Dot = AssetDot();
		return Dot == INDEX_NONE ? FString() : PathString.Mid(Dot + 1);
	}

	friend bool operator==(const FSoftObjectPath& A, const FSoftObjectPath& B) { return A.PathString == B.PathString; }

private:
	int32 AssetDot() const
	{
		int32 Slash = INDEX_NONE;
		int32 Dot = INDEX_NONE;
		PathString.FindLastChar(TEXT('/'), Slash);
		PathString.FindLastChar(TEXT('.'), Dot);
		return Dot > Slash ? Dot : INDEX_NONE;
	}

	FString PathString;
};
