#pragma once
// Texture assets: "/Game/Folder/Name.Name" is the PNG file "<ContentDir>/Folder/Name.png".
#include "CoreMinimal.h"

class UTexture2D;

class FContentTextures
{
public:
	// The file that holds the asset at an object path; empty for a path that names no
	// texture file (not under "/Game/", a package that is not its asset's name, or a part
	// that is empty, "." or "..", or has characters other than letters, digits, "_" and "-").
	static FString GetTextureFile(const FString& ContentDir, const FString& ObjectPath);
	// A UTexture2D (PF_B8G8R8A8, one mip, its render resource made) named after the asset;
	// null when there is no such file, or when the file is no readable PNG (logged).
	static UTexture2D* LoadTexture(const FString& ContentDir, const FString& ObjectPath);
};
