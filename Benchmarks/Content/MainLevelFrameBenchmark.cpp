// A steady frame of the default level M3_Main as the host plays it (render commands inline on
// the game thread, the content's probes after the frame): how often the game thread allocates
// in one, counted by the replaced global allocator below, and whether resident memory grows
// over a long run.
#include "ContentScripts.h"
#include "Host/HostTimeline.h"
#include "LevelFiles.h"
#include "Misc/Paths.h"
#include "Modules/ShaderDirectoryMappings.h"
#include "RHI.h"
#include "RenderingThread.h"
#include "Testing/EngineTestKit.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <thread>
#include <unistd.h>

// ---- The counting allocator: every allocation of the counted thread while counting is on ----

namespace
{
// Measures what frames of one running level cost in heap traffic and in resident memory. Replaced
// global new operators report each request to Count, which adds it up only while GCounting is set
// and only on the thread named in GCountedThread. FMainLevel starts the level in its constructor,
// advances it in Frame and takes it down in its destructor; a failed start shows in IsRunning,
// which both benchmarks ask first. The allocation benchmark warms up, names its own thread, clears
// the totals and then opens the counting gate around each Frame. The memory benchmark compares two
// readings within one run.
std::atomic<bool> GCounting{false};
std::atomic<std::thread::id> GCountedThread{};
std::atomic<int64_t> GAllocations{0};
std::atomic<int64_t> GAllocatedBytes{0};

// Runs inside operator new, so it must never allocate: that would call it again without end.
// Relaxed order is enough because the counted thread itself opens the gate and reads the totals.
void Count(size_t Size)
{
	if (GCounting.load(std::memory_order_relaxed) &&
	    GCountedThread.load(std::memory_order_relaxed) == std::this_thread::get_id())
	{
		GAllocations.fetch_add(1, std::memory_order_relaxed);
		GAllocatedBytes.fetch_add(static_cast<int64_t>(Size), std::memory_order_relaxed);
	}
}

void* Allocate(size_t Size)
{
	Count(Size);
	// malloc(0) may return null, which would look like exhausted memory and throw, so an empty
	// request takes one byte while Count still records zero.
	if (void* P = std::malloc(Size ? Size : 1)) return P;
	throw std::bad_alloc();
}

void* AllocateAligned(size_t Size, std::align_val_t Align)
{
	Count(Size);
	// posix_memalign accepts no alignment below a pointer's size: with 8-byte pointers 4 becomes
	// 8, while 64 stays 64.
	const size_t A = static_cast<size_t>(Align) < sizeof(void*) ? sizeof(void*) : static_cast<size_t>(Align);
	void* P = nullptr;
	if (posix_memalign(&P, A, Size ? Size : 1) == 0) return P;
	throw std::bad_alloc();
}
}

void* operator new(size_t Size) { return Allocate(Size); }
void* operator new[](size_t Size) { return Allocate(Size); }
void* operator new(size_t Size, const std::nothrow_t&) noexcept
{
	Count(Size);
	return std::malloc(Size ? Size : 1);
}
void* operator new[](size_t Size, const std::nothrow_t&) noexcept
{
	Count(Size);
	return std::malloc(Size ? Size : 1);
}
void* operator new(size_t Size, std::align_val_t Align) { return AllocateAligned(Size, Align); }
void* operator new[](size_t Size, std::align_val_t Align) { return AllocateAligned(Size, Align); }
// free takes back memory from both malloc and posix_memalign, so every form of delete can share
// it.
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, size_t) noexcept { std::free(P); }
void operator delete[](void* P, size_t) noexcept { std::free(P); }
void operator delete(void* P, std::align_val_t) noexcept { std::free(P); }
void operator delete[](void* P, std::align_val_t) noexcept { std::free(P); }
void operator delete(void* P, size_t, std::align_val_t) noexcept { std::free(P); }
void operator delete[](void* P, size_t, std::align_val_t) noexcept { std::free(P); }

