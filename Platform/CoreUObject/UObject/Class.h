#pragma once
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/UnrealType.h"

class UPackage : public UObject
{
	DECLARE_TV_INTRINSIC_CLASS(UPackage, UObject)
public:
	uint32 PackageFlags = PKG_None;
	bool HasAnyPackageFlags(uint32 F) const { return (PackageFlags & F) != 0; }
};

// Finds or makes the package of that name ("/Script/Tessarvane", "/Engine/Transient").
UPackage* FindOrCreatePackage(const FString& Name, uint32 Flags = PKG_None);
UPackage* FindPackage(const FString& Name);
UPackage* GetTransientPackage();

class UField : public UObject
{
	DECLARE_TV_INTRINSIC_CLASS(UField, UObject)
};

// A type with properties: the base of structures, classes and functions. Its record is
// built lazily: the shell exists first (so that types can refer to each other), and the
// properties and functions are added the first time anything asks for them.
class UStruct : public UField
{
	DECLARE_TV_INTRINSIC_CLASS(UStruct, UField)
public:
	~UStruct() override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* InSuper) { SuperStruct = InSuper; }
	bool IsChildOf(const UStruct* SomeBase) const;
	template <typename T>
	bool IsChildOf() const { return IsChildOf(T::StaticClass()); }

	// Own properties, in declaration order (not those of the base).
	const TArray<FProperty*>& GetOwnProperties() const;
	// Own properties then the base's, as the engine's field iterator walks them.
	TArray<FProperty*> GetAllProperties() const;
	FProperty* FindPropertyByName(FName InName) const;
	void AddProperty(FProperty* Property);

	// The properties, own then the base's, whose values hold object references: what the
	// collector walks in every instance. Found once, when first asked.
	const TArray<FProperty*>& GetReferenceProperties() const;
	bool HasObjectReferences() const { return !GetReferenceProperties().IsEmpty(); }

	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	void SetLayout(int32 Size, int32 Alignment) { PropertiesSize = Size; MinAlignment = Alignment; }

	using FBuildFunc = void (*)(UStruct*);
	void SetBuilder(FBuildFunc InBuild) { Builder = InBuild; bBuilt = InBuild == nullptr; }
	void EnsureBuilt() const;
	bool IsBuilt() const { return bBuilt; }

protected:
	UStruct* SuperStruct = nullptr;
	TArray<FProperty*> Properties;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;
	FBuildFunc Builder = nullptr;
	virtual void PostBuild() {}
	// A script override borrows the parameter list of the function it overrides.
	bool bSharesProperties = false;
	mutable bool bBuilt = true;
	mutable bool bBuilding = false;

private:
	enum class EReferenceState : uint8
	{
		Unknown,
		Finding,
		Known,
	};
	mutable TArray<FProperty*> ReferenceProperties;
	mutable EReferenceState ReferenceState = EReferenceState::Unknown;
};

// Operations on values of a structure type, made from the C++ type.
struct ICppStructOps
{
	FTypeOps Ops;
	bool HasDestructor() const { return !Ops.bTriviallyDestructible; }
	int32 GetSize() const { return Ops.Size; }
	int32 GetAlignment() const { return Ops.Alignment; }
};

class UScriptStruct : public UStruct
{
	DECLARE_TV_INTRINSIC_CLASS(UScriptStruct, UStruct)
public:
	ICppStructOps* GetCppStructOps() const { return const_cast<ICppStructOps*>(&CppOps); }
	void SetCppStructOps(const FTypeOps& InOps) { CppOps.Ops = InOps; SetLayout(InOps.Size, InOps.Alignment); }
	FString GetStructCPPName() const { return FString(CppOps.Ops.CppName); }
	FString GetStructPathName() const { return GetPathName(); }

	void InitializeStruct(void* Dest) const { CppOps.Ops.Construct(Dest); }
	void DestroyStruct(void* Dest) const { CppOps.Ops.Destruct(Dest); }
	void CopyScriptStruct(void* Dest, const void* Src) const { CppOps.Ops.Copy(Dest, Src); }
	bool CompareScriptStruct(const void* A, const void* B) const { return CppOps.Ops.Identical(A, B); }
	int32 GetStructureSize() const { return CppOps.Ops.Size; }

private:
	ICppStructOps CppOps;
};

namespace UEnumCppForm
{
enum Type
{
	Regular,
	Namespaced,
	EnumClass
};
}

class UEnum : public UField
{
	DECLARE_TV_INTRINSIC_CLASS(UEnum, UField)
public:
	using ECppForm = UEnumCppForm::Type;

