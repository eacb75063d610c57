#pragma once
// Native delegates: single-cast TDelegate<R(Args...)> and multicast
// TMulticastDelegate<void(Args...)>, with the engine's binding forms.
//
// Bindings and what keeps them alive:
// - Lambda / Static: always bound.
// - Raw: a plain pointer; the caller guarantees the object outlives the binding.
// - SP: a weak reference to an object owned by a shared pointer. The object is pinned
//   for the duration of a call and the binding reads unbound once it is gone.
// - UObject / WeakLambda on an object: a TWeakObjectPtr to the object (reads unbound
//   once the object is destroyed or pending destruction). Core does not know UObject;
//   these templates only name TWeakObjectPtr<UserClass> inside bodies that depend on
//   UserClass, so they compile wherever the object system's header is included.
// Every form takes optional payload values that are passed after the call's own
// arguments, as the engine does.
//
// Delegates are used on one thread at a time; they take no locks.

#include "CoreTypes.h"
#include "Templates/SharedPointer.h"

#include <atomic>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T>
struct TWeakObjectPtr;

// Identifies one binding of a multicast delegate. Handles are unique for the whole
// process; a default handle is invalid.
class FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }

	friend bool operator==(const FDelegateHandle& A, const FDelegateHandle& B) { return A.ID == B.ID; }
	friend bool operator!=(const FDelegateHandle& A, const FDelegateHandle& B) { return A.ID != B.ID; }
	friend uint32 GetTypeHash(const FDelegateHandle& H) { return static_cast<uint32>(H.ID ^ (H.ID >> 32)); }

private:
	static uint64 GenerateNewID()
	{
		static std::atomic<uint64> LastID{0};
		return ++LastID;
	}

	uint64 ID = 0;
};

