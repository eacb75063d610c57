/*
 * Turns C++ types and function pointers into reflection records at compile time. MakeProperty
 * chooses a property class for a member type and pairs it with type-erased operations, calling
 * itself for container elements and enum storage. For functions, TFnTraits splits the signature,
 * the parameters are added in declaration order with the return value last, and NativeThunk later
 * unpacks an argument array in that same order. FireEvent goes the other way: it packs C++
 * arguments into a parameter block and runs whatever function the object finds under the event's
 * name. The functions declared here without a body work with the object registry and with
 * parameter blocks.
 */
#pragma once
// Templates that the generated registration code uses to build reflection records from
// the C++ declarations: property kinds from member types, parameter blocks and native
// entries from function pointers.
#include "UObject/Class.h"
#include "UObject/NoExportTypes.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"

#include <cstddef>
#include <initializer_list>
#include <new>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace TvReflect
{
// The container and wrapper traits match the exact type only, so a const-qualified TArray counts
// as no array. Callers strip const and references before they ask.
template <typename T>
struct TIsTArray : std::false_type
{
};
template <typename T>
struct TIsTArray<TArray<T>> : std::true_type
{
	using Inner = T;
};
template <typename T>
struct TIsTSet : std::false_type
{
};
template <typename T>
struct TIsTSet<TSet<T>> : std::true_type
{
	using Inner = T;
};
template <typename T>
struct TIsTMap : std::false_type
{
};
template <typename K, typename V>
struct TIsTMap<TMap<K, V>> : std::true_type
{
	using Key = K;
	using Value = V;
};
template <typename T>
struct TIsWeakObjectPtr : std::false_type
{
};
template <typename T>
struct TIsWeakObjectPtr<TWeakObjectPtr<T>> : std::true_type
{
	using Inner = T;
};
template <typename T>
struct TIsSubclassOf : std::false_type
{
};
template <typename T>
struct TIsSubclassOf<TSubclassOf<T>> : std::true_type
{
	using Inner = T;
};
template <typename T>
struct TIsEnumAsByte : std::false_type
{
};
// Inner exists only in the matching specialisation, so it may be named only inside the branch that
// has tested value.
template <typename T>
struct TIsEnumAsByte<TEnumAsByte<T>> : std::true_type
{
	using Inner = T;
};

// Packs what a property must do with a T behind void pointers. The lambdas capture nothing, so
// they carry no state and stay valid for the whole run.
template <typename T>
FTypeOps MakeTypeOps()
{
	FTypeOps Ops;
	Ops.Size = static_cast<int32>(sizeof(T));
	Ops.Alignment = static_cast<int32>(alignof(T));
	// T() value-initialises, so an int32 or a raw pointer starts at zero instead of holding
	// whatever was in the memory.
	Ops.Construct = [](void* Dest) { new (Dest) T(); };
	Ops.Destruct = [](void* Dest) { static_cast<T*>(Dest)->~T(); };
	// This is assignment, not construction: Dest must already hold a live T, or a type such as
	// FString would release garbage.
	Ops.Copy = [](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); };
	// A type without operator== reports every pair as different, even a value compared with
	// itself, so callers treat it as changed.
	if constexpr (std::equality_comparable<T>)
		Ops.Identical = [](const void* A, const void* B) { return *static_cast<const T*>(A) == *static_cast<const T*>(B); };
	else
		Ops.Identical = [](const void*, const void*) { return false; };
	Ops.bTriviallyDestructible = std::is_trivially_destructible_v<T>;
	Ops.CppName = typeid(T).name();
	return Ops;
}

// Prefers the type's own StaticStruct and falls back to TBaseStructure for types that cannot carry
// one. The choice is made at compile time, so a struct with neither fails to build.
template <typename T>
UScriptStruct* GetStructOf()
{
	if constexpr (requires { T::StaticStruct(); })
		return T::StaticStruct();
	else
		return TBaseStructure<T>::Get();
}

void PropertyMadeForClass(FProperty* Property, UClass* PropertyClass);

