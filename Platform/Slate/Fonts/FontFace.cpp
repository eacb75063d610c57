/*
 * Opens one face of a font file twice through FreeType, then builds the HarfBuzz font on the first
 * handle and the Cairo face on the second. The constructor returns at the first step that fails,
 * which leaves HbFont or CairoFace null for IsValid to report, and the destructor releases
 * whatever had been made by then. Opening and closing go through one process-wide lock, while
 * glyph lookups take the face's own ShapingLock.
 */
#include "Fonts/FontFace.h"

#include "Fonts/FontLogs.h"

#include <hb-ft.h>
#include <hb-ot.h>

namespace
{
// FreeType's library object is not safe for opening and closing faces from several
// threads at once; faces themselves are used under their own locks.
std::mutex& LibraryLock()
{
	static std::mutex* Lock = new std::mutex;
	return *Lock;
}

FT_Library Library()
{
	// Runs once, on first use. A failed start is kept as null, so later faces fail at once without
	// another try.
	static FT_Library Lib = []
	{
		FT_Library L = nullptr;
		if (FT_Init_FreeType(&L) != 0) L = nullptr;
		return L;
	}();
	return Lib;
}
}

FFontFace::FFontFace(const FString& InFilename, int32 InFaceIndex) : Filename(InFilename), FaceIndex(InFaceIndex)
{
	std::lock_guard<std::mutex> Guard(LibraryLock());
	FT_Library Lib = Library();
	if (!Lib) return;
	if (FT_New_Face(Lib, *Filename, FaceIndex, &ShapingFace) != 0)
	{
		ShapingFace = nullptr;
		return;
	}
	if (FT_New_Face(Lib, *Filename, FaceIndex, &RasterFace) != 0)
	{
		RasterFace = nullptr;
		return;
	}
	// Refuses bitmap-only faces and keeps a zero out of UnitsPerEm, which the metric getters
	// divide by.
	if (!FT_IS_SCALABLE(ShapingFace) || ShapingFace->units_per_EM == 0) return;
	FamilyName = ShapingFace->family_name ? FString(ShapingFace->family_name) : FString();
	UnitsPerEm = static_cast<float>(ShapingFace->units_per_EM);
	Ascender = static_cast<float>(ShapingFace->ascender);
	Descender = static_cast<float>(ShapingFace->descender);
	// FreeType's height is ascender - descender + line gap.
	LineHeight = static_cast<float>(ShapingFace->height);
	if (LineHeight <= 0.0f) LineHeight = Ascender - Descender;

	HbFace = hb_ft_face_create_referenced(ShapingFace);
	hb_font_t* Font = hb_font_create(HbFace);
	hb_ot_font_set_funcs(Font);
	// With the scale equal to the em size, HarfBuzz answers in design units, which the shaper
	// turns into pixels itself.
	hb_font_set_scale(Font, static_cast<int>(ShapingFace->units_per_EM), static_cast<int>(ShapingFace->units_per_EM));
	hb_font_make_immutable(Font);
	HbFont = Font;

	CairoFace = cairo_ft_font_face_create_for_ft_face(RasterFace, FT_LOAD_NO_HINTING);
	if (cairo_font_face_status(CairoFace) != CAIRO_STATUS_SUCCESS)
	{
		cairo_font_face_destroy(CairoFace);
		CairoFace = nullptr;
	}
}

FFontFace::~FFontFace()
{
	// The Cairo and HarfBuzz objects use the FreeType faces, so they go first.
	if (CairoFace) cairo_font_face_destroy(CairoFace);
	if (HbFont) hb_font_destroy(HbFont);
	if (HbFace) hb_face_destroy(HbFace);
	std::lock_guard<std::mutex> Guard(LibraryLock());
	if (RasterFace) FT_Done_Face(RasterFace);
	if (ShapingFace) FT_Done_Face(ShapingFace);
}

bool FFontFace::HasGlyph(uint32 CodePoint) const
{
	if (!HbFont) return false;
	std::lock_guard<std::mutex> Guard(ShapingLock);
	hb_codepoint_t Glyph = 0;
	// Glyph 0 is the font's "missing glyph" box and doesn't count.
	return hb_font_get_nominal_glyph(HbFont, CodePoint, &Glyph) && Glyph != 0;
}
