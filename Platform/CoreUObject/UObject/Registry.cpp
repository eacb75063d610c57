/*
 * Keeps the process-wide tables of types, packages and assets, and builds object creation, lookup,
 * loading and script delegates on them. Queued getters run at an explicit
 * ProcessNewlyLoadedUObjects or at the next lookup: first they create type shells, then the
 * members are built, so types can refer to each other. The object system's own classes come into
 * being on first use, and objects made before their class exists wait in a list until it does. One
 * recursive lock guards the tables; queued getters and asset loaders are called after it is
 * released. Delegates find their target function by name at each call and copy parameters by
 * position.
 */
#include "UObject/GCObject.h"
#include "UObject/ReflectionBuilder.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/UObjectGlobals.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace TvReflect
{
void SetCurrentInitializer(const FObjectInitializer* Init);
}

namespace
{
struct FRegistry
{
	// Recursive because registration nests: MakeClassShell holds it while calling
	// FindOrCreatePackage, which takes it again.
	std::recursive_mutex Lock;
	std::vector<UObject* (*)()> Pending;
	TMap<FString, UPackage*> Packages;
	TArray<UClass*> Classes;
	TArray<UScriptStruct*> Structs;
	TArray<UEnum*> Enums;
	TMap<FString, UObject*> TypesByName; // registered name -> first type of that name
	TMap<FString, UObject*> ObjectsByPath; // path -> type or asset
	TArray<FAssetLoaderFunc> Loaders;
	// Class name to the next number used for objects created without a name.
	TMap<FString, int32> NameCounters;

	static FRegistry& Get();
};

// The registry's types, packages and loaded assets are roots of the collector. An asset
// destroyed by someone leaves the tables at the next collection.
class FRegistryReferences : public FGCObject
{
public:
	void AddReferencedObjects(FReferenceCollector& Collector) override
	{
		FRegistry& R = FRegistry::Get();
		std::lock_guard<std::recursive_mutex> Guard(R.Lock);
		AddValues(Collector, R.Packages);
		AddValues(Collector, R.TypesByName);
		AddValues(Collector, R.ObjectsByPath);
		Collector.AddReferencedObjects(R.Classes);
		Collector.AddReferencedObjects(R.Structs);
		Collector.AddReferencedObjects(R.Enums);
		// The collector takes the entries by reference and can null those whose object is gone, so
		// the empty places are removed afterwards.
		R.Classes.Remove(nullptr);
		R.Structs.Remove(nullptr);
		R.Enums.Remove(nullptr);
	}
	FString GetReferencerName() const override { return TEXT("the object registry"); }

private:
	template <typename T>
	static void AddValues(FReferenceCollector& Collector, TMap<FString, T*>& Map)
	{
		// Keys are collected first, because removing from the map inside the loop would disturb
		// the iteration.
		TArray<FString> Gone;
		for (auto& Pair : Map)
		{
			Collector.AddReferencedObject(Pair.Value);
			if (!Pair.Value) Gone.Add(Pair.Key);
		}
		for (const FString& Key : Gone) Map.Remove(Key);
	}
};

FRegistry& FRegistry::Get()
{
	static FRegistry* R = new FRegistry; // construct on first use; lives until exit
	// Made together with the registry, so its contents have a referencer from the first use.
	// Neither object is deleted, which keeps both usable from static destructors.
	static FRegistryReferences* References = new FRegistryReferences;
	(void)References;
	return *R;
}

// The object system's own classes are assigned once their class objects exist.
UClass* GIntrinsicClass = nullptr;
UClass* GIntrinsicFunction = nullptr;
UClass* GIntrinsicScriptStruct = nullptr;
UClass* GIntrinsicEnum = nullptr;
UClass* GIntrinsicPackage = nullptr;
// A pointer, not an array, so that it is already null before any static initialiser runs;
// registration may start that early.
TArray<UObject*>* GAwaitingClass = nullptr;

// Gives null both for an object of another kind and for one whose class object is not published
// yet. Callers take null to mean that the object must wait.
UClass* IntrinsicClassFor(UObject* Object)
{
	if (dynamic_cast<UFunction*>(Object)) return GIntrinsicFunction;
	if (dynamic_cast<UScriptStruct*>(Object)) return GIntrinsicScriptStruct;
	if (dynamic_cast<UClass*>(Object)) return GIntrinsicClass;
	if (dynamic_cast<UEnum*>(Object)) return GIntrinsicEnum;
	if (dynamic_cast<UPackage*>(Object)) return GIntrinsicPackage;
	return nullptr;
}

// Reads the globals instead of calling StaticClass, because this runs while those very classes are
// being created and the call would re-enter a static that is still being initialised.
void AssignOrDefer(UObject* Object)
{
	if (UClass* C = IntrinsicClassFor(Object))
	{
		Object->SetClassInternal(C);
		return;
	}
	if (!GAwaitingClass) GAwaitingClass = new TArray<UObject*>;
	GAwaitingClass->Add(Object);
}

// Called each time one of the globals is set. Objects whose class is still unknown stay in the
// list for a later round.
void FlushAwaiting()
{
	if (!GAwaitingClass) return;
	TArray<UObject*> Still;
	for (UObject* O : *GAwaitingClass)
	{
		if (UClass* C = IntrinsicClassFor(O)) O->SetClassInternal(C);
		else Still.Add(O);
	}
	*GAwaitingClass = Still;
}

// Needs the lock held and the name and outer already set, as the path is built from them. A second
// type with the same short name can be reached by its path only.
void RegisterType(UObject* Type)
{
	FRegistry& R = FRegistry::Get();
	const FString Name = Type->GetName();
	if (!R.TypesByName.Contains(Name)) R.TypesByName.Add(Name, Type);
	R.ObjectsByPath.Add(Type->GetPathName(), Type);
}

// Global is null for Object, Field and Struct, which IntrinsicClassFor does not hand out. Where it
// is given, it is set only once the shell is finished, and waiting objects are served right after.
template <typename T>
UClass* MakeIntrinsic(const TCHAR* Name, UClass* Super, UClass** Global)
{
	UClass* C = TvReflect::MakeClassShell(Name, TEXT("/Script/CoreUObject"), Super, CLASS_Intrinsic, nullptr, nullptr,
	                                      sizeof(T), alignof(T), &TvReflect::ConstructObjectOf<T>, nullptr,
	                                      &T::AddReferencedObjects);
	if (Global)
	{
		*Global = C;
		FlushAwaiting();
	}
	return C;
}
}

