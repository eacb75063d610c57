/*
 * Turns one line of UTF-8 text into placed glyphs. ShapeLine picks a face for each character,
 * joins neighbours with the same face into spans, gets each span's glyphs from FImpl::Shape and
 * sets them one after another along the baseline. Shape answers from a cache shared by all callers
 * and runs HarfBuzz only for runs it doesn't find. Lock guards that cache, and each face's shaping
 * lock guards its HarfBuzz font.
 */
#include "Fonts/TextShaper.h"

#include "Fonts/FontFace.h"
#include "Fonts/FontFaceLibrary.h"
#include "Fonts/FontLogs.h"
#include "Fonts/SlateFontInfo.h"
#include "Fonts/TextCodePoints.h"
#include "Internationalization/Internationalization.h"
#include "Math/UnrealMathUtility.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <unicode/uchar.h>

namespace
{
// Cached runs beyond this many are all dropped at once; menus use a few hundred.
constexpr size_t MaxCachedRuns = 16384;

// Holds positions from the run's own start, so one entry serves the run wherever it stands in a
// line.
struct FCachedRun
{
	std::vector<FShapedGlyph> Glyphs; // X and Cluster relative to the run
	float Advance = 0.0f;
};

enum class EFallbackRole
{
	// Spaces, marks and joiners: taken by the face before them when it has them.
	FollowsPrevious,
	Ordinary,
	// Not drawn at all (control characters).
	Dropped,
};

// Control characters are tested first because tab and line feed also count as white space; they
// are dropped, not given a space's advance.
EFallbackRole RoleOf(uint32 CodePoint)
{
	const int8_t Type = u_charType(static_cast<UChar32>(CodePoint));
	if (Type == U_CONTROL_CHAR) return EFallbackRole::Dropped;
	if (Type == U_NON_SPACING_MARK || Type == U_ENCLOSING_MARK || Type == U_COMBINING_SPACING_MARK ||
	    Type == U_FORMAT_CHAR || u_isUWhiteSpace(static_cast<UChar32>(CodePoint)))
		return EFallbackRole::FollowsPrevious;
	return EFallbackRole::Ordinary;
}

// Bytes Begin up to, but not including, End of the line, all drawn by one face.
struct FRunSpan
{
	FFontFace* Face = nullptr;
	size_t Begin = 0;
	size_t End = 0;
};
}

struct FTextShaper::FImpl
{
	mutable std::mutex Lock;
	// Shared pointers let a caller keep reading a run after the cache has been cleared.
	std::unordered_map<std::string, std::shared_ptr<const FCachedRun>> Runs;
	std::atomic<int64> Shapings{0};

