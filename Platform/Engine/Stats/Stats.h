#pragma once
// Profiling names. Nothing is measured; a stat id only carries its name.
#include "CoreMinimal.h"

struct TStatId
{
	const TCHAR* Name = nullptr;
	constexpr TStatId() = default;
	constexpr explicit TStatId(const TCHAR* InName) : Name(InName) {}
	bool IsValidStat() const { return Name != nullptr; }
};

#define RETURN_QUICK_DECLARE_CYCLE_STAT(StatId, GroupId) return TStatId(TEXT(#StatId))
#define DECLARE_CYCLE_STAT(CounterName, StatId, GroupId)
#define SCOPE_CYCLE_COUNTER(Stat)
#define QUICK_SCOPE_CYCLE_COUNTER(Stat)
