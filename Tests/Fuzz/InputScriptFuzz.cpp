// The host's input script reader. What it accepts is a script that can be played: events
// in time order at finite times of 0 or more, each with something to do; what it refuses
// names the source.
#include "FuzzSupport.h"

#include "HostInputScript.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TvFuzz::StartOnce();
	const FString Text(reinterpret_cast<const char*>(Data), static_cast<int32>(Size));
	FInputScript Script;
	FString Error;
	if (!FInputScript::Parse(Text, "fuzz.json", Script, Error))
	{
		if (!Error.StartsWith("fuzz.json: ", ESearchCase::CaseSensitive))
			TvFuzz::Broken("a refusal without the source", Error);
		return 0;
	}
	double Last = 0.0;
	for (const FInputScriptEvent& E : Script.GetEvents())
	{
		if (!std::isfinite(E.Time) || E.Time < Last) TvFuzz::Broken("events out of order or at no time", E.Description);
		if (!E.Apply || E.Description.IsEmpty() || E.Place.IsEmpty()) TvFuzz::Broken("an event with nothing to do");
		Last = E.Time;
	}
	return 0;
}
