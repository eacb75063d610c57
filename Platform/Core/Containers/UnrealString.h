/*
 * Declares a string class that wraps one std::string, together with the C-string helpers,
 * character tests and narrowing conversion that support it. Lengths and indices count bytes, not
 * characters, so slicing can cut through a multi-byte UTF-8 sequence. Short operations are inline
 * here and mostly forward to std::string or to the clamped slicing calls. The comparison operators
 * and the hash share the same ASCII case folding, which lets the string serve as a key in hashed
 * and ordered containers.
 */
#pragma once
#include "Containers/Array.h"
#include "CoreTypes.h"
#include <string>
#include <string_view>

namespace ESearchCase
{
enum Type
{
	CaseSensitive,
	// Folds only A to Z; other bytes still have to match exactly.
	IgnoreCase,
};
}

namespace ESearchDir
{
enum Type
{
	FromStart,
	// Scans from the right, so the last occurrence is found first.
	FromEnd,
};
}

// Engine string: UTF-8 inside. Equality, ordering and hashing ignore ASCII letter case,
// as the engine's defaults do; Equals(..., CaseSensitive) compares exactly.
class FString
{
public:
	FString() = default;
	// Null becomes an empty string, so the overloads that build an FString from a pointer accept
	// null.
	FString(const TCHAR* Str) : Data(Str ? Str : "") {}
	// Copies exactly Count bytes, so Str needs no terminator. Count must not be negative: the cast
	// would turn it into a huge size.
	FString(const TCHAR* Str, int32 Count) : Data(Str, static_cast<size_t>(Count)) {}
	FString(std::string Str) : Data(std::move(Str)) {}
	FString(std::string_view Str) : Data(Str) {}
	explicit FString(int32 Count, TCHAR Fill) : Data(static_cast<size_t>(Count), Fill) {}

	// The pointer belongs to this string and may dangle after any change to it or once it is
	// destroyed. This is the form to pass for %s in Printf.
	const TCHAR* operator*() const { return Data.c_str(); }
	const std::string& ToStdString() const { return Data; }
	// Hands out the string itself, so edits take effect directly; its size excludes the
	// terminator.
	std::string& GetCharArray() { return Data; }