// The order of the branches matters. FString, the pointer wrappers, containers and delegates are
// class types too, so they must be tested before the general struct branch near the end. For
// TArray<int32> the array branch calls back with int32, gets an FIntProperty at offset 0 and wraps
// it in an FArrayProperty at the member's own offset.
template <typename T>
FProperty* MakeProperty(FName Name, int32 Offset, EPropertyFlags Flags)
{
	const FTypeOps Ops = MakeTypeOps<T>();
	if constexpr (std::is_same_v<T, bool>)
	{
		static_assert(sizeof(bool) == 1, "reflected bools are one byte");
		return new FBoolProperty(Name, Offset, Flags, Ops);
	}
	else if constexpr (std::is_same_v<T, int8>) return new FInt8Property(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, uint8>) return new FByteProperty(Name, Offset, Flags, Ops, nullptr);
	else if constexpr (std::is_same_v<T, int16>) return new FInt16Property(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, uint16>) return new FUInt16Property(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, int32>) return new FIntProperty(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, uint32>) return new FUInt32Property(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, int64>) return new FInt64Property(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, uint64>) return new FUInt64Property(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, float>) return new FFloatProperty(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, double>) return new FDoubleProperty(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, FString>) return new FStrProperty(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, FName>) return new FNameProperty(Name, Offset, Flags, Ops);
	else if constexpr (requires { typename T::TextMarker_IsFText; }) return new FTextProperty(Name, Offset, Flags, Ops);
	else if constexpr (std::is_enum_v<T>)
	{
		using U = std::underlying_type_t<T>;
		// For an enum stored as uint8 this yields an FByteProperty without an enum. The offset is
		// 0 because the number occupies the enum's own bytes. The cast is unchecked and relies on
		// the underlying type taking one of the integer branches above.
		FNumericProperty* Underlying = static_cast<FNumericProperty*>(MakeProperty<U>(FName("UnderlyingType"), 0, CPF_None));
		return new FEnumProperty(Name, Offset, Flags, Ops, StaticEnum<T>(), Underlying);
	}
	else if constexpr (TIsEnumAsByte<T>::value)
	{
		// Shares the property class of a plain uint8; only the enum passed here, null in the uint8
		// branch, tells the two apart.
		return new FByteProperty(Name, Offset, Flags, Ops, StaticEnum<typename TIsEnumAsByte<T>::Inner>());
	}
	else if constexpr (std::is_pointer_v<T>)
	{
		using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
		// The base test needs the full definition of the pointee, so a forward declaration is not
		// enough where a member is registered.
		static_assert(std::is_base_of_v<UObject, Pointee>, "reflected pointers must point to objects");
		if constexpr (std::is_same_v<Pointee, UClass>)
			return new FClassProperty(Name, Offset, Flags, Ops, UObject::StaticClass());
		else
		{
			FProperty* P = new FObjectProperty(Name, Offset, Flags, Ops, Pointee::StaticClass());
			// May add instancing flags that depend on the pointee's class. It has to run before
			// the property is returned, because the array branch reads those flags from its
			// element.
			PropertyMadeForClass(P, Pointee::StaticClass());
			return P;
		}
	}
	else if constexpr (TIsSubclassOf<T>::value)
	{
		return new FClassProperty(Name, Offset, Flags, Ops, TIsSubclassOf<T>::Inner::StaticClass());
	}
	else if constexpr (TIsWeakObjectPtr<T>::value)
	{
		return new FWeakObjectProperty(Name, Offset, Flags, Ops, TIsWeakObjectPtr<T>::Inner::StaticClass());
	}
	else if constexpr (TIsTArray<T>::value)
	{
		using E = typename TIsTArray<T>::Inner;
		FArrayOps AOps;
		AOps.Num = [](const void* A) { return static_cast<const T*>(A)->Num(); };
		AOps.Resize = [](void* A, int32 N) { static_cast<T*>(A)->SetNum(N); };
		// The address points into the array's storage and can dangle after a Resize. The index
		// must be in range.
		AOps.At = [](void* A, int32 I) -> void* { return &(*static_cast<T*>(A))[I]; };
		AOps.AtConst = [](const void* A, int32 I) -> const void* { return &(*static_cast<const T*>(A))[I]; };
		// Only these two flags describe the elements as well; the rest, such as CPF_Parm, belong
		// to the array as a whole. The offset is 0 because At already gives the element's address.
		FProperty* Inner = MakeProperty<E>(Name, 0, Flags & (CPF_ExportObject | CPF_InstancedReference));
		FProperty* P = new FArrayProperty(Name, Offset, Flags, Ops, Inner, AOps);
		// Tested on the finished element, not on Flags, since the element may have gained the flag
		// from its class. An array nested in an array passes the mark outwards in the same way.
		if (Inner->HasAnyPropertyFlags(CPF_InstancedReference | CPF_ContainsInstancedReference))
			P->SetPropertyFlags(CPF_ContainsInstancedReference);
		return P;
	}
	else if constexpr (TIsTSet<T>::value)
	{
		using E = typename TIsTSet<T>::Inner;
		FSetOps SOps;
		SOps.Num = [](const void* S) { return static_cast<const T*>(S)->Num(); };
		SOps.At = [](const void* S, int32 I) -> const void* { return &*(static_cast<const T*>(S)->begin() + I); };
		SOps.Add = [](void* S, const void* Elem) { static_cast<T*>(S)->Add(*static_cast<const E*>(Elem)); };
		SOps.Empty = [](void* S) { static_cast<T*>(S)->Empty(); };
		// Inserts the elements again under their present values, so that lookups agree after
		// elements were changed in place. Null pointers are dropped: {A, null, B} becomes {A, B}.
		// Elements that have become equal collapse into one.
		SOps.Rebuild = [](void* S)
		{
			T& Set = *static_cast<T*>(S);
			// Has to be a copy, since Empty destroys the originals before they are added back.
			const TArray<E> Elements = Set.Array();
			Set.Empty();
			for (const E& Element : Elements)
			{
				if constexpr (std::is_pointer_v<E>)
					if (!Element) continue;
				Set.Add(Element);
			}
		};
		return new FSetProperty(Name, Offset, Flags, Ops, MakeProperty<E>(Name, 0, CPF_None), SOps);
	}
	else if constexpr (TIsTMap<T>::value)
	{
		using K = typename TIsTMap<T>::Key;
		using V = typename TIsTMap<T>::Value;
		FMapOps MOps;
		MOps.Num = [](const void* M) { return static_cast<const T*>(M)->Num(); };
		// Keys are given out as const only, because editing one in place would leave it filed
		// under its old hash. Values can be edited through ValueAt.
		MOps.KeyAt = [](const void* M, int32 I) -> const void* { return &(static_cast<const T*>(M)->begin() + I)->Key; };
		MOps.ValueAt = [](void* M, int32 I) -> void* { return &(static_cast<T*>(M)->begin() + I)->Value; };
		MOps.ValueAtConst = [](const void* M, int32 I) -> const void* { return &(static_cast<const T*>(M)->begin() + I)->Value; };
		MOps.Add = [](void* M, const void* Key, const void* Value)
		{ static_cast<T*>(M)->Add(*static_cast<const K*>(Key), *static_cast<const V*>(Value)); };
		MOps.Empty = [](void* M) { static_cast<T*>(M)->Empty(); };
		// Does for keys what the set version does for elements, but moves the values instead of
		// copying them. Pairs with a null pointer key are dropped.
		MOps.Rebuild = [](void* M)
		{
			T& Map = *static_cast<T*>(M);
			T Old = std::move(Map);
			Map.Empty();
			for (auto& Pair : Old)
			{
				if constexpr (std::is_pointer_v<K>)
					if (!Pair.Key) continue;
				// The earlier pair wins. If the pairs A:1 and B:2 now both have the key A, A:1
				// stays and the 2 is discarded.
				if (!Map.Contains(Pair.Key)) Map.Add(Pair.Key, std::move(Pair.Value));
			}
		};
		return new FMapProperty(Name, Offset, Flags, Ops, MakeProperty<K>(FName("Key"), 0, CPF_None),
		                        MakeProperty<V>(FName("Value"), 0, CPF_None), MOps);
	}
	else if constexpr (std::is_base_of_v<FMulticastScriptDelegate, T>)
	{
		// A delegate carries CPF_InstancedReference whatever flags the caller gave. T supplies the
		// signature that describes its parameters.
		return new FMulticastInlineDelegateProperty(Name, Offset, Flags | CPF_InstancedReference, Ops, T::GetSignature());
	}
	else if constexpr (std::is_class_v<T>)
	{
		return new FStructProperty(Name, Offset, Flags, Ops, GetStructOf<T>());
	}
	else
	{
		// The condition depends on T, so it fires only when this branch is really instantiated; a
		// plain false could stop every build.
		static_assert(sizeof(T) == 0, "type cannot be reflected");
		return nullptr;
	}
}

