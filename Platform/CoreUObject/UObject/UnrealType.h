/*
 * Describes values of C++ types at run time, so that generic code can handle a member knowing only
 * its address. A property holds no value itself: it keeps a name, a byte offset, flags and its own
 * copy of a type's function table, and it works on whatever container the caller passes in. The
 * usual path is to add the offset to the container's address, pick the kind with CastField, then
 * read or write through that kind's typed accessors. Container kinds own nested properties for
 * their elements and reach those elements through a second function table. Garbage collection asks
 * ContainsObjectReference about the type first and then calls CollectReferences on the values.
 */
#pragma once
#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include <limits>
#include <type_traits>

class UStruct;
class UScriptStruct;
class UClass;
class UEnum;
class UFunction;
class UObject;
class FReferenceCollector;

// How a value of some C++ type is made, copied, compared and destroyed in raw storage.
struct FTypeOps
{
	int32 Size = 0;
	int32 Alignment = 1;
	// The FProperty wrappers call these four pointers without a null test, so each must be set
	// before a property uses the table, even for plain types such as int32.
	void (*Construct)(void* Dest) = nullptr;
	void (*Destruct)(void* Dest) = nullptr;
	void (*Copy)(void* Dest, const void* Src) = nullptr;
	bool (*Identical)(const void* A, const void* B) = nullptr;
	// Information for callers only: DestroyValue does not look at it and calls Destruct in either
	// case.
	bool bTriviallyDestructible = true;
	// Only the pointer is kept and copied with the table, so the text must outlive every property
	// that uses it; a string literal does.
	const char* CppName = "";
};

// One reflected member: a property of a class or structure, a function parameter, or the
// element of a container.
class FProperty
{
public:
	FProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps);
	// Must stay virtual: the container kinds delete their nested properties through FProperty
	// pointers.
	virtual ~FProperty() = default;

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	FString GetAuthoredName() const { return GetName(); }
	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	// With an empty mask this answers false, while HasAllPropertyFlags answers true.
	bool HasAnyPropertyFlags(EPropertyFlags F) const { return (PropertyFlags & F) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags F) const { return (PropertyFlags & F) == F; }
	// Adds bits to those already set and replaces none; use ClearPropertyFlags to take bits away.
	void SetPropertyFlags(EPropertyFlags F) { PropertyFlags |= F; }
	void ClearPropertyFlags(EPropertyFlags F) { PropertyFlags &= ~F; }
	int32 GetOffset_ForInternal() const { return Offset; }
	// The size of one value in bytes, the same as ElementSize; neither multiplies by ArrayDim.
	int32 GetSize() const { return Ops.Size; }
	int32 GetMinAlignment() const { return Ops.Alignment; }
	int32 ArrayDim = 1;
	int32 ElementSize() const { return Ops.Size; }
	FString GetCPPType() const { return FString(Ops.CppName); }
	// Short kind name, e.g. "IntProperty", "StructProperty".
	virtual const TCHAR* GetKindName() const = 0;
	UStruct* GetOwnerStruct() const { return Owner; }
	void SetOwner(UStruct* InOwner) { Owner = InOwner; }
	// Moves where every later container access lands, so the offset must be final before any value
	// is reached through this property.
	void SetOffset(int32 InOffset) { Offset = InOffset; }

	// Container is the start of the enclosing object, structure or parameter block, not the value.
	// With Offset 24, a container at 0x1000 gives 0x1018. T is not checked against the property's
	// real type, so the caller must have settled the kind beforehand.
	template <typename T = void>
	T* ContainerPtrToValuePtr(void* Container) const
	{
		return reinterpret_cast<T*>(static_cast<uint8*>(Container) + Offset);
	}
	template <typename T = void>
	const T* ContainerPtrToValuePtr(const void* Container) const
	{
		return reinterpret_cast<const T*>(static_cast<const uint8*>(Container) + Offset);
	}

	// Expects raw storage of at least GetSize bytes with the alignment GetMinAlignment gives. Pair
	// each call with one DestroyValue, or whatever the value owns is not released.
	void InitializeValue(void* Dest) const { Ops.Construct(Dest); }
	void DestroyValue(void* Dest) const { Ops.Destruct(Dest); }
	// Does the same as CopySingleValue: both copy exactly one value through the table.
	void CopyCompleteValue(void* Dest, const void* Src) const { Ops.Copy(Dest, Src); }
	void CopySingleValue(void* Dest, const void* Src) const { Ops.Copy(Dest, Src); }
	bool Identical(const void* A, const void* B) const { return Ops.Identical(A, B); }
	void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr<void>(Container)); }
	void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr<void>(Container)); }
	// Applies the one offset to both sides, so Dest and Src must be containers of the same layout.
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
	{
		CopyCompleteValue(ContainerPtrToValuePtr<void>(Dest), ContainerPtrToValuePtr<void>(Src));
	}
	const FTypeOps& GetOps() const { return Ops; }

	// Whether a value of this property holds object references that keep objects alive
	// (weak references and delegates hold none). The collector walks only these.
	virtual bool ContainsObjectReference() const { return false; }
	// Reports the object references in one value to the collector, which clears those to
	// objects pending destruction; answers whether any was cleared.
	virtual bool CollectReferences(void* /*Value*/, FReferenceCollector& /*Collector*/,
	                               const UObject* /*ReferencingObject*/) const
	{
		// Right for kinds that hold no references. A kind that answers true from
		// ContainsObjectReference must override this too, or its references would go unreported.
		return false;
	}

