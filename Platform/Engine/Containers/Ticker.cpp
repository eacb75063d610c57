/*
 * Keeps the registered callbacks in one vector behind Impl and runs the due ones from Tick. Adding
 * appends an element, while removal sets bRemoved during a tick and erases at once otherwise. Tick
 * sweeps the marked elements out after its loop, so indices stay stable while callbacks add or
 * remove tickers.
 */
#include "Containers/Ticker.h"

#include "Misc/CoreGlobals.h"

#include <vector>

struct FTSTicker::FImpl
{
	struct FElement
	{
		FDelegateHandle Handle;
		FTickerDelegate Delegate;
		float Delay = 0.0f;
		double SinceLastRun = 0.0;
		// GFrameCounter at the time of adding; Tick skips the element until the counter has moved
		// past it.
		uint64 AddedFrame = 0;
		bool bRemoved = false;
	};
	std::vector<FElement> Elements;
	bool bTicking = false;
};

FTSTicker::FTSTicker() : Impl(new FImpl) {}

FTSTicker& FTSTicker::GetCoreTicker()
{
	static FTSTicker* Ticker = new FTSTicker; // outlives static destructors
	return *Ticker;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
	FImpl::FElement E;
	E.Handle = FDelegateHandle(FDelegateHandle::GenerateNewHandle);
	E.Delegate = InDelegate;
	E.Delay = InDelay > 0.0f ? InDelay : 0.0f;
	E.AddedFrame = GFrameCounter;
	Impl->Elements.push_back(std::move(E));
	return Impl->Elements.back().Handle;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* /*InName*/, float InDelay, TFunction<bool(float)> Function)
{
	return AddTicker(FTickerDelegate::CreateLambda(std::move(Function)), InDelay);
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
	if (!Handle.IsValid()) return;
	// Being static, it searches the core ticker's elements.
	FImpl& I = *GetCoreTicker().Impl;
	for (FImpl::FElement& E : I.Elements)
		if (E.Handle == Handle) E.bRemoved = true;
	// During a tick an erase would shift elements under the running loop, so the mark has to do
	// until the sweep.
	if (!I.bTicking) std::erase_if(I.Elements, [](const FImpl::FElement& E) { return E.bRemoved; });
}

int32 FTSTicker::GetNumTickers() const
{
	int32 N = 0;
	for (const FImpl::FElement& E : Impl->Elements)
		if (!E.bRemoved) ++N;
	return N;
}

void FTSTicker::Tick(float DeltaTime)
{
	if (Impl->bTicking) return;
	Impl->bTicking = true;
	// Tickers added by callbacks are appended; they are new this frame and wait.
	for (size_t i = 0; i < Impl->Elements.size(); ++i)
	{
		if (Impl->Elements[i].bRemoved || Impl->Elements[i].AddedFrame >= GFrameCounter) continue;
		Impl->Elements[i].SinceLastRun += static_cast<double>(DeltaTime);
		// The time adds up over frames: with Delay 0.5 and deltas of 0.2 it runs on the third
		// frame and is passed about 0.6. The excess is not carried over.
		if (Impl->Elements[i].SinceLastRun < static_cast<double>(Impl->Elements[i].Delay)) continue;
		if (!Impl->Elements[i].Delegate.IsBound())
		{
			Impl->Elements[i].bRemoved = true;
			continue;
		}
		// Copied because the callback may add a ticker, and a growing vector would move the
		// delegate while it executes.
		const FTickerDelegate Delegate = Impl->Elements[i].Delegate;
		const float Since = static_cast<float>(Impl->Elements[i].SinceLastRun);
		Impl->Elements[i].SinceLastRun = 0.0;
		const bool bKeep = Delegate.Execute(Since);
		if (!bKeep) Impl->Elements[i].bRemoved = true;
	}
	std::erase_if(Impl->Elements, [](const FImpl::FElement& E) { return E.bRemoved; });
	Impl->bTicking = false;
}

void FTSTicker::Reset()
{
	if (Impl->bTicking)
	{
		for (FImpl::FElement& E : Impl->Elements) E.bRemoved = true;
		return;
	}
	Impl->Elements.clear();
}