	// Counts bytes: a two-byte UTF-8 letter adds 2.
	int32 Len() const { return static_cast<int32>(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	// Also asks for the memory to be given back, whereas Reset keeps the capacity for refilling.
	void Empty() { Data.clear(); Data.shrink_to_fit(); }
	void Reset() { Data.clear(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
	// Does no bounds check; use IsValidIndex first when the index is not known to be in range.
	TCHAR& operator[](int32 Index) { return Data[static_cast<size_t>(Index)]; }
	const TCHAR& operator[](int32 Index) const { return Data[static_cast<size_t>(Index)]; }

	FString& Append(const FString& Other) { Data += Other.Data; return *this; }
	// Appends straight from the pointer, which must not be null, unlike in the constructor.
	FString& Append(const TCHAR* Other) { Data += Other; return *this; }
	FString& AppendChar(TCHAR C) { Data += C; return *this; }
	FString& operator+=(const FString& Other) { Data += Other.Data; return *this; }
	FString& operator+=(const TCHAR* Other) { Data += Other; return *this; }
	FString& operator+=(TCHAR C) { Data += C; return *this; }
	friend FString operator+(const FString& A, const FString& B) { return FString(A.Data + B.Data); }
	friend FString operator+(const FString& A, const TCHAR* B) { return FString(A.Data + B); }
	friend FString operator+(const TCHAR* A, const FString& B) { return FString(A + B.Data); }
	// Path join: one "/" between the parts unless the left part already ends in one.
	friend FString operator/(const FString& A, const FString& B);
	friend FString operator/(const FString& A, const TCHAR* B) { return A / FString(B); }
	// The joined string is built in full before the assignment, so joining a string to itself
	// works.
	FString& operator/=(const FString& B) { *this = *this / B; return *this; }

	// The default here is case-sensitive while operator== ignores case: "Abc" == "abc" holds, yet
	// Equals with its default answers false.
	bool Equals(const FString& Other, ESearchCase::Type Case = ESearchCase::CaseSensitive) const;
	int32 Compare(const FString& Other, ESearchCase::Type Case = ESearchCase::CaseSensitive) const;
	friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	friend bool operator==(const FString& A, const TCHAR* B) { return A.Equals(FString(B), ESearchCase::IgnoreCase); }
	friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
	friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
	// Folds case just as operator== does, so two strings that are equal are never ordered before
	// one another in sorted containers.
	friend bool operator<(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }

	// An empty Sub is never contained, because Find answers INDEX_NONE for it.
	bool Contains(const FString& Sub, ESearchCase::Type Case = ESearchCase::IgnoreCase,
	              ESearchDir::Type Dir = ESearchDir::FromStart) const
	{
		return Find(Sub, Case, Dir) != INDEX_NONE;
	}
	bool StartsWith(const FString& Prefix, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
	// StartPosition is the first index tried when searching forwards, and the limit that a match
	// must end by when searching from the end. INDEX_NONE covers the whole string in both
	// directions.
	int32 Find(const FString& Sub, ESearchCase::Type Case = ESearchCase::IgnoreCase,
	           ESearchDir::Type Dir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	bool FindChar(TCHAR C, int32& OutIndex) const;
	bool FindLastChar(TCHAR C, int32& OutIndex) const;

	FString Left(int32 Count) const;
	FString Right(int32 Count) const;
	// The default Count means everything from Start onwards; the implementation clamps it to the
	// length.
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
	// "hello" with Count 2 becomes Left(3), "hel". A Count above the length goes negative and is
	// clamped to an empty result.
	FString LeftChop(int32 Count) const { return Left(Len() - Count); }
	// Drops Count bytes from the front: "hello" with 2 gives "llo".
	FString RightChop(int32 Count) const { return Mid(Count); }
	FString ToLower() const;
	FString ToUpper() const;
	void ToLowerInline() { *this = ToLower(); }
	void ToUpperInline() { *this = ToUpper(); }
	bool RemoveFromStart(const FString& Prefix, ESearchCase::Type Case = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type Case = ESearchCase::IgnoreCase);
	// Returns a changed copy; ReplaceInline edits in place and returns the number of replacements.
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type Case = ESearchCase::IgnoreCase);
	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const;
	void TrimStartAndEndInline() { *this = TrimStartAndEnd(); }
	bool Split(const FString& Delim, FString* LeftS, FString* RightS, ESearchCase::Type Case = ESearchCase::IgnoreCase,
	           ESearchDir::Type Dir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& Out, const TCHAR* Delim, bool bCullEmpty = true) const;
	// Index may equal the length, which appends; beyond that std::string throws std::out_of_range.
	void InsertAt(int32 Index, const FString& S) { Data.insert(static_cast<size_t>(Index), S.Data); }
	// Index must not exceed the length, or std::string throws; a Count that runs past the end
	// stops there.
	void RemoveAt(int32 Index, int32 Count = 1) { Data.erase(static_cast<size_t>(Index), static_cast<size_t>(Count)); }

	// Optional sign, then digits with at most one '.'; not empty. A lone sign counts as numeric.
	bool IsNumeric() const;

	// The attribute makes the compiler check arguments against the format. Its positions are 1 and
	// 2 because a static method has no hidden this argument.
	static FString Printf(const TCHAR* Fmt, ...) __attribute__((format(printf, 1, 2)));
	// "%f" with trailing zeros dropped, keeping at least InMinFractionalDigits.
	static FString SanitizeFloat(double Value, int32 InMinFractionalDigits = 1);
	static FString FromInt(int32 Value) { return FString(std::to_string(Value)); }
	static FString Chr(TCHAR C) { return FString(std::string(1, C)); }
	static FString Join(const TArray<FString>& Parts, const TCHAR* Separator);

private:
	std::string Data;
};

uint32 GetTypeHash(const FString& S);

namespace std
{
template <>
struct hash<FString>
{
	// Pairs with std::equal_to, which uses the case-ignoring operator==, so std::unordered_map
	// treats "Key" and "key" as one key.
	size_t operator()(const FString& S) const { return GetTypeHash(S); }
};
}

inline FString LexToString(int32 V) { return FString::FromInt(V); }
// Identity overload, so generic code can call LexToString on a value that is already a string.
inline FString LexToString(const FString& V) { return V; }

// C-string helpers with the engine's names.
struct FCString
{
	static int32 Atoi(const TCHAR* Str);
	static int64 Atoi64(const TCHAR* Str);
	static float Atof(const TCHAR* Str);
	static double Atod(const TCHAR* Str);
	static int32 Strlen(const TCHAR* Str);
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static bool IsNumeric(const TCHAR* Str);
};
using FCStringAnsi = FCString;

// ASCII-only and independent of the locale. Bytes from 0x80 up pass through the case conversions
// unchanged, so UTF-8 sequences survive them intact.
struct FChar
{
	static bool IsDigit(TCHAR C) { return C >= '0' && C <= '9'; }
	static bool IsAlpha(TCHAR C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
	static bool IsWhitespace(TCHAR C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f'; }
	static TCHAR ToLower(TCHAR C) { return (C >= 'A' && C <= 'Z') ? static_cast<TCHAR>(C - 'A' + 'a') : C; }
	static TCHAR ToUpper(TCHAR C) { return (C >= 'a' && C <= 'z') ? static_cast<TCHAR>(C - 'a' + 'A') : C; }
};

// Text to 8-bit text as the engine narrows it: ASCII keeps its bytes and every other
// character becomes '?'.
class FTCHARToANSI
{
public:
	explicit FTCHARToANSI(const TCHAR* Str);
	// Valid only while this object lives, since it points into Converted.
	const ANSICHAR* Get() const { return Converted.c_str(); }
	// Can be shorter than the source in bytes, because a multi-byte sequence shrinks to one '?'.
	int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
	std::string Converted;
};
// The converter is a temporary destroyed at the end of the full expression. Use the pointer within
// that call; storing it leaves it dangling.
#define TCHAR_TO_ANSI(Str) (FTCHARToANSI(Str).Get())
// This and the next two macros pass the pointer through, since TCHAR is char and already holds
// UTF-8.
#define ANSI_TO_TCHAR(Str) (Str)
#define TCHAR_TO_UTF8(Str) (Str)
#define UTF8_TO_TCHAR(Str) (Str)
// To does not affect the result, which is narrowed to ASCII whatever type is named. The returned
// object owns the text, so keep it alive while using Get.
template <typename To>
inline FTCHARToANSI StringCast(const TCHAR* Str) { return FTCHARToANSI(Str); }
