/*
 * Puts engine-style names and int32 indices on top of std::vector, which owns the storage and does
 * the work. Searches are linear, answer INDEX_NONE or null on a miss, and serve as the base for
 * the membership tests and keyed lookups. Indices, counts and non-empty preconditions aren't
 * checked here, so callers must meet them. Growth can move the elements, which ends the life of
 * pointers and references taken earlier.
 */
#pragma once
#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// Dynamic array with the engine's method names over std::vector. Indices are int32.
template <typename T>
class TArray : public std::vector<T>
{
	using Base = std::vector<T>;

public:
	using ElementType = T;
	using Base::Base;
	TArray() = default;
	TArray(std::initializer_list<T> Init) : Base(Init) {}
	TArray(const T* Ptr, int32 Count) : Base(Ptr, Ptr + Count) {}

	int32 Num() const { return static_cast<int32>(Base::size()); }
	bool IsEmpty() const { return Base::empty(); }
	// Zero or more and below Num, so it is false for INDEX_NONE and for every index of an empty
	// array.
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	T* GetData() { return Base::data(); }
	const T* GetData() const { return Base::data(); }
	SIZE_T GetTypeSize() const { return sizeof(T); }

	// The cast turns a negative index into a huge unsigned one, so test a search result against
	// INDEX_NONE before using it here.
	T& operator[](int32 Index) { return Base::operator[](static_cast<size_t>(Index)); }
	const T& operator[](int32 Index) const { return Base::operator[](static_cast<size_t>(Index)); }

	int32 Add(const T& Item) { Base::push_back(Item); return Num() - 1; }
	int32 Add(T&& Item) { Base::push_back(std::move(Item)); return Num() - 1; }
	template <typename... Args>
	int32 Emplace(Args&&... A) { Base::emplace_back(std::forward<Args>(A)...); return Num() - 1; }
	template <typename... Args>
	T& Emplace_GetRef(Args&&... A) { return Base::emplace_back(std::forward<Args>(A)...); }
	T& Add_GetRef(const T& Item) { Base::push_back(Item); return Base::back(); }
	// Answers the index of the equal element already present, or of the new one. The scan makes
	// each call cost time in proportion to the array's length.
	int32 AddUnique(const T& Item)
	{
		const int32 Found = Find(Item);
		return Found != INDEX_NONE ? Found : Add(Item);
	}
	// Answers the index of the first new element: with 3 elements, AddDefaulted(2) gives 3 and the
	// new ones sit at 3 and 4.
	int32 AddDefaulted(int32 Count = 1) { const int32 First = Num(); Base::resize(Base::size() + Count); return First; }
	int32 AddZeroed(int32 Count = 1) { const int32 First = Num(); Base::resize(Base::size() + Count, T{}); return First; }
	T& AddDefaulted_GetRef() { Base::emplace_back(); return Base::back(); }
	void Append(const TArray& Other) { Base::insert(Base::end(), Other.begin(), Other.end()); }
	void Append(TArray&& Other)
	{
		// Moves each element across, leaving moved-from values behind, which is why Other is
		// emptied afterwards.
		Base::insert(Base::end(), std::make_move_iterator(Other.begin()), std::make_move_iterator(Other.end()));
		Other.Empty();
	}
	void Append(const T* Ptr, int32 Count) { Base::insert(Base::end(), Ptr, Ptr + Count); }
	void Append(std::initializer_list<T> Init) { Base::insert(Base::end(), Init.begin(), Init.end()); }
	// Index may run from 0 to Num, where Num appends. Elements from Index on shift up by one.
	int32 Insert(const T& Item, int32 Index) { Base::insert(Base::begin() + Index, Item); return Index; }
	int32 Insert(T&& Item, int32 Index) { Base::insert(Base::begin() + Index, std::move(Item)); return Index; }

