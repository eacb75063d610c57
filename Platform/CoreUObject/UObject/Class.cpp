/*
 * Implements the run-time type objects: structures with property lists, enums, functions and
 * classes. A type's contents are made on demand: EnsureBuilt builds the super type, runs the
 * builder, then calls PostBuild, and the property and function accessors call it first. A function
 * runs either on a parameter block, whose layout AddParameter fixes and whose values the
 * properties create, copy and destroy, or natively on a list of argument pointers. Adding a
 * function, or destroying a function or class, raises a serial that cached look-ups compare with.
 */
#include "UObject/Class.h"

#include "UObject/GCObject.h"
#include "UObject/ReflectionBuilder.h"
#include "UObject/UObjectGlobals.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// ---- UStruct ----

UStruct::~UStruct()
{
	// Shared properties belong to another function (see ShareParametersOf); deleting them here too
	// would free them twice.
	if (!bSharesProperties)
		for (FProperty* P : Properties) delete P;
}

bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	for (const UStruct* S = this; S; S = S->SuperStruct)
		if (S == SomeBase) return true;
	return false;
}

const TArray<FProperty*>& UStruct::GetOwnProperties() const
{
	EnsureBuilt();
	return Properties;
}

TArray<FProperty*> UStruct::GetAllProperties() const
{
	TArray<FProperty*> Out;
	for (const UStruct* S = this; S; S = S->SuperStruct) Out.Append(S->GetOwnProperties());
	return Out;
}

FProperty* UStruct::FindPropertyByName(FName InName) const
{
	// The search goes from this type upwards, so a property declared here hides one of the same
	// name in a super type.
	for (const UStruct* S = this; S; S = S->SuperStruct)
		for (FProperty* P : S->GetOwnProperties())
			if (P->GetFName() == InName) return P;
	return nullptr;
}

void UStruct::AddProperty(FProperty* Property)
{
	Property->SetOwner(this);
	Properties.Add(Property);
	// Drops this type's cached reference list, so the next GetReferenceProperties finds it anew.
	ReferenceState = EReferenceState::Unknown;
}

const TArray<FProperty*>& UStruct::GetReferenceProperties() const
{
	// A structure reached again while its own list is being found (an array of itself)
	// adds nothing the outer pass does not find.
	if (ReferenceState != EReferenceState::Unknown) return ReferenceProperties;
	ReferenceState = EReferenceState::Finding;
	// Gathered in a local because a nested call returns ReferenceProperties as it stands and must
	// not see it half filled.
	TArray<FProperty*> Found;
	for (FProperty* P : GetAllProperties())
		if (P->ContainsObjectReference()) Found.Add(P);
	ReferenceProperties = Found;
	ReferenceState = EReferenceState::Known;
	return ReferenceProperties;
}

void UStruct::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UStruct* This = static_cast<UStruct*>(InThis);
	Collector.AddReferencedObject(This->SuperStruct, This);
	UField::AddReferencedObjects(InThis, Collector);
}

void UStruct::EnsureBuilt() const
{
	// bBuilding lets a builder ask for this type's own contents without starting the build again;
	// it sees what has been added so far.
	if (bBuilt || bBuilding) return;
	bBuilding = true;
	// The super type goes first because PostBuild copies flags and settings down from it.
	if (SuperStruct) SuperStruct->EnsureBuilt();
	if (Builder) Builder(const_cast<UStruct*>(this));
	const_cast<UStruct*>(this)->PostBuild();
	bBuilding = false;
	bBuilt = true;
}

// ---- UEnum ----

void UEnum::SetEnums(const TArray<TPair<FName, int64>>& InNames, ECppForm InForm)
{
	Names = InNames;
	CppForm = InForm;
}

FName UEnum::GetNameByIndex(int32 Index) const { return Names.IsValidIndex(Index) ? Names[Index].Key : NAME_None; }

FName UEnum::GetNameByValue(int64 Value) const { return GetNameByIndex(GetIndexByValue(Value)); }

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	if (!Names.IsValidIndex(Index)) return FString();
	FString Full = Names[Index].Key.ToString();
	// "EColor::Red" has its last "::" at 6, so Mid(8) gives "Red".
	int32 At = Full.Find("::", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	return At == INDEX_NONE ? Full : Full.Mid(At + 2);
}