private:
	FName NamePrivate;
	// In bytes from the start of the container.
	int32 Offset = 0;
	EPropertyFlags PropertyFlags = CPF_None;
	FTypeOps Ops;
	// A back pointer that is not owned; it stays null until SetOwner is called.
	UStruct* Owner = nullptr;
};

// Gives null for a null property or another kind. Derived kinds match their bases too: an
// FClassProperty also passes as FObjectProperty, so a chain of tests must try the derived kind
// first.
template <typename T>
T* CastField(FProperty* P)
{
	return dynamic_cast<T*>(P);
}
template <typename T>
const T* CastField(const FProperty* P)
{
	return dynamic_cast<const T*>(P);
}

// Turns the argument into the returned text, so TV_PROPERTY_KIND(IntProperty) answers
// "IntProperty". A derived kind needs its own line, or it reports the name of its base.
#define TV_PROPERTY_KIND(Name) \
	const TCHAR* GetKindName() const override { return TEXT(#Name); }

// Numbers: integers and floating point, with value access in the widest type.
class FNumericProperty : public FProperty
{
public:
	using FProperty::FProperty;
	virtual bool IsFloatingPoint() const = 0;
	virtual bool IsInteger() const { return !IsFloatingPoint(); }
	virtual bool IsSigned() const = 0;
	// Null means a plain number; FByteProperty overrides this to give its enumeration.
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	// The overloads differ only in signedness, so passing an int32 or a plain literal is ambiguous
	// and does not compile; cast to int64 or uint64 first.
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	// Whether a number fits this property without loss of its integer value or range.
	virtual bool CanHoldValue(double Value) const = 0;
};

template <typename T>
class TNumericProperty : public FNumericProperty
{
public:
	using FNumericProperty::FNumericProperty;
	using TCppType = T;
	bool IsFloatingPoint() const override { return std::is_floating_point_v<T>; }
	bool IsSigned() const override { return std::is_signed_v<T>; }
	// The setters convert with a plain cast and no range check: 300 stored in a uint8 becomes 44,
	// and -1 becomes 255. Test doubtful input with CanHoldValue before storing it.
	void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<T*>(Data) = static_cast<T>(Value); }
	void SetIntPropertyValue(void* Data, uint64 Value) const override { *static_cast<T*>(Data) = static_cast<T>(Value); }
	void SetFloatingPointPropertyValue(void* Data, double Value) const override { *static_cast<T*>(Data) = static_cast<T>(Value); }
	// The getters cast as well, so the reader must suit the type: the largest uint64 reads as -1
	// here, and as a double, integers beyond 2^53 may be rounded.
	int64 GetSignedIntPropertyValue(const void* Data) const override { return static_cast<int64>(*static_cast<const T*>(Data)); }
	uint64 GetUnsignedIntPropertyValue(const void* Data) const override { return static_cast<uint64>(*static_cast<const T*>(Data)); }
	double GetFloatingPointPropertyValue(const void* Data) const override { return static_cast<double>(*static_cast<const T*>(Data)); }
	bool CanHoldValue(double Value) const override
	{
		// Floating point kinds accept any number, NaN and infinity included; the tests below apply
		// to integer kinds only.
		if constexpr (std::is_floating_point_v<T>)
		{
			return true;
		}
		else
		{
			// NaN is unequal to itself, so the first test stops it before the cast to int64, which
			// is undefined for NaN. The cast then drops any fraction: 2.5 becomes 2, no longer
			// matches and is refused. For a uint8, 256 is whole but fails against the maximum of
			// 255.
			return Value == Value && Value == static_cast<double>(static_cast<int64>(Value)) &&
			       Value >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
			       Value <= static_cast<double>(std::numeric_limits<T>::max());
		}
	}
	// Returns a reference into the caller's storage, valid only as long as that value lives. Data
	// is the value's own address; the _InContainer forms add the offset first.
	static const T& GetPropertyValue(const void* Data) { return *static_cast<const T*>(Data); }
	static void SetPropertyValue(void* Data, const T& Value) { *static_cast<T*>(Data) = Value; }
	const T& GetPropertyValue_InContainer(const void* Container) const { return *ContainerPtrToValuePtr<T>(Container); }
	void SetPropertyValue_InContainer(void* Container, const T& Value) const { *ContainerPtrToValuePtr<T>(Container) = Value; }
};

// These classes add only a kind name to the template, but being separate types they let CastField
// tell the widths apart. The uint8 case is FByteProperty below, which also carries an enumeration.
class FInt8Property : public TNumericProperty<int8> { public: using TNumericProperty::TNumericProperty; TV_PROPERTY_KIND(Int8Property) };
class FInt16Property : public TNumericProperty<int16> { public: using TNumericProperty::TNumericProperty; TV_PROPERTY_KIND(Int16Property) };
class FIntProperty : public TNumericProperty<int32> { public: using TNumericProperty::TNumericProperty; TV_PROPERTY_KIND(IntProperty) };
class FInt64Property : public TNumericProperty<int64> { public: using TNumericProperty::TNumericProperty; TV_PROPERTY_KIND(Int64Property) };
class FUInt16Property : public TNumericProperty<uint16> { public: using TNumericProperty::TNumericProperty; TV_PROPERTY_KIND(UInt16Property) };
class FUInt32Property : public TNumericProperty<uint32> { public: using TNumericProperty::TNumericProperty; TV_PROPERTY_KIND(UInt32Property) };
class FUInt64Property : public TNumericProperty<uint64> { public: using TNumericProperty::TNumericProperty; TV_PROPERTY_KIND(UInt64Property) };
class FFloatProperty : public TNumericProperty<float> { public: using TNumericProperty::TNumericProperty; TV_PROPERTY_KIND(FloatProperty) };
class FDoubleProperty : public TNumericProperty<double> { public: using TNumericProperty::TNumericProperty; TV_PROPERTY_KIND(DoubleProperty) };

// A byte, optionally holding an enumeration (the engine's TEnumAsByte and byte enums).
class FByteProperty : public TNumericProperty<uint8>
{
public:
	// InEnum may be null for a byte that is just a number. The enumeration is referred to, not
	// owned.
	FByteProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps, UEnum* InEnum)
		: TNumericProperty(InName, InOffset, InFlags, InOps), Enum(InEnum)
	{
	}
	TV_PROPERTY_KIND(ByteProperty)
	UEnum* GetIntPropertyEnum() const override { return Enum; }
	UEnum* Enum = nullptr;
};

