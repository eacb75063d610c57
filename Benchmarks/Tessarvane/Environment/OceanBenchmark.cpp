// Cost of the ocean: one whole frame through the render thread on the Vulkan device (1, 2
// and 3 cascades at N = 256, one IFFT stage or full transforms), the same inverse 2D
// transforms done by FFTW on the CPU, and the CPU-side initial spectrum.
#include "Engine/LevelDescription.h"
#include "Environment/Ocean.h"
#include "Environment/OceanSpectrum.h"
#include "Modules/ShaderDirectoryMappings.h"
#include "RHI.h"
#include "RenderingThread.h"
#include "Testing/EngineTestKit.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <complex>
#include <memory>
#include <random>
#include <vector>

#if TESSARVANE_HAS_FFTW
#include <fftw3.h>
#endif

namespace
{
constexpr int32 N = 256;
// Each cascade transforms four textures of two complex signals each.
constexpr int32 SignalsPerCascade = 8;

FString SourceRoot()
{
	const FString File(__FILE__);
	const int32 At = File.Find(TEXT("/Benchmarks/"));
	return At == INDEX_NONE ? FString(TEXT(".")) : File.Left(At);
}

bool StartDevice(benchmark::State& State)
{
	AddShaderSourceDirectoryMapping(TEXT("/TessarvaneShaders"), SourceRoot() / TEXT("Shaders"));
	if (RHIInit()) return true;
	State.SkipWithError("no Vulkan device");
	return false;
}

void OceanFrame(benchmark::State& State)
{
	if (!StartDevice(State)) return;
	const int32 Cascades = static_cast<int32>(State.range(0));
	const int32 Iterations = static_cast<int32>(State.range(1));
	const int32 Scales[] = {250, 17, 5};
	FString List;
	for (int32 I = 0; I < Cascades; ++I) List += (I ? TEXT(",") : TEXT("")) + FString::FromInt(Scales[I]);
	FLevelDescription Level(TEXT("OceanBenchmarkMap"));
	Level.AddActor(TEXT("Ocean"), TEXT("Ocean"))
		.WithProperty(TEXT("waveCascadeLengthScales"), TEXT("(") + List + TEXT(")"))
		.WithProperty(TEXT("iterationBreakNum"), FString::FromInt(Iterations));
	SetRenderThreadMode(ERenderThreadMode::Threaded);
	{
		FEngineTestKit Kit(Level);
		if (!Kit.IsRunning())
		{
			State.SkipWithError("the level did not start");
			return;
		}
		// Shaders compile and resources are made in the first frames.
		for (int32 I = 0; I < 3; ++I)
		{
			Kit.Tick(1.0f / 60.0f);
			FlushRenderingCommands();
		}
		for (auto _ : State)
		{
			Kit.Tick(1.0f / 60.0f);
			FlushRenderingCommands(); // the frame's GPU work included
		}
	}
	SetRenderThreadMode(ERenderThreadMode::Inline);
	State.SetLabel(FString::Printf(TEXT("%d cascade(s), iterationBreakNum %d"), Cascades, Iterations).ToStdString());
}
BENCHMARK(OceanFrame)->Args({1, 1})->Args({2, 1})->Args({3, 1})->Args({1, 17})->Args({2, 17})->Args({3, 17})
	->Unit(benchmark::kMillisecond)->UseRealTime();

void InitialSpectrum(benchmark::State& State)
{
	AOcean* Ocean = NewObject<AOcean>();
	Ocean->directionalSpreadingType = static_cast<DirectionalSpreadingFunctions>(State.range(0));
	UWaveCascade* Cascade = NewObject<UWaveCascade>(GetTransientPackage());
	Cascade->ownerOcean = Ocean;
	Cascade->lengthScale = 250.0;
	Ocean->waveCascades.Add(Cascade);
	for (auto _ : State)
	{
		Cascade->initialSpectrumTexture = nullptr;
		Cascade->GenerateInitialSpectrum();
		benchmark::DoNotOptimize(Cascade->initialSpectrumTexture);
	}
	State.SetLabel(State.range(0) == 2 ? "HASSELMANN" : "FLAT");
}
BENCHMARK(InitialSpectrum)->Arg(4)->Arg(2)->Unit(benchmark::kMillisecond);

#if TESSARVANE_HAS_FFTW
// The inverse 2D transforms of the given number of cascades on the CPU, single precision.
void FftwInverse2D(benchmark::State& State)
{
	const int32 Signals = SignalsPerCascade * static_cast<int32>(State.range(0));
	fftwf_complex* Data = fftwf_alloc_complex(static_cast<size_t>(N) * N * Signals);
	const int Sizes[2] = {N, N};
	fftwf_plan Plan = fftwf_plan_many_dft(2, Sizes, Signals, Data, nullptr, 1, N * N, Data, nullptr, 1, N * N,
	                                      FFTW_BACKWARD, FFTW_MEASURE);
	std::mt19937 Generator(3);
	std::uniform_real_distribution<float> Uniform(-1.0f, 1.0f);
	for (size_t I = 0; I < static_cast<size_t>(N) * N * Signals; ++I)
	{
		Data[I][0] = Uniform(Generator);
		Data[I][1] = Uniform(Generator);
	}
	for (auto _ : State)
	{
		fftwf_execute(Plan);
		benchmark::ClobberMemory();
	}
	fftwf_destroy_plan(Plan);
	fftwf_free(Data);
	State.SetLabel(std::to_string(Signals) + " transforms of 256 x 256");
}
BENCHMARK(FftwInverse2D)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
#endif

}
