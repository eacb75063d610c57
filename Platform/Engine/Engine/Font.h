#pragma once
// A font asset: it names a font file (a face of a Debian font package) and the face in it.
// Text drawn with the asset shapes and renders from that file; the asset object itself is
// never what text caches are keyed by.
#include "CoreMinimal.h"
#include "Fonts/FontProviderInterface.h"
#include "UObject/Object.h"
#include "Font.generated.h"

UCLASS()
class UFont : public UObject, public IFontProviderInterface
{
	GENERATED_BODY()

public:
	// Absolute path of the font file.
	UPROPERTY()
	FString FontFilename;

	// Face within the file (collections such as .ttc hold several).
	UPROPERTY()
	int32 FaceIndex = 0;

	// The Debian package that installs the file, named in diagnostics.
	UPROPERTY()
	FString FontPackage;

	// False when no file is named or it does not exist.
	bool GetFontFace(FString& OutFilename, int32& OutFaceIndex) const override;

	// A font asset for the face, or null with an error logged (naming the file and its
	// package) when the file is missing.
	static UFont* CreateFontAsset(const FString& Filename, int32 InFaceIndex, const FString& Package,
	                              UObject* Outer = nullptr, FName Name = NAME_None);
};
