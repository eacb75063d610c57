#pragma once
// One face of one font file, opened twice: a FreeType face that HarfBuzz shapes with and
// measures from, and another that Cairo draws from. They are never shared: Cairo sets
// the size of the face it draws with, which would change later measurements.
//
// Metrics are in pixels for a given pixel size, computed from the face's design units in
// single precision (no hinting), so they are the same on every machine for one file.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <mutex>

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

class FFontFace
{
public:
	// Opens the face; IsValid is false when the file is missing or holds no such face.
	FFontFace(const FString& InFilename, int32 InFaceIndex);
	~FFontFace();
	FFontFace(const FFontFace&) = delete;
	FFontFace& operator=(const FFontFace&) = delete;

	bool IsValid() const { return HbFont != nullptr && CairoFace != nullptr; }
	const FString& GetFilename() const { return Filename; }
	int32 GetFaceIndex() const { return FaceIndex; }
	const FString& GetFamilyName() const { return FamilyName; }
	// Whether the face has a glyph of its own for the code point.
	bool HasGlyph(uint32 CodePoint) const;

	// Distance from the baseline up to the top of the line (positive).
	float GetAscender(float PixelSize) const { return Ascender * PixelSize / UnitsPerEm; }
	// Distance from the baseline down to the bottom of the line (negative).
	float GetDescender(float PixelSize) const { return Descender * PixelSize / UnitsPerEm; }
	// Ascender minus descender plus the line gap.
	float GetLineHeight(float PixelSize) const { return LineHeight * PixelSize / UnitsPerEm; }
	float GetUnitsPerEm() const { return UnitsPerEm; }

	// HarfBuzz font at the face's design size (positions in design units).
	hb_font_t* GetShapingFont() const { return HbFont; }
	// Shaping is not reentrant per face; callers hold this while shaping.
	std::mutex& GetShapingLock() const { return ShapingLock; }
	cairo_font_face_t* GetCairoFace() const { return CairoFace; }

private:
	FString Filename;
	int32 FaceIndex = 0;
	FString FamilyName;
	FT_Face ShapingFace = nullptr;
	FT_Face RasterFace = nullptr;
	hb_face_t* HbFace = nullptr;
	hb_font_t* HbFont = nullptr;
	cairo_font_face_t* CairoFace = nullptr;
	float UnitsPerEm = 1000.0f;
	float Ascender = 0.0f;
	float Descender = 0.0f;
	float LineHeight = 0.0f;
	mutable std::mutex ShapingLock;
};
