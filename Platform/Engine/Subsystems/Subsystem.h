#pragma once
// Subsystems: objects the engine makes, one per concrete subsystem class, for the life of
// their outer (the game instance for game-instance subsystems).
//
// A collection makes its subsystems in the registry's class order (the order in which
// classes were registered), skipping abstract classes, script classes and classes whose
// default object answers false to ShouldCreateSubsystem. Each is initialised once, right
// after it is made; one may ask for another first with InitializeDependency. At the end
// they are de-initialised once each, in reverse order of initialisation, then destroyed.
#include "CoreMinimal.h"
#include "UObject/GCObject.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"
#include "Subsystem.generated.h"

class FSubsystemCollectionBase;

UCLASS(Abstract)
class USubsystem : public UObject
{
	GENERATED_BODY()

public:
	USubsystem();

	virtual bool ShouldCreateSubsystem(UObject* /*Outer*/) const { return true; }
	virtual void Initialize(FSubsystemCollectionBase& /*Collection*/) {}
	virtual void Deinitialize() {}
};

// Keeps its subsystems alive from the collector's point of view until Deinitialize.
class FSubsystemCollectionBase : public FGCObject
{
public:
	explicit FSubsystemCollectionBase(UClass* InBaseType = nullptr) : BaseType(InBaseType) {}
	FSubsystemCollectionBase(const FSubsystemCollectionBase&) = delete;
	FSubsystemCollectionBase& operator=(const FSubsystemCollectionBase&) = delete;
	~FSubsystemCollectionBase() override;

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override;

	void SetBaseType(UClass* InBaseType) { BaseType = InBaseType; }
	// Makes and initialises every subsystem of the base type for the outer.
	void Initialize(UObject* NewOuter);
	void Deinitialize();
	bool IsInitialized() const { return Outer != nullptr; }

	// Makes and initialises the subsystem of that class now if it is not yet; answers it.
	USubsystem* InitializeDependency(TSubclassOf<USubsystem> SubsystemClass);
	template <class T>
	T* InitializeDependency()
	{
		return Cast<T>(InitializeDependency(T::StaticClass()));
	}

	// The subsystem of exactly that class or of a class derived from it; null if none.
	USubsystem* GetSubsystemInternal(UClass* SubsystemClass) const;
	const TArray<USubsystem*>& GetSubsystems() const { return Subsystems; }

	// Tests narrow the classes every collection considers; null considers all.
	using FClassFilter = TFunction<bool(UClass* SubsystemClass)>;
	static void SetClassFilter(FClassFilter Filter);
	static void ClearClassFilter();

private:
	USubsystem* AddAndInitializeSubsystem(UClass* SubsystemClass);

	UClass* BaseType = nullptr;
	// The object that holds this collection (not reported: it would keep itself).
	UObject* Outer = nullptr;
	TArray<USubsystem*> Subsystems;
	TArray<UClass*> Initializing;
};
