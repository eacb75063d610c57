#pragma once
// How holders tell the garbage collector which objects they keep.
//
// Objects are kept by what reaches them from the roots: the root set (AddToRoot), strong
// object pointers, the registry (types, packages and loaded assets), and every FGCObject.
// From each object kept, the collector follows its class and outer, its reflected object
// references (also inside structures, arrays, sets and maps) and what its class's
// AddReferencedObjects reports. Everything else is freed at the end of the frame.
//
// A reference the collector sees to an object that is destroyed or pending destruction
// is cleared: pointers become null, such entries leave sets and map keys. So a holder
// that reports its references never reads a freed object.
//
// A holder that is not an object (a widget holding a font, a cache, a render payload)
// derives from FGCObject and reports through AddReferencedObjects; it is registered
// while it lives.
#include "CoreMinimal.h"
#include "UObject/Object.h"

#include <type_traits>

class FProperty;
class UStruct;

class FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	// Keeps Object, or clears it when it is destroyed or pending destruction.
	virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject,
	                                   const FProperty* ReferencingProperty) = 0;

	template <class T>
	void AddReferencedObject(T*& Object, const UObject* ReferencingObject = nullptr,
	                         const FProperty* ReferencingProperty = nullptr)
	{
		static_assert(std::is_base_of_v<UObject, std::remove_cv_t<T>>, "only objects can be referenced");
		if (!Object) return;
		UObject* Reference = const_cast<UObject*>(static_cast<const UObject*>(Object));
		HandleObjectReference(Reference, ReferencingObject, ReferencingProperty);
		if (!Reference) Object = nullptr;
	}

	// Cleared entries stay in the array as null.
	template <class T>
	void AddReferencedObjects(TArray<T*>& Objects, const UObject* ReferencingObject = nullptr,
	                          const FProperty* ReferencingProperty = nullptr)
	{
		for (T*& Object : Objects) AddReferencedObject(Object, ReferencingObject, ReferencingProperty);
	}

	// Cleared entries leave the set.
	template <class T>
	void AddReferencedObjects(TSet<T*>& Objects, const UObject* ReferencingObject = nullptr,
	                          const FProperty* ReferencingProperty = nullptr)
	{
		TArray<T*> Gone;
		for (T* Object : Objects)
		{
			T* Reference = Object;
			AddReferencedObject(Reference, ReferencingObject, ReferencingProperty);
			if (!Reference) Gone.Add(Object);
		}
		for (T* Object : Gone) Objects.Remove(Object);
	}

	// Object keys and values; an entry whose key is cleared leaves the map, a cleared value
	// stays as null.
	template <class K, class V>
	void AddReferencedObjects(TMap<K, V>& Map, const UObject* ReferencingObject = nullptr,
	                          const FProperty* ReferencingProperty = nullptr)
	{
		static_assert(std::is_pointer_v<K> || std::is_pointer_v<V>, "the map holds no object pointers");
		TArray<K> Gone;
		for (auto& Pair : Map)
		{
			if constexpr (std::is_pointer_v<K>)
			{
				K Key = Pair.Key;
				AddReferencedObject(Key, ReferencingObject, ReferencingProperty);
				if (!Key)
				{
					Gone.Add(Pair.Key);
					continue;
				}
			}
			if constexpr (std::is_pointer_v<V>) AddReferencedObject(Pair.Value, ReferencingObject, ReferencingProperty);
		}
		for (const K& Key : Gone) Map.Remove(Key);
	}

	// Every object reference in a value of a reflected structure (or in an object laid out
	// as the class Struct describes), as the collector follows reflected properties.
	void AddPropertyReferences(const UStruct* Struct, void* Data, const UObject* ReferencingObject = nullptr);
};

class FGCObject
{
public:
	FGCObject();
	FGCObject(const FGCObject&);
	FGCObject(FGCObject&&);
	// Assignment copies nothing of the registration: each holder stays registered once.
	FGCObject& operator=(const FGCObject&) { return *this; }
	FGCObject& operator=(FGCObject&&) { return *this; }
	virtual ~FGCObject();

	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	// Names the holder in diagnostics.
	virtual FString GetReferencerName() const = 0;
	virtual bool GetReferencerPropertyName(UObject* /*Object*/, FString& /*OutPropertyName*/) const { return false; }

private:
	friend class FGCObjectRegistry;
	int32 RegisteredIndex = INDEX_NONE;
};