FString UEnum::GetNameStringByValue(int64 Value) const { return GetNameStringByIndex(GetIndexByValue(Value)); }

int64 UEnum::GetValueByIndex(int32 Index) const { return Names.IsValidIndex(Index) ? Names[Index].Value : static_cast<int64>(INDEX_NONE); }

int32 UEnum::GetIndexByValue(int64 Value) const
{
	for (int32 i = 0; i < Names.Num(); ++i)
		if (Names[i].Value == Value) return i;
	return INDEX_NONE;
}

int32 UEnum::GetIndexByName(FName InName) const
{
	// Accepts the stored name or its short form, so "EColor::Red" and "Red" both find the entry,
	// in any letter case.
	for (int32 i = 0; i < Names.Num(); ++i)
		if (Names[i].Key == InName || FName(GetNameStringByIndex(i)) == InName) return i;
	return INDEX_NONE;
}

// An unknown name gives INDEX_NONE (-1). Where -1 is a real value of the enum, use GetIndexByName
// to tell the two apart.
int64 UEnum::GetValueByName(FName InName) const
{
	const int32 Index = GetIndexByName(InName);
	return Index == INDEX_NONE ? static_cast<int64>(INDEX_NONE) : Names[Index].Value;
}

int64 UEnum::GetValueByNameString(const FString& InName) const { return GetValueByName(FName(InName)); }

int64 UEnum::GetMaxEnumValue() const
{
	int64 Max = 0;
	for (const auto& N : Names) Max = N.Value > Max ? N.Value : Max;
	// One past the largest value, not the number of entries: values 0, 1 and 5 give 6.
	return Names.IsEmpty() ? 0 : Max + 1;
}

FString UEnum::GenerateFullEnumName(const TCHAR* InEnumName) const { return GetName() + "::" + InEnumName; }

// ---- UFunction ----

UClass* UFunction::GetOwnerClass() const { return Cast<UClass>(GetOuter()); }

FProperty* UFunction::GetReturnProperty() const
{
	for (FProperty* P : GetOwnProperties())
		if (P->HasAnyPropertyFlags(CPF_ReturnParm)) return P;
	return nullptr;
}

TArray<FProperty*> UFunction::GetParameters() const
{
	TArray<FProperty*> Out;
	for (FProperty* P : GetOwnProperties())
		if (!P->HasAnyPropertyFlags(CPF_ReturnParm)) Out.Add(P);
	return Out;
}

EParamPassing UFunction::GetPassing(const FProperty* Param)
{
	// Tested first so that a return value which also carries CPF_OutParm is not taken for an
	// output.
	if (Param->HasAnyPropertyFlags(CPF_ReturnParm)) return EParamPassing::Return;
	if (Param->HasAnyPropertyFlags(CPF_OutParm))
		return Param->HasAnyPropertyFlags(CPF_ReferenceParm) ? EParamPassing::Reference : EParamPassing::Output;
	if (Param->HasAnyPropertyFlags(CPF_ReferenceParm)) return EParamPassing::ConstReference;
	return EParamPassing::ByValue;
}

void UFunction::AddParameter(FProperty* Param)
{
	const int32 Align = Param->GetMinAlignment();
	// Rounds the end of the block up to the parameter's alignment. With ParmsSize 5 and a 4-byte
	// parameter aligned to 4, (5 + 3) / 4 * 4 gives offset 8 and ParmsSize becomes 12. The order
	// of the calls therefore fixes the layout.
	const int32 Offset = (ParmsSize + Align - 1) / Align * Align;
	Param->SetOffset(Offset);
	ParmsSize = Offset + Param->GetSize();
	if (Align > MinAlignment) MinAlignment = Align;
	if (Param->HasAnyPropertyFlags(CPF_ReturnParm)) ReturnValueOffset = Offset;
	if (Param->HasAnyPropertyFlags(CPF_OutParm) && !Param->HasAnyPropertyFlags(CPF_ReturnParm))
		FunctionFlags = FunctionFlags | FUNC_HasOutParms;
	++NumParms;
	AddProperty(Param);
	PropertiesSize = ParmsSize;
}

