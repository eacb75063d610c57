#include "UObject/Object.h"

#include "UObject/Class.h"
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

// Every live object has a slot; a slot's serial number changes when its object goes, so
// weak pointers to a dead object never match a later one.
class FUObjectArray
{
public:
	static FUObjectArray& Get()
	{
		static FUObjectArray* Array = new FUObjectArray; // never destroyed: objects may outlive static destructors
		return *Array;
	}

	int32 Add(UObjectBase* Object)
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
		Slots[static_cast<size_t>(Index)].Object = Object;
		Slots[static_cast<size_t>(Index)].Serial += 1;
		++LiveCount;
		return Index;
	}

	void Remove(int32 Index)
	{
		std::lock_guard<std::recursive_mutex> Guard(Lock);
		if (Index < 0 || static_cast<size_t>(Index) >= Slots.size()) return;
		Slots[static_cast<size_t>(Index)].Object = nullptr;
		Slots[static_cast<size_t>(Index)].Serial += 1;
		FreeSlots.push_back(Index);
		--LiveCount;
	}

	UObjectBase* Resolve(int32 Index, int32 Serial)
	{
		std::lock_guard<std::recursive_mutex> Guard(Lock);
		if (Index < 0 || static_cast<size_t>(Index) >= Slots.size()) return nullptr;
		const FSlot& S = Slots[static_cast<size_t>(Index)];
		return S.Serial == Serial ? S.Object : nullptr;
	}

	int32 GetSerial(int32 Index)
	{
		std::lock_guard<std::recursive_mutex> Guard(Lock);
		return Slots[static_cast<size_t>(Index)].Serial;
	}

	struct FRef
	{
		UObjectBase* Object;
		int32 Index;
		int32 Serial;
	};
	// Live objects now; check IsAlive before touching one after destroying others.
	std::vector<FRef> Snapshot()
	{
		std::lock_guard<std::recursive_mutex> Guard(Lock);
		std::vector<FRef> Out;
		Out.reserve(Slots.size());
		for (size_t i = 0; i < Slots.size(); ++i)
			if (Slots[i].Object) Out.push_back({Slots[i].Object, static_cast<int32>(i), Slots[i].Serial});
		return Out;
	}
	bool IsAlive(const FRef& Ref) { return Resolve(Ref.Index, Ref.Serial) == Ref.Object; }

	int32 Num() const { return LiveCount; }

private:
	struct FSlot
	{
		UObjectBase* Object = nullptr;
		int32 Serial = 0;
	};
	std::recursive_mutex Lock;
	std::vector<FSlot> Slots;
	std::vector<int32> FreeSlots;
	int32 LiveCount = 0;
};

namespace
{
thread_local const FObjectInitializer* GCurrentInitializer = nullptr;
}

const FObjectInitializer* FObjectInitializer::GetCurrent() { return GCurrentInitializer; }

namespace TvReflect
{
void SetCurrentInitializer(const FObjectInitializer* Init) { GCurrentInitializer = Init; }
}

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

UWorld* UObject::GetWorld() const
{
	if (HasAnyFlags(RF_ClassDefaultObject)) return nullptr;
	return GetOuter() ? GetOuter()->GetWorld() : nullptr;
}

void UObject::MarkAsGarbage() { bGarbage = true; }

bool UObject::IsValidLowLevel() const { return InternalIndex != INDEX_NONE; }

void DestroyObjectInternal(UObject* Object)
{
	if (!Object || Object->HasAnyFlags(RF_BeginDestroyed)) return;
	Object->SetFlags(RF_BeginDestroyed);
	Object->bGarbage = true;
	// Objects this one is the outer of go with it, so nothing is left pointing at it.
	FUObjectArray& Array = FUObjectArray::Get();
	for (const FUObjectArray::FRef& Ref : Array.Snapshot())
	{
		if (!Array.IsAlive(Ref)) continue;
		UObject* Inner = static_cast<UObject*>(Ref.Object);
		if (Inner->GetOuter() == Object) DestroyObjectInternal(Inner);
	}
	Object->BeginDestroy();
	delete Object;
}

void UObject::ConditionalBeginDestroy() { DestroyObjectInternal(this); }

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

int32 CollectGarbage()
{
	int32 Count = 0;
	FUObjectArray& Array = FUObjectArray::Get();
	for (const FUObjectArray::FRef& Ref : Array.Snapshot())
	{
		// Entries may already be gone through an outer's destruction.
		if (!Array.IsAlive(Ref)) continue;
		UObject* O = static_cast<UObject*>(Ref.Object);
		if (O->IsGarbage() && !O->HasAnyFlags(RF_BeginDestroyed))
		{
			DestroyObjectInternal(O);
			++Count;
		}
	}
	return Count;
}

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

UObject* FWeakObjectPtr::Get() const
{
	if (ObjectIndex == INDEX_NONE) return nullptr;
	UObject* O = static_cast<UObject*>(FUObjectArray::Get().Resolve(ObjectIndex, SerialNumber));
	return O && !O->IsGarbage() ? O : nullptr;
}
