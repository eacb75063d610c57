/*
 * Lets a scoped enum be combined and tested as bits by casting to its underlying integer type.
 * ENUM_CLASS_FLAGS defines the operators for one enum; the two templates do their own casts and do
 * not need them.
 */
#pragma once
// Bit operators for an enum class used as a set of flags.
//
//   enum class EFlags : uint8 { None = 0, A = 1 << 0, B = 1 << 1 };
//   ENUM_CLASS_FLAGS(EFlags)
//   if (EnumHasAnyFlags(Flags, EFlags::A | EFlags::B)) ...
#include <type_traits>

// The ~ also sets bits that no enumerator names: for a uint8 enum, ~A with A = 1 is 254, which
// lets Flags &= ~A clear just A. Use the macro at namespace scope, since its operators take all
// operands as parameters.
#define ENUM_CLASS_FLAGS(Enum)                                                                                    \
	inline constexpr Enum operator|(Enum A, Enum B)                                                              \
	{                                                                                                             \
		return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) | static_cast<std::underlying_type_t<Enum>>(B)); \
	}                                                                                                             \
	inline constexpr Enum operator&(Enum A, Enum B)                                                              \
	{                                                                                                             \
		return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) & static_cast<std::underlying_type_t<Enum>>(B)); \
	}                                                                                                             \
	inline constexpr Enum operator~(Enum A) { return static_cast<Enum>(~static_cast<std::underlying_type_t<Enum>>(A)); } \
	inline Enum& operator|=(Enum& A, Enum B) { return A = A | B; }                                                \
	inline Enum& operator&=(Enum& A, Enum B) { return A = A & B; }

// An empty Contains shares no bit with Flags, so the result is false.
template <typename Enum>
constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
	return (static_cast<std::underlying_type_t<Enum>>(Flags) & static_cast<std::underlying_type_t<Enum>>(Contains)) != 0;
}

// Flags 1 against Contains 3 leaves 1, not 3, so the result is false. An empty Contains gives
// true.
template <typename Enum>
constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
	return (static_cast<std::underlying_type_t<Enum>>(Flags) & static_cast<std::underlying_type_t<Enum>>(Contains)) ==
	       static_cast<std::underlying_type_t<Enum>>(Contains);
}