UClass* UObject::StaticClass()
{
	static UClass* C = []
	{
		// Object has no parent to take a config name and a within class from, so both are set by
		// hand; the other classes made here inherit them.
		UClass* Made = MakeIntrinsic<UObject>(TEXT("Object"), nullptr, nullptr);
		Made->ClassConfigName = FName("Engine");
		Made->ClassWithin = Made;
		return Made;
	}();
	return C;
}
UClass* UField::StaticClass()
{
	// Asking for the parent's class in the argument list creates the chain from the root down,
	// whichever class is requested first.
	static UClass* C = MakeIntrinsic<UField>(TEXT("Field"), UObject::StaticClass(), nullptr);
	return C;
}
UClass* UStruct::StaticClass()
{
	static UClass* C = MakeIntrinsic<UStruct>(TEXT("Struct"), UField::StaticClass(), nullptr);
	return C;
}
UClass* UClass::StaticClass()
{
	// At this point the core package and the classes Object, Field, Struct and Class itself are
	// all waiting. Publishing the global gives the four classes their class; the package waits
	// until UPackage::StaticClass has run.
	static UClass* C = MakeIntrinsic<UClass>(TEXT("Class"), UStruct::StaticClass(), &GIntrinsicClass);
	return C;
}
UClass* UScriptStruct::StaticClass()
{
	static UClass* C = MakeIntrinsic<UScriptStruct>(TEXT("ScriptStruct"), UStruct::StaticClass(), &GIntrinsicScriptStruct);
	return C;
}
UClass* UFunction::StaticClass()
{
	static UClass* C = MakeIntrinsic<UFunction>(TEXT("Function"), UStruct::StaticClass(), &GIntrinsicFunction);
	return C;
}
UClass* UEnum::StaticClass()
{
	static UClass* C = MakeIntrinsic<UEnum>(TEXT("Enum"), UField::StaticClass(), &GIntrinsicEnum);
	return C;
}
UClass* UPackage::StaticClass()
{
	static UClass* C = MakeIntrinsic<UPackage>(TEXT("Package"), UObject::StaticClass(), &GIntrinsicPackage);
	return C;
}