namespace
{
constexpr float FrameSeconds = 1.0f / 60.0f;

FString SourceRoot()
{
	const char* Source = std::getenv("TESSARVANE_SOURCE_DIR");
	return Source ? FString(Source) : FString(TESSARVANE_SOURCE_DIR);
}

// The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give 100 MB.
// A failed read gives 0.
double ResidentMegabytes()
{
	long Pages = 0, Resident = 0;
	if (FILE* F = std::fopen("/proc/self/statm", "r"))
	{
		if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
		std::fclose(F);
	}
	return static_cast<double>(Resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The default level started as the host starts it, stepped frame by frame with its probes.
class FMainLevel
{
public:
	FMainLevel()
	{
		Saved = std::filesystem::temp_directory_path() / ("tessarvane-bench-" + std::to_string(::getpid()));
		std::filesystem::create_directories(Saved);
		const FString Content = SourceRoot() / TEXT("Content");
		FPaths::SetProjectDir(SourceRoot() + TEXT("/"));
		FPaths::SetProjectContentDir(Content + TEXT("/"));
		FPaths::SetProjectSavedDir(FString(Saved.string().c_str()) + TEXT("/"));
		AddShaderSourceDirectoryMapping(TEXT("/TessarvaneShaders"), SourceRoot() / TEXT("Shaders"));
		// Inline mode keeps render commands on the calling thread, the one the allocation count
		// watches.
		SetRenderThreadMode(ERenderThreadMode::Inline);
		if (!RHIInit())
		{
			Error = GetRHIInitError();
			return;
		}
		FTessarvaneContent::Start(Content);
		FHostTimelineSession::Begin();
		FLevelDescription Level;
		if (!FLevelFiles::LoadMap(Content, TEXT("M3_Main"), Level, Error)) return;
		if (!Kit.Start(Level)) Error = Kit.GetStartError();
	}
	~FMainLevel()
	{
		Kit.Shutdown();
		FHostTimelineSession::RunShutdown();
		FHostTimelineSession::End();
		FTessarvaneContent::Stop();
		FlushRenderingCommands();
		// The error code overload keeps remove_all from reporting a failed clean-up by an
		// exception, which would end the program if it left this destructor.
		std::error_code Ignored;
		std::filesystem::remove_all(Saved, Ignored);
	}

	bool IsRunning() const { return Error.IsEmpty() && Kit.IsRunning(); }

	void Frame()
	{
		Kit.Tick(FrameSeconds);
		++Frames;
		// Frames is raised first, so the first probe sees frame 1 at 1/60 s and the sixtieth sees
		// one second.
		FHostTimelineSession::RunProbes(FHostFrame{Kit.World(), Frames, Frames * FrameSeconds, FrameSeconds});
	}

	FString Error;
	int64 Frames = 0;

private:
	FEngineTestKit Kit;
	std::filesystem::path Saved;
};

void BM_MainLevelFrameAllocations(benchmark::State& State)
{
	FMainLevel Level;
	if (!Level.IsRunning())
	{
		State.SkipWithError(TCHAR_TO_UTF8(*Level.Error));
		return;
	}
	// The first frames make the ocean's textures and shaders and start the read-backs.
	for (int32 i = 0; i < 60; ++i) Level.Frame();
	GCountedThread.store(std::this_thread::get_id());
	GAllocations.store(0);
	GAllocatedBytes.store(0);
	for (auto _ : State)
	{
		// The gate spans Frame alone, which keeps the benchmark library's own allocations out of
		// the totals.
		GCounting.store(true);
		Level.Frame();
		GCounting.store(false);
	}
	const double Frames = static_cast<double>(State.iterations());
	State.counters["allocations_per_frame"] = static_cast<double>(GAllocations.load()) / Frames;
	State.counters["bytes_per_frame"] = static_cast<double>(GAllocatedBytes.load()) / Frames;
}
// The fixed count makes each run measure the same stretch of play, frames 61 to 180.
BENCHMARK(BM_MainLevelFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(120);

// Resident memory after 60 and after 600 frames of one run, as the default run plays them.
void BM_MainLevelResidentMemory(benchmark::State& State)
{
	for (auto _ : State)
	{
		FMainLevel Level;
		if (!Level.IsRunning())
		{
			State.SkipWithError(TCHAR_TO_UTF8(*Level.Error));
			return;
		}
		double After60 = 0.0;
		while (Level.Frames < 600)
		{
			Level.Frame();
			if (Level.Frames == 60) After60 = ResidentMegabytes();
		}
		const double After600 = ResidentMegabytes();
		State.counters["resident_MB_after_60"] = After60;
		State.counters["resident_MB_after_600"] = After600;
		// Growth from 400 to 410 MB reads as 2.5 percent; a failed first reading of 0 gives 0
		// instead of a division by zero.
		State.counters["growth_percent"] = After60 > 0.0 ? 100.0 * (After600 - After60) / After60 : 0.0;
	}
}
BENCHMARK(BM_MainLevelResidentMemory)->Unit(benchmark::kSecond)->Iterations(1);
}
