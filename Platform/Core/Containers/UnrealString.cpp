/*
 * Implements byte-level searching, slicing, editing, parsing and formatting for the string class,
 * plus the C-string helpers and the narrowing to ASCII. Comparisons and substring searches that
 * take a case option mostly funnel through RangeEq, which folds ASCII letters only, so multi-byte
 * UTF-8 text is matched byte for byte. Slicing calls clamp their arguments instead of failing, and
 * searches report a miss as INDEX_NONE. The Remove, Split and Replace operations are built on
 * those searches and slices, so a change to how an empty pattern or a boundary is treated reaches
 * them too.
 */
#include "Containers/UnrealString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
bool CharEq(char A, char B, ESearchCase::Type Case)
{
	return Case == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
}

// Compares Sub with the part of S that begins at Pos. An empty Sub matches at any Pos up to the
// end, so callers that want an empty pattern to fail must test for it themselves.
bool RangeEq(const std::string& S, size_t Pos, const std::string& Sub, ESearchCase::Type Case)
{
	// Must precede the loop, which indexes S without a check of its own.
	if (Pos + Sub.size() > S.size()) return false;
	for (size_t i = 0; i < Sub.size(); ++i)
		if (!CharEq(S[Pos + i], Sub[i], Case)) return false;
	return true;
}
}

FString operator/(const FString& A, const FString& B)
{
	std::string Out = A.Data;
	// A backslash on the left also counts as a separator, so "a\" joined with "b" gives "a\b" and
	// no slash is added.
	const bool bLeftEndsInSeparator = !Out.empty() && (Out.back() == '/' || Out.back() == '\\');
	// An empty left part adds no slash, which keeps a relative right part relative. An empty right
	// part still gets one: "a" joined with "" gives "a/".
	if (!Out.empty() && !bLeftEndsInSeparator && (B.Data.empty() || B.Data.front() != '/')) Out += '/';
	Out += B.Data;
	return FString(std::move(Out));
}

bool FString::Equals(const FString& Other, ESearchCase::Type Case) const
{
	// RangeEq alone would accept Other as a mere prefix of Data; equal lengths make it a
	// whole-string test.
	if (Data.size() != Other.Data.size()) return false;
	return RangeEq(Data, 0, Other.Data, Case);
}

int32 FString::Compare(const FString& Other, ESearchCase::Type Case) const
{
	const size_t N = std::min(Data.size(), Other.Data.size());
	for (size_t i = 0; i < N; ++i)
	{
		// Bytes are compared unsigned so that UTF-8 bytes from 0x80 up sort after ASCII even where
		// char is signed.
		unsigned char A = static_cast<unsigned char>(Data[i]);
		unsigned char B = static_cast<unsigned char>(Other.Data[i]);
		if (Case == ESearchCase::IgnoreCase)
		{
			A = static_cast<unsigned char>(FChar::ToLower(static_cast<char>(A)));
			B = static_cast<unsigned char>(FChar::ToLower(static_cast<char>(B)));
		}
		if (A != B) return A < B ? -1 : 1;
	}
	// Reached when the shared length is identical, so the shorter string sorts first: "abc"
	// against "abcd" gives -1.
	if (Data.size() == Other.Data.size()) return 0;
	return Data.size() < Other.Data.size() ? -1 : 1;
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type Case) const
{
	// An empty prefix answers false here, although RangeEq would accept it; RemoveFromStart
	// therefore reports false for it as well.
	return !Prefix.IsEmpty() && RangeEq(Data, 0, Prefix.Data, Case);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type Case) const
{
	// The length test has to come before the subtraction, which is unsigned and would wrap for a
	// suffix longer than the string.
	return !Suffix.IsEmpty() && Suffix.Data.size() <= Data.size() &&
	       RangeEq(Data, Data.size() - Suffix.Data.size(), Suffix.Data, Case);
}

int32 FString::Find(const FString& Sub, ESearchCase::Type Case, ESearchDir::Type Dir, int32 StartPosition) const
{
	if (Sub.IsEmpty()) return INDEX_NONE;
	if (Sub.Data.size() > Data.size()) return INDEX_NONE;
	// Last index at which Sub still fits. It cannot be negative because longer patterns have
	// already returned.
	const int32 Last = Len() - Sub.Len();
	if (Dir == ESearchDir::FromStart)
	{
		const int32 Start = StartPosition == INDEX_NONE ? 0 : std::max(0, StartPosition);
		for (int32 i = Start; i <= Last; ++i)
			if (RangeEq(Data, static_cast<size_t>(i), Sub.Data, Case)) return i;
	}
	else
	{
		// Searching backwards, StartPosition is the end limit of the match, not its first index.
		// In "a/b/c", "/" is found at 3 by default; with StartPosition 3 the scan starts at min(4,
		// 3 - 1) = 2 and finds 1.
		int32 Start = StartPosition == INDEX_NONE ? Last : std::min(Last, StartPosition - Sub.Len());
		for (int32 i = Start; i >= 0; --i)
			if (RangeEq(Data, static_cast<size_t>(i), Sub.Data, Case)) return i;
	}
	return INDEX_NONE;
}

