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
	friend struct FStrongObjectReference;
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

// One counted strong reference: while set, the collector keeps the object (unless it is
// destroyed or marked as garbage, which reads as empty here as for weak pointers).
struct FStrongObjectReference
{
	FStrongObjectReference() = default;
	FStrongObjectReference(const FStrongObjectReference&) = delete;
	FStrongObjectReference& operator=(const FStrongObjectReference&) = delete;
	~FStrongObjectReference() { Release(); }
	void Set(const UObject* Object);
	void Release();
	UObject* Get() const { return Weak.Get(); }

private:
	FWeakObjectPtr Weak;
};

// Keeps an object from being collected while the pointer holds it. Each pointer is a
// holder of its own: copies count separately, and the object is kept while any holds it.
template <typename T>
class TStrongObjectPtr
{
public:
	TStrongObjectPtr() = default;
	TStrongObjectPtr(std::nullptr_t) {}
	explicit TStrongObjectPtr(T* Object) { Reset(Object); }
	TStrongObjectPtr(const TStrongObjectPtr& Other) { Reset(Other.Get()); }
	TStrongObjectPtr& operator=(const TStrongObjectPtr& Other)
	{
		if (this != &Other) Reset(Other.Get());
		return *this;
	}
	~TStrongObjectPtr() = default;
	void Reset(T* Object = nullptr) { Ref.Set(reinterpret_cast<const UObject*>(Object)); }
	T* Get() const { return static_cast<T*>(Ref.Get()); }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	bool IsValid() const { return Get() != nullptr; }
	explicit operator bool() const { return IsValid(); }
	friend bool operator==(const TStrongObjectPtr& A, const TStrongObjectPtr& B) { return A.Get() == B.Get(); }

private:
	FStrongObjectReference Ref;
};

template <typename T>
using TObjectPtr = T*;