// Shells: the type object with its name, layout and flags, without its members.
UClass* MakeClassShell(const TCHAR* Name, const TCHAR* Package, UClass* Super, EClassFlags Flags, const TCHAR* Config,
                       UClass* Within, int32 Size, int32 Alignment, FClassConstructorFunc Constructor,
                       UStruct::FBuildFunc Builder, FClassAddReferencedObjectsFunc AddReferencedObjects);
UScriptStruct* MakeStructShell(const TCHAR* Name, const TCHAR* Package, const FTypeOps& Ops, UStruct::FBuildFunc Builder);
UEnum* MakeEnum(const TCHAR* Name, const TCHAR* Package, UEnum::ECppForm Form, std::initializer_list<const TCHAR*> Names,
                std::initializer_list<int64> Values);

// Queues a getter to be run by ProcessNewlyLoadedUObjects; returns true so that it can
// initialise a static.
bool QueueRegistration(UObject* (*Getter)());

// Its address serves as a class constructor. It takes no arguments, so class, outer and name reach
// the new object through the initializer that is current during the call.
template <typename T>
UObject* ConstructObjectOf()
{
	return new T();
}

// T cannot be deduced from the arguments and must be spelled out by the caller.
template <typename T>
void AddMemberProperty(UStruct* Owner, const TCHAR* Name, int32 Offset, EPropertyFlags Flags)
{
	Owner->AddProperty(MakeProperty<T>(FName(Name), Offset, Flags));
}