void UFunction::Invoke(UObject* Context, void* Parms) const
{
	// A script body takes precedence over a native function and receives the block as it is.
	if (ScriptBody)
	{
		ScriptBody(Context, Parms);
		return;
	}
	if (!NativeFunc) return;
	const TArray<FProperty*>& Props = GetOwnProperties();
	void* Args[64];
	void* Result = nullptr;
	int32 n = 0;
	// Turns the block into what NativeFunc takes: one pointer per parameter in declaration order,
	// with the return slot kept apart.
	for (FProperty* P : Props)
	{
		void* Slot = static_cast<uint8*>(Parms) + P->GetOffset_ForInternal();
		if (P->HasAnyPropertyFlags(CPF_ReturnParm)) Result = Slot;
		else if (n < 64) Args[n++] = Slot;
	}
	NativeFunc(Context, Args, Result);
}

// Args holds one pointer per entry of GetParameters, so the return value is not counted. Args
// itself, single entries and Result may be null for what the caller left unconnected.
void UFunction::InvokeWithArgs(UObject* Context, void* const* Args, void* Result) const
{
	FParamBlock Block(this);
	const TArray<FProperty*> Params = GetParameters();
	// A script body works on the block, so values are copied in first, and afterwards only out
	// parameters and the result are copied back; the caller's other arguments stay as they were.
	// With no body of either kind Invoke does nothing, and Result receives the block's initial
	// value.
	if (ScriptBody || !NativeFunc)
	{
		for (int32 i = 0; i < Params.Num(); ++i)
			if (Args && Args[i]) Params[i]->CopyCompleteValue(Block.GetParam(i), Args[i]);
		Invoke(Context, Block.GetData());
		for (int32 i = 0; i < Params.Num(); ++i)
			if (Args && Args[i] && Params[i]->HasAnyPropertyFlags(CPF_OutParm)) Params[i]->CopyCompleteValue(Args[i], Block.GetParam(i));
		if (Result && GetReturnProperty()) GetReturnProperty()->CopyCompleteValue(Result, Block.GetReturnValue());
		return;
	}
	// Native: connected arguments are passed straight through (a reference parameter
	// updates the caller's variable in place); unconnected ones use the block's
	// default-constructed slot as their temporary.
	void* Ptrs[64];
	for (int32 i = 0; i < Params.Num() && i < 64; ++i) Ptrs[i] = (Args && Args[i]) ? Args[i] : Block.GetParam(i);
	void* ResultSlot = Result ? Result : Block.GetReturnValue();
	NativeFunc(Context, Ptrs, ResultSlot);
}

// ---- Function look-up by name ----

namespace
{
// Relaxed order keeps the count itself exact but does not order the table changes for other
// threads.
std::atomic<uint64> GFunctionLookupSerial{0};
void FunctionTablesChanged() { GFunctionLookupSerial.fetch_add(1, std::memory_order_relaxed); }
}

uint64 GetFunctionLookupSerial() { return GFunctionLookupSerial.load(std::memory_order_relaxed); }

// A look-up may still remember this function by address; raising the serial makes it search again
// instead of returning a dead pointer.
UFunction::~UFunction() { FunctionTablesChanged(); }

// bOutFound tells whether a fresh search was made, not whether a function exists. A cache hit
// leaves it false, and a search sets it even when the answer is null, which is cached like any
// other.
UFunction* FScriptFunctionLookup::Find(const UObject* Object, bool& bOutFound)
{
	bOutFound = false;
	const UClass* ObjectClass = Object ? Object->GetClass() : nullptr;
	if (!ObjectClass) return nullptr;
	if (ObjectClass == Class && GetFunctionLookupSerial() == Serial) return Function;
	Class = ObjectClass;
	Function = ObjectClass->FindFunctionByName(Name);
	// Read after the look-up: building the class on the way adds its functions, which the
	// answer already includes.
	Serial = GetFunctionLookupSerial();
	bOutFound = true;
	return Function;
}

// ---- FParamBlock ----

namespace
{
size_t BlockAlignment(const UFunction* Function)
{
	return Function->GetMinAlignment() > 0 ? static_cast<size_t>(Function->GetMinAlignment()) : 1;
}
}

