/*
 * Turns a log call into a stored line. FMsg::Logf formats its arguments and passes the text to
 * FMsg::Log, which builds an FLogLine and gives it to the single FLogCapture. Add echoes the line
 * to stderr if that is on, then keeps it. Readers and setters take the same mutex as Add, and the
 * list getters return copies, so a result in hand does not change as more lines arrive.
 */
#include "Logging/LogMacros.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

DEFINE_LOG_CATEGORY(LogTemp);

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	switch (Verbosity)
	{
	case ELogVerbosity::Fatal: return TEXT("Fatal");
	case ELogVerbosity::Error: return TEXT("Error");
	case ELogVerbosity::Warning: return TEXT("Warning");
	case ELogVerbosity::Display: return TEXT("Display");
	case ELogVerbosity::Log: return TEXT("Log");
	case ELogVerbosity::Verbose: return TEXT("Verbose");
	case ELogVerbosity::VeryVerbose: return TEXT("VeryVerbose");
	default: return TEXT("NoLogging");
	}
}

FString FLogLine::ToString() const
{
	std::string Out;
	// The 16 fits the longest case exactly: 5 characters of brackets, colon and spaces plus 11 for
	// "VeryVerbose".
	Out.reserve(static_cast<size_t>(Category.Len() + Message.Len()) + 16);
	Out += '[';
	Out += Category.ToStdString();
	Out += "] ";
	// The leading :: picks the free function; inside this member the plain name would find
	// FLogLine::ToString, which takes no argument.
	Out += ::ToString(Verbosity);
	Out += ": ";
	Out += Message.ToStdString();
	return FString(std::move(Out));
}

struct FLogCapture::FImpl
{
	mutable std::mutex Lock;
	std::deque<FLogLine> Lines;
	bool bEcho = true;
};

FLogCapture::FLogCapture() : Impl(new FImpl) {}

FLogCapture& FLogCapture::Get()
{
	static FLogCapture* Capture = new FLogCapture;
	return *Capture;
}

void FLogCapture::Add(FLogLine Line)
{
	// Held over both the write and the push, so echoed lines appear in the order they are stored.
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	if (Impl->bEcho)
	{
		// One write per line so lines from several threads do not interleave.
		const FString Text = Line.ToString() + TEXT("\n");
		std::fwrite(*Text, 1, static_cast<size_t>(Text.Len()), stderr);
	}
	// Moved only after the echo has read it. With 20000 lines kept, this push makes 20001 and the
	// loop below drops the oldest.
	Impl->Lines.push_back(std::move(Line));
	while (Impl->Lines.size() > static_cast<size_t>(MaxKeptLines)) Impl->Lines.pop_front();
}

TArray<FLogLine> FLogCapture::GetLines() const
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	return TArray<FLogLine>(Impl->Lines.begin(), Impl->Lines.end());
}

TArray<FString> FLogCapture::GetFormattedLines() const
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	TArray<FString> Out;
	Out.reserve(Impl->Lines.size());
	for (const FLogLine& Line : Impl->Lines) Out.Add(Line.ToString());
	return Out;
}

bool FLogCapture::ContainsMessage(const FString& Message) const
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	for (const FLogLine& Line : Impl->Lines)
	{
		if (Line.Message.Equals(Message, ESearchCase::CaseSensitive)) return true;
	}
	return false;
}

int32 FLogCapture::Num() const
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	return static_cast<int32>(Impl->Lines.size());
}

void FLogCapture::Clear()
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	Impl->Lines.clear();
}

void FLogCapture::SetEchoToTerminal(bool bEcho)
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	Impl->bEcho = bEcho;
}

bool FLogCapture::IsEchoingToTerminal() const
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	return Impl->bEcho;
}

void FMsg::Logf(const TCHAR* Category, ELogVerbosity::Type Verbosity, const TCHAR* Format, ...)
{
	std::string Message;
	if (Format)
	{
		va_list ArgsForSize;
		va_start(ArgsForSize, Format);
		va_list ArgsForText;
		// The sizing pass uses up its va_list, so the copy for the second pass must be taken
		// before it.
		va_copy(ArgsForText, ArgsForSize);
		const int Needed = std::vsnprintf(nullptr, 0, Format, ArgsForSize);
		va_end(ArgsForSize);
		// Zero means an empty message and a negative value a formatting error; either way the line
		// is still logged, with empty text.
		if (Needed > 0)
		{
			// vsnprintf also writes a terminating null, so the buffer is one larger during the
			// call and is then cut back: "Slot 7" needs 6, gets 7 and ends at 6.
			Message.resize(static_cast<size_t>(Needed) + 1);
			std::vsnprintf(Message.data(), Message.size(), Format, ArgsForText);
			Message.resize(static_cast<size_t>(Needed));
		}
		va_end(ArgsForText);
	}
	Log(Category, Verbosity, FString(std::move(Message)));
}

void FMsg::Log(const TCHAR* Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
#if TESSARVANE_SHIPPING
	// A shipping build writes no log lines, also when called directly.
	(void)Category;
	(void)Verbosity;
	(void)Message;
	return;
#endif
	FLogLine Line;
	// A null category is kept as an empty string and prints as "[]".
	Line.Category = FString(Category ? Category : TEXT(""));
	Line.Verbosity = Verbosity;
	Line.Message = Message;
	FLogCapture::Get().Add(std::move(Line));
}
