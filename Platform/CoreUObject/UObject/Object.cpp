/*
 * Keeps the table of live objects and implements the base object behaviour built on it.
 * Construction enters an object in the table and takes its class, outer, name and flags from the
 * thread's current initializer; destruction empties the slot again. Weak and strong references
 * store a slot index with a serial number, so they go through the table and find out when the
 * object has gone. Walks over the objects work on a snapshot, which lets the table change during
 * the walk. Table access in these methods is under one recursive lock, but the objects' own fields
 * are not covered by it.
 */
#include "UObject/Object.h"

#include "UObject/Class.h"
#include "UObject/UObjectArray.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace TvReflect
{
void AssignIntrinsicClass(UObject* Object);
}

FUObjectArray& FUObjectArray::Get()
{
	static FUObjectArray* Array = new FUObjectArray; // never destroyed: objects may outlive static destructors
	return *Array;
}

// Reuses the most recently freed slot before growing the table. The serial goes up here and again
// in Remove, so a handle taken at serial 5 finds 6 once the object is gone and 7 once the slot is
// reused, and matches neither.
int32 FUObjectArray::Add(UObjectBase* Object)
{
	std::lock_guard<std::recursive_mutex> Guard(Lock);
	int32 Index;
	if (!FreeSlots.empty())
	{
		Index = FreeSlots.back();
		FreeSlots.pop_back();
	}
	else
	{
		Index = static_cast<int32>(Slots.size());
		Slots.push_back({});
	}
	FSlot& Slot = Slots[static_cast<size_t>(Index)];
	Slot.Object = Object;
	Slot.Serial += 1;
	Slot.StrongReferences = 0;
	++LiveCount;
	return Index;
}

// The slot stays in the table, because indices held elsewhere must keep their meaning; it only
// joins the free list. An index outside the table, INDEX_NONE included, is ignored.
void FUObjectArray::Remove(int32 Index)
{
	std::lock_guard<std::recursive_mutex> Guard(Lock);
	if (Index < 0 || static_cast<size_t>(Index) >= Slots.size()) return;
	FSlot& Slot = Slots[static_cast<size_t>(Index)];
	Slot.Object = nullptr;
	Slot.Serial += 1;
	Slot.StrongReferences = 0;
	FreeSlots.push_back(Index);
	--LiveCount;
}

UObjectBase* FUObjectArray::Resolve(int32 Index, int32 Serial)
{
	std::lock_guard<std::recursive_mutex> Guard(Lock);
	if (Index < 0 || static_cast<size_t>(Index) >= Slots.size()) return nullptr;
	const FSlot& S = Slots[static_cast<size_t>(Index)];
	return S.Serial == Serial ? S.Object : nullptr;
}

// The index must be one that Add has handed out, as it is used to address the table directly.
int32 FUObjectArray::GetSerial(int32 Index)
{
	std::lock_guard<std::recursive_mutex> Guard(Lock);
	return Slots[static_cast<size_t>(Index)].Serial;
}

bool FUObjectArray::IsLiveObject(const UObjectBase* Object)
{
	if (!Object) return false;
	std::lock_guard<std::recursive_mutex> Guard(Lock);
	const int32 Index = Object->GetUniqueID();
	return Index >= 0 && static_cast<size_t>(Index) < Slots.size() && Slots[static_cast<size_t>(Index)].Object == Object;
}

void FUObjectArray::AddStrongReference(int32 Index, int32 Serial)
{
	std::lock_guard<std::recursive_mutex> Guard(Lock);
	if (Index < 0 || static_cast<size_t>(Index) >= Slots.size()) return;
	FSlot& S = Slots[static_cast<size_t>(Index)];
	if (S.Serial == Serial && S.Object) ++S.StrongReferences;
}

// The serial test keeps a holder that outlives its object from lowering the count of the slot's
// next occupant, and the count never drops below zero.
void FUObjectArray::ReleaseStrongReference(int32 Index, int32 Serial)
{
	std::lock_guard<std::recursive_mutex> Guard(Lock);
	if (Index < 0 || static_cast<size_t>(Index) >= Slots.size()) return;
	FSlot& S = Slots[static_cast<size_t>(Index)];
	if (S.Serial == Serial && S.StrongReferences > 0) --S.StrongReferences;
}

