// The collector: marks what the roots reach, clears the references it sees to objects
// pending destruction, then begins the destruction of everything else and frees it.
#include "UObject/Class.h"
#include "UObject/GCObject.h"
#include "UObject/UObjectArray.h"

#include <algorithm>
#include <mutex>
#include <vector>

// Works in three phases over a snapshot of the object array: settle which objects are pending
// destruction, mark from the roots, then destroy the unmarked. Marking is driven by a stack,
// Pending, which is seeded from rooted and strongly held objects and from the registered holders,
// and drained by following each object's class, outer, reflected properties and own reporting
// function. References found on the way go through HandleObjectReference, which keeps or clears
// them in place. The phases depend on their order: marking tests only the garbage flag, which the
// first phase has by then spread from outers to inners.
DEFINE_LOG_CATEGORY_STATIC(LogGarbage, Log, All);

// ---- Holders that are not objects ---------------------------------------------------------

class FGCObjectRegistry
{
public:
	static FGCObjectRegistry& Get()
	{
		static FGCObjectRegistry* Registry = new FGCObjectRegistry; // holders may outlive static destructors
		return *Registry;
	}

	void Add(FGCObject* Holder)
	{
		std::lock_guard<std::recursive_mutex> Guard(Lock);
		Holder->RegisteredIndex = static_cast<int32>(Holders.size());
		Holders.push_back(Holder);
	}

	// Constant-time removal: the last holder moves into the freed place. With A, B, C registered,
	// removing A puts C at index 0 and leaves C, B. An unregistered holder fails the index check
	// and nothing changes.
	void Remove(FGCObject* Holder)
	{
		std::lock_guard<std::recursive_mutex> Guard(Lock);
		const int32 Index = Holder->RegisteredIndex;
		if (Index < 0 || static_cast<size_t>(Index) >= Holders.size() || Holders[static_cast<size_t>(Index)] != Holder) return;
		FGCObject* Last = Holders.back();
		Holders[static_cast<size_t>(Index)] = Last;
		Last->RegisteredIndex = Index;
		Holders.pop_back();
		// Must come after Last's index is written, since Holder and Last are the same when the
		// last holder is removed.
		Holder->RegisteredIndex = INDEX_NONE;
	}

	// Holders registered or unregistered while this runs (by another thread) wait for it.
	template <typename F>
	void ForEach(F&& Visit)
	{
		std::lock_guard<std::recursive_mutex> Guard(Lock);
		// The size is read again on each pass and the lock is recursive, so a holder that Visit
		// registers on this thread is visited too.
		for (size_t i = 0; i < Holders.size(); ++i) Visit(*Holders[i]);
	}

private:
	std::recursive_mutex Lock;
	std::vector<FGCObject*> Holders;
};

FGCObject::FGCObject() { FGCObjectRegistry::Get().Add(this); }
// A copied or moved-to holder takes its own place in the registry; the source stays registered
// until its own destructor runs.
FGCObject::FGCObject(const FGCObject&) { FGCObjectRegistry::Get().Add(this); }
FGCObject::FGCObject(FGCObject&&) { FGCObjectRegistry::Get().Add(this); }
FGCObject::~FGCObject() { FGCObjectRegistry::Get().Remove(this); }

// ---- Reflected references -------------------------------------------------------------------

void FReferenceCollector::AddPropertyReferences(const UStruct* Struct, void* Data, const UObject* ReferencingObject)
{
	if (!Struct || !Data) return;
	for (const FProperty* P : Struct->GetReferenceProperties())
		P->CollectReferences(P->ContainerPtrToValuePtr<void>(Data), *this, ReferencingObject);
}

// The result tells an enclosing container that its contents changed. A pointer that was already
// null returns false, so it causes no rebuild.
bool FObjectProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	UObject*& Reference = *static_cast<UObject**>(Value);
	if (!Reference) return false;
	Collector.HandleObjectReference(Reference, ReferencingObject, this);
	return Reference == nullptr;
}

bool FStructProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	bool bCleared = false;
	for (const FProperty* P : Struct->GetReferenceProperties())
		bCleared |= P->CollectReferences(P->ContainerPtrToValuePtr<void>(Value), Collector, ReferencingObject);
	return bCleared;
}

bool FArrayProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	bool bCleared = false;
	const int32 Count = ArrayOps.Num(Value);
	for (int32 i = 0; i < Count; ++i) bCleared |= Inner->CollectReferences(ArrayOps.At(Value, i), Collector, ReferencingObject);
	return bCleared;
}

bool FSetProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	bool bCleared = false;
	const int32 Count = SetOps.Num(Value);
	// Elements are changed in place, behind the set's hashing, so the rebuild waits until the walk
	// by index is over.
	for (int32 i = 0; i < Count; ++i)
		bCleared |= ElementProp->CollectReferences(const_cast<void*>(SetOps.At(Value, i)), Collector, ReferencingObject);
	// A changed element hashes differently; a cleared pointer leaves the set.
	if (bCleared) SetOps.Rebuild(Value);
	return bCleared;
}

