#pragma once
#include "UObject/Class.h"

// Constructs an object of a class. The class, name, outer and flags are in place before
// the constructor runs, so constructors may make sub-objects. No outer means the
// transient package "/Engine/Transient"; no name means "ClassName_N".
UObject* StaticConstructObject(UClass* Class, UObject* Outer = nullptr, FName Name = NAME_None,
                               EObjectFlags Flags = RF_NoFlags);

template <typename T>
T* NewObject(UObject* Outer = nullptr, UClass* Class = nullptr, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
	if (!Class) Class = T::StaticClass();
	check(Class->IsChildOf(T::StaticClass()));
	return static_cast<T*>(StaticConstructObject(Class, Outer, Name, Flags));
}

template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags);
}

// The outer a constructor runs in (set by StaticConstructObject).
struct FObjectInitializer
{
	UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags Flags = RF_NoFlags;
	static const FObjectInitializer* GetCurrent();
};

// Finds an object by its path: "/Script/Tessarvane.InternalSaveData",
// "/Game/Folder/Asset.Asset". Looks in the reflected types and in the asset table.
UObject* StaticFindObject(UClass* Class, UObject* Outer, const TCHAR* Name);
template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name)
{
	return Cast<T>(StaticFindObject(T::StaticClass(), Outer, Name));
}
// Finds a reflected type by its registered name or path ("InternalSaveData" or
// "/Script/Tessarvane.InternalSaveData").
UClass* FindClassByName(const FString& Name);
UScriptStruct* FindStructByName(const FString& Name);
UEnum* FindEnumByName(const FString& Name);
TArray<UClass*> GetAllClasses();
TArray<UScriptStruct*> GetAllStructs();
TArray<UEnum*> GetAllEnums();

// Loading by object path. Assets are content: a loader may be installed (the content
// module does) that makes an asset the first time its path is asked for. An unknown
// path loads as null.
using FAssetLoaderFunc = TFunction<UObject*(const FString& ObjectPath)>;
void RegisterAssetLoader(FAssetLoaderFunc Loader);
void ClearAssetLoaders();
void RegisterAsset(const FString& ObjectPath, UObject* Asset);
UObject* StaticLoadObject(UClass* Class, UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr,
                          uint32 LoadFlags = 0);
UClass* StaticLoadClass(UClass* BaseClass, UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr,
                        uint32 LoadFlags = 0);
template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Name)
{
	return Cast<T>(StaticLoadObject(T::StaticClass(), Outer, Name));
}
template <typename T>
UClass* LoadClass(UObject* Outer, const TCHAR* Name)
{
	return StaticLoadClass(T::StaticClass(), Outer, Name);
}

// Builds every type queued by the registration units. The host calls it at start;
// getters also build on first use, so calling it is never required for correctness.
void ProcessNewlyLoadedUObjects();
