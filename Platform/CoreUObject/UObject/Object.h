#pragma once
#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

class FReferenceCollector;
class UClass;
class UFunction;
class UPackage;
class UWorld;
class UObject;

// Declares the class getter of an engine class that is registered by hand (the object
// system's own classes), in place of a generated body.
#define DECLARE_TV_INTRINSIC_CLASS(TClass, TSuper) \
public:                                            \
	using Super = TSuper;                          \
	using ThisClass = TClass;                      \
	static UClass* StaticClass();

class UObjectBase
{
public:
	UObjectBase();
	UObjectBase(const UObjectBase&) = delete;
	UObjectBase& operator=(const UObjectBase&) = delete;
	virtual ~UObjectBase();

	UClass* GetClass() const { return ClassPrivate; }
	FName GetFName() const { return NamePrivate; }
	UObject* GetOuter() const { return OuterPrivate; }
	EObjectFlags GetFlags() const { return ObjectFlags; }
	int32 GetUniqueID() const { return InternalIndex; }

	// Used while registering the object system's own types.
	void SetClassInternal(UClass* InClass) { ClassPrivate = InClass; }
	void SetNameInternal(FName InName) { NamePrivate = InName; }
	void SetOuterInternal(UObject* InOuter) { OuterPrivate = InOuter; }

protected:
	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;
	EObjectFlags ObjectFlags = RF_NoFlags;
	int32 InternalIndex = INDEX_NONE;
	bool bGarbage = false;

	friend class FUObjectArray;
	friend class FGarbageCollector;
};

class UObject : public UObjectBase
{
	DECLARE_TV_INTRINSIC_CLASS(UObject, UObject)

public:
	UObject() = default;

	FString GetName() const { return GetFName().ToString(); }
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	FString GetFullName() const;
	UPackage* GetPackage() const;
	UPackage* GetOutermost() const { return GetPackage(); }

	bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != 0; }
	bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }
	void SetFlags(EObjectFlags Flags) { ObjectFlags = ObjectFlags | Flags; }
	void ClearFlags(EObjectFlags Flags) { ObjectFlags = ObjectFlags & ~Flags; }
	bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }

	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const { return IsA(T::StaticClass()); }
	bool IsIn(const UObject* SomeOuter) const;
	template <typename T>
	T* GetTypedOuter() const
	{
		for (UObject* O = GetOuter(); O; O = O->GetOuter())
			if (O->IsA<T>()) return static_cast<T*>(O);
		return nullptr;
	}

	// The world this object lives in: its outer's, or none.
	virtual UWorld* GetWorld() const;
	virtual void PostInitProperties() {}
	virtual void PostLoad() {}
	virtual void BeginDestroy() {}

	// Pending destruction: the object stays in memory until the next collection frees it,
	// but weak pointers and IsValid already read it as gone, and the collector clears the
	// references it sees to it. Neither the root set nor strong pointers keep it.
	void MarkAsGarbage();
	bool IsGarbage() const { return bGarbage; }
	bool IsPendingKill() const { return bGarbage; }
	bool IsValidLowLevel() const;
	// The root set: objects in it are kept by the collector until they leave it. One flag,
	// not a count (strong pointers count their holders instead).
	void AddToRoot() { SetFlags(RF_MarkAsRootSet); }
	void RemoveFromRoot() { ClearFlags(RF_MarkAsRootSet); }
	bool IsRooted() const { return HasAnyFlags(RF_MarkAsRootSet); }
	// Destroys the object: it and the objects it is the outer of are pending destruction at
	// once and begin their destruction (BeginDestroy); the next collection frees them.
	void ConditionalBeginDestroy();

	// References this class holds outside its reflected properties, reported to the
	// collector. A class that has such references declares its own (calling its base's);
	// the registration finds the most derived one by name.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// Call by name. A missing function is null; the checked form treats it as fatal.
	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;
	// Runs a reflected function with a parameter block laid out as the function declares
	// it (parameters in order, then the result). A declared event that no script
	// implements runs nothing, leaving the block as the caller filled it.
	virtual void ProcessEvent(UFunction* Function, void* Parms);
};

// True for a live object that is not pending destruction.
bool IsValid(const UObject* Test);

template <typename To, typename From>
inline To* Cast(From* Src)
{
	if (!Src) return nullptr;
	const UObject* AsObject = static_cast<const UObject*>(Src);
	return AsObject->IsA(To::StaticClass()) ? static_cast<To*>(const_cast<UObject*>(AsObject)) : nullptr;
}

template <typename To, typename From>
inline To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	check(Result || !Src);
	return Result;
}

template <typename To, typename From>
inline To* ExactCast(From* Src)
{
	return Src && static_cast<const UObject*>(Src)->GetClass() == To::StaticClass() ? static_cast<To*>(Src) : nullptr;
}

// Returns every live object (for tests and the host's diagnostics).
void GetObjectsOfClass(const UClass* Class, TArray<UObject*>& Out, bool bIncludeDerived = true);
// Objects in memory, those pending destruction included until they are collected.
int32 GetLiveObjectCount();
// Frees every object that is unreachable from the roots or pending destruction, after
// clearing the references to them that the collector sees (see UObject/GCObject.h).
// Answers how many were freed. The engine runs it at the end of every frame.
int32 CollectGarbage();