int32 FUObjectArray::GetStrongReferenceCount(int32 Index)
{
	std::lock_guard<std::recursive_mutex> Guard(Lock);
	if (Index < 0 || static_cast<size_t>(Index) >= Slots.size()) return 0;
	return Slots[static_cast<size_t>(Index)].StrongReferences;
}

// Copies the occupied slots so that callers can run object code without holding the lock. An entry
// may go stale meanwhile; its index and serial are there so that it can be checked again.
std::vector<FUObjectArray::FRef> FUObjectArray::Snapshot()
{
	std::lock_guard<std::recursive_mutex> Guard(Lock);
	std::vector<FRef> Out;
	Out.reserve(Slots.size());
	for (size_t i = 0; i < Slots.size(); ++i)
		if (Slots[i].Object) Out.push_back({Slots[i].Object, static_cast<int32>(i), Slots[i].Serial});
	return Out;
}

namespace
{
// One pointer per thread, so objects under construction on different threads do not pick up each
// other's initializer.
thread_local const FObjectInitializer* GCurrentInitializer = nullptr;
}

const FObjectInitializer* FObjectInitializer::GetCurrent() { return GCurrentInitializer; }

namespace TvReflect
{
void SetCurrentInitializer(const FObjectInitializer* Init) { GCurrentInitializer = Init; }
}

// Without a current initializer the object keeps its defaults: no class, no outer and RF_NoFlags.
// Types registered by hand can then be filled in through the Set...Internal methods.
UObjectBase::UObjectBase()
{
	InternalIndex = FUObjectArray::Get().Add(this);
	if (const FObjectInitializer* Init = GCurrentInitializer)
	{
		ClassPrivate = Init->Class;
		OuterPrivate = Init->Outer;
		NamePrivate = Init->Name;
		ObjectFlags = Init->Flags;
		// Only the object being constructed takes the initializer; its sub-objects get
		// their own from their NewObject call.
		GCurrentInitializer = nullptr;
	}
}

UObjectBase::~UObjectBase() { FUObjectArray::Get().Remove(InternalIndex); }

// Recurses outward and leaves out StopOuter itself. With Mesh in Actor in Level in package Game
// the result is "Game.Level:Actor:Mesh"; with Level as StopOuter it is "Actor:Mesh".
FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter) return FString();
	const UObject* Outer = GetOuter();
	if (!Outer || Outer == StopOuter) return GetName();
	FString OuterPath = Outer->GetPathName(StopOuter);
	// Objects directly in a package are "Package.Name"; deeper ones "Outer:Name".
	const bool bOuterIsPackage = Outer->GetOuter() == nullptr;
	return OuterPath + (bOuterIsPackage ? "." : ":") + GetName();
}

FString UObject::GetFullName() const
{
	return (GetClass() ? GetClass()->GetName() : FString("None")) + " " + GetPathName();
}

// The cast makes the answer null when the outermost object is not a package. A package without an
// outer answers itself.
UPackage* UObject::GetPackage() const
{
	const UObject* Top = this;
	while (Top->GetOuter()) Top = Top->GetOuter();
	return const_cast<UPackage*>(dynamic_cast<const UPackage*>(Top));
}

bool UObject::IsA(const UClass* SomeBase) const
{
	if (!SomeBase) return false;
	for (const UStruct* C = GetClass(); C; C = C->GetSuperStruct())
		if (C == SomeBase) return true;
	return false;
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
	for (const UObject* O = GetOuter(); O; O = O->GetOuter())
		if (O == SomeOuter) return true;
	return false;
}

// Climbs the outers through the virtual call, so the first one whose class overrides this decides
// the answer. Default objects stop at once and belong to no world.
UWorld* UObject::GetWorld() const
{
	if (HasAnyFlags(RF_ClassDefaultObject)) return nullptr;
	return GetOuter() ? GetOuter()->GetWorld() : nullptr;
}

