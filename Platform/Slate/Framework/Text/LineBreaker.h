#pragma once
// Where a line of text may be broken, by ICU's line break rules for the current culture
// (spaces in Latin text, between most characters in Japanese and Chinese).
#include "Containers/Array.h"
#include "CoreTypes.h"

#include <string_view>

namespace TvText
{
// Byte offsets after which the line may end, ascending; the text's length is the last.
TArray<int32> FindLineBreaks(std::string_view Utf8Text);
}
