/*
 * Decodes UTF-8 one code point at a time and tells CJK code points by fixed ranges.
 */
#include "Fonts/TextCodePoints.h"

namespace TvText
{
// Pos must be below Text.size(), as the first byte is read without a check. Every path advances
// Pos, so a loop over the text ends.
uint32 DecodeUtf8(std::string_view Text, size_t& Pos)
{
	const auto Byte = [&](size_t i) { return static_cast<uint8>(Text[i]); };
	const uint8 B0 = Byte(Pos);
	int Length = 0;
	uint32 CodePoint = 0;
	if (B0 < 0x80) Length = 1, CodePoint = B0;
	else if ((B0 & 0xE0) == 0xC0) Length = 2, CodePoint = B0 & 0x1F;
	else if ((B0 & 0xF0) == 0xE0) Length = 3, CodePoint = B0 & 0x0F;
	else if ((B0 & 0xF8) == 0xF0) Length = 4, CodePoint = B0 & 0x07;
	else
	{
		++Pos;
		return 0xFFFD;
	}
	if (Pos + Length > Text.size())
	{
		++Pos;
		return 0xFFFD;
	}
	for (int i = 1; i < Length; ++i)
	{
		const uint8 B = Byte(Pos + i);
		if ((B & 0xC0) != 0x80)
		{
			++Pos;
			return 0xFFFD;
		}
		// For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
		CodePoint = (CodePoint << 6) | (B & 0x3F);
	}
	static const uint32 Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
	// Rejects overlong forms (C0 80 would give 0, below 0x80), surrogates and values past
	// Unicode's end.
	if (CodePoint < Smallest[Length] || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
	{
		++Pos;
		return 0xFFFD;
	}
	Pos += Length;
	return CodePoint;
}

bool IsCJKCodePoint(uint32 C)
{
	return (C >= 0x1100 && C <= 0x11FF) || (C >= 0x2E80 && C <= 0x2FDF) || (C >= 0x2FF0 && C <= 0x9FFF) ||
	       (C >= 0xA960 && C <= 0xA97F) || (C >= 0xAC00 && C <= 0xD7AF) || (C >= 0xF900 && C <= 0xFAFF) ||
	       (C >= 0xFE30 && C <= 0xFE4F) || (C >= 0xFF00 && C <= 0xFFEF) || (C >= 0x20000 && C <= 0x3134F);
}
}
