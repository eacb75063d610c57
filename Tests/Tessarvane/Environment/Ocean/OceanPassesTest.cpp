/*
 * Runs the ocean's inverse FFT on textures of random complex numbers and checks both the pixels
 * and the log of render passes. MakeFftOcean supplies an ocean with its butterfly table and second
 * buffer; a test then fills a target, calls RunIFFTStages and reads the targets back. Full runs
 * are compared with a direct DFT, which also covers the butterfly table, while capped runs are
 * compared with EmulateStages, which takes that table as given. The log is shared, so tests that
 * inspect it clear it just before the call.
 */
#include "Environment/Ocean.h"
#include "Environment/OceanPasses.h"
#include "Environment/OceanSpectrum.h"
#include "OceanTestSupport.h"
#include "RenderingThread.h"
#include "TextureResource.h"
#include "UObject/UObjectGlobals.h"

#include <cmath>
#include <random>

namespace
{
class OceanPasses : public FOceanGpuTest
{
};

using FTexels = TArray<FLinearColor>;

// A fixed seed makes every run repeatable. The order in which the four draws are evaluated is
// unspecified in C++, so the channels may differ between compilers; the tests hold because they
// compare against the same array they uploaded.
FTexels RandomTexels(int32 Count, uint32 Seed)
{
	std::mt19937 Generator(Seed);
	std::uniform_real_distribution<float> Uniform(-1.0f, 1.0f);
	FTexels Out;
	for (int32 I = 0; I < Count; ++I)
		Out.Add(FLinearColor(Uniform(Generator), Uniform(Generator), Uniform(Generator), Uniform(Generator)));
	return Out;
}

// An ocean outside any world that owns a butterfly texture and a ping-pong target of size N.
AOcean* MakeFftOcean(uint32 Log2N, uint32 Iterations)
{
	AOcean* Ocean = NewObject<AOcean>();
	Ocean->scaleAsPowerOf2 = Log2N;
	Ocean->iterationBreakNum = Iterations;
	Ocean->GenerateButterflyTexture();
	// Cleared to zero, which TinyTexturesDispatchNothing relies on to see that no stage wrote
	// here.
	Ocean->FFTPingPongTarget = MakeFloatTarget(1 << Log2N, 1 << Log2N, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	return Ocean;
}

using FComplexPair = std::pair<std::complex<double>, std::complex<double>>;

// Each texel carries two independent complex numbers, R + iG and B + iA, which go through the same
// stages side by side.
std::vector<FComplexPair> ToPairs(const FTexels& Texels)
{
	std::vector<FComplexPair> Out;
	for (const FLinearColor& T : Texels) Out.push_back({{T.R, T.G}, {T.B, T.A}});
	return Out;
}

// The stages on the CPU, as the shaders run them, alternating between two buffers.
void EmulateStages(const float* Butterfly, uint32 Log2N, uint32 Iterations, std::vector<FComplexPair>& T,
                   std::vector<FComplexPair>& P)
{
	const int32 N = 1 << Log2N;
	// Iterations must be at least 1 here: Count is raised before it is compared, so 0 would match
	// no stage and the whole transform would run.
	uint32 Count = 0;
	bool bFromT = true;
	for (int32 Pass = 0; Pass < 2; ++Pass)
		for (uint32 S = 0; S < Log2N; ++S)
		{
			const std::vector<FComplexPair>& Src = bFromT ? T : P;
			// A stage writes to a fresh buffer because each source texel feeds more than one
			// output; writing in place would mix results of two stages.
			std::vector<FComplexPair> Dst(Src.size());
			for (int32 Y = 0; Y < N; ++Y)
				for (int32 X = 0; X < N; ++X)
				{
					// The first pass transforms along X and the second along Y, so J is the
					// coordinate on the axis being transformed.
					const int32 J = Pass == 0 ? X : Y;
					// The table is Log2N texels wide (one column per stage) and N tall, with four
					// floats per texel. For Log2N = 4, S = 1, J = 3 the offset is 4 * (1 + 12) =
					// 52.
					const float* E = Butterfly + 4 * (S + J * Log2N);
					// The stored factor is conjugated, which turns the stages into the inverse
					// transform.
					const std::complex<double> W(E[0], -E[1]);
					const int32 I1 = static_cast<int32>(E[2]), I2 = static_cast<int32>(E[3]);
					const FComplexPair& A = Pass == 0 ? Src[I1 + Y * N] : Src[X + I1 * N];
					const FComplexPair& B = Pass == 0 ? Src[I2 + Y * N] : Src[X + I2 * N];
					Dst[X + Y * N] = {A.first + W * B.first, A.second + W * B.second};
				}
			(bFromT ? P : T) = Dst;
			bFromT = !bFromT;
			// Returning here skips the sign flip even when Iterations equals 2 * Log2N, since the
			// last stage is then also the capped one.
			if (++Count == Iterations) return;
		}
	// The number of stages, 2 * Log2N, is even, so the final result is in T and the flip is
	// applied there alone.
	for (int32 Y = 0; Y < N; ++Y)
		for (int32 X = 0; X < N; ++X)
		{
			// Multiplying by (-1)^(X+Y) is the same as shifting the spectrum by N/2 on both axes,
			// so it accounts for a zero frequency stored at the centre of the texture.
			const double Sign = ((X + Y) & 1) ? -1.0 : 1.0;
			T[X + Y * N].first *= Sign;
			T[X + Y * N].second *= Sign;
		}
}

}

// A full run (iterationBreakNum above 2·log2N) is the unnormalised inverse DFT with the sign
// flip, for both complex pairs of every texel, at small N and at the ocean's default N = 256.
TEST_F(OceanPasses, FullRunMatchesADirectInverseDft)
{
	for (uint32 Log2N : {3u, 4u, 8u})
	{
		const int32 N = 1 << Log2N;
		AOcean* Ocean = MakeFftOcean(Log2N, 2 * Log2N + 1);
		const FTexels Input = RandomTexels(N * N, 17 + Log2N);
		UTextureRenderTarget2D* T = MakeFloatTarget(N, N, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
		FillTarget(T, Input);
		Ocean->RunIFFTStages(T);
		const FTexels Out = TvRenderTesting::ReadTexturePixels(T);
		ASSERT_EQ(Out.Num(), N * N);

		FComplexField First(N * N), Second(N * N);
		for (int32 I = 0; I < N * N; ++I)
		{
			First[I] = {Input[I].R, Input[I].G};
			Second[I] = {Input[I].B, Input[I].A};
		}
		const FComplexField A = DirectInverseDft(First, N);
		const FComplexField B = DirectInverseDft(Second, N);
		// The error is divided by N before the check. At N = 256 the limit is 2e-6 * 8 = 1.6e-5,
		// or about 0.004 in absolute terms.
		double MaxError = 0.0;
		for (int32 Y = 0; Y < N; ++Y)
			for (int32 X = 0; X < N; ++X)
			{
				const int32 I = X + Y * N;
				const double Sign = ((X + Y) & 1) ? -1.0 : 1.0;
				MaxError = std::max({MaxError, std::abs(Out[I].R - Sign * A[I].real()), std::abs(Out[I].G - Sign * A[I].imag()),
				                     std::abs(Out[I].B - Sign * B[I].real()), std::abs(Out[I].A - Sign * B[I].imag())});
			}
		// Sums grow to about N; single precision through 2·log2N stages.
		EXPECT_LT(MaxError / N, 2e-6 * Log2N) << "N " << N;
	}
}

// Capped runs: each texture gets min(k, 2·log2N) stages alternating T → P → T ..., and
// only k > 2·log2N ends with the sign flip. Both targets are checked against the CPU.
TEST_F(OceanPasses, CappedRunsAlternateBetweenTextureAndPingPong)
{
	constexpr uint32 Log2N = 4;
	constexpr int32 N = 1 << Log2N;
	// With four stages per axis, 1 and 2 stop in the horizontal pass, 5 and 7 in the vertical one,
	// 8 runs every stage without the flip, and 9 and 40 add it. Odd caps below 8 leave the newest
	// result in the ping-pong target.
	for (uint32 Iterations : {1u, 2u, 5u, 7u, 8u, 9u, 40u})
	{
		AOcean* Ocean = MakeFftOcean(Log2N, Iterations);
		const FTexels Input = RandomTexels(N * N, 100 + Iterations);
		// The first stage overwrites the whole ping-pong target, so this noise must not show up in
		// either result.
		const FTexels PingPongStart = RandomTexels(N * N, 200 + Iterations);
		UTextureRenderTarget2D* T = MakeFloatTarget(N, N, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
		FillTarget(T, Input);
		FillTarget(Ocean->FFTPingPongTarget, PingPongStart);
		FRenderPassLog::Get().Clear();
		Ocean->RunIFFTStages(T);

		std::vector<FComplexPair> ExpectedT = ToPairs(Input);
		std::vector<FComplexPair> ExpectedP = ToPairs(PingPongStart);
		const FTexels Butterfly = CpuTexels(Ocean->butterflyTexture);
		EmulateStages(&Butterfly[0].R, Log2N, Iterations, ExpectedT, ExpectedP);

		const FTexels OutT = TvRenderTesting::ReadTexturePixels(T);
		const FTexels OutP = TvRenderTesting::ReadTexturePixels(Ocean->FFTPingPongTarget);
		ASSERT_EQ(OutT.Num(), N * N);
		ASSERT_EQ(OutP.Num(), N * N);
		double MaxError = 0.0;
		for (int32 I = 0; I < N * N; ++I)
		{
			const auto Diff = [](const FLinearColor& C, const FComplexPair& E) {
				return std::max({std::abs(C.R - E.first.real()), std::abs(C.G - E.first.imag()),
				                 std::abs(C.B - E.second.real()), std::abs(C.A - E.second.imag())});
			};
			MaxError = std::max({MaxError, Diff(OutT[I], ExpectedT[I]), Diff(OutP[I], ExpectedP[I])});
		}
		EXPECT_LT(MaxError, 1e-4) << "iterationBreakNum " << Iterations;

		// For a cap of 7 this gives 7 stages: 4 horizontal, 3 vertical and no permute. For 40 it
		// is held at 8, with one permute.
		const int32 Stages = static_cast<int32>(std::min(Iterations, 2 * Log2N));
		int32 Horizontal = 0, Vertical = 0, Permute = 0;
		for (const FRenderLogEntry& E : FRenderPassLog::Get().GetEntries(ERenderLogKind::ComputePass))
		{
			Horizontal += E.ShaderType == TEXT("FFastFourierTransformHorizontal") ? 1 : 0;
			Vertical += E.ShaderType == TEXT("FFastFourierTransformVertical") ? 1 : 0;
			Permute += E.ShaderType == TEXT("FIFFTScalePermutePass") ? 1 : 0;
		}
		EXPECT_EQ(Horizontal, std::min(Stages, static_cast<int32>(Log2N))) << Iterations;
		EXPECT_EQ(Vertical, std::max(0, Stages - static_cast<int32>(Log2N))) << Iterations;
		EXPECT_EQ(Permute, Iterations > 2 * Log2N ? 1 : 0) << Iterations;
	}
}

TEST_F(OceanPasses, ZeroIterationsEnqueueNothing)
{
	AOcean* Ocean = MakeFftOcean(4, 0);
	UTextureRenderTarget2D* T = MakeFloatTarget(16, 16, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	FRenderPassLog::Get().Clear();
	Ocean->RunIFFTStages(T);
	// Any command still queued has to run before the log can be taken as empty.
	FlushRenderingCommands();
	EXPECT_EQ(FRenderPassLog::Get().Num(), 0);
}

// Below 8 texels a side the passes have zero groups: logged, nothing dispatched.
TEST_F(OceanPasses, TinyTexturesDispatchNothing)
{
	AOcean* Ocean = MakeFftOcean(2, 1);
	UTextureRenderTarget2D* T = MakeFloatTarget(4, 4, FLinearColor(1.0f, 2.0f, 3.0f, 4.0f));
	FRenderPassLog::Get().Clear();
	Ocean->RunIFFTStages(T);
	FlushRenderingCommands();
	const TArray<FRenderLogEntry> Passes = FRenderPassLog::Get().GetEntries(ERenderLogKind::ComputePass);
	ASSERT_EQ(Passes.Num(), 1);
	EXPECT_FALSE(Passes[0].bDispatched);
	// The group count is a whole-number division by 8, so 4 texels give 0 groups.
	EXPECT_EQ(Passes[0].GroupCount, FIntVector(0, 0, 1));
	const FTexels Out = TvRenderTesting::ReadTexturePixels(Ocean->FFTPingPongTarget);
	ASSERT_FALSE(Out.IsEmpty());
	// The source is non-zero, so a stage that had run would have been able to change this target.
	EXPECT_EQ(Out[0], FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
}

// A transform that cannot run every stage enqueues none of them, nor the permute: the
// texture keeps its spectrum instead of being flipped and scaled as if transformed.
TEST_F(OceanPasses, MissingButterflyOrPingPongEnqueuesNothing)
{
	for (const bool bMissingButterfly : {true, false})
	{
		// 17 is above 2 * 4, so with both resources present all eight stages and the permute would
		// be asked for.
		AOcean* Ocean = MakeFftOcean(4, 17);
		if (bMissingButterfly)
			Ocean->butterflyTexture = nullptr;
		else
			Ocean->FFTPingPongTarget = nullptr;
		const FTexels Input = RandomTexels(16 * 16, 7);
		UTextureRenderTarget2D* T = MakeFloatTarget(16, 16, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
		FillTarget(T, Input);
		FRenderPassLog::Get().Clear();
		Ocean->RunIFFTStages(T);
		FlushRenderingCommands();
		EXPECT_TRUE(FRenderPassLog::Get().GetEntries(ERenderLogKind::ComputePass).IsEmpty()) << bMissingButterfly;
		// The comparison is exact, with no tolerance, because the texels must not have been
		// touched at all.
		EXPECT_EQ(TvRenderTesting::ReadTexturePixels(T), Input) << bMissingButterfly;
	}
}
