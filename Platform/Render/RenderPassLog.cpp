/*
 * Keeps render layer events in one process-wide ring behind a mutex. Add appends until the ring is
 * full, then overwrites the oldest entry, and GetEntries walks it from Head and hands back copies,
 * so a caller holds nothing that later logging can change. The recording flag is an atomic outside
 * the lock, which lets callers test it cheaply before they build an entry.
 */
#include "RenderPassLog.h"

#include <algorithm>
#include <mutex>
#include <vector>

const TCHAR* LexToString(ERenderLogKind Kind)
{
	switch (Kind)
	{
	case ERenderLogKind::Command: return TEXT("Command");
	case ERenderLogKind::ComputePass: return TEXT("ComputePass");
	case ERenderLogKind::RasterPass: return TEXT("RasterPass");
	case ERenderLogKind::PassRejected: return TEXT("PassRejected");
	case ERenderLogKind::Clear: return TEXT("Clear");
	case ERenderLogKind::Upload: return TEXT("Upload");
	case ERenderLogKind::ReadbackCopy: return TEXT("ReadbackCopy");
	}
	return TEXT("Unknown");
}

// Exact, case-sensitive match; the first hit wins. The pointer reaches into Textures, so it is
// good only while this entry lives and that array is unchanged.
const FRenderLogTexture* FRenderLogEntry::FindTexture(const FString& Member) const
{
	for (const FRenderLogTexture& T : Textures)
		if (T.Member.Equals(Member, ESearchCase::CaseSensitive)) return &T;
	return nullptr;
}

const FRenderLogScalar* FRenderLogEntry::FindScalar(const FString& Member) const
{
	for (const FRenderLogScalar& S : Scalars)
		if (S.Member.Equals(Member, ESearchCase::CaseSensitive)) return &S;
	return nullptr;
}

std::atomic<bool> FRenderPassLog::bRecording{false};

// A ring: Entries fills up to Capacity, then Head is the oldest entry and the next to go.
struct FRenderPassLog::FImpl
{
	mutable std::mutex Lock;
	std::vector<FRenderLogEntry> Entries;
	size_t Head = 0;
	size_t Capacity = DefaultCapacity;

	template <typename FVisit>
	void ForEach(FVisit&& Visit) const
	{
		// An empty ring skips the loop, so the modulo never divides by zero. With Head 1 and three
		// entries the order is 1, 2, 0.
		for (size_t i = 0; i < Entries.size(); ++i) Visit(Entries[(Head + i) % Entries.size()]);
	}
	void Reset()
	{
		// Swapping with an empty vector gives the memory back, where clear() would keep it
		// allocated.
		std::vector<FRenderLogEntry>().swap(Entries);
		Head = 0;
	}
};

FRenderPassLog& FRenderPassLog::Get()
{
	static FRenderPassLog* Log = new FRenderPassLog; // render work may log until exit
	return *Log;
}

FRenderPassLog::FImpl& FRenderPassLog::Impl() const
{
	static FImpl* I = new FImpl;
	return *I;
}

void FRenderPassLog::SetRecording(bool bRecord, int32 Capacity)
{
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	I.Reset();
	I.Capacity = static_cast<size_t>(std::max(Capacity, 1));
	bRecording.store(bRecord, std::memory_order_relaxed);
}

int32 FRenderPassLog::GetCapacity() const
{
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	return static_cast<int32>(I.Capacity);
}

void FRenderPassLog::Add(FRenderLogEntry Entry)
{
	if (!IsRecording()) return;
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	if (I.Entries.size() < I.Capacity)
	{
		I.Entries.push_back(std::move(Entry));
		return;
	}
	// Full: with capacity 3 holding A, B, C and Head 0, D replaces A and Head moves to 1, so
	// reading yields B, C, D.
	I.Entries[I.Head] = std::move(Entry);
	I.Head = (I.Head + 1) % I.Entries.size();
}

TArray<FRenderLogEntry> FRenderPassLog::GetEntries() const
{
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	TArray<FRenderLogEntry> Out;
	I.ForEach([&Out](const FRenderLogEntry& E) { Out.Add(E); });
	return Out;
}

TArray<FRenderLogEntry> FRenderPassLog::GetEntries(ERenderLogKind Kind) const
{
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	TArray<FRenderLogEntry> Out;
	I.ForEach([&Out, Kind](const FRenderLogEntry& E) {
		if (E.Kind == Kind) Out.Add(E);
	});
	return Out;
}

int32 FRenderPassLog::Num() const
{
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	return static_cast<int32>(I.Entries.size());
}

void FRenderPassLog::Clear()
{
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	I.Reset();
}
