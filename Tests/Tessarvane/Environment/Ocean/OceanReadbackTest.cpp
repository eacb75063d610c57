/*
 * Follows the ocean's textures from the GPU into two global records, one for displacement and one
 * for derivatives, and checks the lookups the game thread makes there. The OceanReadback tests
 * drive the cycle from IDLE through REQUESTED to ARRIVED with an inline, deferred or threaded
 * render thread, while most OceanSampling tests fill the records through Publish and need no GPU
 * copy. Front is read and written under the record's Lock; State and bValid are atomics. When the
 * render thread is not inline, commands have to be pumped or flushed before their effects can be
 * checked.
 */
#include "Engine/LevelDescription.h"
#include "Environment/Ocean.h"
#include "Environment/OceanReadback.h"
#include "OceanTestSupport.h"
#include "RHIGPUReadback.h"
#include "Testing/EngineTestKit.h"
#include "TextureResource.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
// Prints all four channels, so a failed assertion on a torn texel shows which of them differ.
std::string Text(const FLinearColor& C)
{
	return "(" + std::to_string(C.R) + ", " + std::to_string(C.G) + ", " + std::to_string(C.B) + ", " +
		std::to_string(C.A) + ")";
}

class OceanReadback : public FOceanGpuTest
{
protected:
	// The default Log2N of 3 gives 8 by 8 textures, hence the 64 texels expected below. The result
	// can be null, and callers assert on it themselves because gtest's ASSERT macros cannot be
	// used in a function that returns a value.
	AOcean* StartOcean(uint32 Log2N = 3)
	{
		FLevelDescription Level(TEXT("OceanReadbackMap"));
		AddOceanToLevel(Level, {250}, Log2N, 17);
		Kit = std::make_unique<FEngineTestKit>(Level);
		EXPECT_TRUE(Kit->IsRunning()) << *Kit->GetStartError();
		return Kit->FindActor<AOcean>(TEXT("Ocean"));
	}
	void TearDown() override
	{
		// TearDown also runs after a failed ASSERT, so a test that switched the render thread mode
		// cannot pass that mode on to the next one.
		SetRenderThreadMode(ERenderThreadMode::Inline);
		Kit.reset();
		FOceanGpuTest::TearDown();
	}
	std::unique_ptr<FEngineTestKit> Kit;
};

// A request and a copy-out are both logged under the name ReadbackTarget, so a count of 2 does not
// tell them apart. The tests look at the ReadbackCopy entries as well, which appear for requests
// alone.
int32 CountCommands(const TCHAR* Name)
{
	int32 Count = 0;
	for (const FRenderLogEntry& E : FRenderPassLog::Get().GetEntries(ERenderLogKind::Command)) Count += E.Name == Name ? 1 : 0;
	return Count;
}

// The returned copy is made before the guard releases the lock, so callers can compare it at
// leisure without blocking the render thread.
TArray<FVector4f> FrontOf(const FOceanReadbackRecord& Record)
{
	std::lock_guard<std::mutex> Guard(Record.Lock);
	return Record.Front;
}

void ExpectFrontMatches(const FOceanReadbackRecord& Record, const TArray<FLinearColor>& Texels)
{
	const TArray<FVector4f> Front = FrontOf(Record);
	// Stops before the loop can index past the shorter array. An ASSERT leaves just this helper,
	// so the calling test carries on.
	ASSERT_EQ(Front.Num(), Texels.Num());
	for (int32 I = 0; I < Front.Num(); ++I)
	{
		ASSERT_EQ(Front[I].X, Texels[I].R) << I;
		ASSERT_EQ(Front[I].W, Texels[I].A) << I;
	}
}

// An ocean outside a world whose cascade 0 has the given length; the records hold N² texels.
AOcean* MakeSamplingOcean(uint32 Log2N, double LengthScale)
{
	AOcean* Ocean = NewObject<AOcean>();
	Ocean->scaleAsPowerOf2 = Log2N;
	UWaveCascade* Cascade = NewObject<UWaveCascade>(GetTransientPackage());
	Cascade->ownerOcean = Ocean;
	Cascade->lengthScale = LengthScale;
	Ocean->waveCascades.Add(Cascade);
	const int32 N = 1 << Log2N;
	// The records outlive each test. Resetting them drops data published earlier, which
	// BeforeAnyCopyAnswersTheQueryPoint depends on.
	OceanDisplacementReadback.Reset(N * N);
	OceanDerivativesReadback.Reset(N * N);
	return Ocean;
}

