/*
 * Copies textures into a readback object and checks when the data becomes ready, what a lock
 * returns and what it refuses. EnqueueReadback queues the copy, PollReady or a flush waits for it,
 * and ExpectLockedTexels locks, copies out, unlocks and compares. The tests differ mainly in how
 * the commands get run: pumped by hand, flushed, or left to the render thread.
 */
#include "RenderTestSupport.h"

#include "RHIGPUReadback.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace
{
class Readback : public FRenderTest
{
protected:
	void SetUp() override
	{
		FRenderTest::SetUp();
		RequireDevice();
	}
};

// Gives each texel its own value so that shifted or swapped texels are noticed. For a width of 16
// and a base of 100, index 17 becomes (117, 83, 1, 1): base plus and minus the index, then column
// and row.
TArray<FLinearColor> Numbered(int32 SizeX, int32 SizeY, float Base)
{
	TArray<FLinearColor> T;
	for (int32 i = 0; i < SizeX * SizeY; ++i)
		T.Add(FLinearColor(Base + i, Base - i, static_cast<float>(i % SizeX), static_cast<float>(i / SizeX)));
	return T;
}

// The copy as the ocean asks for it: a graph with the texture registered as "SourceRenderTexture".
void EnqueueReadback(FRHIGPUTextureReadback* Target, FRHITexture* Source)
{
	// Target is captured as a raw pointer, so the readback must outlive the command. The source is
	// held by reference.
	ENQUEUE_RENDER_COMMAND(ReadbackTarget)([Target, S = FTextureRHIRef(Source)](FRHICommandListImmediate& RHICmdList) {
		FRDGBuilder GraphBuilder(RHICmdList);
		FRDGTextureRef Texture = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(S, TEXT("SourceRenderTexture")));
		AddEnqueueCopyPass(GraphBuilder, Target, Texture);
		GraphBuilder.Execute();
	});
}

// Asks, without waiting, until the copy is ready; false when the GPU never finishes it.
bool PollReady(const FRHIGPUTextureReadback& R)
{
	// 100000 sleeps of 100 microseconds put the limit at ten seconds or somewhat more.
	for (int32 i = 0; i < 100000; ++i)
	{
		if (R.IsReady()) return true;
		std::this_thread::sleep_for(std::chrono::microseconds(100));
	}
	return false;
}

void ExpectLockedTexels(FRHIGPUTextureReadback& R, const TArray<FLinearColor>& Expected, int32 SizeX, int32 SizeY)
{
	int32 Pitch = -1, Height = -1;
	const void* Data = R.Lock(Pitch, &Height);
	ASSERT_NE(Data, nullptr);
	// The pitch is in texels, not bytes. Being equal to the width, it means the rows have no
	// padding, so a single memcpy can take the whole image.
	EXPECT_EQ(Pitch, SizeX);
	EXPECT_EQ(Height, SizeY);
	std::vector<FLinearColor> Texels(static_cast<size_t>(SizeX * SizeY));
	std::memcpy(Texels.data(), Data, Texels.size() * sizeof(FLinearColor));
	// The texels are copied out before this, since the locked pointer isn't to be used after the
	// unlock. The comparison has zero tolerance because a float copy must be exact.
	R.Unlock();
	for (int32 i = 0; i < SizeX * SizeY; ++i) ExpectColorNear(Texels[static_cast<size_t>(i)], Expected[i], 0.0f);
}

TEST_F(Readback, NothingThereLocksNull)
{
	FRHIGPUTextureReadback R(TEXT("OceanTextureReadback"));
	EXPECT_EQ(R.GetName(), FName(TEXT("OceanTextureReadback")));
	EXPECT_FALSE(R.IsReady());
	int32 Pitch = -1;
	EXPECT_EQ(R.Lock(Pitch), nullptr);
	// Starting from -1 shows that a failed lock writes the pitch too.
	EXPECT_EQ(Pitch, 0);
	R.Unlock(); // harmless without a lock
}

