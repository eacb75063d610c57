/*
 * Keeps one FFontFace per file name and face index, and chooses the default, CJK and last-resort
 * faces from fixed paths. Each of these choices ends in FindOrLoad, which opens a face on its
 * first request and holds the lock while doing so. Entries are never removed, so the raw pointers
 * handed out stay good for the rest of the program.
 */
#include "Fonts/FontFaceLibrary.h"

#include "Fonts/FontFace.h"
#include "Fonts/FontLogs.h"
#include "Fonts/FontProviderInterface.h"
#include "Fonts/SlateFontInfo.h"
#include "Internationalization/Internationalization.h"
#include "UObject/Object.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

DEFINE_LOG_CATEGORY(LogSlateFonts);

const TCHAR* const FFontFaceLibrary::DefaultFontFile = TEXT("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
const TCHAR* const FFontFaceLibrary::CJKFontFile = TEXT("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
const TCHAR* const FFontFaceLibrary::LastResortFontFile = TEXT("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

struct FFontFaceLibrary::FImpl
{
	std::mutex Lock;
	// Null entries remember faces that could not be opened.
	std::map<std::pair<std::string, int32>, std::unique_ptr<FFontFace>> Faces;
};

FFontFaceLibrary& FFontFaceLibrary::Get()
{
	static FFontFaceLibrary* Library = new FFontFaceLibrary; // faces stay open until exit
	return *Library;
}

FFontFaceLibrary::FImpl& FFontFaceLibrary::Impl()
{
	static FImpl* I = new FImpl;
	return *I;
}

FFontFace* FFontFaceLibrary::FindOrLoad(const FString& Filename, int32 FaceIndex)
{
	if (Filename.IsEmpty() || FaceIndex < 0) return nullptr;
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	// The file name is used as given: two spellings of one path open two faces.
	const auto Key = std::make_pair(Filename.ToStdString(), FaceIndex);
	auto It = I.Faces.find(Key);
	if (It != I.Faces.end()) return It->second.get();
	auto Face = std::make_unique<FFontFace>(Filename, FaceIndex);
	if (!Face->IsValid())
	{
		UE_LOG(LogSlateFonts, Error, "Cannot open face %d of the font file %s", FaceIndex, *Filename);
		// The empty pointer is still stored below, so the next request returns null without
		// opening the file or logging again.
		Face.reset();
	}
	// Taken before the move, which leaves Face empty.
	FFontFace* Result = Face.get();
	I.Faces.emplace(Key, std::move(Face));
	return Result;
}

FFontFace* FFontFaceLibrary::GetDefaultFace()
{
	if (FFontFace* Face = FindOrLoad(DefaultFontFile, 0)) return Face;
	return GetLastResortFace();
}

FFontFace* FFontFaceLibrary::GetCJKFace()
{
	const FString Culture = FInternationalization::Get().GetCurrentCulture()->GetName();
	// Read on each call, so a culture change takes effect at the next lookup. Every name that
	// starts with "zh" gets the Simplified Chinese face.
	const bool bChinese = Culture.StartsWith("zh", ESearchCase::IgnoreCase);
	return FindOrLoad(CJKFontFile, bChinese ? CJKSimplifiedChineseFaceIndex : CJKJapaneseFaceIndex);
}

FFontFace* FFontFaceLibrary::GetLastResortFace() { return FindOrLoad(LastResortFontFile, 0); }

FFontFace* FFontFaceLibrary::GetPrimaryFace(const FSlateFontInfo& Font)
{
	if (const UObject* Object = Font.FontObject.Get())
	{
		// The asset is held as a plain UObject, so the cast finds out whether it can name a font
		// file; if not, the default face is used.
		if (const IFontProviderInterface* Provider = dynamic_cast<const IFontProviderInterface*>(Object))
		{
			FString File;
			int32 Index = 0;
			if (Provider->GetFontFace(File, Index))
				if (FFontFace* Face = FindOrLoad(File, Index)) return Face;
		}
	}
	return GetDefaultFace();
}