// Creates every parameter and the return value in place, so the block holds constructed values
// before anything is copied in. A block that is too large or too strictly aligned for the inline
// buffer goes on the heap.
FParamBlock::FParamBlock(const UFunction* InFunction) : Function(InFunction)
{
	const int32 Size = Function->ParmsSize > 0 ? Function->ParmsSize : 1;
	const size_t Align = BlockAlignment(Function);
	if (Size <= InlineSize && Align <= 16)
		Memory = Inline;
	else
		Memory = static_cast<uint8*>(::operator new(static_cast<size_t>(Size), std::align_val_t(Align)));
	for (FProperty* P : Function->GetOwnProperties()) P->InitializeValue(Memory + P->GetOffset_ForInternal());
}

FParamBlock::~FParamBlock()
{
	// The values must be destroyed before their memory goes. Offsets and alignment are read from
	// the function again, so its layout must not change while a block exists, and the aligned
	// delete must get the same alignment as the new.
	for (FProperty* P : Function->GetOwnProperties()) P->DestroyValue(Memory + P->GetOffset_ForInternal());
	if (Memory != Inline) ::operator delete(Memory, std::align_val_t(BlockAlignment(Function)));
}

// Index skips the return value and so matches the order of GetParameters; an index out of range
// gives null.
void* FParamBlock::GetParam(int32 Index)
{
	int32 i = 0;
	for (FProperty* P : Function->GetOwnProperties())
	{
		if (P->HasAnyPropertyFlags(CPF_ReturnParm)) continue;
		if (i++ == Index) return Memory + P->GetOffset_ForInternal();
	}
	return nullptr;
}

// Unlike the form taking an index, this one also finds the return value by its name.
void* FParamBlock::GetParam(FName Name)
{
	for (FProperty* P : Function->GetOwnProperties())
		if (P->GetFName() == Name) return Memory + P->GetOffset_ForInternal();
	return nullptr;
}

void* FParamBlock::GetReturnValue()
{
	return Function->ReturnValueOffset == INDEX_NONE ? nullptr : Memory + Function->ReturnValueOffset;
}

// ---- UClass ----

UClass* UClass::GetNativeClass() const
{
	const UClass* C = this;
	while (C && C->bScriptClass) C = C->GetSuperClass();
	return const_cast<UClass*>(C);
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	if (!ClassDefaultObject && bCreateIfNeeded)
	{
		EnsureBuilt();
		// Made once and then kept. For a class named "Foo" the object is called "Default__Foo" and
		// shares the class's outer.
		ClassDefaultObject = StaticConstructObject(const_cast<UClass*>(this), GetOuter(), FName(FString("Default__") + GetName()),
		                                           RF_ClassDefaultObject | RF_Public);
	}
	return ClassDefaultObject;
}

void UClass::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UClass* This = static_cast<UClass*>(InThis);
	Collector.AddReferencedObject(This->ClassWithin, This);
	Collector.AddReferencedObject(This->ClassDefaultObject, This);
	for (auto& Pair : This->Functions) Collector.AddReferencedObject(Pair.Value, This);
	// The parent's version has to be called by hand; without it the super type would go
	// unreported.
	UStruct::AddReferencedObjects(InThis, Collector);
}

UFunction* UClass::FindFunctionByName(FName InName, bool bIncludeSuper) const
{
	// The nearest class wins, so an override hides the function of a super class. Each class is
	// built just before its table is read.
	for (const UClass* C = this; C; C = bIncludeSuper ? C->GetSuperClass() : nullptr)
	{
		C->EnsureBuilt();
		if (UFunction* const* F = C->Functions.Find(InName)) return *F;
	}
	return nullptr;
}

void UClass::AddFunction(UFunction* Function)
{
	Functions.Add(Function->GetFName(), Function);
	FunctionTablesChanged();
}

// A later class could be created at the same address, which a look-up comparing only the class
// pointer would take for this one.
UClass::~UClass() { FunctionTablesChanged(); }

const TMap<FName, UFunction*>& UClass::GetOwnFunctions() const
{
	EnsureBuilt();
	return Functions;
}

void UClass::PostBuild()
{
	if (UClass* Super = GetSuperClass())
	{
		// The super class is already built, so its flags include what it inherited itself. Only
		// the CLASS_Inherit flags come down, and the config name and within class are taken only
		// where this class has none.
		ClassFlags = ClassFlags | EClassFlags(Super->ClassFlags & CLASS_Inherit);
		if (ClassConfigName.IsNone()) ClassConfigName = Super->ClassConfigName;
		if (!ClassWithin) ClassWithin = Super->ClassWithin;
	}
	for (FProperty* P : Properties)
		if (P->HasAnyPropertyFlags(CPF_InstancedReference | CPF_ContainsInstancedReference))
			ClassFlags = ClassFlags | CLASS_HasInstancedReference;
}

