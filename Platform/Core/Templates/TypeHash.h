#pragma once
#include "CoreTypes.h"
#include <cstring>
#include <functional>
#include <type_traits>

// Engine-style hashing: containers hash keys through GetTypeHash found by ADL, so a key
// type decides its own hash (FString and FName hash without regard to case).
inline uint32 HashCombine(uint32 A, uint32 B) { return A ^ (B + 0x9e3779b9u + (A << 6) + (A >> 2)); }

template <typename T>
inline std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, uint32> GetTypeHash(T Value)
{
	const uint64 V = static_cast<uint64>(Value);
	return static_cast<uint32>(V ^ (V >> 32)) * 2654435761u;
}

template <typename T>
inline uint32 GetTypeHash(T* Ptr)
{
	return static_cast<uint32>(std::hash<const void*>{}(Ptr));
}

inline uint32 GetTypeHash(float V) { uint32 B; std::memcpy(&B, &V, 4); return B; }
inline uint32 GetTypeHash(double V) { uint64 B; std::memcpy(&B, &V, 8); return static_cast<uint32>(B ^ (B >> 32)); }

struct FTypeHasher
{
	template <typename T>
	size_t operator()(const T& Value) const { return static_cast<size_t>(GetTypeHash(Value)); }
};