// Fills the front arrays as a published copy would.
void Publish(TFunction<FVector4f(int32 Column, int32 Row)> Displacement, TFunction<FVector4f(int32, int32)> Derivative,
             int32 N)
{
	// N has to match the size the records were last reset to, because Front is indexed here
	// without being resized.
	for (FOceanReadbackRecord* Record : {&OceanDisplacementReadback, &OceanDerivativesReadback})
	{
		std::lock_guard<std::mutex> Guard(Record->Lock);
		for (int32 Row = 0; Row < N; ++Row)
			for (int32 Column = 0; Column < N; ++Column)
				Record->Front[Column + Row * N] =
					Record == &OceanDisplacementReadback ? Displacement(Column, Row) : Derivative(Column, Row);
		// Set after the last texel and still under the lock, so a reader that sees the flag finds
		// a complete array.
		Record->bValid.store(true);
	}
}
}

TEST_F(OceanReadback, InlineCycleRequestsThenCopiesOut)
{
	AOcean* Ocean = StartOcean();
	ASSERT_NE(Ocean, nullptr);
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::IDLE);
	EXPECT_FALSE(OceanDisplacementReadback.bValid.load());
	EXPECT_EQ(FrontOf(OceanDisplacementReadback).Num(), 64);

	FRenderPassLog::Get().Clear();
	Kit->Tick(0.1f);
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::REQUESTED);
	EXPECT_EQ(OceanDerivativesReadback.State.load(), GPUReadbackState::REQUESTED);
	EXPECT_EQ(CountCommands(TEXT("ReadbackTarget")), 2);
	const TArray<FRenderLogEntry> Copies = FRenderPassLog::Get().GetEntries(ERenderLogKind::ReadbackCopy);
	ASSERT_EQ(Copies.Num(), 2);
	EXPECT_EQ(Copies[0].Message, TEXT("OceanTextureReadback"));
	ASSERT_FALSE(Copies[0].Textures.IsEmpty());
	EXPECT_EQ(Copies[0].Textures[0].Texture, TEXT("SourceRenderTexture"));
	// What the request copied: this frame's packed targets.
	const TArray<FLinearColor> Displacement = TvRenderTesting::ReadTexturePixels(Ocean->waveCascades[0]->finalFFTDisplacement);
	const TArray<FLinearColor> Derivatives = TvRenderTesting::ReadTexturePixels(Ocean->waveCascades[0]->finalFFTDerivatives);

	FRenderPassLog::Get().Clear();
	Kit->Tick(0.1f);
	EXPECT_EQ(CountCommands(TEXT("ReadbackTarget")), 2); // the two copy-outs, no request
	EXPECT_TRUE(FRenderPassLog::Get().GetEntries(ERenderLogKind::ReadbackCopy).IsEmpty());
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::ARRIVED);
	EXPECT_TRUE(OceanDisplacementReadback.bValid.load());
	EXPECT_TRUE(OceanDerivativesReadback.bValid.load());
	// The expected texels were read after the first tick, so the front arrays must hold the frame
	// that was requested and not the one during which the copy-out ran.
	ExpectFrontMatches(OceanDisplacementReadback, Displacement);
	ExpectFrontMatches(OceanDerivativesReadback, Derivatives);

	// The next tick requests again.
	FRenderPassLog::Get().Clear();
	Kit->Tick(0.1f);
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::REQUESTED);
	EXPECT_EQ(FRenderPassLog::Get().GetEntries(ERenderLogKind::ReadbackCopy).Num(), 2);
}

