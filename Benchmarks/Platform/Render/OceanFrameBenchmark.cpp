// One frame of the full-size sea (the level FullSizeSea: N = 256) through the render thread on
// the Vulkan device, waiting for its GPU work, and the CPU generation of one cascade's initial
// spectrum. Set beside the reference transforms of OceanTransformBenchmark.cpp and the copy
// floor of OceanCopyFloorBenchmark.cpp, in the same run.
#include "Engine/LevelDescription.h"
#include "Environment/Ocean.h"
#include "Environment/OceanSpectrum.h"
#include "LevelFiles.h"
#include "OceanFrameFloor.h"
#include "Modules/ShaderDirectoryMappings.h"
#include "RHI.h"
#include "RenderingThread.h"
#include "Testing/EngineTestKit.h"
#include "UObject/Object.h"

#include "../../../Tests/Tessarvane/Environment/Ocean/OceanSpectrumReference.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

extern char** environ;

namespace
{
FString SourceRoot()
{
	const char* Source = std::getenv("TESSARVANE_SOURCE_DIR");
	return Source ? FString(Source) : FString(TESSARVANE_SOURCE_DIR);
}

// The ocean placed in a level of the game's content, as it is placed there.
bool OceanOfLevel(const TCHAR* MapName, FPlacedActorDescription& OutOcean, FString& OutError)
{
	FLevelDescription Level;
	if (!FLevelFiles::LoadMap(SourceRoot() / TEXT("Content"), MapName, Level, OutError)) return false;
	for (const FPlacedActorDescription& Actor : Level.Actors)
		if (Actor.Class == TEXT("Ocean"))
		{
			OutOcean = Actor;
			return true;
		}
	OutError = FString::Printf(TEXT("the level %s places no ocean"), MapName);
	return false;
}

// The ocean of the level FullSizeSea, with its first Cascades cascades and the given cap on
// transform stages.
bool FullSizeSea(int32 Cascades, uint32 Iterations, FPlacedActorDescription& OutOcean, FString& OutError)
{
	if (!OceanOfLevel(TEXT("FullSizeSea"), OutOcean, OutError)) return false;
	FString Scales;
	for (const TPair<FString, FString>& Property : OutOcean.Properties)
		if (Property.Key == TEXT("waveCascadeLengthScales")) Scales = Property.Value.Replace(TEXT("("), TEXT("")).Replace(TEXT(")"), TEXT(""));
	TArray<FString> Each;
	Scales.ParseIntoArray(Each, TEXT(","));
	if (Each.Num() < Cascades)
	{
		OutError = FString::Printf(TEXT("the level FullSizeSea has no ocean with %d cascades"), Cascades);
		return false;
	}
	Each.SetNum(Cascades);
	OutOcean.WithProperty(TEXT("waveCascadeLengthScales"), TEXT("(") + FString::Join(Each, TEXT(",")) + TEXT(")"))
		.WithProperty(TEXT("iterationBreakNum"), FString::FromInt(static_cast<int32>(Iterations)));
	return true;
}

std::unique_ptr<FEngineTestKit> StartLevel(const FLevelDescription& Level, FString& OutError)
{
	AddShaderSourceDirectoryMapping(TEXT("/TessarvaneShaders"), SourceRoot() / TEXT("Shaders"));
	if (!RHIInit())
	{
		OutError = GetRHIInitError();
		return nullptr;
	}
	auto Kit = std::make_unique<FEngineTestKit>(Level);
	if (!Kit->IsRunning())
	{
		OutError = Kit->GetStartError();
		return nullptr;
	}
	return Kit;
}

std::unique_ptr<FEngineTestKit> StartOcean(int32 Cascades, uint32 Iterations, FString& OutError)
{
	FLevelDescription Level(TEXT("OceanBenchMap"));
	if (!FullSizeSea(Cascades, Iterations, Level.Actors.AddDefaulted_GetRef(), OutError)) return nullptr;
	return StartLevel(Level, OutError);
}

// Steady frames of a started ocean through the render thread, each waited for.
void RunOceanFrames(benchmark::State& State, FEngineTestKit& Kit)
{
	SetRenderThreadMode(ERenderThreadMode::Threaded);
	// The first frame makes the textures, the spectra and the shaders; later frames only render.
	Kit.Tick(1.0f / 60.0f);
	FlushRenderingCommands();
	AOcean* Ocean = Kit.FindActor<AOcean>(TEXT("Ocean"));
	if (!Ocean || Ocean->waveCascades.IsEmpty() || !Ocean->waveCascades[0]->HasAllRenderTargets())
	{
		SetRenderThreadMode(ERenderThreadMode::Inline);
		State.SkipWithError("the ocean did not make its cascades");
		return;
	}
	for (auto _ : State)
	{
		Kit.Tick(1.0f / 60.0f);
		FlushRenderingCommands();
	}
	SetRenderThreadMode(ERenderThreadMode::Inline);
	State.counters["cascades"] = static_cast<double>(Ocean->waveCascades.Num());
	State.counters["N"] = static_cast<double>(Ocean->GetTextureSize());
}

void BM_OceanFrame(benchmark::State& State)
{
	const int32 Cascades = static_cast<int32>(State.range(0));
	const uint32 Iterations = static_cast<uint32>(State.range(1));
	FString Error;
	std::unique_ptr<FEngineTestKit> Kit = StartOcean(Cascades, Iterations, Error);
	if (!Kit)
	{
		State.SkipWithError(TCHAR_TO_UTF8(*Error));
		return;
	}
	RunOceanFrames(State, *Kit);
	State.counters["stages_per_texture"] = static_cast<double>(std::min(Iterations, 16u));
}
BENCHMARK(BM_OceanFrame)
	->ArgNames({"cascades", "iterationBreakNum"})
	->ArgsProduct({{1, 2, 3}, {1, 17}})
	->Unit(benchmark::kMillisecond)
	->UseRealTime();

// The frame at full transforms, the device's floor under it and the same floor through the render
// layer (OceanCopyFloorBenchmark.cpp), one after the other in every iteration, so that all see
// the same machine: the frame's time over the floor's is the render layer's and its shaders' own
// share, which the floor through the render layer splits in two.
void BM_OceanFrameOverFloor(benchmark::State& State)
{
	const int32 Cascades = static_cast<int32>(State.range(0));
	FString Error;
	std::unique_ptr<FEngineTestKit> Kit = StartOcean(Cascades, 17, Error);
	std::string FloorError;
	if (!Kit || !OceanFrameFloor::RunFrame(Cascades, FloorError))
	{
		State.SkipWithError(Kit ? FloorError.c_str() : TCHAR_TO_UTF8(*Error));
		return;
	}
	SetRenderThreadMode(ERenderThreadMode::Threaded);
	Kit->Tick(1.0f / 60.0f);
	FlushRenderingCommands();
	OceanFrameFloor::RunFrameThroughRenderGraph(Cascades, FloorError);
	double FrameSeconds = 0.0, FloorSeconds = 0.0, GraphFloorSeconds = 0.0;
	using FClock = std::chrono::steady_clock;
	auto Since = [](FClock::time_point Start) { return std::chrono::duration<double>(FClock::now() - Start).count(); };
	for (auto _ : State)
	{
		FClock::time_point Start = FClock::now();
		OceanFrameFloor::RunFrame(Cascades, FloorError);
		FloorSeconds += Since(Start);
		Start = FClock::now();
		OceanFrameFloor::RunFrameThroughRenderGraph(Cascades, FloorError);
		GraphFloorSeconds += Since(Start);
		Start = FClock::now();
		Kit->Tick(1.0f / 60.0f);
		FlushRenderingCommands();
		const double Frame = Since(Start);
		FrameSeconds += Frame;
		State.SetIterationTime(Frame);
	}
	SetRenderThreadMode(ERenderThreadMode::Inline);
	const double Iterations = static_cast<double>(State.iterations());
	State.counters["floor_ms"] = 1000.0 * FloorSeconds / Iterations;
	State.counters["frame_over_floor"] = FloorSeconds > 0.0 ? FrameSeconds / FloorSeconds : 0.0;
	// The same copies through the render thread and graph over the device's floor: the render
	// layer's own share; the frame over that: its shaders' share.
	State.counters["graph_floor_over_floor"] = FloorSeconds > 0.0 ? GraphFloorSeconds / FloorSeconds : 0.0;
	State.counters["frame_over_graph_floor"] = GraphFloorSeconds > 0.0 ? FrameSeconds / GraphFloorSeconds : 0.0;
	State.counters["driver_workers"] = static_cast<double>(GetRHIDriverWorkers().Count);
}
BENCHMARK(BM_OceanFrameOverFloor)->ArgName("cascades")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseManualTime();

// The sea of a level as it ships: 0 the default level M3_Main, 1 FullSizeSea.
const TCHAR* const SeaLevels[] = {TEXT("M3_Main"), TEXT("FullSizeSea")};

void BM_OceanFrameOfLevel(benchmark::State& State)
{
	FString Error;
	FLevelDescription Level(TEXT("OceanBenchMap"));
	std::unique_ptr<FEngineTestKit> Kit;
	if (OceanOfLevel(SeaLevels[State.range(0)], Level.Actors.AddDefaulted_GetRef(), Error)) Kit = StartLevel(Level, Error);
	if (!Kit)
	{
		State.SkipWithError(TCHAR_TO_UTF8(*Error));
		return;
	}
	RunOceanFrames(State, *Kit);
	const FRHIDriverWorkers Workers = GetRHIDriverWorkers();
	State.counters["driver_workers"] = static_cast<double>(Workers.Count);
	State.SetLabel(TCHAR_TO_UTF8(SeaLevels[State.range(0)]));
}
BENCHMARK(BM_OceanFrameOfLevel)->ArgName("level")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A child run of this program with LP_NUM_THREADS set: the milliseconds of one frame of
// BM_OceanFrameOfLevel it reports, or a negative value when it failed.
double FrameMillisecondsWithWorkers(int64_t Level, int32 Workers)
{
	const std::string Filter = "--benchmark_filter=^BM_OceanFrameOfLevel/level:" + std::to_string(Level) + "/";
	const std::string Self = std::filesystem::read_symlink("/proc/self/exe").string();
	std::vector<std::string> Args = {Self, Filter, "--benchmark_format=json", "--benchmark_min_time=1"};
	std::vector<char*> Argv;
	for (std::string& A : Args) Argv.push_back(A.data());
	Argv.push_back(nullptr);
	std::vector<std::string> Env;
	for (char** E = environ; *E; ++E)
		if (std::strncmp(*E, "LP_NUM_THREADS=", 15) != 0) Env.emplace_back(*E);
	Env.push_back("LP_NUM_THREADS=" + std::to_string(Workers));
	std::vector<char*> Envp;
	for (std::string& E : Env) Envp.push_back(E.data());
	Envp.push_back(nullptr);

	int Pipe[2];
	if (pipe(Pipe) != 0) return -1.0;
	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
	posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
	pid_t Child = 0;
	const int Spawned = posix_spawn(&Child, Self.c_str(), &Actions, nullptr, Argv.data(), Envp.data());
	posix_spawn_file_actions_destroy(&Actions);
	close(Pipe[1]);
	std::string Output;
	char Buffer[4096];
	for (ssize_t Got; Spawned == 0 && (Got = read(Pipe[0], Buffer, sizeof(Buffer))) > 0;)
		Output.append(Buffer, static_cast<size_t>(Got));
	close(Pipe[0]);
	int Status = 0;
	if (Spawned != 0 || waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
		return -1.0;
	// The one benchmark's "real_time", in the milliseconds it was asked in.
	const size_t At = Output.find("\"real_time\":");
	return At == std::string::npos ? -1.0 : std::strtod(Output.c_str() + At + 12, nullptr);
}

// The driver's worker count measured: one frame of each shipped sea with 1, 2, 4, 8 and all
// cores as workers, each in a process of its own (the driver reads the count once).
void BM_OceanFrameWorkers(benchmark::State& State)
{
	const int64_t Level = State.range(0);
	const int32 Workers = State.range(1) > 0 ? static_cast<int32>(State.range(1))
	                                         : static_cast<int32>(std::thread::hardware_concurrency());
	for (auto _ : State)
	{
		const double Milliseconds = FrameMillisecondsWithWorkers(Level, Workers);
		if (Milliseconds < 0.0)
		{
			State.SkipWithError("the child run failed");
			return;
		}
		State.SetIterationTime(Milliseconds / 1000.0);
	}
	State.counters["workers"] = static_cast<double>(Workers);
	State.SetLabel(TCHAR_TO_UTF8(SeaLevels[Level]));
}
BENCHMARK(BM_OceanFrameWorkers)
	->ArgNames({"level", "workers"})
	->ArgsProduct({{0, 1}, {1, 2, 4, 8, 0}})
	->Iterations(1)
	->Unit(benchmark::kMillisecond)
	->UseManualTime();

void BM_OceanInitialSpectrum(benchmark::State& State)
{
	FString Error;
	std::unique_ptr<FEngineTestKit> Kit = StartOcean(1, 1, Error);
	if (!Kit)
	{
		State.SkipWithError(TCHAR_TO_UTF8(*Error));
		return;
	}
	AOcean* Ocean = Kit->FindActor<AOcean>(TEXT("Ocean"));
	if (!Ocean || Ocean->waveCascades.IsEmpty())
	{
		State.SkipWithError("the ocean did not make its cascade");
		return;
	}
	UWaveCascade* Cascade = Ocean->waveCascades[0];
	// Timed by hand: only the generation, not the GPU upload and the clean-up between.
	for (auto _ : State)
	{
		Cascade->initialSpectrumTexture = nullptr;
		Cascade->initialSpectrumWaveData = nullptr;
		const auto Start = std::chrono::steady_clock::now();
		Cascade->GenerateInitialSpectrum();
		State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
		benchmark::DoNotOptimize(Cascade->initialSpectrumTexture);
		FlushRenderingCommands();
		CollectGarbage();
	}
	State.SetItemsProcessed(State.iterations() * 256 * 256);
}
BENCHMARK(BM_OceanInitialSpectrum)->Unit(benchmark::kMillisecond)->UseManualTime();

// The loop alone, on the settings of the full-size sea's ocean with one cascade (as above): the
// reference loop (every term in place, as it was first written) against the game's, same seed.
void BM_OceanInitialSpectrumLoop(benchmark::State& State)
{
	const bool bReference = State.range(0) == 0;
	OceanSpectrum::FInitialSpectrumSettings Settings;
	Settings.N = 256;
	Settings.LengthScale = 250.0;
	Settings.Spreading = DirectionalSpreadingFunctions::POSITIVE_COSINE_SQUARED;
	Settings.WindDirection = 0.5;
	std::vector<float> Spectrum(4 * 256 * 256), Wave(4 * 256 * 256);
	for (auto _ : State)
	{
		if (bReference)
		{
			std::mt19937 Generator(1234u);
			OceanSpectrumReference::FillInitialSpectrum(Settings, Generator, Spectrum.data(), Wave.data());
		}
		else
		{
			OceanSpectrum::FMersenneTwister Random(1234u);
			OceanSpectrum::FillInitialSpectrum(Settings, Random, Spectrum.data(), Wave.data());
		}
		benchmark::DoNotOptimize(Spectrum.data());
		benchmark::ClobberMemory();
	}
	State.SetLabel(bReference ? "reference loop" : "game loop");
	State.SetItemsProcessed(State.iterations() * 256 * 256);
}
BENCHMARK(BM_OceanInitialSpectrumLoop)->ArgName("game")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
}