TEST_F(Readback, CopiesAWholeTextureWhenTheGpuIsDone)
{
	// In deferred mode the queued copy waits for PumpRenderingCommands, which makes the state
	// before the copy testable.
	SetRenderThreadMode(ERenderThreadMode::Deferred);
	const TArray<FLinearColor> Texels = Numbered(16, 4, 100.0f);
	UTexture2D* Source = MakeFloatTexture(16, 4, Texels);
	auto R = std::make_unique<FRHIGPUTextureReadback>(TEXT("OceanTextureReadback"));
	EnqueueReadback(R.get(), RHIOf(Source));
	// Not run yet: nothing there.
	EXPECT_FALSE(R->IsReady());
	int32 Pitch = 0;
	EXPECT_EQ(R->Lock(Pitch), nullptr);
	PumpRenderingCommands();
	ASSERT_TRUE(PollReady(*R));
	EXPECT_EQ(R->GetFormat(), PF_A32B32G32R32F);
	EXPECT_EQ(R->GetSizeXY(), FIntPoint(16, 4));
	ExpectLockedTexels(*R, Texels, 16, 4);

	const TArray<FRenderLogEntry> Copies = FRenderPassLog::Get().GetEntries(ERenderLogKind::ReadbackCopy);
	ASSERT_EQ(Copies.Num(), 1);
	EXPECT_EQ(Copies[0].Command, TEXT("ReadbackTarget"));
	EXPECT_EQ(Copies[0].Name, TEXT("EnqueueCopy(SourceRenderTexture)"));
	ASSERT_EQ(Copies[0].Textures.Num(), 1);
	EXPECT_EQ(Copies[0].Textures[0].Texture, TEXT("SourceRenderTexture"));
	EXPECT_EQ(Copies[0].Message, TEXT("OceanTextureReadback"));

	// Reused: the next copy replaces the first.
	const TArray<FLinearColor> Second = Numbered(16, 4, -7.0f);
	UTexture2D* Other = MakeFloatTexture(16, 4, Second);
	EnqueueReadback(R.get(), RHIOf(Other));
	PumpRenderingCommands();
	ASSERT_TRUE(PollReady(*R));
	ExpectLockedTexels(*R, Second, 16, 4);
	FlushRenderingCommands();
}

TEST_F(Readback, LockedTwiceAnswersNull)
{
	UTexture2D* Source = MakeFloatTexture(8, 8, Numbered(8, 8, 1.0f));
	FRHIGPUTextureReadback R(TEXT("R"));
	EnqueueReadback(&R, RHIOf(Source));
	FlushRenderingCommands();
	EXPECT_TRUE(R.IsReady());
	int32 Pitch = 0;
	void* First = R.Lock(Pitch);
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(R.Lock(Pitch), nullptr);
	R.Unlock();
	// The refused second lock leaves the first intact, and after the unlock the same memory is
	// handed out again.
	EXPECT_EQ(R.Lock(Pitch), First);
	R.Unlock();
}

TEST_F(Readback, TestHooksHoldReadinessAndFailLocks)
{
	UTexture2D* Source = MakeFloatTexture(8, 8, Numbered(8, 8, 3.0f));
	FRHIGPUTextureReadback R(TEXT("R"));
	TvRenderTesting::HoldReadbackReadiness(true);
	EnqueueReadback(&R, RHIOf(Source));
	FlushRenderingCommands();
	// The flush has run the copy, so the hook alone holds readiness back; releasing it is enough
	// to make the readback ready.
	EXPECT_FALSE(R.IsReady());
	TvRenderTesting::HoldReadbackReadiness(false);
	EXPECT_TRUE(R.IsReady());
	TvRenderTesting::FailNextReadbackLocks(2);
	int32 Pitch = 0;
	// These two locks use up the two failures asked for, so the third, inside ExpectLockedTexels,
	// succeeds with the data unharmed.
	EXPECT_EQ(R.Lock(Pitch), nullptr);
	EXPECT_EQ(R.Lock(Pitch), nullptr);
	ExpectLockedTexels(R, Numbered(8, 8, 3.0f), 8, 8);
}

TEST_F(Readback, ThreadedCopiesBecomeReadyWithoutAFlush)
{
	SetRenderThreadMode(ERenderThreadMode::Threaded);
	const TArray<FLinearColor> Texels = Numbered(32, 32, 0.5f);
	UTexture2D* Source = MakeFloatTexture(32, 32, Texels);
	FRHIGPUTextureReadback R(TEXT("R"));
	EnqueueReadback(&R, RHIOf(Source));
	// The game thread only asks; the render thread submits the work when it runs out of commands.
	ASSERT_TRUE(PollReady(R));
	ExpectLockedTexels(R, Texels, 32, 32);
}
}
