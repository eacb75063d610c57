#pragma once
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"

// A script delegate binding: an object (held weakly) and the name of one of its
// functions.
class FScriptDelegate
{
public:
	void BindUFunction(UObject* InObject, FName InFunctionName)
	{
		Object = InObject;
		FunctionName = InFunctionName;
	}
	void Unbind()
	{
		Object.Reset();
		FunctionName = NAME_None;
	}
	bool IsBound() const;
	bool IsBoundToObject(const void* InObject) const { return Object.Get() == InObject; }
	UObject* GetUObject() const { return Object.Get(); }
	FName GetFunctionName() const { return FunctionName; }
	// Runs the bound function with a copy of the arguments block (laid out as the
	// signature declares). Does nothing when the object is gone or lacks the function.
	void ProcessDelegate(const UFunction* Signature, const void* Parms) const;
	friend bool operator==(const FScriptDelegate& A, const FScriptDelegate& B)
	{
		return A.Object == B.Object && A.FunctionName == B.FunctionName;
	}

private:
	TWeakObjectPtr<UObject> Object;
	FName FunctionName;
};

class FMulticastScriptDelegate
{
public:
	bool IsBound() const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;
	void Add(const FScriptDelegate& Binding);
	// Adds the binding only when the same object and function are not bound yet.
	void AddUnique(const FScriptDelegate& Binding);
	void Remove(const UObject* InObject, FName InFunctionName);
	void RemoveAll(const UObject* InObject);
	void Clear() { InvocationList.Empty(); }
	int32 Num() const { return InvocationList.Num(); }
	const TArray<FScriptDelegate>& GetInvocationList() const { return InvocationList; }
	// Broadcast over a copy of the binding list: bindings added or removed by a handler
	// do not change this broadcast; dead objects are skipped; each handler gets its
	// own copy of the arguments.
	void ProcessMulticastDelegate(const UFunction* Signature, const void* Parms) const;

	// Script-facing binding by object and function name (what AddDynamic expands to).
	void __Internal_AddDynamic(UObject* InObject, FName InFunctionName);
	void __Internal_AddUniqueDynamic(UObject* InObject, FName InFunctionName);
	void __Internal_RemoveDynamic(UObject* InObject, FName InFunctionName) { Remove(InObject, InFunctionName); }
	bool __Internal_IsAlreadyBound(UObject* InObject, FName InFunctionName) const { return Contains(InObject, InFunctionName); }

private:
	void CompactDead();
	TArray<FScriptDelegate> InvocationList;
};

namespace TvReflect
{
// "&UFoo::OnBar" -> "OnBar"
FName FunctionNameFromQualified(const char* Qualified);
void BroadcastTyped(const FMulticastScriptDelegate& Delegate, const UFunction* Signature, void* const* Args);
}

template <typename Derived, typename... Args>
class TDynamicMulticastDelegate : public FMulticastScriptDelegate
{
public:
	void Broadcast(Args... InArgs) const
	{
		void* const ArgPtrs[] = {nullptr, const_cast<void*>(static_cast<const void*>(&InArgs))...};
		::TvReflect::BroadcastTyped(*this, Derived::GetSignature(), ArgPtrs + 1);
	}
};

#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, ::TvReflect::FunctionNameFromQualified(#FuncName))
#define AddUniqueDynamic(UserObject, FuncName) \
	__Internal_AddUniqueDynamic(UserObject, ::TvReflect::FunctionNameFromQualified(#FuncName))
#define RemoveDynamic(UserObject, FuncName) \
	__Internal_RemoveDynamic(UserObject, ::TvReflect::FunctionNameFromQualified(#FuncName))
#define IsAlreadyBound(UserObject, FuncName) \
	__Internal_IsAlreadyBound(UserObject, ::TvReflect::FunctionNameFromQualified(#FuncName))

// Each declaration names a delegate type; the header tool registers its signature
// function ("OnFoo__DelegateSignature" for FOnFoo) in the declaring package.
#define TV_DYNAMIC_MULTICAST_BODY(Name, ...)                           \
	struct Name : public TDynamicMulticastDelegate<Name __VA_OPT__(,) __VA_ARGS__> \
	{                                                                  \
		static UFunction* GetSignature();                              \
	};

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name) TV_DYNAMIC_MULTICAST_BODY(Name)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, P1) TV_DYNAMIC_MULTICAST_BODY(Name, T1)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, P1, T2, P2) TV_DYNAMIC_MULTICAST_BODY(Name, T1, T2)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, P1, T2, P2, T3, P3) \
	TV_DYNAMIC_MULTICAST_BODY(Name, T1, T2, T3)