namespace
{
// Makes sure the object system's own classes exist before anything is looked up.
void EnsureIntrinsics()
{
	// Class goes first, so that the classes after it receive theirs at once. Later calls only read
	// finished statics.
	UClass::StaticClass();
	UFunction::StaticClass();
	UScriptStruct::StaticClass();
	UEnum::StaticClass();
	UPackage::StaticClass();
}
}

UPackage* FindPackage(const FString& Name)
{
	FRegistry& R = FRegistry::Get();
	std::lock_guard<std::recursive_mutex> Guard(R.Lock);
	UPackage* const* Found = R.Packages.Find(Name);
	return Found ? *Found : nullptr;
}

// Flags are added to a package that already exists, never taken away, so a package first made with
// 0 can later gain PKG_CompiledIn.
UPackage* FindOrCreatePackage(const FString& Name, uint32 Flags)
{
	FRegistry& R = FRegistry::Get();
	std::lock_guard<std::recursive_mutex> Guard(R.Lock);
	if (UPackage* const* Found = R.Packages.Find(Name))
	{
		(*Found)->PackageFlags |= Flags;
		return *Found;
	}
	UPackage* P = new UPackage();
	P->SetNameInternal(FName(Name));
	P->PackageFlags = Flags;
	// The very first package is created in the middle of making the Object class, long before a
	// package class exists.
	AssignOrDefer(P);
	R.Packages.Add(Name, P);
	// Also entered by path, so that general object lookups find packages.
	R.ObjectsByPath.Add(Name, P);
	return P;
}

UPackage* GetTransientPackage()
{
	static UPackage* P = FindOrCreatePackage("/Engine/Transient");
	return P;
}

