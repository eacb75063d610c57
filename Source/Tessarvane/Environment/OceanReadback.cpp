/*
 * Brings ocean render targets back to the CPU without stalling the game thread, and answers
 * position queries from the copy. ReadBackOceanDisplacement enqueues a GPU copy, polls it on this
 * and later calls, and then enqueues CopyOceanReadback, which fills Back and swaps it with Front.
 * SampleBufferAtWorldPosition reads Front under the same mutex. State says whether a copy is
 * outstanding, while bValid says whether Front holds real data.
 */
#include "OceanReadback.h"

#include "RHIGPUReadback.h"
#include "RenderGraphBuilder.h"
#include "RenderGraphUtils.h"
#include "RenderingThread.h"
#include "TextureResource.h"

#include <cmath>
#include <cstring>
#include <utility>

FOceanReadbackRecord OceanDisplacementReadback;
FOceanReadbackRecord OceanDerivativesReadback;

// Clearing bValid and bumping Generation under Lock means a copy-out either publishes before the
// reset and is wiped, or sees the new Generation and drops its result. Back is left alone because
// the render thread writes it without the lock.
void FOceanReadbackRecord::Reset(int32 InNumTexels)
{
	std::lock_guard<std::mutex> Guard(Lock);
	State.store(GPUReadbackState::IDLE, std::memory_order_release);
	bValid.store(false, std::memory_order_release);
	NumTexels = InNumTexels > 0 ? InNumTexels : 0;
	++Generation;
	Front.SetNumUninitialized(NumTexels);
	for (FVector4f& Texel : Front) Texel = FVector4f(0.0f, 0.0f, 0.0f, 0.0f);
}

void ExecuteOceanTextureReadback(FRHICommandListImmediate& RHICmdList, FTextureRenderTargetResource* Target,
                                 FOceanReadbackRecord& Record)
{
	// Without a texture there is no copy to wait for: the record keeps its state, so the
	// next tick asks again instead of waiting for good.
	if (!Target || !Target->GetRenderTargetTexture()) return;
	FRHIGPUTextureReadback* Readback = Record.Readback.load(std::memory_order_acquire);
	if (!Readback)
	{
		// Kept for the whole process, like the record itself.
		Readback = new FRHIGPUTextureReadback(TEXT("OceanTextureReadback"));
		Record.Readback.store(Readback, std::memory_order_release);
	}
	FRDGBuilder GraphBuilder(RHICmdList);
	FRDGTextureRef Source = GraphBuilder.RegisterExternalTexture(
		CreateRenderTarget(Target->GetRenderTargetTexture(), TEXT("SourceRenderTexture")));
	AddEnqueueCopyPass(GraphBuilder, Readback, Source);
	GraphBuilder.Execute();
	// Stored only after the graph has run, so a game thread that sees REQUESTED also finds
	// Readback set and its copy enqueued.
	Record.State.store(GPUReadbackState::REQUESTED, std::memory_order_release);
}

void CopyOceanReadback(FOceanReadbackRecord& Record, uint32 Log2N)
{
	FRHIGPUTextureReadback* Readback = Record.Readback.load(std::memory_order_acquire);
	int32 RowPitch = 0;
	int32 Height = 0;
	// RowPitch counts texels, not bytes, and may exceed the width because of padding.
	const FVector4f* Data = Readback ? static_cast<const FVector4f*>(Readback->Lock(RowPitch, &Height)) : nullptr;
	if (Data)
	{
		const int32 N = 1 << Log2N;
		const FIntPoint Size = Readback->GetSizeXY();
		int32 Expected = 0;
		uint64 Generation = 0;
		{
			// The size and generation are noted under the lock, which is then released so that the
			// row copies do not hold up the sampler.
			std::lock_guard<std::mutex> Guard(Record.Lock);
			Expected = Record.NumTexels;
			Generation = Record.Generation;
		}
		// A copy of another size (left over from an ocean with another N) is dropped.
		const bool bFits = Readback->GetFormat() == PF_A32B32G32R32F && Size.X == N && Size.Y == N && Height >= N
			&& RowPitch >= N && N * N == Expected;
		if (bFits)
		{
			// After a swap Back is the former Front, so it may still have the size of an earlier
			// grid.
			if (Record.Back.Num() != Expected) Record.Back.SetNumUninitialized(Expected);
			// Rows are copied one by one to drop the padding: with N 256 and a pitch of 264, row 1
			// is read from texel 264 and written at texel 256.
			for (int32 Row = 0; Row < N; ++Row)
				std::memcpy(static_cast<void*>(Record.Back.GetData() + static_cast<size_t>(Row) * N),
				            Data + static_cast<size_t>(Row) * RowPitch, sizeof(FVector4f) * static_cast<size_t>(N));
		}
		Readback->Unlock();
		if (bFits)
		{
			std::lock_guard<std::mutex> Guard(Record.Lock);
			// A reset since the copy began owns the arrays now; its front stays as it made it.
			if (Record.Generation == Generation && Record.NumTexels == Expected)
			{
				std::swap(Record.Front, Record.Back);
				Record.bValid.store(true, std::memory_order_release);
			}
		}
	}
	// Set even when nothing was published, because any state but REQUESTED makes the next tick
	// start a new copy.
	Record.State.store(GPUReadbackState::ARRIVED, std::memory_order_release);
}

