#pragma once
#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

#include <atomic>

// A named log category with a run-time verbosity (starts at the declared default) and
// a compile-time ceiling. Categories are constant-initialised, so they can be used from
// other static initialisers.
class FLogCategoryBase
{
public:
	constexpr FLogCategoryBase(const TCHAR* InName, ELogVerbosity::Type InDefaultVerbosity,
	                           ELogVerbosity::Type InCompileTimeVerbosity)
		: Name(InName), DefaultVerbosity(InDefaultVerbosity), CompileTimeVerbosity(InCompileTimeVerbosity),
		  Verbosity(static_cast<uint8>(InDefaultVerbosity))
	{
	}
	FLogCategoryBase(const FLogCategoryBase&) = delete;
	FLogCategoryBase& operator=(const FLogCategoryBase&) = delete;

	const TCHAR* GetCategoryNameText() const { return Name; }
	FName GetCategoryName() const { return FName(Name); }
	ELogVerbosity::Type GetVerbosity() const { return static_cast<ELogVerbosity::Type>(Verbosity.load(std::memory_order_relaxed)); }
	// Limited by the compile-time ceiling.
	void SetVerbosity(ELogVerbosity::Type NewVerbosity)
	{
		const uint8 Clamped = NewVerbosity < CompileTimeVerbosity ? NewVerbosity : CompileTimeVerbosity;
		Verbosity.store(Clamped, std::memory_order_relaxed);
	}
	void ResetVerbosity() { Verbosity.store(static_cast<uint8>(DefaultVerbosity), std::memory_order_relaxed); }

	// Fatal messages are never suppressed.
	bool IsSuppressed(ELogVerbosity::Type MessageVerbosity) const
	{
		if (MessageVerbosity == ELogVerbosity::Fatal) return false;
		return MessageVerbosity > GetVerbosity() || MessageVerbosity > CompileTimeVerbosity;
	}

private:
	const TCHAR* Name;
	ELogVerbosity::Type DefaultVerbosity;
	ELogVerbosity::Type CompileTimeVerbosity;
	std::atomic<uint8> Verbosity;
};

template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
	static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;

	constexpr explicit FLogCategory(const TCHAR* InName)
		: FLogCategoryBase(InName, InDefaultVerbosity, InCompileTimeVerbosity)
	{
	}
};