// Matches the exact byte with no case folding, and sets OutIndex to INDEX_NONE on a miss.
bool FString::FindChar(TCHAR C, int32& OutIndex) const
{
	const auto P = Data.find(C);
	OutIndex = P == std::string::npos ? INDEX_NONE : static_cast<int32>(P);
	return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR C, int32& OutIndex) const
{
	const auto P = Data.rfind(C);
	OutIndex = P == std::string::npos ? INDEX_NONE : static_cast<int32>(P);
	return OutIndex != INDEX_NONE;
}

FString FString::Left(int32 Count) const
{
	Count = std::clamp(Count, 0, Len());
	return FString(Data.substr(0, static_cast<size_t>(Count)));
}

FString FString::Right(int32 Count) const
{
	Count = std::clamp(Count, 0, Len());
	return FString(Data.substr(Data.size() - static_cast<size_t>(Count)));
}

FString FString::Mid(int32 Start, int32 Count) const
{
	Start = std::clamp(Start, 0, Len());
	// Widened to 64 bits because the default Count is the largest int32 and would overflow once
	// Start is added. For "hello", Mid(2) clamps the end to 5 and returns "llo".
	const int64 End = std::clamp<int64>(static_cast<int64>(Start) + std::max(Count, 0), Start, Len());
	return FString(Data.substr(static_cast<size_t>(Start), static_cast<size_t>(End - Start)));
}

FString FString::ToLower() const
{
	std::string Out = Data;
	for (char& C : Out) C = FChar::ToLower(C);
	return FString(std::move(Out));
}

FString FString::ToUpper() const
{
	std::string Out = Data;
	for (char& C : Out) C = FChar::ToUpper(C);
	return FString(std::move(Out));
}

bool FString::RemoveFromStart(const FString& Prefix, ESearchCase::Type Case)
{
	if (!StartsWith(Prefix, Case)) return false;
	Data.erase(0, Prefix.Data.size());
	return true;
}

bool FString::RemoveFromEnd(const FString& Suffix, ESearchCase::Type Case)
{
	if (!EndsWith(Suffix, Case)) return false;
	// EndsWith has proved that the suffix fits, so this subtraction cannot wrap.
	Data.erase(Data.size() - Suffix.Data.size());
	return true;
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type Case) const
{
	FString Copy = *this;
	Copy.ReplaceInline(From, To, Case);
	return Copy;
}

// Builds the result in one left-to-right pass and returns the number of replacements. Inserted
// text is not scanned again, so To may contain From. Replacing "aa" with "b" in "aaa" gives "ba"
// and a count of 1. A null or empty From changes nothing; a null To deletes the matches.
int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type Case)
{
	const std::string F(From ? From : ""), T(To ? To : "");
	if (F.empty()) return 0;
	std::string Out;
	int32 Count = 0;
	size_t i = 0;
	while (i < Data.size())
	{
		if (RangeEq(Data, i, F, Case))
		{
			Out += T;
			i += F.size();
			++Count;
		}
		else
		{
			Out += Data[i++];
		}
	}
	Data = std::move(Out);
	return Count;
}

FString FString::TrimStart() const
{
	size_t i = 0;
	while (i < Data.size() && FChar::IsWhitespace(Data[i])) ++i;
	// For text that is all whitespace, i equals the size, and substr at that position yields an
	// empty string.
	return FString(Data.substr(i));
}

FString FString::TrimEnd() const
{
	size_t n = Data.size();
	while (n > 0 && FChar::IsWhitespace(Data[n - 1])) --n;
	return FString(Data.substr(0, n));
}

FString FString::TrimStartAndEnd() const { return TrimStart().TrimEnd(); }

bool FString::Split(const FString& Delim, FString* LeftS, FString* RightS, ESearchCase::Type Case,
                    ESearchDir::Type Dir) const
{
	// On "a=b=c" with "=", FromStart cuts at 1 into "a" and "b=c", while FromEnd cuts at 3 into
	// "a=b" and "c". A miss leaves both outputs untouched, and either output may be null.
	const int32 At = Find(Delim, Case, Dir);
	if (At == INDEX_NONE) return false;
	if (LeftS) *LeftS = Left(At);
	if (RightS) *RightS = Mid(At + Delim.Len());
	return true;
}

// Replaces the contents of Out and returns the piece count. The delimiter is matched
// case-sensitively. "a,,b" split on "," gives two pieces when culling and three otherwise.
int32 FString::ParseIntoArray(TArray<FString>& Out, const TCHAR* Delim, bool bCullEmpty) const
{
	Out.Reset();
	const std::string D(Delim ? Delim : "");
	if (D.empty())
	{
		// With no delimiter the whole string is the single piece, still subject to culling.
		if (!Data.empty() || !bCullEmpty) Out.Add(*this);
		return Out.Num();
	}
	size_t Start = 0;
	while (true)
	{
		const size_t At = Data.find(D, Start);
		const std::string Piece = Data.substr(Start, At == std::string::npos ? std::string::npos : At - Start);
		if (!Piece.empty() || !bCullEmpty) Out.Add(FString(Piece));
		// The test follows the Add so that the text after the last delimiter is kept as a piece.
		if (At == std::string::npos) break;
		Start = At + D.size();
	}
	return Out.Num();
}

