#pragma once
// Where the rasteriser gets the texels of a brush's resource object (a texture or a
// render target). The render layer registers the readers; the toolkit itself knows no
// texture types.
#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Math/Color.h"
#include "Templates/Function.h"
#include "UObject/NameTypes.h"

class UObject;

struct FSlateTexturePixels
{
	int32 Width = 0;
	int32 Height = 0;
	// sRGB-encoded colours with straight (not premultiplied) alpha, row after row.
	TArray<FColor> Pixels;
};

class FSlateTextureSources
{
public:
	// Answers true with the texels when it can read the object; readers are asked in the
	// order they were registered. A reader registered again under the same name replaces
	// the old one.
	using FReader = TFunction<bool(const UObject* Resource, FSlateTexturePixels& Out)>;
	static void Register(FName Name, FReader Reader);
	static void Unregister(FName Name);
	static bool Read(const UObject* Resource, FSlateTexturePixels& Out);
};
