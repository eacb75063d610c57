#pragma once
// The font faces in use, opened once per file and face index for the life of the
// program, and the toolkit's own fonts from Debian's font packages:
//   default font     Noto Sans (fonts-noto-core)
//   CJK fallback     Noto Sans CJK (fonts-noto-cjk): the Japanese face, or the Simplified
//                    Chinese one while the current culture is Chinese
//   last fallback    DejaVu Sans (fonts-dejavu-core)
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

class FFontFace;
struct FSlateFontInfo;

class FFontFaceLibrary
{
public:
	static FFontFaceLibrary& Get();

	// The face, opened on first use; null when the file is missing or has no such face
	// (logged once per file and face).
	FFontFace* FindOrLoad(const FString& Filename, int32 FaceIndex);

	// The face a font description draws with: its asset's face, or the default font when
	// it has no asset, the asset names no face or the face cannot be opened.
	FFontFace* GetPrimaryFace(const FSlateFontInfo& Font);
	FFontFace* GetDefaultFace();
	FFontFace* GetCJKFace();
	FFontFace* GetLastResortFace();

	static const TCHAR* const DefaultFontFile;
	static const TCHAR* const CJKFontFile;
	static const int32 CJKJapaneseFaceIndex = 0;
	static const int32 CJKSimplifiedChineseFaceIndex = 2;
	static const TCHAR* const LastResortFontFile;

private:
	FFontFaceLibrary() = default;
	struct FImpl;
	FImpl& Impl();
};