// Left undefined, so that a signature matching none of the forms below, such as a noexcept
// function, stops the build.
template <typename F>
struct TFnTraits;
template <typename R, typename C, typename... A>
struct TFnTraits<R (C::*)(A...)>
{
	using Ret = R;
	using Class = C;
	using Args = std::tuple<A...>;
	static constexpr bool bStatic = false;
	static constexpr bool bConst = false;
};
template <typename R, typename C, typename... A>
struct TFnTraits<R (C::*)(A...) const>
{
	using Ret = R;
	using Class = C;
	using Args = std::tuple<A...>;
	static constexpr bool bStatic = false;
	static constexpr bool bConst = true;
};
// Covers static member functions as well as free ones, since both have plain function pointer
// types; there is no class to name.
template <typename R, typename... A>
struct TFnTraits<R (*)(A...)>
{
	using Ret = R;
	using Class = void;
	using Args = std::tuple<A...>;
	static constexpr bool bStatic = true;
	static constexpr bool bConst = false;
};
// Accepts a bare signature such as bool(FName), which is how delegates describe their parameters
// without having a function.
template <typename R, typename... A>
struct TFnTraits<R(A...)> : TFnTraits<R (*)(A...)>
{
};

// Derives direction from the C++ type: int32 gives CPF_Parm alone, const FString& adds the const
// and reference flags, and FString& adds CPF_OutParm. The last is what later allows a value to be
// copied back to the caller.
template <typename A>
constexpr EPropertyFlags ParamFlagsFor()
{
	if constexpr (std::is_lvalue_reference_v<A>)
	{
		if constexpr (std::is_const_v<std::remove_reference_t<A>>)
			return CPF_Parm | CPF_ConstParm | CPF_ReferenceParm;
		else
			return CPF_Parm | CPF_OutParm;
	}
	else
	{
		return CPF_Parm;
	}
}