// The emptiness test is needed because FCString::IsNumeric answers true for text with no
// characters.
bool FString::IsNumeric() const { return !IsEmpty() && FCString::IsNumeric(**this); }

FString FString::Printf(const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	va_list Copy;
	// The measuring call consumes its argument list, so it works on a copy and leaves Args for the
	// writing call.
	va_copy(Copy, Args);
	const int Needed = std::vsnprintf(nullptr, 0, Fmt, Copy);
	va_end(Copy);
	std::string Out;
	if (Needed > 0)
	{
		// One extra byte gives vsnprintf room for its terminator; the second resize removes it
		// from the length.
		Out.resize(static_cast<size_t>(Needed) + 1);
		std::vsnprintf(Out.data(), Out.size(), Fmt, Args);
		Out.resize(static_cast<size_t>(Needed));
	}
	va_end(Args);
	return FString(std::move(Out));
}

FString FString::SanitizeFloat(double Value, int32 InMinFractionalDigits)
{
	std::string Out = Printf("%f", Value).ToStdString();
	const size_t Dot = Out.find('.');
	if (Dot == std::string::npos)
	{
		// inf / nan print without a point.
		return FString(Out);
	}
	// Strips zeros from the right but stops at the required digits. 1.5 prints as "1.500000" and
	// becomes "1.5"; 2 becomes "2.0" with a minimum of 1, and "2." with 0, where the bare point is
	// then dropped.
	size_t Keep = Out.size();
	while (Keep > Dot + 1 + static_cast<size_t>(std::max(InMinFractionalDigits, 0)) && Out[Keep - 1] == '0') --Keep;
	Out.resize(Keep);
	if (InMinFractionalDigits == 0 && !Out.empty() && Out.back() == '.') Out.pop_back();
	return FString(Out);
}

FString FString::Join(const TArray<FString>& Parts, const TCHAR* Separator)
{
	std::string Out;
	for (int32 i = 0; i < Parts.Num(); ++i)
	{
		if (i) Out += Separator;
		Out += Parts[i].ToStdString();
	}
	return FString(std::move(Out));
}

// 32-bit FNV-1a over lower-cased bytes. The folding must stay in step with operator==, or strings
// that compare equal would land in different hash buckets.
uint32 GetTypeHash(const FString& S)
{
	uint32 H = 2166136261u;
	for (char C : S.ToStdString())
	{
		H ^= static_cast<unsigned char>(FChar::ToLower(C));
		H *= 16777619u;
	}
	return H;
}

// These parsers stop at the first character that does not fit the number, so "12ab" reads as 12;
// null or text without a number gives 0.
int32 FCString::Atoi(const TCHAR* Str) { return Str ? static_cast<int32>(std::strtol(Str, nullptr, 10)) : 0; }
int64 FCString::Atoi64(const TCHAR* Str) { return Str ? static_cast<int64>(std::strtoll(Str, nullptr, 10)) : 0; }
float FCString::Atof(const TCHAR* Str) { return Str ? std::strtof(Str, nullptr) : 0.0f; }
double FCString::Atod(const TCHAR* Str) { return Str ? std::strtod(Str, nullptr) : 0.0; }
int32 FCString::Strlen(const TCHAR* Str) { return Str ? static_cast<int32>(std::strlen(Str)) : 0; }
// Both pointers must be non-null. Stricmp goes through FString, which reads null as empty.
int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B) { return std::strcmp(A, B); }
int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B) { return FString(A).Compare(FString(B), ESearchCase::IgnoreCase); }

bool FCString::IsNumeric(const TCHAR* Str)
{
	if (!Str) return false;
	if (*Str == '-' || *Str == '+') ++Str;
	bool bHasDot = false;
	for (; *Str; ++Str)
	{
		if (*Str == '.')
		{
			if (bHasDot) return false;
			bHasDot = true;
		}
		else if (!FChar::IsDigit(*Str))
		{
			return false;
		}
	}
	return true;
}

FTCHARToANSI::FTCHARToANSI(const TCHAR* Str)
{
	if (!Str) return;
	// Read as unsigned so that the range tests on lead bytes hold even where char is signed.
	for (const unsigned char* P = reinterpret_cast<const unsigned char*>(Str); *P;)
	{
		if (*P < 0x80)
		{
			Converted += static_cast<char>(*P++);
			continue;
		}
		// Skip one whole UTF-8 sequence and stand a single '?' in for it.
		int Extra = (*P >= 0xF0) ? 3 : (*P >= 0xE0) ? 2 : (*P >= 0xC0) ? 1 : 0;
		// The lead byte is consumed unconditionally, which guarantees progress. A truncated
		// sequence ends at the first byte that is not a continuation, so that byte is converted in
		// its own right.
		++P;
		while (Extra-- > 0 && *P && (*P & 0xC0) == 0x80) ++P;
		Converted += '?';
	}
}