bool FMapProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	// Keys and values are tracked apart because only a changed key upsets the hashing. If one
	// value is cleared and no key, the map is not rebuilt, yet the result is still true for
	// whatever contains the map.
	bool bKeyCleared = false;
	bool bValueCleared = false;
	const bool bKeys = KeyProp->ContainsObjectReference();
	const bool bValues = ValueProp->ContainsObjectReference();
	const int32 Count = MapOps.Num(Value);
	for (int32 i = 0; i < Count; ++i)
	{
		if (bKeys) bKeyCleared |= KeyProp->CollectReferences(const_cast<void*>(MapOps.KeyAt(Value, i)), Collector, ReferencingObject);
		if (bValues) bValueCleared |= ValueProp->CollectReferences(MapOps.ValueAt(Value, i), Collector, ReferencingObject);
	}
	if (bKeyCleared) MapOps.Rebuild(Value);
	return bKeyCleared || bValueCleared;
}

// ---- The collection -------------------------------------------------------------------------

class FGarbageCollector final : public FReferenceCollector
{
public:
	int32 Collect();

	void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject, const FProperty* ReferencingProperty) override;

private:
	enum EDestiny : uint8
	{
		Unknown,
		Checking,
		Kept,
		PendingDestruction,
	};

	// The index alone proves nothing: a slot that was empty at the snapshot holds null here, so an
	// object that took it later does not match.
	bool IsInSnapshot(const UObject* Object) const
	{
		const int32 Index = Object->InternalIndex;
		return Index >= 0 && static_cast<size_t>(Index) < Slots.size() && Slots[static_cast<size_t>(Index)].Object == Object;
	}
	bool IsPendingDestruction(int32 Index);
	void Reach(UObject* Object);
	void ReportStrayReference(const UObject* ReferencingObject, const FProperty* ReferencingProperty) const;

	std::vector<FUObjectArray::FRef> Slots; // by slot index; Object null for an empty slot
	// Destiny and Reached run parallel to Slots, one entry per slot index, and are reset by each
	// Collect.
	std::vector<uint8> Destiny;
	std::vector<uint8> Reached;
	// Reached objects whose own references are still to be followed.
	std::vector<UObject*> Pending;
	// Set only while a holder reports, so that an error can name it.
	const FGCObject* CurrentHolder = nullptr;
};

namespace
{
bool GIsCollecting = false;
}

// An object cannot outlive its outer: the inners of an object pending destruction are
// pending destruction too.
bool FGarbageCollector::IsPendingDestruction(int32 Index)
{
	const size_t At = static_cast<size_t>(Index);
	// With outers A -> B -> A, the second visit to A answers false, so both end as Kept unless one
	// of them was already garbage.
	if (Destiny[At] != Unknown) return Destiny[At] == PendingDestruction; // Checking: a loop of outers
	Destiny[At] = Checking;
	UObject* Object = static_cast<UObject*>(Slots[At].Object);
	bool bPending = Object->IsGarbage();
	if (!bPending)
	{
		UObject* Outer = Object->GetOuter();
		bPending = Outer && IsInSnapshot(Outer) && IsPendingDestruction(Outer->InternalIndex);
		// Writing the result into the object lets HandleObjectReference recognise a doomed inner
		// by its flag alone, without walking the outers.
		if (bPending) Object->bGarbage = true;
	}
	Destiny[At] = bPending ? PendingDestruction : Kept;
	return bPending;
}

// Object must be in the snapshot, as its index is used unchecked. Marking before pushing means
// each object is queued once, so reference cycles end.
void FGarbageCollector::Reach(UObject* Object)
{
	uint8& bReached = Reached[static_cast<size_t>(Object->InternalIndex)];
	if (bReached) return;
	bReached = 1;
	Pending.push_back(Object);
}

void FGarbageCollector::ReportStrayReference(const UObject* ReferencingObject, const FProperty* ReferencingProperty) const
{
	FString Holder = ReferencingObject ? ReferencingObject->GetFullName()
	                 : CurrentHolder   ? CurrentHolder->GetReferencerName()
	                                   : FString(TEXT("a root"));
	if (ReferencingProperty) Holder += FString(TEXT(".")) + ReferencingProperty->GetName();
	UE_LOG(LogGarbage, Error, TEXT("%s refers to something that is not a live object; the reference is cleared"), *Holder);
}

void FGarbageCollector::HandleObjectReference(UObject*& Object, const UObject* ReferencingObject,
                                              const FProperty* ReferencingProperty)
{
	UObject* Target = Object;
	if (!Target) return;
	if (!IsInSnapshot(Target))
	{
		// Made during this collection: kept, and looked at by the next one.
		if (FUObjectArray::Get().IsLiveObject(Target)) return;
		ReportStrayReference(ReferencingObject, ReferencingProperty);
		Object = nullptr;
		return;
	}
	if (Target->IsGarbage())
	{
		Object = nullptr;
		return;
	}
	Reach(Target);
}

