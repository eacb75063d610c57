// INI files as the configuration cache reads them. Whatever a file holds, a value set and
// flushed reads back, and every value read before the write reads the same after it.
#include "FuzzSupport.h"

#include "Misc/ConfigCacheIni.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
// The section and key names the file itself uses, as a reader of it would ask for them.
std::vector<std::pair<FString, FString>> NamesIn(const uint8_t* Data, size_t Size)
{
	std::vector<std::pair<FString, FString>> Names;
	std::string Section;
	size_t Start = 0;
	for (size_t i = 0; i <= Size && Names.size() < 32; ++i)
	{
		if (i < Size && Data[i] != '\n') continue;
		std::string Line(reinterpret_cast<const char*>(Data) + Start, i - Start);
		Start = i + 1;
		if (!Line.empty() && Line.back() == '\r') Line.pop_back();
		if (Line.find('\0') != std::string::npos) continue;
		if (Line.size() > 1 && Line[0] == '[' && Line.back() == ']') Section = Line.substr(1, Line.size() - 2);
		else if (const size_t Eq = Line.find('='); Eq != std::string::npos && Eq > 0)
			Names.emplace_back(FString(Section.c_str()), FString(Line.substr(0, Eq).c_str()));
	}
	return Names;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TvFuzz::StartOnce();
	const FString File = TvFuzz::WriteScratchFile("Saved/Config/Windows/Fuzz.ini", Data, Size);
	const std::vector<std::pair<FString, FString>> Names = NamesIn(Data, Size);

	std::vector<std::pair<bool, FString>> Before;
	{
		FConfigCacheIni Config;
		for (const auto& [Section, Key] : Names)
		{
			FString Value;
			const bool bFound = Config.GetString(*Section, *Key, Value, File);
			Before.emplace_back(bFound, Value);
			bool B = false;
			int32 I = 0;
			float F = 0.0f;
			double D = 0.0;
			Config.GetBool(*Section, *Key, B, File);
			Config.GetInt(*Section, *Key, I, File);
			Config.GetFloat(*Section, *Key, F, File);
			Config.GetDouble(*Section, *Key, D, File);
		}
		Config.SetString(TEXT("/Script/Engine.GameUserSettings"), TEXT("bTessarvaneWindowDefaultApplied"), TEXT("True"), File);
		if (!Config.Flush(true, File)) TvFuzz::Broken("a flush into the scratch folder failed");
	}

	FConfigCacheIni Config;
	FString Value;
	if (!Config.GetString(TEXT("/Script/Engine.GameUserSettings"), TEXT("bTessarvaneWindowDefaultApplied"), Value, File) ||
	    Value != TEXT("True"))
		TvFuzz::Broken("a value set and flushed does not read back", Value);
	for (size_t i = 0; i < Names.size(); ++i)
	{
		// The key that was set may be one of the file's own.
		if (Names[i].first.Equals(TEXT("/Script/Engine.GameUserSettings"), ESearchCase::IgnoreCase) &&
		    Names[i].second.Equals(TEXT("bTessarvaneWindowDefaultApplied"), ESearchCase::IgnoreCase))
			continue;
		FString After;
		const bool bFound = Config.GetString(*Names[i].first, *Names[i].second, After, File);
		if (bFound != Before[i].first || After != Before[i].second)
			TvFuzz::Broken("a rewrite changed a value it did not set",
			               Names[i].first + " / " + Names[i].second + ": " + Before[i].second + " -> " + After);
	}
	return 0;
}