// A render thread that lags: requests wait in the queue, so a tick may enqueue another.
TEST_F(OceanReadback, DeferredCycleFollowsTheRenderThread)
{
	AOcean* Ocean = StartOcean();
	ASSERT_NE(Ocean, nullptr);
	SetRenderThreadMode(ERenderThreadMode::Deferred);
	FRenderPassLog::Get().Clear();
	Kit->Tick(0.1f);
	// The state changes when the queued command runs, not when it is enqueued. The second tick
	// therefore still sees IDLE and adds another pair of requests.
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::IDLE);
	Kit->Tick(0.1f);
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::IDLE);
	// Pumping runs the queued commands but leaves the GPU copy pending; the flush further down
	// completes it.
	PumpRenderingCommands();
	EXPECT_EQ(CountCommands(TEXT("ReadbackTarget")), 4); // two requests per tick, harmless
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::REQUESTED);
	FlushRenderingCommands(); // the GPU copy completes

	Kit->Tick(0.1f); // enqueues the copy-outs only
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::REQUESTED);
	EXPECT_FALSE(OceanDisplacementReadback.bValid.load());
	PumpRenderingCommands();
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::ARRIVED);
	EXPECT_TRUE(OceanDisplacementReadback.bValid.load());
	EXPECT_TRUE(OceanDerivativesReadback.bValid.load());
}

TEST_F(OceanReadback, ThreadedFirstTickOnlyRequests)
{
	AOcean* Ocean = StartOcean();
	ASSERT_NE(Ocean, nullptr);
	SetRenderThreadMode(ERenderThreadMode::Threaded);
	FRenderPassLog::Get().Clear();
	Kit->Tick(0.1f);
	FlushRenderingCommands();
	// Two commands mean one request per record: the tick must not go on to a copy-out, even if the
	// render thread has already handled the request.
	EXPECT_EQ(CountCommands(TEXT("ReadbackTarget")), 2);
	EXPECT_EQ(FRenderPassLog::Get().GetEntries(ERenderLogKind::ReadbackCopy).Num(), 2);
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::REQUESTED);
	EXPECT_FALSE(OceanDisplacementReadback.bValid.load());

	// How many ticks the cycle takes depends on thread timing, so the loop runs until data
	// arrives, with 50 frames as the limit.
	for (int32 Frame = 0; Frame < 50 && !OceanDerivativesReadback.bValid.load(); ++Frame)
	{
		Kit->Tick(0.1f);
		FlushRenderingCommands();
	}
	EXPECT_TRUE(OceanDisplacementReadback.bValid.load());
	EXPECT_TRUE(OceanDerivativesReadback.bValid.load());
	const FCascadeSample Sample = Ocean->SampleBufferAtWorldPosition(FVector(0, 0, 0), 1);
	// Without data, a sample at the origin would return the query point, which is all zeros. Any
	// other value shows that the record was read.
	EXPECT_NE(Sample.displacementSample, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(OceanReadback, NoDataStillArrivesAndTheNextTickRequestsAgain)
{
	AOcean* Ocean = StartOcean();
	ASSERT_NE(Ocean, nullptr);
	Kit->Tick(0.1f);
	FlushRenderingCommands();
	// One failure for each of the two records.
	TvRenderTesting::FailNextReadbackLocks(2);
	Kit->Tick(0.1f);
	// A failed lock still ends the cycle as ARRIVED. Staying in REQUESTED would keep the next tick
	// from issuing a new request.
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::ARRIVED);
	EXPECT_FALSE(OceanDisplacementReadback.bValid.load());
	EXPECT_FALSE(OceanDerivativesReadback.bValid.load());
	FRenderPassLog::Get().Clear();
	Kit->Tick(0.1f);
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::REQUESTED);
	EXPECT_EQ(FRenderPassLog::Get().GetEntries(ERenderLogKind::ReadbackCopy).Num(), 2);
}

