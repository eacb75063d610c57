#pragma once
// Small helpers over UTF-8 text and Unicode code points.
#include "CoreTypes.h"

#include <string_view>

namespace TvText
{
// The code point at Pos (advancing Pos past it); a malformed sequence reads as U+FFFD
// and advances one byte.
uint32 DecodeUtf8(std::string_view Text, size_t& Pos);
// Han, kana, Hangul, Bopomofo and the CJK symbol and full-width forms.
bool IsCJKCodePoint(uint32 CodePoint);
}