namespace TvReflect
{
// Does not call EnsureIntrinsics as the struct and enum makers do, because the intrinsic classes
// are themselves made here. Super must be complete, since flags, config name and within class are
// read from it now and not followed later.
UClass* MakeClassShell(const TCHAR* Name, const TCHAR* Package, UClass* Super, EClassFlags Flags, const TCHAR* Config,
                       UClass* Within, int32 Size, int32 Alignment, FClassConstructorFunc Constructor,
                       UStruct::FBuildFunc Builder, FClassAddReferencedObjectsFunc AddReferencedObjects)
{
	FRegistry& R = FRegistry::Get();
	std::lock_guard<std::recursive_mutex> Guard(R.Lock);
	UClass* C = new UClass();
	C->SetNameInternal(FName(Name));
	C->SetOuterInternal(FindOrCreatePackage(Package, PKG_CompiledIn));
	AssignOrDefer(C);
	C->SetSuperStruct(Super);
	C->ClassFlags = Flags | CLASS_Native;
	// Only the bits in CLASS_Inherit pass from parent to child.
	if (Super) C->ClassFlags = C->ClassFlags | EClassFlags(Super->ClassFlags & CLASS_Inherit);
	// A null or empty Config means the parent's name is used.
	C->ClassConfigName = (Config && *Config) ? FName(Config) : (Super ? Super->ClassConfigName : FName());
	C->ClassWithin = Within ? Within : (Super ? Super->ClassWithin : nullptr);
	C->ClassConstructor = Constructor;
	C->ClassAddReferencedObjects = AddReferencedObjects;
	C->SetLayout(Size, Alignment);
	// The builder is only stored; it runs at EnsureBuilt, when the types that the members refer to
	// can be created.
	C->SetBuilder(Builder);
	R.Classes.Add(C);
	RegisterType(C);
	return C;
}

UScriptStruct* MakeStructShell(const TCHAR* Name, const TCHAR* Package, const FTypeOps& Ops, UStruct::FBuildFunc Builder)
{
	FRegistry& R = FRegistry::Get();
	std::lock_guard<std::recursive_mutex> Guard(R.Lock);
	// Makes sure the script struct class is there, so the new object does not have to wait for it.
	EnsureIntrinsics();
	UScriptStruct* S = new UScriptStruct();
	S->SetNameInternal(FName(Name));
	S->SetOuterInternal(FindOrCreatePackage(Package, PKG_CompiledIn));
	AssignOrDefer(S);
	S->SetCppStructOps(Ops);
	S->SetBuilder(Builder);
	R.Structs.Add(S);
	RegisterType(S);
	return S;
}

UEnum* MakeEnum(const TCHAR* Name, const TCHAR* Package, UEnum::ECppForm Form, std::initializer_list<const TCHAR*> Names,
                std::initializer_list<int64> Values)
{
	FRegistry& R = FRegistry::Get();
	std::lock_guard<std::recursive_mutex> Guard(R.Lock);
	EnsureIntrinsics();
	UEnum* E = new UEnum();
	E->SetNameInternal(FName(Name));
	E->SetOuterInternal(FindOrCreatePackage(Package, PKG_CompiledIn));
	AssignOrDefer(E);
	TArray<TPair<FName, int64>> Pairs;
	auto V = Values.begin();
	for (const TCHAR* N : Names)
	{
		// Entries are stored with the enum's name in front, as in EColor::Red. When Values runs
		// out, the position is used instead: three names with the single value 5 get 5, 1 and 2,
		// and with no values at all 0, 1 and 2.
		Pairs.Add(TPair<FName, int64>(FName(FString(Name) + "::" + N), V != Values.end() ? *V : Pairs.Num()));
		if (V != Values.end()) ++V;
	}
	E->SetEnums(Pairs, Form);
	R.Enums.Add(E);
	RegisterType(E);
	return E;
}

// Only stores the getter. Running it here would create types during static initialisation, in an
// order that nobody controls.
bool QueueRegistration(UObject* (*Getter)())
{
	FRegistry& R = FRegistry::Get();
	std::lock_guard<std::recursive_mutex> Guard(R.Lock);
	R.Pending.push_back(Getter);
	return true;
}

UFunction* NewFunctionObject(UObject* Owner, const TCHAR* Name, EFunctionFlags Flags)
{
	EnsureIntrinsics();
	UFunction* F = new UFunction();
	F->SetNameInternal(FName(Name));
	F->SetOuterInternal(Owner);
	AssignOrDefer(F);
	F->FunctionFlags = Flags;
	// A class keeps its functions; a delegate signature belongs to its package, which does
	// not, so it joins the root set as a compiled-in type would.
	if (dynamic_cast<UPackage*>(Owner)) F->AddToRoot();
	return F;
}

void FinishFunction(UFunction*) {}

// Arg must point to a value of the parameter's type. An index beyond the function's parameters is
// ignored, so a function with fewer parameters than the event just receives fewer.
void CopyArgIntoBlock(FParamBlock& Block, int32 Index, const void* Arg)
{
	const TArray<FProperty*> Params = Block.GetFunction()->GetParameters();
	if (Params.IsValidIndex(Index)) Params[Index]->CopyCompleteValue(Block.GetParam(Index), Arg);
}

// Writes back only what the function found at run time marks as an out parameter; anything else
// leaves the caller's variable untouched.
void CopyArgOutOfBlock(FParamBlock& Block, int32 Index, void* Arg)
{
	const TArray<FProperty*> Params = Block.GetFunction()->GetParameters();
	if (Params.IsValidIndex(Index) && Params[Index]->HasAnyPropertyFlags(CPF_OutParm))
		Params[Index]->CopyCompleteValue(Arg, Block.GetParam(Index));
}

// A reference to an object of a class that is instanced by default (components, widget
// parts) is a reference to a sub-object owned by the holder.
void PropertyMadeForClass(FProperty* Property, UClass* PropertyClass)
{
	if (PropertyClass && PropertyClass->HasAnyClassFlags(CLASS_DefaultToInstanced))
		Property->SetPropertyFlags(CPF_ExportObject | CPF_InstancedReference);
}

FName FunctionNameFromQualified(const char* Qualified)
{
	FString S(Qualified);
	// Searching from the end leaves the last part of a nested name: &UFoo::Bar gives Bar. Without
	// a separator the whole text is used.
	int32 At = S.Find("::", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	FString Name = At == INDEX_NONE ? S : S.Mid(At + 2);
	Name.TrimStartAndEndInline();
	return FName(Name);
}

// Args must have an entry for each of the signature's parameters, in order. The block holds
// copies, so nothing a listener does to its parameters comes back to the caller.
void BroadcastTyped(const FMulticastScriptDelegate& Delegate, const UFunction* Signature, void* const* Args)
{
	FParamBlock Block(Signature);
	const TArray<FProperty*> Params = Signature->GetParameters();
	for (int32 i = 0; i < Params.Num(); ++i) Params[i]->CopyCompleteValue(Block.GetParam(i), Args[i]);
	Delegate.ProcessMulticastDelegate(Signature, Block.GetData());
}
}

void ProcessNewlyLoadedUObjects()
{
	FRegistry& R = FRegistry::Get();
	std::vector<UObject* (*)()> Pending;
	{
		std::lock_guard<std::recursive_mutex> Guard(R.Lock);
		EnsureIntrinsics();
		// Taking the whole list lets the getters run without the lock. A lookup made by a getter
		// then finds nothing pending and does not start this again, while getters queued meanwhile
		// wait for the next run.
		Pending.swap(R.Pending);
	}
	// Building starts only after all the getters have run, so a member can name a type that came
	// later in the queue. Enums are complete when made and are not collected here.
	std::vector<UStruct*> Made;
	for (auto Getter : Pending)
		if (UStruct* S = dynamic_cast<UStruct*>(Getter())) Made.push_back(S);
	for (UStruct* S : Made) S->EnsureBuilt();
}

namespace
{
void ProcessIfPending()
{
	bool bPending;
	{
		FRegistry& R = FRegistry::Get();
		std::lock_guard<std::recursive_mutex> Guard(R.Lock);
		bPending = !R.Pending.empty();
	}
	if (bPending) ProcessNewlyLoadedUObjects();
}

// The path is tried first, then the short name. An object of the wrong kind under the path does
// not end the search; if neither entry is a T the result is null.
template <typename T>
T* FindTypeByName(const FString& Name)
{
	ProcessIfPending();
	FRegistry& R = FRegistry::Get();
	std::lock_guard<std::recursive_mutex> Guard(R.Lock);
	if (UObject* const* ByPath = R.ObjectsByPath.Find(Name))
		if (T* Typed = dynamic_cast<T*>(*ByPath)) return Typed;
	if (UObject* const* ByName = R.TypesByName.Find(Name))
		if (T* Typed = dynamic_cast<T*>(*ByName)) return Typed;
	return nullptr;
}
}

UClass* FindClassByName(const FString& Name) { return FindTypeByName<UClass>(Name); }
UScriptStruct* FindStructByName(const FString& Name) { return FindTypeByName<UScriptStruct>(Name); }
UEnum* FindEnumByName(const FString& Name) { return FindTypeByName<UEnum>(Name); }

// Returns a copy, so the caller can walk it without the lock while further types are registered.
TArray<UClass*> GetAllClasses()
{
	ProcessIfPending();
	std::lock_guard<std::recursive_mutex> Guard(FRegistry::Get().Lock);
	return FRegistry::Get().Classes;
}
TArray<UScriptStruct*> GetAllStructs()
{
	ProcessIfPending();
	std::lock_guard<std::recursive_mutex> Guard(FRegistry::Get().Lock);
	return FRegistry::Get().Structs;
}
TArray<UEnum*> GetAllEnums()
{
	ProcessIfPending();
	std::lock_guard<std::recursive_mutex> Guard(FRegistry::Get().Lock);
	return FRegistry::Get().Enums;
}

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
	if (!Class) return nullptr;
	// Members are built on first use, so a class that was never asked for costs only its shell.
	Class->EnsureBuilt();
	FClassConstructorFunc Constructor = nullptr;
	// A class without its own constructor uses that of the nearest ancestor having one, while
	// Init.Class still names the class requested.
	for (UClass* C = Class; C && !Constructor; C = C->GetSuperClass()) Constructor = C->ClassConstructor;
	if (!Constructor) return nullptr;
	if (!Outer) Outer = GetTransientPackage();
	if (Name.IsNone())
	{
		FRegistry& R = FRegistry::Get();
		std::lock_guard<std::recursive_mutex> Guard(R.Lock);
		// The counter belongs to the class name and is shared by all outers: the first unnamed Foo
		// is Foo_0, the next Foo_1. The reference points into the map, so it is used only while
		// the lock is held.
		int32& Counter = R.NameCounters.FindOrAdd(Class->GetName());
		Name = FName(FString::Printf("%s_%d", *Class->GetName(), Counter++));
	}
	FObjectInitializer Init;
	Init.Class = Class;
	Init.Outer = Outer;
	Init.Name = Name;
	Init.Flags = Flags;
	// Init is a local, so the pointer must be cleared again before this function returns.
	TvReflect::SetCurrentInitializer(&Init);
	UObject* Object = Constructor();
	TvReflect::SetCurrentInitializer(nullptr);
	// Called after the constructor has finished, so that the virtual call reaches the most derived
	// class.
	Object->PostInitProperties();
	return Object;
}

