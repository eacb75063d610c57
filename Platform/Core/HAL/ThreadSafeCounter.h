#pragma once
// Thread-safe counters with the engine's names, and TAtomic as std::atomic (with its
// memory orders: load(std::memory_order_acquire), store(V, std::memory_order_release)).

#include "CoreTypes.h"

#include <atomic>

template <typename T>
using TAtomic = std::atomic<T>;

template <typename IntType>
class TThreadSafeCounter
{
public:
	TThreadSafeCounter(IntType InValue = 0) : Counter(InValue) {}
	TThreadSafeCounter(const TThreadSafeCounter& Other) : Counter(Other.GetValue()) {}
	TThreadSafeCounter& operator=(const TThreadSafeCounter&) = delete;

	// Increment and Decrement answer the new value; Add, Subtract, Set and Reset the old one.
	IntType Increment() { return ++Counter; }
	IntType Decrement() { return --Counter; }
	IntType Add(IntType Amount) { return Counter.fetch_add(Amount); }
	IntType Subtract(IntType Amount) { return Counter.fetch_sub(Amount); }
	IntType Set(IntType Value) { return Counter.exchange(Value); }
	IntType Reset() { return Counter.exchange(0); }
	IntType GetValue() const { return Counter.load(); }

private:
	std::atomic<IntType> Counter;
};

using FThreadSafeCounter = TThreadSafeCounter<int32>;
using FThreadSafeCounter64 = TThreadSafeCounter<int64>;

class FThreadSafeBool
{
public:
	FThreadSafeBool(bool bValue = false) : Value(bValue) {}
	operator bool() const { return Value.load(); }
	FThreadSafeBool& operator=(bool bNewValue)
	{
		Value.store(bNewValue);
		return *this;
	}
	// Answers the old value.
	bool AtomicSet(bool bNewValue) { return Value.exchange(bNewValue); }

private:
	std::atomic<bool> Value;
};
