/*
 * Keeps items in an array in insertion order beside a hash index from item to array position.
 * Membership tests use the index and iteration the array, so every change must update both. Equal
 * items must have equal hashes, or duplicates get in.
 */
#pragma once
#include "Containers/Array.h"
#include "Templates/TypeHash.h"
#include <initializer_list>
#include <unordered_map>

// Set with the engine's method names; insertion-ordered iteration, hashing by GetTypeHash.
template <typename T>
class TSet
{
public:
	using ElementType = T;
	TSet() = default;
	TSet(std::initializer_list<T> Init)
	{
		for (const T& E : Init) Add(E);
	}
	explicit TSet(const TArray<T>& Init)
	{
		for (const T& E : Init) Add(E);
	}

	int32 Num() const { return Items.Num(); }
	bool IsEmpty() const { return Items.IsEmpty(); }
	bool Contains(const T& Item) const { return Index.find(Item) != Index.end(); }
	const T* Find(const T& Item) const
	{
		auto It = Index.find(Item);
		return It == Index.end() ? nullptr : &Items[It->second];
	}
	void Add(const T& Item, bool* bIsAlreadyInSet = nullptr)
	{
		const bool bFound = Contains(Item);
		if (bIsAlreadyInSet) *bIsAlreadyInSet = bFound;
		// The item stored first stays, even if the new one is equal but spelled differently.
		if (bFound) return;
		// Takes the position before the item is appended, when Num is still the new item's index.
		Index.emplace(Item, Items.Num());
		Items.Add(Item);
	}
	void Append(const TArray<T>& Other)
	{
		for (const T& E : Other) Add(E);
	}
	void Append(const TSet& Other)
	{
		for (const T& E : Other) Add(E);
	}
	int32 Remove(const T& Item)
	{
		auto It = Index.find(Item);
		if (It == Index.end()) return 0;
		const int32 Removed = It->second;
		Items.RemoveAt(Removed);
		Index.erase(It);
		// Closes the gap in the numbering: after removing position 0 of three, positions 1 and 2
		// become 0 and 1.
		for (auto& Entry : Index)
			if (Entry.second > Removed) --Entry.second;
		return 1;
	}
	void Empty(int32 Slack = 0) { Items.Empty(Slack); Index.clear(); }
	void Reset() { Items.Reset(); Index.clear(); }
	TArray<T> Array() const { return Items; }

	// Read-only, because changing an item in place would leave its index entry behind.
	auto begin() const { return Items.begin(); }
	auto end() const { return Items.end(); }

	friend bool operator==(const TSet& A, const TSet& B)
	{
		// With equal counts and no duplicates, finding all of A in B proves equality, whatever the
		// order.
		if (A.Num() != B.Num()) return false;
		for (const T& E : A.Items)
			if (!B.Contains(E)) return false;
		return true;
	}

private:
	struct FEq
	{
		bool operator()(const T& A, const T& B) const { return A == B; }
	};
	TArray<T> Items;
	std::unordered_map<T, int32, FTypeHasher, FEq> Index;
};
