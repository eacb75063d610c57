/*
 * Gives a fuzz process one scratch folder and one start of the object system. A target calls
 * StartOnce first for each input; only the first call points the project's folders into the
 * scratch folder, but every call empties the log. WriteScratchFile then replaces the file the
 * reader under test will open.
 */
#include "FuzzSupport.h"

#include "Logging/LogMacros.h"
#include "Misc/Paths.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace TvFuzz
{
namespace
{
struct FScratch
{
	std::string Dir;
	FScratch()
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "tv-fuzz-XXXXXX").string();
		// On failure Dir stays empty, which StartOnce turns into a stop.
		if (::mkdtemp(Pattern.data())) Dir = Pattern + "/";
	}
	~FScratch()
	{
		std::error_code Ignored;
		if (!Dir.empty()) std::filesystem::remove_all(Dir, Ignored);
	}
};

FScratch& Scratch()
{
	static FScratch S;
	return S;
}

int32 GDiscarded = 0;
}

const std::string& ScratchDir() { return Scratch().Dir; }

FString WriteScratchFile(const std::string& Relative, const uint8_t* Data, size_t Size)
{
	const std::filesystem::path Path = ScratchDir() + Relative;
	std::error_code Ignored;
	std::filesystem::create_directories(Path.parent_path(), Ignored);
	std::ofstream(Path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data),
	                                                              static_cast<std::streamsize>(Size));
	return FString(Path.string().c_str());
}

void StartOnce()
{
	static const bool bStarted = [] {
		// Checked before the paths are set: with an empty folder they would be relative to the
		// working directory.
		if (ScratchDir().empty()) Broken("no scratch folder");
		FLogCapture::Get().SetEchoToTerminal(false);
		FPaths::SetProjectDir(FString(ScratchDir().c_str()));
		FPaths::SetProjectContentDir(FString((ScratchDir() + "Content/").c_str()));
		FPaths::SetProjectSavedDir(FString((ScratchDir() + "Saved/").c_str()));
		ProcessNewlyLoadedUObjects();
		return true;
	}();
	(void)bStarted;
	// The capture keeps its last lines; clearing it keeps each input's work the same.
	FLogCapture::Get().Clear();
}

void Discard(UObject* Object)
{
	if (Object) Object->ConditionalBeginDestroy();
	// A full collection for each input would be slow, so one runs at every 256th call; null
	// objects count too.
	if (++GDiscarded % 256 == 0) CollectGarbage();
}

void Broken(const char* What, const FString& Detail)
{
	std::fprintf(stderr, "fuzz finding: %s\n%s\n", What, *Detail);
	std::abort();
}
}
