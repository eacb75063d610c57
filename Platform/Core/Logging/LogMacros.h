#pragma once
// Log categories and UE_LOG.
//
//   DECLARE_LOG_CATEGORY_EXTERN(LogTessarvane, Log, All);   // in a header
//   DEFINE_LOG_CATEGORY(LogTessarvane);                      // in one .cpp
//   DEFINE_LOG_CATEGORY_STATIC(LogLocal, Log, All);          // file-local
//   UE_LOG(LogTessarvane, Warning, TEXT("Slot %d missing"), Index);
//
// Each emitted message becomes one line "[Category] Verbosity: message" on stderr (the
// verbosity is always written, "Log" included) and is kept in FLogCapture, where tests
// and the game host read it. Fatal messages are logged like errors and do not stop the
// program: the stand-in never aborts on a log line.
//
// With TESSARVANE_SHIPPING set, UE_LOG compiles to nothing: its arguments are still
// type-checked but never evaluated, and nothing reaches the terminal or the capture.

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"

// One emitted message.
struct FLogLine
{
	FString Category;
	ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
	FString Message;

	// "[Category] Verbosity: Message"
	FString ToString() const;
};

// Process-wide record of emitted log lines. Thread-safe. Keeps the most recent
// MaxKeptLines lines so a long-running host does not grow without bound.
class FLogCapture
{
public:
	static constexpr int32 MaxKeptLines = 20000;

	static FLogCapture& Get();

	void Add(FLogLine Line);
	TArray<FLogLine> GetLines() const;
	// The lines in their printed form.
	TArray<FString> GetFormattedLines() const;
	// True when some kept line's message equals Message exactly (letter case included).
	bool ContainsMessage(const FString& Message) const;
	int32 Num() const;
	void Clear();

	// Writing to stderr is on by default; tests may turn it off. Lines are kept either way.
	void SetEchoToTerminal(bool bEcho);
	bool IsEchoingToTerminal() const;

private:
	FLogCapture();
	struct FImpl;
	FImpl* Impl; // lives until exit; log lines may come from static destructors
};

struct FMsg
{
	// Formats printf-style and emits the line (no category filtering here).
	static void Logf(const TCHAR* Category, ELogVerbosity::Type Verbosity, const TCHAR* Format, ...)
		__attribute__((format(printf, 3, 4)));
	// Emits an already formatted message.
	static void Log(const TCHAR* Category, ELogVerbosity::Type Verbosity, const FString& Message);
};

#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                           \
	extern struct FLogCategory##CategoryName                                                                        \
		: public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                 \
	{                                                                                                               \
		constexpr FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                               \
	} CategoryName

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName

#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                            \
	static struct FLogCategory##CategoryName                                                                        \
		: public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                 \
	{                                                                                                               \
		constexpr FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                               \
	} CategoryName

#if TESSARVANE_SHIPPING
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                \
	do                                                                                                              \
	{                                                                                                               \
		if constexpr (false)                                                                                        \
		{                                                                                                           \
			FMsg::Logf((CategoryName).GetCategoryNameText(), ELogVerbosity::Verbosity, Format __VA_OPT__(, ) __VA_ARGS__); \
		}                                                                                                           \
	} while (0)
#else
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                \
	do                                                                                                              \
	{                                                                                                               \
		if (!(CategoryName).IsSuppressed(ELogVerbosity::Verbosity))                                                 \
		{                                                                                                           \
			FMsg::Logf((CategoryName).GetCategoryNameText(), ELogVerbosity::Verbosity, Format __VA_OPT__(, ) __VA_ARGS__); \
		}                                                                                                           \
	} while (0)
#endif

// The engine's catch-all category.
DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
