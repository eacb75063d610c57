/*
 * Stores the pairs in an array in insertion order and keeps a hash index from each key to its
 * pair's position. Lookups go through the index and then into the array, while iteration walks the
 * array alone. The two must change together: each key has one index entry, and its number is the
 * pair's current position. Pointers to values last only until pairs are added or removed.
 */
#pragma once
#include "Containers/Array.h"
#include "Templates/TypeHash.h"
#include <unordered_map>
#include <utility>

template <typename K, typename V>
struct TPair
{
	K Key;
	V Value;
	TPair() = default;
	TPair(const K& InKey, const V& InValue) : Key(InKey), Value(InValue) {}
	TPair(K&& InKey, V&& InValue) : Key(std::move(InKey)), Value(std::move(InValue)) {}
	friend bool operator==(const TPair& A, const TPair& B) { return A.Key == B.Key && A.Value == B.Value; }
};

template <typename K, typename V>
using TTuple = TPair<K, V>;

// Map with the engine's method names. Keys hash through GetTypeHash and compare with
// operator==, so FString and FName keys ignore letter case as the engine's do.
// Iteration follows insertion order; a removal keeps the order of the others.
template <typename K, typename V>
class TMap
{
public:
	using KeyType = K;
	using ValueType = V;
	using ElementType = TPair<K, V>;

	TMap() = default;
	TMap(std::initializer_list<TPair<K, V>> Init)
	{
		for (const auto& P : Init) Add(P.Key, P.Value);
	}

	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.IsEmpty(); }

	V& Add(const K& Key, const V& Value)
	{
		// An equal key keeps its place and its first spelling; only the value is replaced.
		if (V* Existing = Find(Key))
		{
			*Existing = Value;
			return *Existing;
		}
		// Num is read before the pair is appended, so it is the position the new pair will take.
		Index.emplace(Key, Pairs.Num());
		return Pairs.Emplace_GetRef(Key, Value).Value;
	}
	V& Add(const K& Key) { return Add(Key, V{}); }
	V& Emplace(const K& Key, const V& Value) { return Add(Key, Value); }
	V& Emplace(const K& Key) { return Add(Key, V{}); }

	V* Find(const K& Key)
	{
		auto It = Index.find(Key);
		return It == Index.end() ? nullptr : &Pairs[It->second].Value;
	}
	const V* Find(const K& Key) const
	{
		auto It = Index.find(Key);
		return It == Index.end() ? nullptr : &Pairs[It->second].Value;
	}
	// A miss gives a default value, so it looks the same as a stored default; use Find or Contains
	// to tell them apart.
	V FindRef(const K& Key) const
	{
		const V* Found = Find(Key);
		return Found ? *Found : V{};
	}
	V& FindOrAdd(const K& Key)
	{
		if (V* Existing = Find(Key)) return *Existing;
		return Add(Key, V{});
	}
	// The key must be present, since the result of Find is dereferenced without a test. operator[]
	// has the same condition and does not add missing keys.
	V& FindChecked(const K& Key) { return *Find(Key); }
	const V& FindChecked(const K& Key) const { return *Find(Key); }
	V& operator[](const K& Key) { return FindChecked(Key); }
	const V& operator[](const K& Key) const { return FindChecked(Key); }
	bool Contains(const K& Key) const { return Index.find(Key) != Index.end(); }
	// Scans the values, so it is slow on big maps; the earliest inserted match wins.
	const K* FindKey(const V& Value) const
	{
		for (const auto& P : Pairs)
			if (P.Value == Value) return &P.Key;
		return nullptr;
	}

	int32 Remove(const K& Key)
	{
		auto It = Index.find(Key);
		if (It == Index.end()) return 0;
		// Copied out because the index entry is erased before the loop below needs the number.
		const int32 Removed = It->second;
		Pairs.RemoveAt(Removed);
		Index.erase(It);
		// Pairs behind the gap moved down one. With A, B, C at 0, 1, 2, removing B puts C at 1, so
		// its entry drops from 2 to 1. This makes each removal linear.
		for (auto& Entry : Index)
			if (Entry.second > Removed) --Entry.second;
		return 1;
	}
	bool RemoveAndCopyValue(const K& Key, V& OutValue)
	{
		V* Found = Find(Key);
		if (!Found) return false;
		// The value has to be copied first, as Remove destroys the pair that Found points at.
		OutValue = *Found;
		Remove(Key);
		return true;
	}
	void Empty(int32 Slack = 0) { Pairs.Empty(Slack); Index.clear(); }
	void Reset() { Pairs.Reset(); Index.clear(); }

	int32 GetKeys(TArray<K>& OutKeys) const
	{
		OutKeys.Reset();
		for (const auto& P : Pairs) OutKeys.Add(P.Key);
		return OutKeys.Num();
	}
	void GenerateKeyArray(TArray<K>& OutKeys) const { GetKeys(OutKeys); }
	void GenerateValueArray(TArray<V>& OutValues) const
	{
		OutValues.Reset();
		for (const auto& P : Pairs) OutValues.Add(P.Value);
	}

	// Values may be changed while iterating, but keys must not be: the index would still hold the
	// old key.
	auto begin() { return Pairs.begin(); }
	auto end() { return Pairs.end(); }
	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

	friend bool operator==(const TMap& A, const TMap& B)
	{
		if (A.Num() != B.Num()) return false;
		// Compares by key, so insertion order does not matter; equal counts make one direction
		// enough.
		for (const auto& P : A.Pairs)
		{
			const V* Other = B.Find(P.Key);
			if (!Other || !(*Other == P.Value)) return false;
		}
		return true;
	}

private:
	struct FKeyEq
	{
		bool operator()(const K& A, const K& B) const { return A == B; }
	};
	TArray<TPair<K, V>> Pairs;
	std::unordered_map<K, int32, FTypeHasher, FKeyEq> Index;
};