namespace UE::Delegates::Private
{
// What a call on a binding answers when there is nothing to call.
template <typename R>
R DefaultResult()
{
	if constexpr (!std::is_void_v<R>)
	{
		return R();
	}
}

// Calls Fn with the call's arguments followed by the stored payload values.
template <typename R, typename F, typename PayloadTuple, typename... A>
R InvokeWithPayload(F& Fn, const PayloadTuple& Payload, A&&... Leading)
{
	return std::apply(
		[&](const auto&... P) -> R
		{
			if constexpr (std::is_void_v<R>)
			{
				std::invoke(Fn, std::forward<A>(Leading)..., P...);
			}
			else
			{
				return std::invoke(Fn, std::forward<A>(Leading)..., P...);
			}
		},
		Payload);
}

template <typename FuncType>
class IDelegateInstance;

template <typename R, typename... Args>
class IDelegateInstance<R(Args...)>
{
public:
	virtual ~IDelegateInstance() = default;
	// False once the object the binding depends on is gone.
	virtual bool IsSafeToExecute() const = 0;
	// Runs the binding; when its object has gone in the meantime nothing runs and the
	// zero result is answered.
	virtual R Execute(Args... InArgs) const = 0;
	// The object the binding belongs to (null for lambdas and free functions); used by
	// RemoveAll and IsBoundToObject.
	virtual const void* GetUserObject() const = 0;
};

// Lambda, functor or free function.
template <typename FuncType, typename Functor, typename... Vars>
class TFunctorInstance;
template <typename R, typename... Args, typename Functor, typename... Vars>
class TFunctorInstance<R(Args...), Functor, Vars...> final : public IDelegateInstance<R(Args...)>
{
public:
	template <typename F>
	TFunctorInstance(F&& InFunctor, Vars... InPayload) : Fn(std::forward<F>(InFunctor)), Payload(std::move(InPayload)...)
	{
	}
	bool IsSafeToExecute() const override { return true; }
	R Execute(Args... InArgs) const override
	{
		return InvokeWithPayload<R>(Fn, Payload, std::forward<Args>(InArgs)...);
	}
	const void* GetUserObject() const override { return nullptr; }

private:
	mutable Functor Fn; // lambdas declared mutable keep their state between calls
	std::tuple<Vars...> Payload;
};

// Member function on a plain pointer.
template <typename FuncType, typename UserClass, typename MethodType, typename... Vars>
class TRawMethodInstance;
template <typename R, typename... Args, typename UserClass, typename MethodType, typename... Vars>
class TRawMethodInstance<R(Args...), UserClass, MethodType, Vars...> final : public IDelegateInstance<R(Args...)>
{
public:
	TRawMethodInstance(UserClass* InObject, MethodType InMethod, Vars... InPayload)
		: Object(InObject), Method(InMethod), Payload(std::move(InPayload)...)
	{
	}
	bool IsSafeToExecute() const override { return Object != nullptr; }
	R Execute(Args... InArgs) const override
	{
		if (!Object) return DefaultResult<R>();
		return InvokeWithPayload<R>(Method, Payload, Object, std::forward<Args>(InArgs)...);
	}
	const void* GetUserObject() const override { return Object; }

private:
	UserClass* Object;
	MethodType Method;
	std::tuple<Vars...> Payload;
};

// Member function on an object held weakly through its shared pointer.
template <typename FuncType, typename UserClass, typename MethodType, typename... Vars>
class TSPMethodInstance;
template <typename R, typename... Args, typename UserClass, typename MethodType, typename... Vars>
class TSPMethodInstance<R(Args...), UserClass, MethodType, Vars...> final : public IDelegateInstance<R(Args...)>
{
public:
	TSPMethodInstance(const std::shared_ptr<UserClass>& InObject, MethodType InMethod, Vars... InPayload)
		: Object(InObject), RawObject(InObject.get()), Method(InMethod), Payload(std::move(InPayload)...)
	{
	}
	bool IsSafeToExecute() const override { return !Object.expired(); }
	R Execute(Args... InArgs) const override
	{
		const std::shared_ptr<UserClass> Pinned = Object.lock();
		if (!Pinned) return DefaultResult<R>();
		return InvokeWithPayload<R>(Method, Payload, Pinned.get(), std::forward<Args>(InArgs)...);
	}
	const void* GetUserObject() const override { return RawObject; }

private:
	std::weak_ptr<UserClass> Object;
	const void* RawObject;
	MethodType Method;
	std::tuple<Vars...> Payload;
};

// Lambda that runs only while an object held through its shared pointer lives.
template <typename FuncType, typename UserClass, typename Functor, typename... Vars>
class TSPLambdaInstance;
template <typename R, typename... Args, typename UserClass, typename Functor, typename... Vars>
class TSPLambdaInstance<R(Args...), UserClass, Functor, Vars...> final : public IDelegateInstance<R(Args...)>
{
public:
	template <typename F>
	TSPLambdaInstance(const std::shared_ptr<UserClass>& InObject, F&& InFunctor, Vars... InPayload)
		: Object(InObject), RawObject(InObject.get()), Fn(std::forward<F>(InFunctor)), Payload(std::move(InPayload)...)
	{
	}
	bool IsSafeToExecute() const override { return !Object.expired(); }
	R Execute(Args... InArgs) const override
	{
		const std::shared_ptr<UserClass> Pinned = Object.lock();
		if (!Pinned) return DefaultResult<R>();
		return InvokeWithPayload<R>(Fn, Payload, std::forward<Args>(InArgs)...);
	}
	const void* GetUserObject() const override { return RawObject; }

private:
	std::weak_ptr<UserClass> Object;
	const void* RawObject;
	mutable Functor Fn;
	std::tuple<Vars...> Payload;
};

// Member function on an engine object held through TWeakObjectPtr.
template <typename FuncType, typename UserClass, typename MethodType, typename... Vars>
class TUObjectMethodInstance;
template <typename R, typename... Args, typename UserClass, typename MethodType, typename... Vars>
class TUObjectMethodInstance<R(Args...), UserClass, MethodType, Vars...> final : public IDelegateInstance<R(Args...)>
{
	using MutableClass = std::remove_const_t<UserClass>;

public:
	TUObjectMethodInstance(UserClass* InObject, MethodType InMethod, Vars... InPayload)
		: Object(const_cast<MutableClass*>(InObject)), RawObject(InObject), Method(InMethod),
		  Payload(std::move(InPayload)...)
	{
	}
	bool IsSafeToExecute() const override { return Object.Get() != nullptr; }
	R Execute(Args... InArgs) const override
	{
		UserClass* Live = Object.Get();
		if (!Live) return DefaultResult<R>();
		return InvokeWithPayload<R>(Method, Payload, Live, std::forward<Args>(InArgs)...);
	}
	const void* GetUserObject() const override { return RawObject; }

private:
	TWeakObjectPtr<MutableClass> Object;
	const void* RawObject;
	MethodType Method;
	std::tuple<Vars...> Payload;
};

// Lambda that runs only while an engine object lives (the engine's weak lambda).
template <typename FuncType, typename UserClass, typename Functor, typename... Vars>
class TWeakLambdaInstance;
template <typename R, typename... Args, typename UserClass, typename Functor, typename... Vars>
class TWeakLambdaInstance<R(Args...), UserClass, Functor, Vars...> final : public IDelegateInstance<R(Args...)>
{
	using MutableClass = std::remove_const_t<UserClass>;

public:
	template <typename F>
	TWeakLambdaInstance(UserClass* InObject, F&& InFunctor, Vars... InPayload)
		: Object(const_cast<MutableClass*>(InObject)), RawObject(InObject), Fn(std::forward<F>(InFunctor)),
		  Payload(std::move(InPayload)...)
	{
	}
	bool IsSafeToExecute() const override { return Object.Get() != nullptr; }
	R Execute(Args... InArgs) const override
	{
		if (!Object.Get()) return DefaultResult<R>();
		return InvokeWithPayload<R>(Fn, Payload, std::forward<Args>(InArgs)...);
	}
	const void* GetUserObject() const override { return RawObject; }

private:
	TWeakObjectPtr<MutableClass> Object;
	const void* RawObject;
	mutable Functor Fn;
	std::tuple<Vars...> Payload;
};

// The shared pointer that owns an object deriving from TSharedFromThis, aliased to the
// object's own type; empty when no shared pointer owns it (yet).
template <typename UserClass>
std::shared_ptr<UserClass> SharedFromRaw(UserClass* Object)
{
	if (!Object) return nullptr;
	auto Owner = Object->weak_from_this().lock();
	if (!Owner) return nullptr;
	return std::shared_ptr<UserClass>(Owner, Object);
}

template <typename T>
concept SharedFromThisObject = requires(T* Object) { Object->weak_from_this(); };
}

