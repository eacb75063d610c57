#include "RenderPassLog.h"

#include <deque>
#include <mutex>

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

struct FRenderPassLog::FImpl
{
	mutable std::mutex Lock;
	std::deque<FRenderLogEntry> Entries;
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

void FRenderPassLog::Add(FRenderLogEntry Entry)
{
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	I.Entries.push_back(std::move(Entry));
	while (I.Entries.size() > static_cast<size_t>(MaxEntries)) I.Entries.pop_front();
}

TArray<FRenderLogEntry> FRenderPassLog::GetEntries() const
{
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	TArray<FRenderLogEntry> Out;
	for (const FRenderLogEntry& E : I.Entries) Out.Add(E);
	return Out;
}

TArray<FRenderLogEntry> FRenderPassLog::GetEntries(ERenderLogKind Kind) const
{
	FImpl& I = Impl();
	std::lock_guard<std::mutex> Guard(I.Lock);
	TArray<FRenderLogEntry> Out;
	for (const FRenderLogEntry& E : I.Entries)
		if (E.Kind == Kind) Out.Add(E);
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
	I.Entries.clear();
}