	std::shared_ptr<const FCachedRun> Shape(FFontFace* Face, std::string_view Run, float PixelSize, int32 OutlineSize,
	                                        const FString& Language)
	{
		std::string Key;
		Key.reserve(Face->GetFilename().Len() + Run.size() + Language.Len() + 32);
		Key += Face->GetFilename().ToStdString();
		Key += '\n';
		Key += std::to_string(Face->GetFaceIndex());
		Key += '\n';
		uint32 SizeBits = 0;
		// The exact bits of the size go into the key, so two sizes that would print alike still
		// get separate entries.
		std::memcpy(&SizeBits, &PixelSize, sizeof(SizeBits));
		Key += std::to_string(SizeBits);
		Key += '\n';
		Key += std::to_string(OutlineSize);
		Key += '\n';
		Key += Language.ToStdString();
		Key += '\n';
		// The text comes last, so line breaks inside it can't be taken for the separators of the
		// other fields.
		Key += Run;
		{
			// Lock is let go before shaping, so other threads can still find their runs meanwhile.
			// Two threads may then shape the same run.
			std::lock_guard<std::mutex> Guard(Lock);
			auto It = Runs.find(Key);
			if (It != Runs.end()) return It->second;
		}

		auto Result = std::make_shared<FCachedRun>();
		{
			std::lock_guard<std::mutex> FaceGuard(Face->GetShapingLock());
			hb_buffer_t* Buffer = hb_buffer_create();
			// Adding the text as UTF-8 makes HarfBuzz's cluster values byte offsets into Run.
			hb_buffer_add_utf8(Buffer, Run.data(), static_cast<int>(Run.size()), 0, static_cast<int>(Run.size()));
			hb_buffer_guess_segment_properties(Buffer);
			// Replaces the guessed language with the culture's. A font may pick other glyph forms
			// by language, which is why the key holds it too.
			if (!Language.IsEmpty()) hb_buffer_set_language(Buffer, hb_language_from_string(*Language, -1));
			hb_shape(Face->GetShapingFont(), Buffer, nullptr, 0);
			unsigned int Count = 0;
			const hb_glyph_info_t* Infos = hb_buffer_get_glyph_infos(Buffer, &Count);
			const hb_glyph_position_t* Positions = hb_buffer_get_glyph_positions(Buffer, &Count);
			// At 16 pixels and 1000 units per em, an advance of 600 units becomes 9.6 pixels.
			const float UnitsToPixels = PixelSize / Face->GetUnitsPerEm();
			float Pen = 0.0f;
			Result->Glyphs.reserve(Count);
			for (unsigned int i = 0; i < Count; ++i)
			{
				FShapedGlyph G;
				G.Face = Face;
				G.GlyphIndex = Infos[i].codepoint;
				G.X = Pen + static_cast<float>(Positions[i].x_offset) * UnitsToPixels;
				// HarfBuzz's Y grows upwards, the shaped text's downwards.
				G.Y = -static_cast<float>(Positions[i].y_offset) * UnitsToPixels;
				G.Advance = static_cast<float>(Positions[i].x_advance) * UnitsToPixels;
				G.Cluster = static_cast<int32>(Infos[i].cluster);
				Pen += G.Advance;
				Result->Glyphs.push_back(G);
			}
			Result->Advance = Pen;
			hb_buffer_destroy(Buffer);
		}
		++Shapings;

		std::lock_guard<std::mutex> Guard(Lock);
		if (Runs.size() >= MaxCachedRuns) Runs.clear();
		// If another thread stored the same key first, its run is kept and returned, and this one
		// is discarded.
		return Runs.emplace(std::move(Key), std::move(Result)).first->second;
	}
};

FTextShaper& FTextShaper::Get()
{
	static FTextShaper* Shaper = new FTextShaper;
	return *Shaper;
}

FTextShaper::FImpl& FTextShaper::Impl() const
{
	static FImpl* I = new FImpl;
	return *I;
}

float FTextShaper::GetPixelSize(const FSlateFontInfo& Font, float LayoutScale)
{
	// 24 points at scale 1 are 32 pixels, and at scale 1.5 they are 48.
	return Font.Size * 96.0f / 72.0f * LayoutScale;
}

