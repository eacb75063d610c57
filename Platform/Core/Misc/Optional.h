/*
 * Gives std::optional the engine's method names. GetValue and the * and -> operators do not check
 * for a value, so callers test IsSet first or use Get or GetPtrOrNull.
 */
#pragma once
#include <optional>
#include <utility>

template <typename T>
class TOptional
{
public:
	TOptional() = default;
	TOptional(const T& V) : Value(V) {}
	TOptional(T&& V) : Value(std::move(V)) {}
	bool IsSet() const { return Value.has_value(); }
	explicit operator bool() const { return IsSet(); }
	T& GetValue() { return *Value; }
	const T& GetValue() const { return *Value; }
	/* Returns Default itself when unset, so a temporary passed in must not be referred to after
	   the full expression. */
	const T& Get(const T& Default) const { return Value ? *Value : Default; }
	T* GetPtrOrNull() { return Value ? &*Value : nullptr; }
	const T* GetPtrOrNull() const { return Value ? &*Value : nullptr; }
	void Reset() { Value.reset(); }
	template <typename... A>
	T& Emplace(A&&... Args) { return Value.emplace(std::forward<A>(Args)...); }
	T* operator->() { return &*Value; }
	const T* operator->() const { return &*Value; }
	T& operator*() { return *Value; }
	const T& operator*() const { return *Value; }
	friend bool operator==(const TOptional& A, const TOptional& B) { return A.Value == B.Value; }

private:
	std::optional<T> Value;
};