// Every reflected bool is a whole byte; the setter stores true (1) into it.
class FBoolProperty : public FProperty
{
public:
	using FProperty::FProperty;
	TV_PROPERTY_KIND(BoolProperty)
	bool GetPropertyValue(const void* Data) const { return *static_cast<const uint8*>(Data) != 0; }
	// Accepts a byte that the getter reads as true for any non-zero value: a stored 2 reads as
	// true and turns into 1 only when true is written again. Going through uint8 avoids reading
	// such a byte as a C++ bool, which would be undefined.
	void SetPropertyValue(void* Data, bool Value) const { *static_cast<uint8*>(Data) = Value ? 1 : 0; }
	bool GetPropertyValue_InContainer(const void* Container) const { return GetPropertyValue(ContainerPtrToValuePtr<void>(Container)); }
	void SetPropertyValue_InContainer(void* Container, bool Value) const { SetPropertyValue(ContainerPtrToValuePtr<void>(Container), Value); }
	bool IsNativeBool() const { return true; }
};

class FStrProperty : public FProperty
{
public:
	using FProperty::FProperty;
	TV_PROPERTY_KIND(StrProperty)
	static const FString& GetPropertyValue(const void* Data) { return *static_cast<const FString*>(Data); }
	// Assigns to an existing FString, so Data must already hold a constructed one; raw storage
	// needs InitializeValue first.
	static void SetPropertyValue(void* Data, const FString& V) { *static_cast<FString*>(Data) = V; }
};

