// One garbage collection over the default level, M3_Main as the host plays it, beside one
// whole frame of that level (whose end runs such a collection).
#include "ContentScripts.h"
#include "LevelFiles.h"
#include "Modules/ShaderDirectoryMappings.h"
#include "RHI.h"
#include "RenderingThread.h"
#include "Testing/EngineTestKit.h"
#include "UObject/Object.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
constexpr float FrameSeconds = 1.0f / 60.0f;

FString SourceDir()
{
	const char* Source = std::getenv("TESSARVANE_SOURCE_DIR");
	return Source ? FString(Source) : FString(TESSARVANE_SOURCE_DIR);
}

// Starts the default level as the host does; answers why it could not.
FString StartDefaultLevel(FEngineTestKit& Kit)
{
	AddShaderSourceDirectoryMapping(TEXT("/TessarvaneShaders"), SourceDir() / TEXT("Shaders"));
	if (!RHIInit()) return GetRHIInitError();
	const FString ContentDir = SourceDir() / TEXT("Content/");
	FTessarvaneContent::Start(ContentDir);
	FLevelDescription Level;
	FString Error;
	if (!FLevelFiles::LoadMap(ContentDir, TEXT("M3_Main"), Level, Error)) return Error;
	if (!Kit.Start(Level)) return Kit.GetStartError();
	return FString();
}

// The default level after a second of play, when its cameras, ocean targets and flock
// exist; null (and the benchmark skipped) when it cannot start.
std::unique_ptr<FEngineTestKit> StartDefaultLevel(benchmark::State& State)
{
	auto Kit = std::make_unique<FEngineTestKit>();
	const FString Error = StartDefaultLevel(*Kit);
	if (!Error.IsEmpty())
	{
		State.SkipWithError(TCHAR_TO_UTF8(*Error));
		return nullptr;
	}
	Kit->TickFrames(60, FrameSeconds);
	FlushRenderingCommands();
	return Kit;
}

void BM_CollectGarbageOverTheDefaultLevel(benchmark::State& State)
{
	std::unique_ptr<FEngineTestKit> Kit = StartDefaultLevel(State);
	if (!Kit) return;
	int32 Freed = 0;
	for (auto _ : State) Freed += CollectGarbage();
	State.counters["objects"] = static_cast<double>(GetLiveObjectCount());
	State.counters["freed"] = static_cast<double>(Freed);
}
BENCHMARK(BM_CollectGarbageOverTheDefaultLevel)->Unit(benchmark::kMicrosecond);

void BM_DefaultLevelFrame(benchmark::State& State)
{
	std::unique_ptr<FEngineTestKit> Kit = StartDefaultLevel(State);
	if (!Kit) return;
	for (auto _ : State)
	{
		Kit->Tick(FrameSeconds);
		FlushRenderingCommands();
	}
	State.counters["objects"] = static_cast<double>(GetLiveObjectCount());
}
BENCHMARK(BM_DefaultLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
