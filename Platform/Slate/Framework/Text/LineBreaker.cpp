/*
 * Finds the byte offsets at which a line of UTF-8 text may end, using ICU line break iterators.
 * Iterators are cached by locale in one shared table behind a mutex, and each call lends one its
 * text, collects the offsets and detaches the text again. If ICU fails to open, the text counts as
 * a single unbreakable piece.
 */
#include "Framework/Text/LineBreaker.h"

#include "Internationalization/Internationalization.h"

#include <map>
#include <mutex>
#include <string>

#include <unicode/ubrk.h>
#include <unicode/utext.h>

namespace
{
// Opening an iterator loads ICU's rules; one per culture is kept.
struct FBreakIterators
{
	std::mutex Lock;
	std::map<std::string, UBreakIterator*> ByLocale;
};

FBreakIterators& Iterators()
{
	// Allocated once and not deleted, so no destructor runs at exit while another static might
	// still ask for line breaks.
	static FBreakIterators* I = new FBreakIterators;
	return *I;
}
}

namespace TvText
{
TArray<int32> FindLineBreaks(std::string_view Text)
{
	TArray<int32> Breaks;
	if (Text.empty()) return Breaks;
	std::string Locale = FInternationalization::Get().GetCurrentCulture()->GetName().ToStdString();
	// ICU locale names use underscores, so "ja-JP" becomes "ja_JP"; the result is also the cache
	// key.
	for (char& C : Locale)
		if (C == '-') C = '_';

	FBreakIterators& I = Iterators();
	// Held to the end of the function, because a cached iterator carries its text and position and
	// can serve one caller at a time.
	std::lock_guard<std::mutex> Guard(I.Lock);
	UErrorCode Status = U_ZERO_ERROR;
	// A reference into the map, so the assignment below fills the cache. A failed open leaves null
	// there, and the next call for this locale tries again.
	UBreakIterator*& Iterator = I.ByLocale[Locale];
	if (!Iterator)
	{
		Iterator = ubrk_open(UBRK_LINE, Locale.c_str(), nullptr, 0, &Status);
		if (U_FAILURE(Status)) Iterator = nullptr;
	}
	UText* Source = nullptr;
	if (Iterator)
	{
		Status = U_ZERO_ERROR;
		// Over UTF-8 the iterator reports byte offsets, so "ab cd" gives 3 and 5.
		Source = utext_openUTF8(nullptr, Text.data(), static_cast<int64_t>(Text.size()), &Status);
		if (U_SUCCESS(Status)) ubrk_setUText(Iterator, Source, &Status);
	}
	if (Iterator && Source && U_SUCCESS(Status))
	{
		ubrk_first(Iterator);
		for (int32 B = ubrk_next(Iterator); B != UBRK_DONE; B = ubrk_next(Iterator)) Breaks.Add(B);
		// The iterator must not point into the text after this call.
		UErrorCode Ignore = U_ZERO_ERROR;
		ubrk_setText(Iterator, nullptr, 0, &Ignore);
	}
	if (Source) utext_close(Source);
	// Guarantees the final offset without adding it twice when ICU has already reported the end.
	if (Breaks.IsEmpty() || Breaks.Last() != static_cast<int32>(Text.size())) Breaks.Add(static_cast<int32>(Text.size()));
	return Breaks;
}
}
