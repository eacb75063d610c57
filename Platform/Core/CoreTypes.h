#pragma once
// Basic integer and character types with the engine's names.
// Text is UTF-8 throughout: TCHAR is char and TEXT() leaves its literal alone.

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;
using PTRINT = std::intptr_t;
using UPTRINT = std::uintptr_t;

using TCHAR = char;
using ANSICHAR = char;
using WIDECHAR = char16_t;
using UTF8CHAR = char;

#ifndef TEXT
#define TEXT(x) x
#endif

enum { INDEX_NONE = -1 };

#define FORCEINLINE inline
#define FORCENOINLINE __attribute__((noinline))
#define UE_ARRAY_COUNT(a) (sizeof(a) / sizeof((a)[0]))

#ifndef check
#include <cassert>
#define check(expr) assert(expr)
#define checkf(expr, ...) assert(expr)
#define ensure(expr) (static_cast<bool>(expr))
#define verify(expr) ((void)(expr))
#define checkNoEntry() assert(false)
#endif

// Build configuration: development builds show diagnostics, shipping builds none.
#ifndef TESSARVANE_SHIPPING
#define TESSARVANE_SHIPPING 0
#endif
#ifndef UE_BUILD_SHIPPING
#define UE_BUILD_SHIPPING TESSARVANE_SHIPPING
#endif