template <typename FuncType>
class TDelegate;

// Single-cast delegate. Copies share the (immutable) binding.
//
// Execute on an unbound delegate, or one whose object is gone, runs nothing and answers
// the zero of the result (the engine asserts instead); ExecuteIfBound is the checked
// form for delegates without a result.
template <typename R, typename... Args>
class TDelegate<R(Args...)>
{
	using FInstance = UE::Delegates::Private::IDelegateInstance<R(Args...)>;

public:
	using FuncType = R(Args...);
	using RetValType = R;

	TDelegate() = default;
	TDelegate(std::nullptr_t) {}

	// --- Factories -------------------------------------------------------------------

	template <typename F, typename... Vars>
	[[nodiscard]] static TDelegate CreateLambda(F&& Functor, Vars... Payload)
	{
		using Instance = UE::Delegates::Private::TFunctorInstance<FuncType, std::decay_t<F>, Vars...>;
		return TDelegate(std::make_shared<Instance>(std::forward<F>(Functor), std::move(Payload)...));
	}

	template <typename FunctionType, typename... Vars>
	[[nodiscard]] static TDelegate CreateStatic(FunctionType Function, Vars... Payload)
	{
		if constexpr (std::is_pointer_v<FunctionType>)
		{
			if (!Function) return TDelegate();
		}
		return CreateLambda(Function, std::move(Payload)...);
	}

	template <typename UserClass, typename MethodType, typename... Vars>
	[[nodiscard]] static TDelegate CreateRaw(UserClass* Object, MethodType Method, Vars... Payload)
	{
		if (!Object || !Method) return TDelegate();
		using Instance = UE::Delegates::Private::TRawMethodInstance<FuncType, UserClass, MethodType, Vars...>;
		return TDelegate(std::make_shared<Instance>(Object, Method, std::move(Payload)...));
	}

	// From a TSharedPtr / TSharedRef (both are std::shared_ptr underneath).
	template <typename UserClass, typename MethodType, typename... Vars>
	[[nodiscard]] static TDelegate CreateSP(const std::shared_ptr<UserClass>& Object, MethodType Method, Vars... Payload)
	{
		if (!Object || !Method) return TDelegate();
		using Instance = UE::Delegates::Private::TSPMethodInstance<FuncType, UserClass, MethodType, Vars...>;
		return TDelegate(std::make_shared<Instance>(Object, Method, std::move(Payload)...));
	}