// A request that could copy nothing (the target has no texture on the render side) leaves
// the record as it was, so the next tick asks again rather than waiting for good.
TEST_F(OceanReadback, RequestWithoutATextureIsNotWaitedFor)
{
	AOcean* Ocean = StartOcean();
	ASSERT_NE(Ocean, nullptr);
	Kit->Tick(0.1f);
	UTextureRenderTarget2D* Target = Ocean->waveCascades[0]->finalFFTDisplacement;
	FTextureRenderTargetResource* Resource = Target->GameThread_GetRenderTargetResource();
	// This reference keeps the texture alive while the resource's own pointer is cleared, so it
	// can be put back below.
	const FTextureRHIRef Texture = Resource->TextureRHI;
	// A record of its own, whose read-back object has never copied anything.
	FOceanReadbackRecord Record;
	Record.Reset(64);

	FRenderPassLog::Get().Clear();
	Resource->TextureRHI = nullptr;
	// Each call finds the record IDLE and asks again; none of them may move it to REQUESTED, as
	// there would be no copy to wait for.
	for (int32 Tick = 0; Tick < 3; ++Tick) Ocean->ReadBackOceanDisplacement(Target, Record);
	FlushRenderingCommands();
	EXPECT_EQ(Record.State.load(), GPUReadbackState::IDLE);
	EXPECT_TRUE(FRenderPassLog::Get().GetEntries(ERenderLogKind::ReadbackCopy).IsEmpty());

	Resource->TextureRHI = Texture;
	for (int32 Tick = 0; Tick < 2; ++Tick)
	{
		Ocean->ReadBackOceanDisplacement(Target, Record); // the request, then the copy-out
		FlushRenderingCommands();
	}
	EXPECT_EQ(FRenderPassLog::Get().GetEntries(ERenderLogKind::ReadbackCopy).Num(), 1);
	EXPECT_EQ(Record.State.load(), GPUReadbackState::ARRIVED);
	EXPECT_TRUE(Record.bValid.load());
	// The record does not free its read-back object, so this local one has to be deleted by hand.
	// The checks above are EXPECTs, which do not return early and skip it.
	delete Record.Readback.load();
}

TEST_F(OceanReadback, CopyStillInFlightWaits)
{
	AOcean* Ocean = StartOcean();
	ASSERT_NE(Ocean, nullptr);
	TvRenderTesting::HoldReadbackReadiness(true);
	// The first tick issues the requests; the later ones find the copies not ready.
	Kit->TickFrames(3, 0.1f);
	FRenderPassLog::Get().Clear();
	Kit->Tick(0.1f);
	// Readiness is checked before anything is enqueued, so waiting costs no render commands.
	EXPECT_EQ(CountCommands(TEXT("ReadbackTarget")), 0);
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::REQUESTED);
	TvRenderTesting::HoldReadbackReadiness(false);
	FlushRenderingCommands(); // the GPU has finished the copy
	Kit->Tick(0.1f);
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::ARRIVED);
}

// A copy-out left over from an ocean with another N is not published.
TEST_F(OceanReadback, CopyOfAnotherSizeIsDropped)
{
	AOcean* Ocean = StartOcean();
	ASSERT_NE(Ocean, nullptr);
	Kit->Tick(0.1f);
	FlushRenderingCommands();
	// The tick requested a copy of 64 texels, while the record now expects 256.
	OceanDisplacementReadback.Reset(16 * 16);
	// Puts the record back into the waiting state, as if the request were still pending after the
	// reset.
	OceanDisplacementReadback.State.store(GPUReadbackState::REQUESTED);
	ENQUEUE_RENDER_COMMAND(ReadbackTarget)([](FRHICommandListImmediate&) { CopyOceanReadback(OceanDisplacementReadback, 4); });
	FlushRenderingCommands();
	// The copy is dropped but the state still moves on, so a later tick can request one of the
	// right size. Front keeps its 256 texels.
	EXPECT_EQ(OceanDisplacementReadback.State.load(), GPUReadbackState::ARRIVED);
	EXPECT_FALSE(OceanDisplacementReadback.bValid.load());
	EXPECT_EQ(FrontOf(OceanDisplacementReadback).Num(), 256);
}

TEST(OceanSampling, WorldPositionsMapToTheWorkedTexels)
{
	struct FCase
	{
		double X;
		int32 Column;
	};
	// The expected columns fit floor(frac((X / 25000 + 1) / 2) * 255), where 25000 is 100 times
	// the length scale. X = -10000 gives 0.3 * 255 = 76.5, so column 76; X = -30000 gives
	// frac(-0.1) = 0.9 and 229.5, so column 229.
	for (const FCase& Case : {FCase{0, 127}, FCase{25000, 0}, FCase{-25000, 0}, FCase{-10000, 76}, FCase{-30000, 229}})
	{
		// One axis varies while the other stays at 0, which maps to 127. Testing both ways round
		// would expose swapped rows and columns.
		EXPECT_EQ(OceanSampleIndex(Case.X, 0.0, 250.0, 256), Case.Column + 127 * 256) << Case.X;
		EXPECT_EQ(OceanSampleIndex(0.0, Case.X, 250.0, 256), 127 + Case.Column * 256) << Case.X;
	}
}

