/*
 * Creates font assets for files that exist on disk and hands their file name and face index to
 * whoever draws text.
 */
#include "Engine/Font.h"

#include "Engine/EngineLogs.h"
#include "Misc/Paths.h"
#include "UObject/UObjectGlobals.h"

bool UFont::GetFontFace(FString& OutFilename, int32& OutFaceIndex) const
{
	// Checked on each call, since the file can disappear after the asset was made; on failure both
	// outputs stay untouched.
	if (FontFilename.IsEmpty() || !FPaths::FileExists(FontFilename)) return false;
	OutFilename = FontFilename;
	OutFaceIndex = FaceIndex;
	return true;
}

UFont* UFont::CreateFontAsset(const FString& Filename, int32 InFaceIndex, const FString& Package, UObject* Outer, FName Name)
{
	if (Filename.IsEmpty() || !FPaths::FileExists(Filename))
	{
		UE_LOG(LogEngine, Error, "Font file %s is missing (install the Debian package %s)", *Filename,
		       Package.IsEmpty() ? "that ships it" : *Package);
		return nullptr;
	}
	UFont* Font = NewObject<UFont>(Outer, UFont::StaticClass(), Name);
	Font->FontFilename = Filename;
	Font->FaceIndex = InFaceIndex;
	Font->FontPackage = Package;
	return Font;
}
