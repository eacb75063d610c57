// Opens the render device the way the host does and exits. Under LeakSanitizer the driver's
// own leftovers must not fail the run, while a leak of ours still must: with "--leak" the
// probe drops one allocation of its own on the floor.
#include "RHI.h"

#include <cstdio>
#include <cstring>

namespace
{
// Not inlined, so the leaked block's stack names this file's function.
__attribute__((noinline)) void LeakOneBlock()
{
	static volatile char* Sink;
	Sink = new char[96];
	Sink[0] = 1;
	Sink = nullptr;
}
}

int main(int Argc, char** Argv)
{
	FRHIInitOptions Options;
	bool bLeak = false;
	for (int i = 1; i < Argc; ++i)
	{
		if (std::strcmp(Argv[i], "--leak") == 0) bLeak = true;
		else if (std::strcmp(Argv[i], "--device") == 0 && i + 1 < Argc) Options.DeviceOverride = FString(Argv[++i]);
	}
	const bool bStarted = RHIInit(Options);
	if (bLeak) LeakOneBlock();
	std::printf("device %s\n", bStarted ? "started" : "not started");
	return 0;
}
