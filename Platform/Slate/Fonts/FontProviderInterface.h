#pragma once
// What a font asset tells the text system: which font file and which face in it. Font
// assets of the engine implement it; the text system never keys anything by the asset.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

class IFontProviderInterface
{
public:
	virtual ~IFontProviderInterface() = default;
	// False when the asset names no usable face (the text then uses the default font).
	virtual bool GetFontFace(FString& OutFilename, int32& OutFaceIndex) const = 0;
};
