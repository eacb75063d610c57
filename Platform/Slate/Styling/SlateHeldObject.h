#pragma once
// An engine object that a brush or a font description refers to (a texture, a render
// target, a font asset). While any holder refers to it the object is kept in the root
// set, so the garbage collector leaves it alone; once the object is destroyed by its
// owner the holder reads null. Holders copy freely; the object leaves the root set when
// the last holder lets go, unless it was rooted before Slate took it.
#include "CoreTypes.h"
#include "UObject/WeakObjectPtr.h"

class UObject;

class FSlateHeldObject
{
public:
	FSlateHeldObject() = default;
	FSlateHeldObject(const UObject* InObject) { Acquire(InObject); }
	FSlateHeldObject(const FSlateHeldObject& Other) { Acquire(Other.Get()); }
	FSlateHeldObject& operator=(const FSlateHeldObject& Other)
	{
		if (this != &Other) Reset(Other.Get());
		return *this;
	}
	FSlateHeldObject& operator=(const UObject* InObject)
	{
		Reset(InObject);
		return *this;
	}
	~FSlateHeldObject() { Release(); }

	void Reset(const UObject* InObject = nullptr);
	// The object, or null once it is destroyed or pending destruction.
	UObject* Get() const { return Weak.Get(); }
	operator const UObject*() const { return Get(); }
	const UObject* operator->() const { return Get(); }
	bool IsValid() const { return Get() != nullptr; }

	// How many holders keep the object now (diagnostics and tests).
	static int32 GetHolderCount(const UObject* Object);

private:
	void Acquire(const UObject* InObject);
	void Release();

	TWeakObjectPtr<UObject> Weak;
	const UObject* Held = nullptr;
};
