/*
 * Gives std::function the engine's names; TUniqueFunction therefore needs copyable callables too.
 */
#pragma once
#include <functional>

template <typename Sig>
using TFunction = std::function<Sig>;
template <typename Sig>
using TUniqueFunction = std::function<Sig>;
