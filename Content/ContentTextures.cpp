/*
 * Maps an object path to a PNG file under the content folder and turns that file into a one-mip
 * texture. LoadTexture relies on GetTextureFile to reject unsuitable paths, so the disk is touched
 * only for names made of plain parts. A missing file gives null quietly, while an unreadable one
 * is also logged.
 */
#include "ContentTextures.h"

#include "Engine/Texture2D.h"
#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/UObjectGlobals.h"

#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogContentTextures, Log, All);

namespace
{
const TCHAR* const GameRoot = TEXT("/Game/");

bool IsPlainPart(const FString& Part)
{
	if (Part.IsEmpty() || Part == TEXT(".") || Part == TEXT("..")) return false;
	for (int32 i = 0; i < Part.Len(); ++i)
	{
		const TCHAR C = Part[i];
		const bool bPlain = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' ||
		                    C == '-';
		if (!bPlain) return false;
	}
	return true;
}
}

FString FContentTextures::GetTextureFile(const FString& ContentDir, const FString& ObjectPath)
{
	const FSoftObjectPath Path(ObjectPath);
	const FString Package = Path.GetLongPackageName();
	const FString AssetName = Path.GetAssetName();
	if (!Package.StartsWith(GameRoot, ESearchCase::CaseSensitive)) return FString();
	const FString Relative = Package.Mid(FString(GameRoot).Len());
	TArray<FString> Parts;
	// Empty parts are kept (the false), so a doubled slash reaches IsPlainPart and is refused
	// instead of being dropped.
	Relative.ParseIntoArray(Parts, TEXT("/"), false);
	// "/Game/UI/Logo.Logo" gives the parts "UI" and "Logo", and the last equals the asset name.
	// "/Game/UI/Logo.Other" stops here.
	if (Parts.IsEmpty() || !Parts.Last().Equals(AssetName, ESearchCase::CaseSensitive)) return FString();
	for (const FString& Part : Parts)
		if (!IsPlainPart(Part)) return FString();
	return ContentDir / Relative + TEXT(".png");
}

UTexture2D* FContentTextures::LoadTexture(const FString& ContentDir, const FString& ObjectPath)
{
	const FString File = GetTextureFile(ContentDir, ObjectPath);
	if (File.IsEmpty() || !FPaths::FileExists(File)) return nullptr;
	TArray<uint8> Bytes;
	int32 Width = 0;
	int32 Height = 0;
	TArray<FColor> Colors;
	if (!FFileHelper::LoadFileToArray(Bytes, *File) || !FImageUtils::PNGDecompressImageArray(Bytes, Width, Height, Colors))
	{
		UE_LOG(LogContentTextures, Error, TEXT("%s: not a readable PNG image; the texture %s does not load"), *File,
		       *ObjectPath);
		return nullptr;
	}
	UTexture2D* Texture =
		UTexture2D::CreateTransient(Width, Height, PF_B8G8R8A8, FName(*FSoftObjectPath(ObjectPath).GetAssetName()));
	if (!Texture) return nullptr;
	// FColor is laid out B, G, R, A: the texel order of PF_B8G8R8A8.
	static_assert(sizeof(FColor) == 4);
	FByteBulkData& Bulk = Texture->GetPlatformData()->Mips[0].BulkData;
	// Copies four bytes a pixel, which is why the size of FColor is asserted above.
	std::memcpy(Bulk.Lock(LOCK_READ_WRITE), Colors.GetData(), static_cast<size_t>(Colors.Num()) * 4);
	Bulk.Unlock();
	// Comes after the unlock, so the render resource is made from the finished texels.
	Texture->UpdateResource();
	return Texture;
}
