/*
 * Derives the shared and weak pointer types from the standard ones, so they mix with plain std
 * pointers and conversions keep one control block. TSharedPtr and TSharedRef turn into each other
 * through that base, and a weak pointer is used by pinning it. Objects deriving from
 * TSharedFromThis can hand out pointers to themselves once a shared pointer owns them. Mode only
 * makes the types distinct; it does not change the counting.
 */
#pragma once
#include <memory>
#include <type_traits>
#include <utility>

// Shared, weak and unique pointers with the engine's names over the standard ones.
// All are thread-safe in reference counting. A pointer to a base (for example a
// row's interface) shares the control block of the whole object.
namespace ESPMode
{
enum class Type
{
	NotThreadSafe,
	ThreadSafe
};
}

// Default template arguments may be given only once, so they stand on these declarations and the
// definitions below leave them out.
template <typename T, ESPMode::Type Mode = ESPMode::Type::ThreadSafe>
class TSharedRef;
template <typename T, ESPMode::Type Mode = ESPMode::Type::ThreadSafe>
class TWeakPtr;

template <typename T, ESPMode::Type Mode = ESPMode::Type::ThreadSafe>
class TSharedPtr : public std::shared_ptr<T>
{
	using Base = std::shared_ptr<T>;

public:
	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}
	TSharedPtr(const Base& B) : Base(B) {}
	TSharedPtr(Base&& B) : Base(std::move(B)) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSharedPtr(const std::shared_ptr<U>& Other) : Base(Other) {}
	// Explicit because it starts a new control block: a raw pointer that another shared pointer
	// already owns would be deleted twice.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	explicit TSharedPtr(U* Raw) : Base(Raw) {}

	bool IsValid() const { return static_cast<bool>(*this); }
	T* Get() const { return Base::get(); }
	void Reset() { Base::reset(); }
	// Call this only on a set pointer: nothing is checked here, and TSharedRef's IsValid answers
	// true without looking.
	TSharedRef<T, Mode> ToSharedRef() const { return TSharedRef<T, Mode>(static_cast<const Base&>(*this)); }
	int32_t GetSharedReferenceCount() const { return static_cast<int32_t>(Base::use_count()); }
	bool IsUnique() const { return Base::use_count() == 1; }
};

template <typename T, ESPMode::Type Mode>
class TSharedRef : public std::shared_ptr<T>
{
	using Base = std::shared_ptr<T>;

public:
	TSharedRef(const Base& B) : Base(B) {}
	TSharedRef(Base&& B) : Base(std::move(B)) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSharedRef(const std::shared_ptr<U>& Other) : Base(Other) {}

	T* Get() const { return Base::get(); }
	T& operator*() const { return *Base::get(); }
	T* operator->() const { return Base::get(); }
	bool IsValid() const { return true; }
	TSharedPtr<T, Mode> ToSharedPtr() const { return TSharedPtr<T, Mode>(static_cast<const Base&>(*this)); }
	int32_t GetSharedReferenceCount() const { return static_cast<int32_t>(Base::use_count()); }
};

template <typename T, ESPMode::Type Mode>
class TWeakPtr : public std::weak_ptr<T>
{
	using Base = std::weak_ptr<T>;

public:
	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakPtr(const std::shared_ptr<U>& Other) : Base(Other) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakPtr(const std::weak_ptr<U>& Other) : Base(Other) {}

	// lock() tests and takes ownership in one atomic step. Pin and test the result instead of
	// asking IsValid first, since the last owner may let go between the two calls.
	TSharedPtr<T, Mode> Pin() const { return TSharedPtr<T, Mode>(Base::lock()); }
	bool IsValid() const { return !Base::expired(); }
	void Reset() { Base::reset(); }
	// An expired pointer pins to null, so it matches only a null Other.
	bool HasSameObject(const void* Other) const { return Pin().Get() == Other; }
};

template <typename T>
class TSharedFromThis : public std::enable_shared_from_this<T>
{
public:
	// shared_from_this throws std::bad_weak_ptr while no shared pointer owns the object, so this
	// cannot be used in a constructor; AsWeak gives an empty pointer in that case.
	TSharedRef<T> AsShared() { return TSharedRef<T>(this->shared_from_this()); }
	TSharedRef<const T> AsShared() const { return TSharedRef<const T>(this->shared_from_this()); }
	TWeakPtr<T> AsWeak() { return TWeakPtr<T>(this->weak_from_this()); }

protected:
	template <typename U>
	static TSharedRef<U> SharedThis(U* This)
	{
		// U comes from the pointer passed in, so a derived class passing its own this gets a
		// reference to the derived type, where AsShared would give T.
		return TSharedRef<U>(std::static_pointer_cast<U>(This->shared_from_this()));
	}
	template <typename U>
	static TSharedRef<const U> SharedThis(const U* This)
	{
		return TSharedRef<const U>(std::static_pointer_cast<const U>(This->shared_from_this()));
	}
};

template <typename T, ESPMode::Type Mode = ESPMode::Type::ThreadSafe, typename... A>
inline TSharedRef<T, Mode> MakeShared(A&&... Args)
{
	return TSharedRef<T, Mode>(std::make_shared<T>(std::forward<A>(Args)...));
}

template <typename T>
inline TSharedRef<T> MakeShareable(T* Raw)
{
	// Takes ownership of Raw, which must come from new because it is released with delete.
	return TSharedRef<T>(std::shared_ptr<T>(Raw));
}

template <typename To, typename From>
inline TSharedPtr<To> StaticCastSharedPtr(const std::shared_ptr<From>& P)
{
	// The cast is not checked at run time: the object must really be a To. The result shares
	// ownership with P.
	return TSharedPtr<To>(std::static_pointer_cast<To>(P));
}
template <typename To, typename From>
inline TSharedRef<To> StaticCastSharedRef(const std::shared_ptr<From>& P)
{
	return TSharedRef<To>(std::static_pointer_cast<To>(P));
}

template <typename T>
using TUniquePtr = std::unique_ptr<T>;
template <typename T, typename... A>
inline TUniquePtr<T> MakeUnique(A&&... Args)
{
	return std::make_unique<T>(std::forward<A>(Args)...);
}