TEST(OceanSampling, NonFiniteInputStaysInsideTheArrays)
{
	const double Inf = std::numeric_limits<double>::infinity();
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	// 1e300 is finite but far outside the range of an int32, so converting it directly would be
	// undefined behaviour, just as for infinity or NaN.
	for (double V : {Inf, -Inf, NaN, 1e300, -1e300})
	{
		const int32 Index = OceanSampleIndex(V, V, 250.0, 256);
		EXPECT_GE(Index, 0) << V;
		EXPECT_LT(Index, 256 * 256) << V;
	}
	AOcean* Ocean = MakeSamplingOcean(8, 250.0);
	Publish([](int32 C, int32 R) { return FVector4f(0, 0, float(C), float(R)); },
	        [](int32, int32) { return FVector4f(1, 2, 3, 4); }, 256);
	const FCascadeSample S = Ocean->SampleBufferAtWorldPosition(FVector(NaN, Inf, 0.0), 3);
	// Every derivative texel is the same, so this holds for whichever texel was picked, and it
	// rules out the all-zero answer given when there is no data.
	EXPECT_EQ(S.derivativeSample, FLinearColor(1.0f, 2.0f, 3.0f, 4.0f));
	EXPECT_TRUE(std::isfinite(S.displacementSample.B));
}

