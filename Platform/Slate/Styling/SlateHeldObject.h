#pragma once
// An engine object that a brush or a font description refers to (a texture, a render
// target, a font asset). Each holder is a strong object reference of its own: while any
// holder refers to it the garbage collector keeps the object, and the root set stays its
// owner's to use. Once the object is destroyed by its owner the holder reads null.
// Holders copy freely.
#include "CoreTypes.h"
#include "UObject/WeakObjectPtr.h"

class UObject;

class FSlateHeldObject
{
public:
	FSlateHeldObject() = default;
	FSlateHeldObject(const UObject* InObject) { Reset(InObject); }
	FSlateHeldObject& operator=(const UObject* InObject)
	{
		Reset(InObject);
		return *this;
	}

	void Reset(const UObject* InObject = nullptr) { Held.Reset(const_cast<UObject*>(InObject)); }
	// The object, or null once it is destroyed or pending destruction.
	UObject* Get() const { return Held.Get(); }
	operator const UObject*() const { return Get(); }
	const UObject* operator->() const { return Get(); }
	bool IsValid() const { return Get() != nullptr; }

private:
	TStrongObjectPtr<UObject> Held;
};