UClass* UClass::CreateScriptClass(const FString& ObjectPath, UClass* Parent)
{
	FString PackageName, Name;
	// Splits at the last dot: "/Game/A/B.C" gives package "/Game/A/B" and name "C". Text without a
	// dot is the name alone, under the default package.
	if (!ObjectPath.Split(".", &PackageName, &Name, ESearchCase::CaseSensitive, ESearchDir::FromEnd))
	{
		PackageName = "/Game/Scripts";
		Name = ObjectPath;
	}
	// Parent must not be null. It is built first because the new class takes over its size,
	// alignment, constructor and reference function; the script class adds no storage of its own.
	Parent->EnsureBuilt();
	UClass* C = TvReflect::MakeClassShell(*Name, *PackageName, Parent, CLASS_CompiledFromBlueprint, nullptr, nullptr,
	                                      Parent->GetPropertiesSize(), Parent->GetMinAlignment(),
	                                      Parent->ClassConstructor, nullptr, Parent->ClassAddReferencedObjects);
	C->bScriptClass = true;
	C->ClassFlags = EClassFlags(C->ClassFlags & ~CLASS_Native);
	RegisterAsset(ObjectPath, C);
	return C;
}

UFunction* UClass::SetScriptFunction(FName Name, FScriptFunctionBody Body, const UFunction* Signature)
{
	EnsureBuilt();
	// A function this class already has only gets a new body. Signature is ignored then, and the
	// serial stays, because cached pointers to the function remain right.
	if (UFunction* const* Own = Functions.Find(Name))
	{
		(*Own)->ScriptBody = std::move(Body);
		return *Own;
	}
	// Without a Signature the super class's function of this name supplies the parameters, so an
	// override takes the same block as the function it replaces. With neither, the new function is
	// public and has no parameters.
	const UFunction* Declared = Signature ? Signature : FindFunctionByName(Name);
	UFunction* F = TvReflect::NewFunctionObject(this, *Name.ToString(),
	                                            Declared ? EFunctionFlags(Declared->FunctionFlags & ~FUNC_Native) : FUNC_Public);
	if (Declared) F->ShareParametersOf(Declared);
	F->ScriptBody = std::move(Body);
	AddFunction(F);
	return F;
}

void UFunction::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UFunction* This = static_cast<UFunction*>(InThis);
	// The shared property objects belong to this other function, so it has to be reported for as
	// long as this one uses them.
	Collector.AddReferencedObject(This->ParametersOwner, This);
	UStruct::AddReferencedObjects(InThis, Collector);
}

// Borrows the property objects and copies the layout. Call it on a function with no properties of
// its own, since its list is replaced without being deleted. GetOwnProperties comes before the
// size fields because it builds Other, which may still set them.
void UFunction::ShareParametersOf(const UFunction* Other)
{
	ParametersOwner = Other;
	Properties = Other->GetOwnProperties();
	bSharesProperties = true;
	ParmsSize = Other->ParmsSize;
	PropertiesSize = Other->PropertiesSize;
	MinAlignment = Other->MinAlignment;
	NumParms = Other->NumParms;
	ReturnValueOffset = Other->ReturnValueOffset;
}

// ---- properties needing the object system ----

bool FStructProperty::ContainsObjectReference() const { return Struct && Struct->HasObjectReferences(); }

FClassProperty::FClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps, UClass* InMetaClass)
	: FObjectProperty(InName, InOffset, InFlags, InOps, UClass::StaticClass()), MetaClass(InMetaClass)
{
}

// Data must point at a TWeakObjectPtr<UObject>; the cast from void* checks nothing.
UObject* FWeakObjectProperty::GetObjectPropertyValue(const void* Data) const
{
	return static_cast<const TWeakObjectPtr<UObject>*>(Data)->Get();
}

void FWeakObjectProperty::SetObjectPropertyValue(void* Data, UObject* Value) const
{
	*static_cast<TWeakObjectPtr<UObject>*>(Data) = Value;
}

FProperty::FProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps)
	: NamePrivate(InName), Offset(InOffset), PropertyFlags(InFlags), Ops(InOps)
{
}