TEST(OceanSampling, BeforeAnyCopyAnswersTheQueryPoint)
{
	AOcean* Ocean = MakeSamplingOcean(8, 250.0);
	const FCascadeSample S = Ocean->SampleBufferAtWorldPosition(FVector(10, 20, 30), 4);
	// The fallback is the query position itself with a zero in A, not a zero displacement.
	EXPECT_EQ(S.displacementSample, FLinearColor(10.0f, 20.0f, 30.0f, 0.0f));
	EXPECT_EQ(S.derivativeSample, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST(OceanSampling, FewerThanOneIterationRunsOne)
{
	AOcean* Ocean = MakeSamplingOcean(8, 250.0);
	// R = 100 everywhere moves a second lookup; B and A name the texel.
	Publish([](int32 C, int32 R) { return FVector4f(100, 0, float(C), float(R)); },
	        [](int32 C, int32 R) { return FVector4f(float(C), float(R), 0, 0); }, 256);
	// 0 and -5 must give the same answer as 1: texel (127, 76), looked up at the unshifted
	// position.
	for (int32 Iterations : {0, 1, -5})
	{
		const FCascadeSample S = Ocean->SampleBufferAtWorldPosition(FVector(0, -10000, 5), Iterations);
		EXPECT_EQ(S.displacementSample, FLinearColor(100.0f, 0.0f, 127.0f, 76.0f)) << Iterations;
		EXPECT_EQ(S.derivativeSample, FLinearColor(127.0f, 76.0f, 0.0f, 0.0f)) << Iterations;
	}
	// Two iterations: the second lookup is at X − 100, one column over.
	const FCascadeSample Two = Ocean->SampleBufferAtWorldPosition(FVector(0, -10000, 5), 2);
	// X = -100 gives 0.498 * 255 = 126.99, which rounds down to 126. The checks below then show
	// that displacement and derivative both come from that texel.
	EXPECT_EQ(OceanSampleIndex(-100.0, -10000.0, 250.0, 256), 126 + 76 * 256);
	EXPECT_EQ(Two.displacementSample.B, 126.0f);
	EXPECT_EQ(Two.derivativeSample.R, 126.0f);
}

TEST(OceanSampling, NoCascadeAnswersTheQueryPoint)
{
	AOcean* Ocean = MakeSamplingOcean(3, 250.0);
	// Valid data is published first, so the missing cascade is the one reason left for the
	// fallback. The ones could not be mistaken for (1, 2, 3, 0).
	Publish([](int32, int32) { return FVector4f(1, 1, 1, 1); }, [](int32, int32) { return FVector4f(1, 1, 1, 1); }, 8);
	Ocean->waveCascades.Empty();
	EXPECT_EQ(Ocean->SampleBufferAtWorldPosition(FVector(1, 2, 3), 1).displacementSample,
	          FLinearColor(1.0f, 2.0f, 3.0f, 0.0f));
}

// The render thread publishes stamped copies while the game thread samples: every texel
// read is whole, and the two records (which cycle independently) are never more than one
// stamp apart, since the next stamp is written only once both have shown the last one.
TEST_F(OceanReadback, SamplingWhileTheRenderThreadPublishesSeesNoTornTexels)
{
	constexpr uint32 Log2N = 3;
	constexpr int32 N = 1 << Log2N;
	// This ocean is not ticked, so the loop below is what drives the read-back and decides what
	// each copy contains.
	AOcean* Ocean = MakeSamplingOcean(Log2N, 250.0);
	UTextureRenderTarget2D* Displacement = MakeFloatTarget(N, N, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	UTextureRenderTarget2D* Derivatives = MakeFloatTarget(N, N, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	SetRenderThreadMode(ERenderThreadMode::Threaded);

	int64 Samples = 0;
	int32 Published = 0;
	float LastSeen = 0.0f;
	for (int32 Stamp = 1; Stamp <= 25; ++Stamp)
	{
		TArray<FLinearColor> Texels;
		// All four channels carry the same stamp, so a texel mixed from two copies shows up as
		// unequal channels.
		Texels.Init(FLinearColor(float(Stamp), float(Stamp), float(Stamp), float(Stamp)), N * N);
		FillTarget(Displacement, Texels);
		FillTarget(Derivatives, Texels);
		// Only a guard against a copy that never comes: a loaded machine under the thread
		// sanitizer can take seconds per stamp.
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		bool bReached = false;
		while (!bReached && std::chrono::steady_clock::now() < Deadline)
		{
			// Each call takes the cycle at most one step further, depending on the record's state,
			// so a stamp needs several rounds to get through.
			Ocean->ReadBackOceanDisplacement(Displacement, OceanDisplacementReadback);
			Ocean->ReadBackOceanDisplacement(Derivatives, OceanDerivativesReadback);
			for (int32 I = 0; I < 200; ++I)
			{
				// Valid stays set once set, so a sample taken after it was seen reads copied data.
				const bool bValid = OceanDisplacementReadback.bValid.load();
				const FCascadeSample S = Ocean->SampleBufferAtWorldPosition(FVector(I * 997.0, I * -311.0, 0.0), 1);
				++Samples;
				// Until the first copy arrives a sample returns the query point, whose channels
				// differ and would look torn.
				if (!bValid) continue;
				const FLinearColor& D = S.displacementSample;
				const FLinearColor& V = S.derivativeSample;
				ASSERT_TRUE(D.R == D.G && D.G == D.B && D.B == D.A) << "torn displacement texel " << Text(D);
				ASSERT_TRUE(V.R == V.G && V.G == V.B && V.B == V.A) << "torn derivative texel " << Text(V);
				ASSERT_TRUE(std::abs(V.R - D.R) <= 1.0f) << Text(D) << " with " << Text(V);
				// LastSeen is kept across stamps, so an older copy published after a newer one
				// fails here.
				ASSERT_GE(D.R, LastSeen) << "copies arrive in order";
				LastSeen = D.R;
				// Reassigned for each valid sample, so the last one in the batch decides. Once
				// both records show the stamp they keep it, because the targets are not refilled
				// until the loop ends.
				bReached = D.R == float(Stamp) && V.R == float(Stamp);
			}
			// Let the render thread run rather than flooding it with requests.
			std::this_thread::sleep_for(std::chrono::microseconds(200));
		}
		ASSERT_TRUE(bReached) << "stamp " << Stamp << " never arrived";
		++Published;
	}
	EXPECT_EQ(Published, 25);
	// Every stamp takes at least one batch of 200. The first needs more, since its first round can
	// do no more than request a copy, so the total must exceed 5000.
	EXPECT_GT(Samples, 25 * 200);
}
