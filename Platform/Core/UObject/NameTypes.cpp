/*
 * Interns name text in one locked table. Making a name finds or adds its exact spelling and its
 * lower-cased form, and the name keeps only an index for each, so comparing two names needs
 * neither the text nor the lock. ToString goes back to the table with the spelling's index.
 */
#include "UObject/NameTypes.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace
{
// Process-wide name table. Index 0 is "None" for both spellings and comparisons.
struct FNameTable
{
	std::mutex Lock;
	std::deque<std::string> Display{"None"};
	std::unordered_map<std::string, uint32> DisplayIndex{{"None", 0}};
	std::unordered_map<std::string, uint32> ComparisonIndex{{"none", 0}};

	static FNameTable& Get()
	{
		static FNameTable* Table = new FNameTable; // lives until exit; names may be made by static destructors
		return *Table;
	}
};

std::string Lower(const char* S)
{
	std::string Out(S);
	for (char& C : Out) C = FChar::ToLower(C);
	return Out;
}
}

FName::FName(const TCHAR* Name)
{
	// Both indexes stay 0, which is the none name.
	if (!Name || !*Name) return;
	FNameTable& T = FNameTable::Get();
	std::lock_guard<std::mutex> Guard(T.Lock);
	const std::string Key = Lower(Name);
	auto C = T.ComparisonIndex.find(Key);
	auto D = T.DisplayIndex.find(Name);
	if (D == T.DisplayIndex.end())
	{
		const uint32 NewDisplay = static_cast<uint32>(T.Display.size());
		T.Display.emplace_back(Name);
		D = T.DisplayIndex.emplace(Name, NewDisplay).first;
	}
	// A new lower-cased key takes the index of the first spelling seen. In a fresh table "Foo"
	// gets display 1 and comparison 1; a later "FOO" gets display 2 but comparison 1, so the two
	// are equal yet print differently.
	if (C == T.ComparisonIndex.end()) C = T.ComparisonIndex.emplace(Key, D->second).first;
	ComparisonIndex = C->second;
	DisplayIndex = D->second;
}

FString FName::ToString() const
{
	FNameTable& T = FNameTable::Get();
	std::lock_guard<std::mutex> Guard(T.Lock);
	return FString(T.Display[DisplayIndex]);
}

bool FName::IsEqual(const FName& Other, ESearchCase::Type Case) const
{
	return Case == ESearchCase::IgnoreCase ? *this == Other : DisplayIndex == Other.DisplayIndex;
}

bool FName::LexicalLess(const FName& Other) const { return ToString() < Other.ToString(); }

bool operator<(const FName& A, const FName& B) { return A.LexicalLess(B); }