	// From `this` of an object deriving from TSharedFromThis. An object that no shared
	// pointer owns yet gives an unbound delegate.
	template <UE::Delegates::Private::SharedFromThisObject UserClass, typename MethodType, typename... Vars>
	[[nodiscard]] static TDelegate CreateSP(UserClass* Object, MethodType Method, Vars... Payload)
	{
		return CreateSP(UE::Delegates::Private::SharedFromRaw(Object), Method, std::move(Payload)...);
	}

	template <typename UserClass, typename MethodType, typename... Vars>
	[[nodiscard]] static TDelegate CreateUObject(UserClass* Object, MethodType Method, Vars... Payload)
	{
		if (!Object || !Method) return TDelegate();
		using Instance = UE::Delegates::Private::TUObjectMethodInstance<FuncType, UserClass, MethodType, Vars...>;
		return TDelegate(std::make_shared<Instance>(Object, Method, std::move(Payload)...));
	}

	// A lambda that runs only while the engine object lives.
	template <typename UserClass, typename F, typename... Vars>
	[[nodiscard]] static TDelegate CreateWeakLambda(UserClass* Object, F&& Functor, Vars... Payload)
	{
		if (!Object) return TDelegate();
		using Instance = UE::Delegates::Private::TWeakLambdaInstance<FuncType, UserClass, std::decay_t<F>, Vars...>;
		return TDelegate(std::make_shared<Instance>(Object, std::forward<F>(Functor), std::move(Payload)...));
	}

	// A lambda that runs only while the shared object lives (the engine's SP lambda);
	// also reachable as CreateWeakLambda with a shared pointer.
	template <typename UserClass, typename F, typename... Vars>
	[[nodiscard]] static TDelegate CreateSPLambda(const std::shared_ptr<UserClass>& Object, F&& Functor, Vars... Payload)
	{
		if (!Object) return TDelegate();
		using Instance = UE::Delegates::Private::TSPLambdaInstance<FuncType, UserClass, std::decay_t<F>, Vars...>;
		return TDelegate(std::make_shared<Instance>(Object, std::forward<F>(Functor), std::move(Payload)...));
	}
	template <typename UserClass, typename F, typename... Vars>
	[[nodiscard]] static TDelegate CreateWeakLambda(const std::shared_ptr<UserClass>& Object, F&& Functor, Vars... Payload)
	{
		return CreateSPLambda(Object, std::forward<F>(Functor), std::move(Payload)...);
	}

	// --- Binding in place ------------------------------------------------------------

	template <typename F, typename... Vars>
	void BindLambda(F&& Functor, Vars... Payload)
	{
		*this = CreateLambda(std::forward<F>(Functor), std::move(Payload)...);
	}
	template <typename FunctionType, typename... Vars>
	void BindStatic(FunctionType Function, Vars... Payload)
	{
		*this = CreateStatic(Function, std::move(Payload)...);
	}
	template <typename UserClass, typename MethodType, typename... Vars>
	void BindRaw(UserClass* Object, MethodType Method, Vars... Payload)
	{
		*this = CreateRaw(Object, Method, std::move(Payload)...);
	}
	template <typename UserClass, typename MethodType, typename... Vars>
	void BindSP(const std::shared_ptr<UserClass>& Object, MethodType Method, Vars... Payload)
	{
		*this = CreateSP(Object, Method, std::move(Payload)...);
	}
	template <UE::Delegates::Private::SharedFromThisObject UserClass, typename MethodType, typename... Vars>
	void BindSP(UserClass* Object, MethodType Method, Vars... Payload)
	{
		*this = CreateSP(Object, Method, std::move(Payload)...);
	}
	template <typename UserClass, typename MethodType, typename... Vars>
	void BindUObject(UserClass* Object, MethodType Method, Vars... Payload)
	{
		*this = CreateUObject(Object, Method, std::move(Payload)...);
	}
	template <typename UserClass, typename F, typename... Vars>
	void BindWeakLambda(UserClass* Object, F&& Functor, Vars... Payload)
	{
		*this = CreateWeakLambda(Object, std::forward<F>(Functor), std::move(Payload)...);
	}
	template <typename UserClass, typename F, typename... Vars>
	void BindWeakLambda(const std::shared_ptr<UserClass>& Object, F&& Functor, Vars... Payload)
	{
		*this = CreateSPLambda(Object, std::forward<F>(Functor), std::move(Payload)...);
	}
	template <typename UserClass, typename F, typename... Vars>
	void BindSPLambda(const std::shared_ptr<UserClass>& Object, F&& Functor, Vars... Payload)
	{
		*this = CreateSPLambda(Object, std::forward<F>(Functor), std::move(Payload)...);
	}

