#pragma once
// The table of live objects. Every object has a slot; a slot's serial number changes when
// its object goes, so weak and strong pointers to a dead object never match a later one.
// A slot also counts the strong pointers that hold its object.
//
// Used by the object system itself (objects, weak and strong pointers, the collector).
#include "CoreTypes.h"

#include <mutex>
#include <vector>

class UObjectBase;

class FUObjectArray
{
public:
	static FUObjectArray& Get();

	int32 Add(UObjectBase* Object);
	void Remove(int32 Index);
	// The object in the slot while its serial number is still Serial; null otherwise.
	UObjectBase* Resolve(int32 Index, int32 Serial);
	int32 GetSerial(int32 Index);
	// Whether Object is the object of its slot (a live object, not freed memory).
	bool IsLiveObject(const UObjectBase* Object);

	// Strong pointers count on the slot, so that a pointer released after its object went
	// (the serial number moved on) changes nothing.
	void AddStrongReference(int32 Index, int32 Serial);
	void ReleaseStrongReference(int32 Index, int32 Serial);
	int32 GetStrongReferenceCount(int32 Index);

	struct FRef
	{
		UObjectBase* Object;
		int32 Index;
		int32 Serial;
	};
	// Live objects now; check IsAlive before touching one after destroying others.
	std::vector<FRef> Snapshot();
	bool IsAlive(const FRef& Ref) { return Resolve(Ref.Index, Ref.Serial) == Ref.Object; }

	int32 Num() const { return LiveCount; }

	struct FSlot
	{
		UObjectBase* Object = nullptr;
		int32 Serial = 0;
		int32 StrongReferences = 0;
	};
	// The collector reads the slots directly while it holds the lock.
	std::recursive_mutex& GetLock() { return Lock; }
	const std::vector<FSlot>& GetSlotsLocked() const { return Slots; }

private:
	std::recursive_mutex Lock;
	std::vector<FSlot> Slots;
	std::vector<int32> FreeSlots;
	int32 LiveCount = 0;
};
