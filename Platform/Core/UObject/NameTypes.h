#pragma once
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

// Engine name: compares and hashes without regard to case, keeps the spelling it was
// first given ("ToString keeps the spelling given"). The empty text and "None" are
// the none name.
class FName
{
public:
	FName() = default;
	FName(const TCHAR* Name);
	FName(const FString& Name) : FName(*Name) {}

	bool IsNone() const { return ComparisonIndex == 0; }
	bool IsValid() const { return true; }
	FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	uint32 GetComparisonIndex() const { return ComparisonIndex; }
	// Exact spelling match, for callers that need letter case.
	bool IsEqual(const FName& Other, ESearchCase::Type Case) const;

	friend bool operator==(const FName& A, const FName& B) { return A.ComparisonIndex == B.ComparisonIndex; }
	friend bool operator!=(const FName& A, const FName& B) { return !(A == B); }
	friend bool operator<(const FName& A, const FName& B);
	bool LexicalLess(const FName& Other) const;

private:
	uint32 ComparisonIndex = 0;
	uint32 DisplayIndex = 0;
};

inline uint32 GetTypeHash(const FName& N) { return N.GetComparisonIndex() * 2654435761u; }
inline FString LexToString(const FName& N) { return N.ToString(); }

namespace std
{
template <>
struct hash<FName>
{
	size_t operator()(const FName& N) const { return GetTypeHash(N); }
};
}

#define NAME_None FName()
enum EName
{
	NAME_NoneValue = 0
};