	// Registered names carry the enumeration's name: "WaddlingState::IDLE".
	void SetEnums(const TArray<TPair<FName, int64>>& InNames, ECppForm InForm);
	int32 NumEnums() const { return Names.Num(); }
	FName GetNameByIndex(int32 Index) const;
	FName GetNameByValue(int64 Value) const;
	// The enumerator without the "Enum::" prefix.
	FString GetNameStringByIndex(int32 Index) const;
	FString GetNameStringByValue(int64 Value) const;
	FString GetAuthoredNameStringByValue(int64 Value) const { return GetNameStringByValue(Value); }
	int64 GetValueByIndex(int32 Index) const;
	// Accepts the full "Enum::Value" name or the bare enumerator; INDEX_NONE when absent.
	int64 GetValueByName(FName InName) const;
	int64 GetValueByNameString(const FString& InName) const;
	int32 GetIndexByValue(int64 Value) const;
	int32 GetIndexByName(FName InName) const;
	bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }
	int64 GetMaxEnumValue() const;
	ECppForm GetCppForm() const { return CppForm; }
	FString GenerateFullEnumName(const TCHAR* InEnumName) const;

private:
	TArray<TPair<FName, int64>> Names;
	ECppForm CppForm = UEnumCppForm::EnumClass;
};

// The native entry of a reflected function: its arguments as pointers in declaration
// order (each to the caller's variable or to a slot of a parameter block) and the
// result slot.
using FNativeFuncPtr = void (*)(UObject* Context, void* const* Args, void* Result);
// A script body: runs on a parameter block.
using FScriptFunctionBody = TFunction<void(UObject* Context, void* Parms)>;

enum class EParamPassing : uint8
{
	ByValue,
	ConstReference,
	Reference,
	Output,
	Return,
};

class UFunction : public UStruct
{
	DECLARE_TV_INTRINSIC_CLASS(UFunction, UStruct)
public:
	// The function whose parameter list this one borrows lives as long as it does.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	EFunctionFlags FunctionFlags = FUNC_None;
	uint8 NumParms = 0;
	int32 ParmsSize = 0;
	int32 ReturnValueOffset = INDEX_NONE;
	FNativeFuncPtr NativeFunc = nullptr;
	FScriptFunctionBody ScriptBody;

	bool HasAnyFunctionFlags(EFunctionFlags F) const { return (FunctionFlags & F) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags F) const { return (FunctionFlags & F) == F; }
	UClass* GetOwnerClass() const;
	FProperty* GetReturnProperty() const;
	// Parameters in order, without the result.
	TArray<FProperty*> GetParameters() const;
	static EParamPassing GetPassing(const FProperty* Param);
	// Appends a parameter at the next aligned offset of the block (the result goes last).
	void AddParameter(FProperty* Param);
	// True when a script gives this function a body, or it has a native one.
	bool IsImplemented() const { return NativeFunc != nullptr || static_cast<bool>(ScriptBody); }

	~UFunction() override;

	// Runs the function on a block laid out as it declares.
	void Invoke(UObject* Context, void* Parms) const;
	// Runs the function with arguments as pointers; a null pointer is an unconnected
	// argument and gets a default-constructed temporary.
	void InvokeWithArgs(UObject* Context, void* const* Args, void* Result) const;
	void ShareParametersOf(const UFunction* Other);

private:
	const UFunction* ParametersOwner = nullptr;
};

// Changes whenever a class gains a function or a class or function is destroyed: what a
// look-up by name found stays right, and alive, while it is unchanged.
uint64 GetFunctionLookupSerial();

// A script function found by name on the class of the objects it is asked with, kept until
// the object's class differs or GetFunctionLookupSerial changes. Keeps no object alive. For
// one thread (keep one per call site: static FScriptFunctionLookup Lookup(TEXT("Name"))).
class FScriptFunctionLookup
{
public:
	explicit FScriptFunctionLookup(const TCHAR* InName) : Name(InName) {}

	// The function on Object's class (null without one or without an object). bOutFound is
	// true when it was looked up again, so that what the caller derived from it is stale.
	UFunction* Find(const UObject* Object, bool& bOutFound);
	UFunction* Find(const UObject* Object)
	{
		bool bFound = false;
		return Find(Object, bFound);
	}
	const FName& GetName() const { return Name; }

private:
	FName Name;
	const UClass* Class = nullptr;
	UFunction* Function = nullptr;
	uint64 Serial = ~uint64(0);
};

