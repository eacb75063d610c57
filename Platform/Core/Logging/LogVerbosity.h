#pragma once
#include "CoreTypes.h"

namespace ELogVerbosity
{
// Lower is more important. A category lets a message through when the message's
// verbosity is at most the category's.
enum Type : uint8
{
	NoLogging = 0,
	Fatal,
	Error,
	Warning,
	Display,
	Log,
	Verbose,
	VeryVerbose,
	All = VeryVerbose,
	NumVerbosity,
};
}

// "Fatal", "Error", "Warning", "Display", "Log", "Verbose", "VeryVerbose"; "NoLogging"
// for anything else.
const TCHAR* ToString(ELogVerbosity::Type Verbosity);
