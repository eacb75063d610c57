// One ocean frame at N = 256 through the render thread on the Vulkan device, waiting for its
// GPU work, and the CPU generation of one cascade's initial spectrum. Set beside the
// reference transforms of OceanTransformBenchmark.cpp, in the same run.
#include "Engine/LevelDescription.h"
#include "Environment/Ocean.h"
#include "Modules/ShaderDirectoryMappings.h"
#include "RHI.h"
#include "RenderingThread.h"
#include "Testing/EngineTestKit.h"
#include "UObject/Object.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace
{
// Largest first, as the cascade bands expect.
const int32 LengthScales[] = {250, 37, 5};

void MapGameShaders()
{
	const char* Source = std::getenv("TESSARVANE_SOURCE_DIR");
	const FString Root = Source ? FString(Source) : FString(TESSARVANE_SOURCE_DIR);
	AddShaderSourceDirectoryMapping(TEXT("/TessarvaneShaders"), Root / TEXT("Shaders"));
}

std::unique_ptr<FEngineTestKit> StartOcean(int32 Cascades, uint32 Iterations, FString& OutError)
{
	MapGameShaders();
	if (!RHIInit())
	{
		OutError = GetRHIInitError();
		return nullptr;
	}
	FString Scales;
	for (int32 i = 0; i < Cascades; ++i) Scales += (i ? TEXT(",") : TEXT("")) + FString::FromInt(LengthScales[i]);
	FLevelDescription Level(TEXT("OceanBenchMap"));
	Level.AddActor(TEXT("Ocean"), TEXT("Ocean"))
		.WithProperty(TEXT("waveCascadeLengthScales"), TEXT("(") + Scales + TEXT(")"))
		.WithProperty(TEXT("scaleAsPowerOf2"), TEXT("8"))
		.WithProperty(TEXT("iterationBreakNum"), FString::FromInt(static_cast<int32>(Iterations)));
	auto Kit = std::make_unique<FEngineTestKit>(Level);
	if (!Kit->IsRunning())
	{
		OutError = Kit->GetStartError();
		return nullptr;
	}
	return Kit;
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
	SetRenderThreadMode(ERenderThreadMode::Threaded);
	// The first frame makes the textures, the spectra and the shaders; later frames only render.
	Kit->Tick(1.0f / 60.0f);
	FlushRenderingCommands();
	AOcean* Ocean = Kit->FindActor<AOcean>(TEXT("Ocean"));
	if (!Ocean || Ocean->waveCascades.Num() != Cascades || !Ocean->waveCascades[0]->HasAllRenderTargets())
	{
		SetRenderThreadMode(ERenderThreadMode::Inline);
		State.SkipWithError("the ocean did not make its cascades");
		return;
	}
	for (auto _ : State)
	{
		Kit->Tick(1.0f / 60.0f);
		FlushRenderingCommands();
	}
	SetRenderThreadMode(ERenderThreadMode::Inline);
	State.counters["fields"] = static_cast<double>(Cascades * 8);
	State.counters["stages_per_texture"] = static_cast<double>(std::min(Iterations, 2 * Ocean->scaleAsPowerOf2));
}
BENCHMARK(BM_OceanFrame)
	->ArgNames({"cascades", "iterationBreakNum"})
	->ArgsProduct({{1, 2, 3}, {1, 17}})
	->Unit(benchmark::kMillisecond)
	->UseRealTime();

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
	for (auto _ : State)
	{
		Cascade->initialSpectrumTexture = nullptr;
		Cascade->initialSpectrumWaveData = nullptr;
		Cascade->GenerateInitialSpectrum();
		benchmark::DoNotOptimize(Cascade->initialSpectrumTexture);
		State.PauseTiming();
		FlushRenderingCommands();
		CollectGarbage();
		State.ResumeTiming();
	}
	State.SetItemsProcessed(State.iterations() * 256 * 256);
}
BENCHMARK(BM_OceanInitialSpectrum)->Unit(benchmark::kMillisecond);
}
