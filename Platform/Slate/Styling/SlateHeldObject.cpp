#include "Styling/SlateHeldObject.h"

#include "UObject/Object.h"

#include <mutex>
#include <unordered_map>

namespace
{
struct FHoldRecord
{
	int32 Count = 0;
	bool bRootedBySlate = false;
	TWeakObjectPtr<UObject> Weak;
};

struct FHolds
{
	std::mutex Lock;
	std::unordered_map<const UObject*, FHoldRecord> Records;
};

FHolds& Holds()
{
	static FHolds* H = new FHolds; // brushes in static storage may outlive ordinary statics
	return *H;
}
}

void FSlateHeldObject::Acquire(const UObject* InObject)
{
	Weak = InObject;
	Held = nullptr;
	UObject* Live = Weak.Get();
	if (!Live) return;
	Held = Live;
	FHolds& H = Holds();
	std::lock_guard<std::mutex> Guard(H.Lock);
	FHoldRecord& R = H.Records[Held];
	// A record left by an object destroyed meanwhile (its address reused) starts again.
	if (R.Count > 0 && R.Weak.Get() != Live) R = FHoldRecord();
	if (R.Count++ == 0)
	{
		R.Weak = Live;
		R.bRootedBySlate = !Live->IsRooted();
		if (R.bRootedBySlate) Live->AddToRoot();
	}
}

void FSlateHeldObject::Release()
{
	if (!Held) return;
	FHolds& H = Holds();
	std::lock_guard<std::mutex> Guard(H.Lock);
	auto It = H.Records.find(Held);
	Held = nullptr;
	// A record of another object that took the address after ours was destroyed.
	if (It == H.Records.end() || !(It->second.Weak == Weak)) return;
	if (--It->second.Count <= 0)
	{
		if (It->second.bRootedBySlate)
			if (UObject* Live = It->second.Weak.Get()) Live->RemoveFromRoot();
		H.Records.erase(It);
	}
}

void FSlateHeldObject::Reset(const UObject* InObject)
{
	if (InObject && InObject == Held && Weak.Get() == InObject) return;
	Release();
	Acquire(InObject);
}

int32 FSlateHeldObject::GetHolderCount(const UObject* Object)
{
	FHolds& H = Holds();
	std::lock_guard<std::mutex> Guard(H.Lock);
	auto It = H.Records.find(Object);
	return It == H.Records.end() ? 0 : It->second.Count;
}