	void RemoveAt(int32 Index, int32 Count = 1, bool /*bAllowShrinking*/ = true)
	{
		// The whole range from Index to Index + Count must lie inside the array. Later elements
		// move down and keep their order, which TMap and TSet rely on when they renumber their
		// positions.
		Base::erase(Base::begin() + Index, Base::begin() + Index + Count);
	}
	// Goes through RemoveAt, so the remaining order is kept here too.
	void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true) { RemoveAt(Index, Count, bAllowShrinking); }
	int32 Remove(const T& Item)
	{
		const auto Before = Base::size();
		// std::remove packs the kept elements to the front in their order, and erase then cuts off
		// the leftover tail. The size difference is the number removed.
		Base::erase(std::remove(Base::begin(), Base::end(), Item), Base::end());
		return static_cast<int32>(Before - Base::size());
	}
	int32 RemoveSingle(const T& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE) return 0;
		RemoveAt(Index);
		return 1;
	}
	template <typename Pred>
	int32 RemoveAll(Pred P)
	{
		const auto Before = Base::size();
		Base::erase(std::remove_if(Base::begin(), Base::end(), P), Base::end());
		return static_cast<int32>(Before - Base::size());
	}
	// The array must not be empty. The element is moved out before its slot is destroyed.
	T Pop(bool /*bAllowShrinking*/ = true)
	{
		T Result = std::move(Base::back());
		Base::pop_back();
		return Result;
	}
	void Push(const T& Item) { Add(Item); }
	// Counts back from the end: with 5 elements, Last(1) is index 3. The array must hold more than
	// IndexFromEnd elements.
	T& Last(int32 IndexFromEnd = 0) { return (*this)[Num() - 1 - IndexFromEnd]; }
	const T& Last(int32 IndexFromEnd = 0) const { return (*this)[Num() - 1 - IndexFromEnd]; }
	T& Top() { return Last(); }
	const T& Top() const { return Last(); }

	// Empty frees the storage (unless slack is asked for); Reset keeps it.
	void Empty(int32 Slack = 0)
	{
		Base::clear();
		if (Slack == 0) Base::shrink_to_fit(); else Base::reserve(Slack);
	}
	// NewSize is only room to reserve; the array has no elements afterwards.
	void Reset(int32 NewSize = 0) { Base::clear(); Base::reserve(NewSize); }
	void Reserve(int32 Number) { Base::reserve(static_cast<size_t>(Number)); }
	void Shrink() { Base::shrink_to_fit(); }
	// Shrinking destroys the elements past NewNum; growing appends value-initialized ones, so new
	// numbers start at 0.
	void SetNum(int32 NewNum, bool /*bAllowShrinking*/ = true) { Base::resize(static_cast<size_t>(NewNum)); }
	void SetNumZeroed(int32 NewNum) { Base::resize(static_cast<size_t>(NewNum), T{}); }
	void SetNumUninitialized(int32 NewNum) { Base::resize(static_cast<size_t>(NewNum)); }
	void Init(const T& Value, int32 Count) { Base::assign(static_cast<size_t>(Count), Value); }
	int32 Max() const { return static_cast<int32>(Base::capacity()); }
	void Swap(int32 A, int32 B) { std::swap((*this)[A], (*this)[B]); }

	int32 Find(const T& Item) const
	{
		for (int32 i = 0; i < Num(); ++i)
			if ((*this)[i] == Item) return i;
		return INDEX_NONE;
	}
	bool Find(const T& Item, int32& Index) const { Index = Find(Item); return Index != INDEX_NONE; }
	int32 FindLast(const T& Item) const
	{
		// Scans from the back, so among duplicates the highest index wins.
		for (int32 i = Num() - 1; i >= 0; --i)
			if ((*this)[i] == Item) return i;
		return INDEX_NONE;
	}
	// Key can be of another type as long as an element compares with it by operator==, which saves
	// building a whole element for a lookup.
	template <typename K>
	int32 IndexOfByKey(const K& Key) const
	{
		for (int32 i = 0; i < Num(); ++i)
			if ((*this)[i] == Key) return i;
		return INDEX_NONE;
	}
	template <typename Pred>
	int32 IndexOfByPredicate(Pred P) const
	{
		for (int32 i = 0; i < Num(); ++i)
			if (P((*this)[i])) return i;
		return INDEX_NONE;
	}
	template <typename Pred>
	T* FindByPredicate(Pred P)
	{
		const int32 i = IndexOfByPredicate(P);
		// Points into the array's own storage, so use it before anything adds or removes elements.
		return i == INDEX_NONE ? nullptr : &(*this)[i];
	}
	template <typename Pred>
	const T* FindByPredicate(Pred P) const
	{
		const int32 i = IndexOfByPredicate(P);
		return i == INDEX_NONE ? nullptr : &(*this)[i];
	}
	template <typename K>
	T* FindByKey(const K& Key)
	{
		const int32 i = IndexOfByKey(Key);
		return i == INDEX_NONE ? nullptr : &(*this)[i];
	}
	template <typename Pred>
	TArray FilterByPredicate(Pred P) const
	{
		TArray Out;
		for (const T& E : *this)
			if (P(E)) Out.Add(E);
		return Out;
	}
	bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }
	template <typename Pred>
	bool ContainsByPredicate(Pred P) const { return IndexOfByPredicate(P) != INDEX_NONE; }

	void Sort() { std::sort(Base::begin(), Base::end()); }
	// P must be a strict "goes before" test, such as less-than; less-or-equal breaks std::sort.
	// Elements that tie may end in any order, so use StableSort where their order matters.
	template <typename Pred>
	void Sort(Pred P) { std::sort(Base::begin(), Base::end(), P); }
	void StableSort() { std::stable_sort(Base::begin(), Base::end()); }
	template <typename Pred>
	void StableSort(Pred P) { std::stable_sort(Base::begin(), Base::end(), P); }

	friend bool operator==(const TArray& A, const TArray& B)
	{
		// The casts choose std::vector's comparison; without them this operator would call itself
		// endlessly.
		return static_cast<const Base&>(A) == static_cast<const Base&>(B);
	}
	friend bool operator!=(const TArray& A, const TArray& B) { return !(A == B); }
};

template <typename T>
inline uint32 GetTypeHash(const TArray<T>& Array)
{
	// An empty array hashes to 0. The element type needs its own GetTypeHash, and equal elements
	// must hash alike for equal arrays to do so.
	uint32 H = 0;
	for (const T& E : Array) H = HashCombine(H, GetTypeHash(E));
	return H;
}

// Only a cast: the receiver does the actual move. A const argument stays const, so it is usually
// copied instead.
template <typename T>
inline auto MoveTemp(T&& Value) -> std::remove_reference_t<T>&& { return static_cast<std::remove_reference_t<T>&&>(Value); }

// Makes a temporary copy that can go to a parameter taking an rvalue while the source stays
// intact.
template <typename T>
inline T CopyTemp(const T& Value) { return Value; }