void RegisterAssetLoader(FAssetLoaderFunc Loader)
{
	std::lock_guard<std::recursive_mutex> Guard(FRegistry::Get().Lock);
	FRegistry::Get().Loaders.Add(std::move(Loader));
}

void ClearAssetLoaders()
{
	std::lock_guard<std::recursive_mutex> Guard(FRegistry::Get().Lock);
	FRegistry::Get().Loaders.Empty();
}

// The path table is a root of the collector, so the asset stays alive through its entry here.
void RegisterAsset(const FString& ObjectPath, UObject* Asset)
{
	std::lock_guard<std::recursive_mutex> Guard(FRegistry::Get().Lock);
	FRegistry::Get().ObjectsByPath.Add(ObjectPath, Asset);
}

// Sees only what is in the path table: types, packages and registered assets. An object from
// StaticConstructObject is not entered there by its creation.
UObject* StaticFindObject(UClass* Class, UObject* Outer, const TCHAR* Name)
{
	if (!Name) return nullptr;
	ProcessIfPending();
	FString Path(Name);
	// An outer with the path /Game/Maps and the name Tree give /Game/Maps.Tree.
	if (Outer) Path = Outer->GetPathName() + "." + Path;
	UObject* Found = nullptr;
	{
		FRegistry& R = FRegistry::Get();
		std::lock_guard<std::recursive_mutex> Guard(R.Lock);
		if (UObject* const* P = R.ObjectsByPath.Find(Path)) Found = *P;
	}
	// An object already marked for destruction can stay in the table until the next collection and
	// must not be handed out.
	if (Found && !IsValid(Found)) Found = nullptr;
	return Found && (!Class || Found->IsA(Class)) ? Found : nullptr;
}