// A block of parameters for one function: every slot default-constructed (so results
// start at zero or false), destroyed with the block. Small blocks live inside it.
class FParamBlock
{
public:
	explicit FParamBlock(const UFunction* InFunction);
	~FParamBlock();
	FParamBlock(const FParamBlock&) = delete;
	FParamBlock& operator=(const FParamBlock&) = delete;

	void* GetData() { return Memory; }
	const UFunction* GetFunction() const { return Function; }
	void* GetParam(int32 Index);
	void* GetParam(FName Name);
	template <typename T>
	T& Param(int32 Index) { return *static_cast<T*>(GetParam(Index)); }
	template <typename T>
	T& Param(FName Name) { return *static_cast<T*>(GetParam(Name)); }
	void* GetReturnValue();
	template <typename T>
	T& ReturnValue() { return *static_cast<T*>(GetReturnValue()); }

private:
	static constexpr int32 InlineSize = 64;
	const UFunction* Function;
	uint8* Memory = nullptr;
	alignas(16) uint8 Inline[InlineSize];
};

using FClassConstructorFunc = UObject* (*)();
using FClassAddReferencedObjectsFunc = void (*)(UObject* InThis, FReferenceCollector& Collector);

class UClass : public UStruct
{
	DECLARE_TV_INTRINSIC_CLASS(UClass, UStruct)
public:
	~UClass() override;
	// Its functions and its class-default object (which lives as long as the class).
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
	EClassFlags ClassFlags = CLASS_None;
	UClass* ClassWithin = nullptr;
	FName ClassConfigName;
	FClassConstructorFunc ClassConstructor = nullptr;
	// The class's AddReferencedObjects (its own or the nearest base's).
	FClassAddReferencedObjectsFunc ClassAddReferencedObjects = nullptr;
	// Names of the native functions and their entries, registered when the class is built.
	TMap<FName, FNativeFuncPtr> NativeFunctionLookupTable;

	// Inherited flags and the config name arrive when the class is built, so asking builds it.
	bool HasAnyClassFlags(EClassFlags F) const { EnsureBuilt(); return (ClassFlags & F) != 0; }
	bool HasAllClassFlags(EClassFlags F) const { EnsureBuilt(); return (ClassFlags & F) == F; }
	FString GetConfigFileName() const
	{
		EnsureBuilt();
		return ClassConfigName.IsNone() ? FString() : ClassConfigName.ToString();
	}

	// The class made by script (content) rather than by native code.
	bool IsScriptClass() const { return bScriptClass; }
	UClass* GetNativeClass() const;

	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <typename T>
	T* GetDefaultObject() const { return static_cast<T*>(GetDefaultObject()); }

	// Most-derived first: a script override of an event wins over the native declaration.
	UFunction* FindFunctionByName(FName InName, bool bIncludeSuper = true) const;
	void AddFunction(UFunction* Function);
	const TMap<FName, UFunction*>& GetOwnFunctions() const;

	// Content classes: derive at run time from a native (or script) class.
	static UClass* CreateScriptClass(const FString& ObjectPath, UClass* Parent);
	// Gives a script body to a function this class declares or inherits (an override of
	// an event), or adds a new function with the signature of Signature.
	UFunction* SetScriptFunction(FName Name, FScriptFunctionBody Body, const UFunction* Signature = nullptr);

protected:
	void PostBuild() override;

private:
	TMap<FName, UFunction*> Functions;
	mutable UObject* ClassDefaultObject = nullptr;
	bool bScriptClass = false;
};

template <typename T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(UClass* InClass) : Class(InClass) {}
	UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
	operator UClass*() const { return Get(); }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	T* GetDefaultObject() const { return Class ? static_cast<T*>(Class->GetDefaultObject()) : nullptr; }
	friend bool operator==(const TSubclassOf& A, const TSubclassOf& B) { return A.Class == B.Class; }

private:
	UClass* Class = nullptr;
};

// Reflected enumerations and engine structures are reached through these getters; the
// generated code supplies them.
template <typename T>
UEnum* StaticEnum();
template <typename T>
struct TBaseStructure
{
	static UScriptStruct* Get();
};

template <typename TEnum>
class TEnumAsByte
{
public:
	using EnumType = TEnum;
	TEnumAsByte() = default;
	TEnumAsByte(TEnum InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
	operator TEnum() const { return static_cast<TEnum>(Value); }
	TEnum GetValue() const { return static_cast<TEnum>(Value); }
	uint8 GetIntValue() const { return Value; }
	friend bool operator==(const TEnumAsByte& A, const TEnumAsByte& B) { return A.Value == B.Value; }
	friend bool operator==(const TEnumAsByte& A, TEnum B) { return A.GetValue() == B; }

private:
	uint8 Value = 0;
};