// State is read again after the request, since the render thread may already have run it;
// otherwise a later call does the polling.
void AOcean::ReadBackOceanDisplacement(UTextureRenderTarget2D* Target, FOceanReadbackRecord& Record)
{
	if (Record.State.load(std::memory_order_acquire) != GPUReadbackState::REQUESTED)
	{
		FTextureRenderTargetResource* Resource = Target ? Target->GameThread_GetRenderTargetResource() : nullptr;
		if (!Resource) return;
		FOceanReadbackRecord* RecordPtr = &Record;
		ENQUEUE_RENDER_COMMAND(ReadbackTarget)([Resource, RecordPtr](FRHICommandListImmediate& RHICmdList) {
			ExecuteOceanTextureReadback(RHICmdList, Resource, *RecordPtr);
		});
	}
	if (Record.State.load(std::memory_order_acquire) == GPUReadbackState::REQUESTED)
	{
		FRHIGPUTextureReadback* Readback = Record.Readback.load(std::memory_order_acquire);
		if (Readback && Readback->IsReady())
		{
			FOceanReadbackRecord* RecordPtr = &Record;
			// Copied by value here so that the render thread does not read the actor.
			const uint32 Log2N = scaleAsPowerOf2;
			ENQUEUE_RENDER_COMMAND(ReadbackTarget)([RecordPtr, Log2N](FRHICommandListImmediate&) {
				CopyOceanReadback(*RecordPtr, Log2N);
			});
		}
	}
}

// The origin falls in the middle of the tile, and the pattern repeats every 200·LengthScale units.
// With LengthScale 250 and N 256, X = 12500 gives U = 0.75 and position 191.5, hence column 191.
int32 OceanSampleIndex(double X, double Y, double LengthScale, int32 N)
{
	// The second fmod brings negative inputs into range: −0.25 becomes 0.75, while 0.25 passes
	// through 1.25 and returns to 0.25.
	const auto Frac = [](double T) { return std::fmod(std::fmod(T, 1.0) + 1.0, 1.0); };
	// Clamped before the conversion, so that NaN and infinities land on a valid texel.
	const auto Texel = [N](double UV) {
		const double Position = static_cast<double>(N) * UV - 0.5;
		if (!(Position > 0.0)) return 0;
		if (Position >= static_cast<double>(N - 1)) return N - 1;
		return static_cast<int32>(Position); // truncation toward zero
	};
	const double U = Frac(X * 0.01 * 0.5 / LengthScale + 0.5);
	const double V = Frac(Y * 0.01 * 0.5 / LengthScale + 0.5);
	return Texel(U) + Texel(V) * N;
}

// Waves also shift points sideways, so this searches for the undisplaced point that ends up at
// worldPosition. Each pass subtracts the last displacement from the original position: a query at
// 100 that finds 30 looks next at 70. Until data is valid, the position itself is returned as the
// displacement, with zero derivatives.
FCascadeSample AOcean::SampleBufferAtWorldPosition(FVector worldPosition, int32 iterations)
{
	const int32 Count = iterations < 1 ? 1 : iterations;
	FCascadeSample Sample;
	if (!OceanDisplacementReadback.bValid.load(std::memory_order_acquire) || waveCascades.IsEmpty()
	    || !waveCascades[0])
	{
		Sample.displacementSample =
			FLinearColor(static_cast<float>(worldPosition.X), static_cast<float>(worldPosition.Y),
			             static_cast<float>(worldPosition.Z), 0.0f);
		Sample.derivativeSample = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
		return Sample;
	}
	const double L0 = waveCascades[0]->lengthScale;
	const int32 N = static_cast<int32>(GetTextureSize());
	double PX = worldPosition.X;
	double PY = worldPosition.Y;
	for (int32 Iteration = 0; Iteration < Count; ++Iteration)
	{
		const int32 Index = OceanSampleIndex(PX, PY, L0, N);
		FVector4f Displacement(0.0f, 0.0f, 0.0f, 0.0f);
		FVector4f Derivative(0.0f, 0.0f, 0.0f, 0.0f);
		{
			// Both locks are held so that the two texels are read together. Copy-out and reset
			// hold one record's lock at a time, so this order cannot deadlock with them.
			std::lock_guard<std::mutex> DisplacementGuard(OceanDisplacementReadback.Lock);
			std::lock_guard<std::mutex> DerivativeGuard(OceanDerivativesReadback.Lock);
			// Front may have been resized for another grid since the index was formed; an index
			// outside it leaves the zero default.
			if (OceanDisplacementReadback.Front.IsValidIndex(Index)) Displacement = OceanDisplacementReadback.Front[Index];
			if (OceanDerivativesReadback.Front.IsValidIndex(Index)) Derivative = OceanDerivativesReadback.Front[Index];
		}
		Sample.displacementSample = FLinearColor(Displacement.X, Displacement.Y, Displacement.Z, Displacement.W);
		Sample.derivativeSample = FLinearColor(Derivative.X, Derivative.Y, Derivative.Z, Derivative.W);
		PX = worldPosition.X - static_cast<double>(Displacement.X);
		PY = worldPosition.Y - static_cast<double>(Displacement.Y);
	}
	return Sample;
}
