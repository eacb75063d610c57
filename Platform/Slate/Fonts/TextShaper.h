#pragma once
// Shapes lines of text with HarfBuzz.
//
// Each character is drawn from the first face along the fallback chain that has a glyph
// for it: the font's own face; for CJK characters the CJK face; then DejaVu Sans; then
// the CJK face for anything else. Spaces, combining marks and joiners stay with the face
// of the character before them. A character no face has is left out (no box is drawn).
//
// Runs of one face are shaped once and cached by font file, face index, pixel size,
// outline size and text (never by an object's address, which a new object may reuse).
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Fonts/ShapedText.h"
#include "Templates/SharedPointer.h"

#include <string_view>

struct FSlateFontInfo;

class FTextShaper
{
public:
	static FTextShaper& Get();

	// One line (line breaks are not interpreted). LayoutScale is pixels per layout unit.
	TSharedRef<const FShapedText> ShapeLine(std::string_view Utf8Text, const FSlateFontInfo& Font, float LayoutScale);

	// Pixel size of a font size in points at 96 dpi, at the layout scale.
	static float GetPixelSize(const FSlateFontInfo& Font, float LayoutScale);

	// Forgets every cached run (the next shaping of each run is cold).
	void FlushCache();
	int32 GetCachedRunCount() const;
	// Shapings of runs that were not cached (diagnostics).
	int64 GetRunShapingCount() const;

private:
	FTextShaper() = default;
	struct FImpl;
	FImpl& Impl() const;
};