TSharedRef<const FShapedText> FTextShaper::ShapeLine(std::string_view Text, const FSlateFontInfo& Font, float LayoutScale)
{
	auto Out = MakeShared<FShapedText>();
	FShapedText& S = *Out;
	// The measured sizes divide by the scale, so zero or a negative one is replaced by 1.
	S.LayoutScale = LayoutScale > 0.0f ? LayoutScale : 1.0f;
	S.PixelSize = GetPixelSize(Font, S.LayoutScale);
	S.OutlinePixels = static_cast<float>(FMath::Max(Font.OutlineSettings.OutlineSize, 0)) * S.LayoutScale;
	FFontFaceLibrary& Library = FFontFaceLibrary::Get();
	FFontFace* Primary = Library.GetPrimaryFace(Font);
	// Written as a negation so that a NaN size is caught as well. The line returned has no glyphs
	// and no height of its own.
	if (!Primary || !(S.PixelSize > 0.0f)) return Out;
	S.Ascender = Primary->GetAscender(S.PixelSize);
	S.Descender = Primary->GetDescender(S.PixelSize);
	S.LineHeight = Primary->GetLineHeight(S.PixelSize);
	// The metrics are already set, so an empty line keeps the font's height; FSlateFontMeasure
	// relies on this.
	if (Text.empty()) return Out;

	// Which face draws each character, as runs of one face.
	std::vector<FRunSpan> Spans;
	FFontFace* CJK = nullptr;
	FFontFace* LastResort = nullptr;
	// Separate flags, because null is a valid result of the lookup and must not cause another one
	// for each character.
	bool bLookedUpCJK = false, bLookedUpLastResort = false;
	auto CJKFace = [&]
	{
		if (!bLookedUpCJK) CJK = Library.GetCJKFace(), bLookedUpCJK = true;
		return CJK;
	};
	auto LastResortFace = [&]
	{
		if (!bLookedUpLastResort) LastResort = Library.GetLastResortFace(), bLookedUpLastResort = true;
		return LastResort;
	};
	size_t Pos = 0;
	while (Pos < Text.size())
	{
		const size_t Begin = Pos;
		const uint32 CodePoint = TvText::DecodeUtf8(Text, Pos);
		const EFallbackRole Role = RoleOf(CodePoint);
		FFontFace* Face = nullptr;
		if (Role == EFallbackRole::Dropped)
		{
			Face = nullptr;
		}
		else if (Role == EFallbackRole::FollowsPrevious && !Spans.empty() && Spans.back().Face &&
		         Spans.back().End == Begin && Spans.back().Face->HasGlyph(CodePoint))
		{
			Face = Spans.back().Face;
		}
		else if (Primary->HasGlyph(CodePoint))
		{
			Face = Primary;
		}
		else
		{
			const bool bCJK = TvText::IsCJKCodePoint(CodePoint);
			// Both faces are tried either way; only the order depends on the character.
			FFontFace* Chain[2] = {bCJK ? CJKFace() : LastResortFace(), bCJK ? LastResortFace() : CJKFace()};
			for (FFontFace* Candidate : Chain)
				if (Candidate && Candidate->HasGlyph(CodePoint))
				{
					Face = Candidate;
					break;
				}
			if (!Face && Role == EFallbackRole::FollowsPrevious) Face = Primary; // a space the faces lack still advances
			if (!Face) UE_LOG(LogSlateFonts, Verbose, "No font has a glyph for U+%04X; it is left out", CodePoint);
		}
		// A skipped character leaves a gap in the bytes, so the next one starts a new span even in
		// the same face: "a", tab, "b" gives the spans 0 to 1 and 2 to 3.
		if (!Face) continue;
		if (!Spans.empty() && Spans.back().Face == Face && Spans.back().End == Begin)
			Spans.back().End = Pos;
		else
			Spans.push_back(FRunSpan{Face, Begin, Pos});
	}

	const FString Language = FInternationalization::Get().GetCurrentCulture()->GetName();
	float Pen = 0.0f;
	for (const FRunSpan& Span : Spans)
	{
		const std::string_view Run = Text.substr(Span.Begin, Span.End - Span.Begin);
		const std::shared_ptr<const FCachedRun> Shaped =
			Impl().Shape(Span.Face, Run, S.PixelSize, Font.OutlineSettings.OutlineSize, Language);
		for (const FShapedGlyph& G : Shaped->Glyphs)
		{
			// A copy, since the cached run is shared. In a span that starts at byte 3 with the pen
			// at 20, a glyph at X 1 and cluster 0 moves to X 21 and cluster 3.
			FShapedGlyph Placed = G;
			Placed.X += Pen;
			Placed.Cluster += static_cast<int32>(Span.Begin);
			S.Glyphs.Add(Placed);
		}
		Pen += Shaped->Advance;
	}
	S.Width = Pen;
	return Out;
}

void FTextShaper::FlushCache()
{
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	I.Runs.clear();
}

int32 FTextShaper::GetCachedRunCount() const
{
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	return static_cast<int32>(I.Runs.size());
}

int64 FTextShaper::GetRunShapingCount() const { return Impl().Shapings.load(); }
