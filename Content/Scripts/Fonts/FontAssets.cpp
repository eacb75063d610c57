// The menu fonts: font assets naming faces of Debian's font packages. Trirong is not
// packaged; Noto Serif stands in for it (see Content/README.md).
#include "ContentScripts.h"
#include "Engine/Font.h"

namespace
{
struct FFontRecord
{
	const TCHAR* AssetPath;
	const TCHAR* Filename;
	int32 FaceIndex;
	const TCHAR* Package;
};

const FFontRecord FontRecords[] = {
	{TEXT("/Game/UI/DoviUI/NotoSansJP-Regular_Font.NotoSansJP-Regular_Font"),
	 TEXT("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"), 0, TEXT("fonts-noto-cjk")},
	{TEXT("/Game/UI/DoviUI/NotoSansSC-VariableFont_wght_Font.NotoSansSC-VariableFont_wght_Font"),
	 TEXT("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"), 2, TEXT("fonts-noto-cjk")},
	{TEXT("/Game/UI/DoviUI/NotoSans-Regular_Font.NotoSans-Regular_Font"),
	 TEXT("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"), 0, TEXT("fonts-noto-core")},
	{TEXT("/Game/UI/DoviUI/Trirong-Regular_Font.Trirong-Regular_Font"),
	 TEXT("/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf"), 0, TEXT("fonts-noto-core")},
};
}

TV_CONTENT_SCRIPTS(FontAssets)
{
	for (const FFontRecord& Record : FontRecords)
	{
		// Made when first loaded; a missing file logs an error and loads as null, and the
		// next load tries again.
		FContentAssets::RegisterFactory(Record.AssetPath, [Record]() -> UObject*
		                                { return UFont::CreateFontAsset(Record.Filename, Record.FaceIndex, Record.Package); });
	}
}