UObject* StaticLoadObject(UClass* Class, UObject* Outer, const TCHAR* Name, const TCHAR*, uint32)
{
	// Searches without a class on purpose: an object of the wrong class under this name gives null
	// instead of loading a second one over it.
	if (UObject* Found = StaticFindObject(nullptr, Outer, Name)) return (!Class || Found->IsA(Class)) ? Found : nullptr;
	TArray<FAssetLoaderFunc> Loaders;
	{
		std::lock_guard<std::recursive_mutex> Guard(FRegistry::Get().Lock);
		// Works on a copy, so that loaders run without the lock and may register or clear loaders
		// themselves.
		Loaders = FRegistry::Get().Loaders;
	}
	for (const FAssetLoaderFunc& Loader : Loaders)
	{
		// Loaders are asked in the order of registration and the first object returned ends the
		// search. It is registered even if its class does not fit and the caller gets null.
		if (UObject* Made = Loader(FString(Name)))
		{
			RegisterAsset(FString(Name), Made);
			return (!Class || Made->IsA(Class)) ? Made : nullptr;
		}
	}
	return nullptr;
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* Outer, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags)
{
	UClass* C = Cast<UClass>(StaticLoadObject(UClass::StaticClass(), Outer, Name, Filename, LoadFlags));
	return C && (!BaseClass || C->IsChildOf(BaseClass)) ? C : nullptr;
}