// The comma fold runs left to right, which keeps the parameters in declaration order. Extra is
// matched by position and may be shorter than the list; parameters beyond its end get no
// additional flags.
template <typename Tuple, size_t... I>
void AddParams(UFunction* F, const TCHAR* const* Names, const EPropertyFlags* Extra, size_t NumExtra, std::index_sequence<I...>)
{
	(F->AddParameter(MakeProperty<std::remove_cv_t<std::remove_reference_t<std::tuple_element_t<I, Tuple>>>>(
	     FName(Names[I]), 0, ParamFlagsFor<std::tuple_element_t<I, Tuple>>() | (I < NumExtra ? Extra[I] : CPF_None))),
	 ...);
}

UFunction* NewFunctionObject(UObject* Owner, const TCHAR* Name, EFunctionFlags Flags);
void FinishFunction(UFunction* F);

template <typename Tr>
void AddParamsFromTraits(UFunction* F, std::initializer_list<const TCHAR*> ParamNames,
                         std::initializer_list<EPropertyFlags> ExtraFlags)
{
	using Args = typename Tr::Args;
	constexpr size_t N = std::tuple_size_v<Args>;
	// One more than needed, because an array of length zero is not allowed for a function without
	// parameters.
	const TCHAR* Names[N + 1] = {};
	size_t i = 0;
	for (const TCHAR* Name : ParamNames)
		if (i < N) Names[i++] = Name;
	// Surplus names were ignored above and missing ones are filled here. For bool(FName, int32)
	// with the single name Key, the parameters become Key, Param and ReturnValue.
	for (; i < N; ++i) Names[i] = TEXT("Param");
	AddParams<Args>(F, Names, ExtraFlags.begin(), ExtraFlags.size(), std::make_index_sequence<N>{});
	// Added last, so that it does not shift the positions of the real arguments.
	if constexpr (!std::is_void_v<typename Tr::Ret>)
		F->AddParameter(MakeProperty<std::remove_cv_t<typename Tr::Ret>>(FName("ReturnValue"), 0,
		                                                                 CPF_Parm | CPF_OutParm | CPF_ReturnParm));
	FinishFunction(F);
}

// Builds the parameter list of a function from a C++ signature such as bool(FName).
template <typename Sig>
void AddSignatureParams(UFunction* F, std::initializer_list<const TCHAR*> ParamNames,
                        std::initializer_list<EPropertyFlags> ExtraFlags = {})
{
	AddParamsFromTraits<TFnTraits<Sig>>(F, ParamNames, ExtraFlags);
}

// Args must hold one pointer per parameter, each to a value of exactly the parameter's type
// without const or reference. Result must point to a live object of the return type, as it is
// assigned to; it is not touched for void.
template <auto Fn, size_t... I>
void CallNative(UObject* Context, void* const* Args, void* Result, std::index_sequence<I...>)
{
	using Tr = TFnTraits<decltype(Fn)>;
	using ArgTuple = typename Tr::Args;
	using R = typename Tr::Ret;
	auto Invoke = [&]() -> decltype(auto)
	{
		if constexpr (Tr::bStatic)
		{
			(void)Context;
			// Arguments are passed as lvalues, so a non-const reference parameter binds to the
			// slot itself and what the function writes is seen there. By-value parameters are
			// copied.
			return Fn(*static_cast<std::remove_cv_t<std::remove_reference_t<std::tuple_element_t<I, ArgTuple>>>*>(Args[I])...);
		}
		else
		{
			using C = typename Tr::Class;
			// The cast is not checked at run time: Context must really be an object of the class
			// that declares Fn.
			return (static_cast<C*>(Context)->*Fn)(
			    *static_cast<std::remove_cv_t<std::remove_reference_t<std::tuple_element_t<I, ArgTuple>>>*>(Args[I])...);
		}
	};
	if constexpr (std::is_void_v<R>)
	{
		(void)Result;
		Invoke();
	}
	else
	{
		*static_cast<std::remove_cv_t<R>*>(Result) = Invoke();
	}
}