void UObject::MarkAsGarbage() { bGarbage = true; }

bool UObject::IsValidLowLevel() const { return InternalIndex != INDEX_NONE; }

void UObject::ConditionalBeginDestroy()
{
	// The flag is set before any other work, so a second or re-entrant call returns here and
	// BeginDestroy is called from here once per object.
	if (HasAnyFlags(RF_BeginDestroyed)) return;
	SetFlags(RF_BeginDestroyed);
	bGarbage = true;
	// Objects this one is the outer of go with it, so nothing is left pointing at it; they
	// begin first, while their outer is whole.
	FUObjectArray& Array = FUObjectArray::Get();
	for (const FUObjectArray::FRef& Ref : Array.Snapshot())
	{
		// An earlier inner's BeginDestroy may have removed this entry's object, so it is checked
		// before the pointer is used.
		if (!Array.IsAlive(Ref)) continue;
		UObject* Inner = static_cast<UObject*>(Ref.Object);
		// Only direct inners match; deeper ones are reached by the recursion. If A holds B and B
		// holds C, BeginDestroy runs for C, then B, then A.
		if (Inner->GetOuter() == this) Inner->ConditionalBeginDestroy();
	}
	BeginDestroy();
}

void UObject::AddReferencedObjects(UObject* /*InThis*/, FReferenceCollector& /*Collector*/) {}

UFunction* UObject::FindFunction(FName InName) const
{
	return GetClass() ? GetClass()->FindFunctionByName(InName) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* F = FindFunction(InName);
	if (!F)
	{
		std::fprintf(stderr, "Fatal: function %s not found on %s\n", *InName.ToString(), *GetName());
		std::abort();
	}
	return F;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	if (Function) Function->Invoke(this, Parms);
}

bool IsValid(const UObject* Test) { return Test && !Test->IsGarbage(); }

// Out is emptied first. Only garbage is filtered out, so class default objects are returned too. A
// null Class finds nothing when derived classes are included, because IsA answers false for null.
void GetObjectsOfClass(const UClass* Class, TArray<UObject*>& Out, bool bIncludeDerived)
{
	Out.Reset();
	for (const FUObjectArray::FRef& Ref : FUObjectArray::Get().Snapshot())
	{
		UObject* O = static_cast<UObject*>(Ref.Object);
		if (O->IsGarbage()) continue;
		if (bIncludeDerived ? O->IsA(Class) : O->GetClass() == Class) Out.Add(O);
	}
}

int32 GetLiveObjectCount() { return FUObjectArray::Get().Num(); }

void FWeakObjectPtr::Set(const UObject* Object)
{
	if (!Object)
	{
		Reset();
		return;
	}
	ObjectIndex = Object->GetUniqueID();
	SerialNumber = FUObjectArray::Get().GetSerial(ObjectIndex);
}

// Null comes back in three cases: never set, slot serial moved on, or object marked as garbage but
// still in memory.
UObject* FWeakObjectPtr::Get() const
{
	if (ObjectIndex == INDEX_NONE) return nullptr;
	UObject* O = static_cast<UObject*>(FUObjectArray::Get().Resolve(ObjectIndex, SerialNumber));
	return O && !O->IsGarbage() ? O : nullptr;
}

void FStrongObjectReference::Set(const UObject* Object)
{
	// The old object's count is given back first, so a null or garbage argument leaves this
	// reference empty and not on its former object.
	Release();
	if (!Object || Object->IsGarbage()) return;
	Weak.Set(Object);
	FUObjectArray::Get().AddStrongReference(Object->GetUniqueID(), Weak.SerialNumber);
}

void FStrongObjectReference::Release()
{
	if (Weak.ObjectIndex == INDEX_NONE) return;
	// Must come before the Reset, which wipes the index and serial needed to find the count. After
	// it, a second Release does nothing.
	FUObjectArray::Get().ReleaseStrongReference(Weak.ObjectIndex, Weak.SerialNumber);
	Weak.Reset();
}