// ---- script delegates ----

bool FScriptDelegate::IsBound() const
{
	UObject* O = Object.Get();
	return O && O->FindFunction(FunctionName);
}

// Does nothing when the object or the function is gone. Parms is laid out by Signature, but the
// target has its own layout, so the values move into a new block.
void FScriptDelegate::ProcessDelegate(const UFunction* Signature, const void* Parms) const
{
	UObject* O = Object.Get();
	if (!O) return;
	UFunction* F = O->FindFunction(FunctionName);
	if (!F) return;
	FParamBlock Block(F);
	const TArray<FProperty*> From = Signature->GetParameters();
	const TArray<FProperty*> To = F->GetParameters();
	// The shorter list decides: a signature with (int32, FString) calls a handler taking only an
	// int32 with the first value.
	for (int32 i = 0; i < From.Num() && i < To.Num(); ++i)
		To[i]->CopyCompleteValue(Block.GetParam(i), From[i]->ContainerPtrToValuePtr<void>(Parms));
	O->ProcessEvent(F, Block.GetData());
}

// Asks only whether a bound object is still alive, not whether it has the named function, which
// the single delegate does check.
bool FMulticastScriptDelegate::IsBound() const
{
	for (const FScriptDelegate& D : InvocationList)
		if (D.GetUObject()) return true;
	return false;
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	for (const FScriptDelegate& D : InvocationList)
		if (D.GetUObject() == InObject && D.GetFunctionName() == InFunctionName) return true;
	return false;
}

// Run before each addition, so bindings of destroyed objects do not pile up. Broadcasts skip dead
// entries by themselves.
void FMulticastScriptDelegate::CompactDead()
{
	InvocationList.RemoveAll([](const FScriptDelegate& D) { return D.GetUObject() == nullptr; });
}

// Does not look for duplicates: a binding added twice is called twice.
void FMulticastScriptDelegate::Add(const FScriptDelegate& Binding)
{
	CompactDead();
	InvocationList.Add(Binding);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& Binding)
{
	CompactDead();
	if (!Contains(Binding.GetUObject(), Binding.GetFunctionName())) InvocationList.Add(Binding);
}

// Takes out all the entries for this pair, including duplicates made by Add.
void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	InvocationList.RemoveAll([&](const FScriptDelegate& D)
	                         { return D.GetUObject() == InObject && D.GetFunctionName() == InFunctionName; });
}

// Dead bindings report a null object, so passing null clears exactly those.
void FMulticastScriptDelegate::RemoveAll(const UObject* InObject)
{
	InvocationList.RemoveAll([&](const FScriptDelegate& D) { return D.GetUObject() == InObject; });
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(const UFunction* Signature, const void* Parms) const
{
	// Handlers may add or remove bindings while they run. With the copy, one removed during the
	// broadcast is still called this time if its object is alive, and one added is first called at
	// the next.
	const TArray<FScriptDelegate> Copy = InvocationList;
	for (const FScriptDelegate& D : Copy) D.ProcessDelegate(Signature, Parms);
}

void FMulticastScriptDelegate::__Internal_AddDynamic(UObject* InObject, FName InFunctionName)
{
	FScriptDelegate D;
	D.BindUFunction(InObject, InFunctionName);
	Add(D);
}

void FMulticastScriptDelegate::__Internal_AddUniqueDynamic(UObject* InObject, FName InFunctionName)
{
	FScriptDelegate D;
	D.BindUFunction(InObject, InFunctionName);
	AddUnique(D);
}