	void Unbind() { Instance.reset(); }

	// --- Queries and calls -----------------------------------------------------------

	// True when bound and the object the binding depends on (if any) still lives.
	bool IsBound() const { return Instance && Instance->IsSafeToExecute(); }
	bool IsBoundToObject(const void* Object) const
	{
		return Object && Instance && Instance->GetUserObject() == Object;
	}
	// The object the binding belongs to, or null (lambdas, free functions, no binding).
	const void* GetUserObject() const { return Instance ? Instance->GetUserObject() : nullptr; }

	R Execute(Args... InArgs) const
	{
		if (!IsBound()) return UE::Delegates::Private::DefaultResult<R>();
		// Held locally so a callback may rebind or unbind this delegate while it runs.
		const std::shared_ptr<const FInstance> Local = Instance;
		return Local->Execute(std::forward<Args>(InArgs)...);
	}

	bool ExecuteIfBound(Args... InArgs) const
		requires std::is_void_v<R>
	{
		if (!IsBound()) return false;
		const std::shared_ptr<const FInstance> Local = Instance;
		Local->Execute(std::forward<Args>(InArgs)...);
		return true;
	}

private:
	explicit TDelegate(std::shared_ptr<const FInstance> InInstance) : Instance(std::move(InInstance)) {}

	std::shared_ptr<const FInstance> Instance;
};

template <typename FuncType>
class TMulticastDelegate;

// Multicast delegate without a result.
//
// Broadcast runs over a copy of the binding list taken when it starts: a binding added
// during a broadcast first runs on the next one. A binding removed during a broadcast
// (by Remove, RemoveAll or Clear) before its turn does not run. Bindings whose object
// is gone are skipped and dropped from the list on the next Add.
template <typename... Args>
class TMulticastDelegate<void(Args...)>
{
public:
	using FDelegate = TDelegate<void(Args...)>;