// Gives each function the same call shape. Fn is a template argument, so each one gets its own
// thunk and a plain function pointer is enough to store.
template <auto Fn>
void NativeThunk(UObject* Context, void* const* Args, void* Result)
{
	using Tr = TFnTraits<decltype(Fn)>;
	CallNative<Fn>(Context, Args, Result, std::make_index_sequence<std::tuple_size_v<typename Tr::Args>>{});
}

// Registers a reflected function of a class: its record and, unless it is an event that
// only scripts implement, its native entry (for a native event, Fn is its
// _Implementation).
template <auto Fn>
UFunction* AddNativeFunction(UClass* Class, const TCHAR* Name, EFunctionFlags Flags,
                             std::initializer_list<const TCHAR*> ParamNames, std::initializer_list<EPropertyFlags> ExtraFlags = {})
{
	using Tr = TFnTraits<decltype(Fn)>;
	EFunctionFlags All = Flags;
	// Static and const are read off the pointer type, so callers need not repeat them in Flags.
	if (Tr::bStatic) All = All | FUNC_Static;
	if (Tr::bConst) All = All | FUNC_Const;
	UFunction* F = NewFunctionObject(Class, Name, All);
	AddParamsFromTraits<Tr>(F, ParamNames, ExtraFlags);
	if (!(All & FUNC_BlueprintEvent) || (All & FUNC_Native))
	{
		F->NativeFunc = &NativeThunk<Fn>;
		Class->NativeFunctionLookupTable.Add(FName(Name), F->NativeFunc);
	}
	// The class receives the function only after its parameters and native entry are in place.
	Class->AddFunction(F);
	return F;
}

// Signature function of a dynamic delegate type, a member of its package.
template <typename Sig>
UFunction* MakeDelegateSignature(const TCHAR* Package, const TCHAR* Name, std::initializer_list<const TCHAR*> ParamNames)
{
	// Each call makes a new function object, so the result is meant to be kept. With a package as
	// owner it also joins the root set.
	UFunction* F = NewFunctionObject(FindOrCreatePackage(Package, PKG_CompiledIn), Name,
	                                 FUNC_Public | FUNC_Delegate | FUNC_MulticastDelegate);
	AddSignatureParams<Sig>(F, ParamNames);
	return F;
}

void CopyArgIntoBlock(FParamBlock& Block, int32 Index, const void* Arg);
void CopyArgOutOfBlock(FParamBlock& Block, int32 Index, void* Arg);

// Fires an event declared natively: finds it by name on the object's own class (a script
// override wins), fills a block with the arguments, runs it and returns the result slot,
// which stays zero when no script implements the event.
template <auto Fn, typename Self, typename... A>
auto FireEvent(Self* Object, FName EventName, A&&... Args) -> typename TFnTraits<decltype(Fn)>::Ret
{
	using Tr = TFnTraits<decltype(Fn)>;
	using R = typename Tr::Ret;
	// Lets const member functions fire events too, since the lookup and the call work on a
	// non-const object.
	UObject* AsObject = const_cast<UObject*>(static_cast<const UObject*>(Object));
	UFunction* F = AsObject->FindFunctionChecked(EventName);
	FParamBlock Block(F);
	// Index follows the order of the arguments. Only addresses are passed on, so each argument
	// must have exactly the parameter's type; an int given for a float parameter would be read as
	// the wrong type.
	int32 Index = 0;
	((CopyArgIntoBlock(Block, Index++, static_cast<const void*>(&Args))), ...);
	AsObject->ProcessEvent(F, Block.GetData());
	// Second pass, copying results back. Const arguments are skipped but still advance Index: with
	// (const FString& A, int32& B), slot 0 is passed over and slot 1 is written to B if the found
	// function marks it as an out parameter.
	Index = 0;
	((std::is_const_v<std::remove_reference_t<A>> ? (void)Index++
	                                              : CopyArgOutOfBlock(Block, Index++, const_cast<void*>(static_cast<const void*>(&Args)))),
	 ...);
	if constexpr (!std::is_void_v<R>) return Block.ReturnValue<std::remove_cv_t<R>>();
}
}
