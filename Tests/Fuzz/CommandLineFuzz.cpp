// The host's command line, one argument per line of the input. Whatever it accepts is a run
// that can end: a bounded frame count and a frame time that advances the game.
#include "FuzzSupport.h"

#include "HostApp.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TvFuzz::StartOnce();
	TArray<FString> Args;
	std::string Current;
	for (size_t i = 0; i <= Size; ++i)
	{
		// An argument can hold no NUL byte, so that ends one as well.
		if (i == Size || Data[i] == '\n' || Data[i] == '\0')
		{
			Args.Add(FString(Current.c_str()));
			Current.clear();
		}
		else
		{
			Current += static_cast<char>(Data[i]);
		}
	}
	FHostSettings Settings;
	FString Error;
	if (FHostApp::ParseArguments(Args, Settings, Error))
	{
		if (Settings.Frames < 0 || Settings.Frames > 1000000) TvFuzz::Broken("an unbounded frame count was accepted");
		if (!(Settings.DeltaSeconds >= 0.0001f) || Settings.DeltaSeconds > 1.0f)
			TvFuzz::Broken("a frame time that does not advance the game was accepted");
		if (Settings.MapName.IsEmpty()) TvFuzz::Broken("an empty map name was accepted");
	}
	else if (Error.IsEmpty())
	{
		TvFuzz::Broken("a refusal without a reason");
	}
	return 0;
}