	TMulticastDelegate() = default;
	// A copy gets its own bindings (with the same handles); removing from one leaves
	// the other alone.
	TMulticastDelegate(const TMulticastDelegate& Other) { CopyFrom(Other); }
	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		if (this != &Other)
		{
			Entries.clear();
			CopyFrom(Other);
		}
		return *this;
	}
	TMulticastDelegate(TMulticastDelegate&&) = default;
	TMulticastDelegate& operator=(TMulticastDelegate&&) = default;

	// An unbound delegate is not added and answers an invalid handle.
	FDelegateHandle Add(FDelegate Delegate)
	{
		if (!Delegate.IsBound()) return FDelegateHandle();
		PruneDeadBindings();
		auto Entry = std::make_shared<FEntry>();
		Entry->Handle = FDelegateHandle(FDelegateHandle::GenerateNewHandle);
		Entry->Delegate = std::move(Delegate);
		Entries.push_back(Entry);
		return Entry->Handle;
	}

	template <typename F, typename... Vars>
	FDelegateHandle AddLambda(F&& Functor, Vars... Payload)
	{
		return Add(FDelegate::CreateLambda(std::forward<F>(Functor), std::move(Payload)...));
	}
	template <typename FunctionType, typename... Vars>
	FDelegateHandle AddStatic(FunctionType Function, Vars... Payload)
	{
		return Add(FDelegate::CreateStatic(Function, std::move(Payload)...));
	}
	template <typename UserClass, typename MethodType, typename... Vars>
	FDelegateHandle AddRaw(UserClass* Object, MethodType Method, Vars... Payload)
	{
		return Add(FDelegate::CreateRaw(Object, Method, std::move(Payload)...));
	}
	template <typename UserClass, typename MethodType, typename... Vars>
	FDelegateHandle AddSP(const std::shared_ptr<UserClass>& Object, MethodType Method, Vars... Payload)
	{
		return Add(FDelegate::CreateSP(Object, Method, std::move(Payload)...));
	}
	template <UE::Delegates::Private::SharedFromThisObject UserClass, typename MethodType, typename... Vars>
	FDelegateHandle AddSP(UserClass* Object, MethodType Method, Vars... Payload)
	{
		return Add(FDelegate::CreateSP(Object, Method, std::move(Payload)...));
	}
	template <typename UserClass, typename MethodType, typename... Vars>
	FDelegateHandle AddUObject(UserClass* Object, MethodType Method, Vars... Payload)
	{
		return Add(FDelegate::CreateUObject(Object, Method, std::move(Payload)...));
	}
	template <typename UserClass, typename F, typename... Vars>
	FDelegateHandle AddWeakLambda(UserClass* Object, F&& Functor, Vars... Payload)
	{
		return Add(FDelegate::CreateWeakLambda(Object, std::forward<F>(Functor), std::move(Payload)...));
	}
	template <typename UserClass, typename F, typename... Vars>
	FDelegateHandle AddWeakLambda(const std::shared_ptr<UserClass>& Object, F&& Functor, Vars... Payload)
	{
		return Add(FDelegate::CreateSPLambda(Object, std::forward<F>(Functor), std::move(Payload)...));
	}
	template <typename UserClass, typename F, typename... Vars>
	FDelegateHandle AddSPLambda(const std::shared_ptr<UserClass>& Object, F&& Functor, Vars... Payload)
	{
		return Add(FDelegate::CreateSPLambda(Object, std::forward<F>(Functor), std::move(Payload)...));
	}

	// True when a binding with this handle was found and removed.
	bool Remove(FDelegateHandle Handle)
	{
		if (!Handle.IsValid()) return false;
		for (auto It = Entries.begin(); It != Entries.end(); ++It)
		{
			if ((*It)->Handle == Handle)
			{
				(*It)->bRemoved = true;
				Entries.erase(It);
				return true;
			}
		}
		return false;
	}

	// Removes every binding that belongs to the object; answers how many. Lambdas and
	// free functions belong to no object, so a null object removes nothing.
	int32 RemoveAll(const void* UserObject)
	{
		if (!UserObject) return 0;
		int32 Removed = 0;
		for (auto It = Entries.begin(); It != Entries.end();)
		{
			if ((*It)->Delegate.GetUserObject() == UserObject)
			{
				(*It)->bRemoved = true;
				It = Entries.erase(It);
				++Removed;
			}
			else
			{
				++It;
			}
		}
		return Removed;
	}

	void Clear()
	{
		for (const auto& Entry : Entries) Entry->bRemoved = true;
		Entries.clear();
	}

	// True when at least one binding can still run.
	bool IsBound() const
	{
		for (const auto& Entry : Entries)
		{
			if (Entry->Delegate.IsBound()) return true;
		}
		return false;
	}

	bool IsBoundToObject(const void* UserObject) const
	{
		for (const auto& Entry : Entries)
		{
			if (Entry->Delegate.IsBoundToObject(UserObject)) return true;
		}
		return false;
	}

	void Broadcast(Args... InArgs) const
	{
		// The entries themselves are shared with the copy, so a removal during the
		// broadcast is seen through bRemoved.
		const std::vector<std::shared_ptr<FEntry>> Snapshot = Entries;
		for (const auto& Entry : Snapshot)
		{
			if (Entry->bRemoved) continue;
			Entry->Delegate.ExecuteIfBound(InArgs...);
		}
	}

private:
	struct FEntry
	{
		FDelegateHandle Handle;
		FDelegate Delegate;
		bool bRemoved = false;
	};

	void CopyFrom(const TMulticastDelegate& Other)
	{
		for (const auto& Entry : Other.Entries)
		{
			auto Copy = std::make_shared<FEntry>();
			Copy->Handle = Entry->Handle;
			Copy->Delegate = Entry->Delegate;
			Entries.push_back(Copy);
		}
	}

	void PruneDeadBindings()
	{
		for (auto It = Entries.begin(); It != Entries.end();)
		{
			if (!(*It)->Delegate.IsBound())
			{
				(*It)->bRemoved = true;
				It = Entries.erase(It);
			}
			else
			{
				++It;
			}
		}
	}

	std::vector<std::shared_ptr<FEntry>> Entries;
};

#include "Delegates/DelegateCombinations.h"