int32 FGarbageCollector::Collect()
{
	FUObjectArray& Array = FUObjectArray::Get();
	{
		// Held while the slots are copied and the strong counts read, and released before the
		// holders are asked.
		std::lock_guard<std::recursive_mutex> Guard(Array.GetLock());
		const std::vector<FUObjectArray::FSlot>& Live = Array.GetSlotsLocked();
		Slots.resize(Live.size());
		for (size_t i = 0; i < Live.size(); ++i) Slots[i] = {Live[i].Object, static_cast<int32>(i), Live[i].Serial};
		Destiny.assign(Live.size(), Unknown);
		Reached.assign(Live.size(), 0);
		Pending.clear();

		// Roots: the root set and the objects strong pointers hold.
		for (size_t i = 0; i < Slots.size(); ++i)
		{
			UObject* Object = static_cast<UObject*>(Slots[i].Object);
			// Asked for each occupied slot, not just for roots, because the call also flags inners
			// as garbage. An object pending destruction is no root, even when rooted or strongly
			// held.
			if (!Object || IsPendingDestruction(static_cast<int32>(i))) continue;
			if (Object->IsRooted() || Live[i].StrongReferences > 0) Reach(Object);
		}
	}

	FGCObjectRegistry::Get().ForEach(
		[this](FGCObject& Holder)
		{
			CurrentHolder = &Holder;
			Holder.AddReferencedObjects(*this);
			CurrentHolder = nullptr;
		});

	// An explicit stack keeps long chains of objects from deepening the call stack.
	while (!Pending.empty())
	{
		UObject* Object = Pending.back();
		Pending.pop_back();
		// Class and Outer are local copies: clearing one does not change the object's own field.
		UObject* Class = Object->GetClass();
		UObject* Outer = Object->GetOuter();
		HandleObjectReference(Class, Object, nullptr);
		HandleObjectReference(Outer, Object, nullptr);
		const UClass* ObjectClass = Object->GetClass();
		if (!ObjectClass) continue;
		AddPropertyReferences(ObjectClass, Object, Object);
		// Skipped when the class has just UObject's version, so the extra call is made only where
		// some class in the chain supplies its own.
		if (ObjectClass->ClassAddReferencedObjects && ObjectClass->ClassAddReferencedObjects != &UObject::AddReferencedObjects)
			ObjectClass->ClassAddReferencedObjects(Object, *this);
	}

	// Everything not reached goes, inners before their outers.
	struct FDoomed
	{
		FUObjectArray::FRef Ref;
		int32 Depth;
	};
	std::vector<FDoomed> Doomed;
	for (size_t i = 0; i < Slots.size(); ++i)
	{
		if (!Slots[i].Object || Reached[i]) continue;
		const UObject* Object = static_cast<const UObject*>(Slots[i].Object);
		int32 Depth = 0;
		// The limit ends a loop of outers. An object without an outer has depth 0, its inner 1 and
		// that one's inner 2, so they are destroyed in the order 2, 1, 0.
		for (const UObject* O = Object->GetOuter(); O && Depth < 1000; O = O->GetOuter()) ++Depth;
		Doomed.push_back({Slots[i], Depth});
	}
	std::stable_sort(Doomed.begin(), Doomed.end(), [](const FDoomed& A, const FDoomed& B) { return A.Depth > B.Depth; });

	// Every doomed object begins its destruction while all of them are still whole.
	for (const FDoomed& D : Doomed)
	{
		// An earlier BeginDestroy may already have deleted this object; the reference is checked
		// before the pointer is used.
		if (!Array.IsAlive(D.Ref)) continue;
		UObject* Object = static_cast<UObject*>(D.Ref.Object);
		if (Object->HasAnyFlags(RF_BeginDestroyed)) continue;
		// Set before the call, so BeginDestroy is not run twice from here. An object that already
		// had the flag skips this loop but is still deleted below.
		Object->SetFlags(RF_BeginDestroyed);
		Object->bGarbage = true;
		Object->BeginDestroy();
	}
	int32 Freed = 0;
	for (const FDoomed& D : Doomed)
	{
		// Checked again because a destructor may delete other doomed objects; those are not
		// counted in Freed.
		if (!Array.IsAlive(D.Ref)) continue;
		delete static_cast<UObject*>(D.Ref.Object);
		++Freed;
	}
	return Freed;
}

// Returns the number of objects deleted by the collection; 0 can also mean that one was already
// running.
int32 CollectGarbage()
{
	// A destructor that asks for a collection gets none: this one is running.
	if (GIsCollecting) return 0;
	GIsCollecting = true;
	// One collector serves all collections, so its vectors keep their capacity from one to the
	// next.
	static FGarbageCollector* Collector = new FGarbageCollector;
	const int32 Freed = Collector->Collect();
	GIsCollecting = false;
	return Freed;
}