class FNameProperty : public FProperty
{
public:
	using FProperty::FProperty;
	TV_PROPERTY_KIND(NameProperty)
	static const FName& GetPropertyValue(const void* Data) { return *static_cast<const FName*>(Data); }
	static void SetPropertyValue(void* Data, const FName& V) { *static_cast<FName*>(Data) = V; }
};

// Has no typed accessors; its values are handled through the general copy, compare and destroy
// functions of FProperty.
class FTextProperty : public FProperty
{
public:
	using FProperty::FProperty;
	TV_PROPERTY_KIND(TextProperty)
};

// An enumeration held in an integer of its own underlying type (one byte for every
// reflected enumeration of the game).
class FEnumProperty : public FProperty
{
public:
	// Takes ownership of InUnderlying but not of InEnum. The underlying property must come from
	// new and be given to no other property, because the destructor deletes it.
	FEnumProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps, UEnum* InEnum,
	              FNumericProperty* InUnderlying)
		: FProperty(InName, InOffset, InFlags, InOps), Enum(InEnum), UnderlyingProp(InUnderlying)
	{
	}
	~FEnumProperty() override { delete UnderlyingProp; }
	TV_PROPERTY_KIND(EnumProperty)
	UEnum* GetEnum() const { return Enum; }
	// Use it to read or write the enumeration as a number, passing the address of the enumeration
	// value itself.
	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }

private:
	UEnum* Enum;
	FNumericProperty* UnderlyingProp;
};

class FStructProperty : public FProperty
{
public:
	FStructProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps, UScriptStruct* InStruct)
		: FProperty(InName, InOffset, InFlags, InOps), Struct(InStruct)
	{
	}
	TV_PROPERTY_KIND(StructProperty)
	bool ContainsObjectReference() const override;
	// Has to agree with ContainsObjectReference above: a structure that answers false there is
	// never walked by the collector.
	bool CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
	UScriptStruct* Struct;
};

class FObjectPropertyBase : public FProperty
{
public:
	FObjectPropertyBase(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps, UClass* InClass)
		: FProperty(InName, InOffset, InFlags, InOps), PropertyClass(InClass)
	{
	}
	UClass* PropertyClass;
	// The object a value refers to (null for none or a dead weak reference).
	virtual UObject* GetObjectPropertyValue(const void* Data) const = 0;
	// Lets generic code set strong and weak references alike, without knowing how each kind stores
	// them.
	virtual void SetObjectPropertyValue(void* Data, UObject* Value) const = 0;
};

class FObjectProperty : public FObjectPropertyBase
{
public:
	using FObjectPropertyBase::FObjectPropertyBase;
	TV_PROPERTY_KIND(ObjectProperty)
	UObject* GetObjectPropertyValue(const void* Data) const override { return *static_cast<UObject* const*>(Data); }
	// Stores the pointer without comparing its class with PropertyClass, so the caller must check
	// the type first.
	void SetObjectPropertyValue(void* Data, UObject* Value) const override { *static_cast<UObject**>(Data) = Value; }
	// Answers for the type, not for one value: it is true even while the stored pointer is null.
	bool ContainsObjectReference() const override { return true; }
	bool CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
};

// Inherits value access and reference reporting from FObjectProperty, so a stored class pointer is
// walked like any other object pointer.
class FClassProperty : public FObjectProperty
{
public:
	FClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps, UClass* InMetaClass);
	TV_PROPERTY_KIND(ClassProperty)
	UClass* MetaClass;
};

// Derives from the common base and not from FObjectProperty, so ContainsObjectReference stays
// false and these references keep nothing alive.
class FWeakObjectProperty : public FObjectPropertyBase
{
public:
	using FObjectPropertyBase::FObjectPropertyBase;
	TV_PROPERTY_KIND(WeakObjectProperty)
	UObject* GetObjectPropertyValue(const void* Data) const override;
	void SetObjectPropertyValue(void* Data, UObject* Value) const override;
};

// Container properties reach their elements through a small table of functions made for
// the element type, so that generic code (JSON, save slots) can walk any container.
struct FArrayOps
{
	// The first argument is the address of the array value, not of the object holding it. The
	// types are erased, so a table made for one element type must not be used on an array of
	// another. No pointer has a default, so all must be filled in.
	int32 (*Num)(const void* Array);
	void (*Resize)(void* Array, int32 NewNum);
	void* (*At)(void* Array, int32 Index);
	const void* (*AtConst)(const void* Array, int32 Index);
};

