#pragma once
#include "UObject/Object.h"

// A reference that reads empty once its object is destroyed or pending destruction.
struct FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(const UObject* Object) { Set(Object); }
	void Set(const UObject* Object);
	UObject* Get() const;
	bool IsValid() const { return Get() != nullptr; }
	bool IsStale() const { return ObjectIndex != INDEX_NONE && Get() == nullptr; }
	void Reset() { ObjectIndex = INDEX_NONE; SerialNumber = 0; }
	bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE; }
	friend bool operator==(const FWeakObjectPtr& A, const FWeakObjectPtr& B)
	{
		return A.ObjectIndex == B.ObjectIndex && A.SerialNumber == B.SerialNumber;
	}
	uint32 GetHash() const { return static_cast<uint32>(ObjectIndex) * 31u + static_cast<uint32>(SerialNumber); }

private:
	int32 ObjectIndex = INDEX_NONE;
	int32 SerialNumber = 0;
};

template <typename T>
struct TWeakObjectPtr
{
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	TWeakObjectPtr(const T* Object) : Weak(reinterpret_cast<const UObject*>(Object)) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Weak(Other.GetWeak()) {}

	T* Get() const { return static_cast<T*>(Weak.Get()); }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return IsValid(); }
	bool IsValid() const { return Weak.IsValid(); }
	bool IsStale() const { return Weak.IsStale(); }
	void Reset() { Weak.Reset(); }
	TWeakObjectPtr& operator=(const T* Object)
	{
		Weak.Set(reinterpret_cast<const UObject*>(Object));
		return *this;
	}
	const FWeakObjectPtr& GetWeak() const { return Weak; }
	friend bool operator==(const TWeakObjectPtr& A, const TWeakObjectPtr& B) { return A.Weak == B.Weak; }
	friend bool operator==(const TWeakObjectPtr& A, const T* B) { return A.Get() == B; }
	friend bool operator!=(const TWeakObjectPtr& A, const TWeakObjectPtr& B) { return !(A == B); }

private:
	FWeakObjectPtr Weak;
};

template <typename T>
inline uint32 GetTypeHash(const TWeakObjectPtr<T>& P)
{
	return P.GetWeak().GetHash();
}

// Keeps an object rooted (safe from collection) while the pointer lives.
template <typename T>
class TStrongObjectPtr
{
public:
	TStrongObjectPtr() = default;
	explicit TStrongObjectPtr(T* Object) { Reset(Object); }
	TStrongObjectPtr(const TStrongObjectPtr&) = delete;
	TStrongObjectPtr& operator=(const TStrongObjectPtr&) = delete;
	~TStrongObjectPtr() { Reset(); }
	void Reset(T* Object = nullptr)
	{
		if (Ptr.Get()) reinterpret_cast<UObject*>(Ptr.Get())->RemoveFromRoot();
		Ptr = Object;
		if (Object) reinterpret_cast<UObject*>(Object)->AddToRoot();
	}
	T* Get() const { return Ptr.Get(); }
	T* operator->() const { return Get(); }
	bool IsValid() const { return Get() != nullptr; }
	explicit operator bool() const { return IsValid(); }

private:
	TWeakObjectPtr<T> Ptr;
};

template <typename T>
using TObjectPtr = T*;