class FArrayProperty : public FProperty
{
public:
	FArrayProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps, FProperty* InInner,
	               const FArrayOps& InArrayOps)
		: FProperty(InName, InOffset, InFlags, InOps), Inner(InInner), ArrayOps(InArrayOps)
	{
	}
	// Inner is owned, so each array property needs an element property of its own.
	~FArrayProperty() override { delete Inner; }
	TV_PROPERTY_KIND(ArrayProperty)
	bool ContainsObjectReference() const override { return Inner->ContainsObjectReference(); }
	bool CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
	// Describes one element: pass the address that ArrayOps.At returns to its value functions. It
	// also decides whether the collector walks the array, so an array of int32 is skipped whole.
	FProperty* Inner;
	FArrayOps ArrayOps;
};

struct FSetOps
{
	int32 (*Num)(const void* Set);
	// Elements come back const because their hash depends on their content; code that changes one
	// in place must call Rebuild before the set is searched again.
	const void* (*At)(const void* Set, int32 Index);
	void (*Add)(void* Set, const void* Element);
	void (*Empty)(void* Set);
	// Adds the elements again after some changed in place (their hash with them); null
	// object pointers are dropped, equal elements merge.
	void (*Rebuild)(void* Set);
};

class FSetProperty : public FProperty
{
public:
	FSetProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps, FProperty* InElement,
	             const FSetOps& InSetOps)
		: FProperty(InName, InOffset, InFlags, InOps), ElementProp(InElement), SetOps(InSetOps)
	{
	}
	~FSetProperty() override { delete ElementProp; }
	TV_PROPERTY_KIND(SetProperty)
	bool ContainsObjectReference() const override { return ElementProp->ContainsObjectReference(); }
	// Clearing a reference inside an element changes what the set hashes, which is the case
	// SetOps.Rebuild is there for.
	bool CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
	FProperty* ElementProp;
	FSetOps SetOps;
};

struct FMapOps
{
	int32 (*Num)(const void* Map);
	// Keys are const since lookup depends on them, while ValueAt gives writable access because
	// changing a value leaves the hashing alone.
	const void* (*KeyAt)(const void* Map, int32 Index);
	void* (*ValueAt)(void* Map, int32 Index);
	const void* (*ValueAtConst)(const void* Map, int32 Index);
	void (*Add)(void* Map, const void* Key, const void* Value);
	void (*Empty)(void* Map);
	// Adds the entries again after keys changed in place; entries whose key became a null
	// object pointer are dropped, entries with equal keys merge (the first stays).
	void (*Rebuild)(void* Map);
};

class FMapProperty : public FProperty
{
public:
	FMapProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps, FProperty* InKey,
	             FProperty* InValue, const FMapOps& InMapOps)
		: FProperty(InName, InOffset, InFlags, InOps), KeyProp(InKey), ValueProp(InValue), MapOps(InMapOps)
	{
	}
	~FMapProperty() override
	{
		// Both are deleted, so even a map from int32 to int32 needs two separate property objects.
		delete KeyProp;
		delete ValueProp;
	}
	TV_PROPERTY_KIND(MapProperty)
	bool ContainsObjectReference() const override
	{
		// One side is enough: a map from names to objects must be walked for its values, and one
		// from objects to numbers for its keys.
		return KeyProp->ContainsObjectReference() || ValueProp->ContainsObjectReference();
	}
	bool CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
	FProperty* KeyProp;
	FProperty* ValueProp;
	FMapOps MapOps;
};

// Leaves ContainsObjectReference false, in line with FScriptDelegate holding its object weakly:
// being bound does not keep a listener alive. The signature function is not owned.
class FMulticastInlineDelegateProperty : public FProperty
{
public:
	FMulticastInlineDelegateProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps,
	                                 UFunction* InSignature)
		: FProperty(InName, InOffset, InFlags, InOps), SignatureFunction(InSignature)
	{
	}
	TV_PROPERTY_KIND(MulticastInlineDelegateProperty)
	UFunction* SignatureFunction;
};

// The single-binding counterpart of the class above, with the same ownership and collection rules.
// The two are unrelated types, so code that handles both must test for each with CastField.
class FDelegateProperty : public FProperty
{
public:
	FDelegateProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps& InOps, UFunction* InSignature)
		: FProperty(InName, InOffset, InFlags, InOps), SignatureFunction(InSignature)
	{
	}
	TV_PROPERTY_KIND(DelegateProperty)
	UFunction* SignatureFunction;
};
